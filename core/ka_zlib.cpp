#include "core/ka_zlib.h"

namespace ka_zlib {

int deflateInit_(z_streamp strm, int level, const char* version, int stream_size) {
  return ::deflateInit_(strm, level, version, stream_size);
}
int deflateInit(z_streamp strm, int level) {
  return ::deflateInit_(strm, level, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
}
int deflateInit2(z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy) {
  return ::deflateInit2_(strm, level, method, windowBits, memLevel, strategy, ZLIB_VERSION,
                         static_cast<int>(sizeof(z_stream)));
}
int deflate(z_streamp strm, int flush) { return ::deflate(strm, flush); }
int deflateEnd(z_streamp strm) { return ::deflateEnd(strm); }
int deflateParams(z_streamp strm, int level, int strategy) { return ::deflateParams(strm, level, strategy); }
int deflateSetDictionary(z_streamp strm, const Bytef* dictionary, uInt dictLength) {
  return ::deflateSetDictionary(strm, dictionary, dictLength);
}
int deflateReset(z_streamp strm) { return ::deflateReset(strm); }
int deflateCopy(z_streamp dest, z_streamp source) { return ::deflateCopy(dest, source); }

int inflateInit_(z_streamp strm, const char* version, int stream_size) {
  return ::inflateInit_(strm, version, stream_size);
}
int inflateInit(z_streamp strm) {
  return ::inflateInit_(strm, ZLIB_VERSION, static_cast<int>(sizeof(z_stream)));
}
int inflateInit2_(z_streamp strm, int windowBits, const char* version, int stream_size) {
  return ::inflateInit2_(strm, windowBits, version, stream_size);
}
int inflate(z_streamp strm, int flush) { return ::inflate(strm, flush); }
int inflateEnd(z_streamp strm) { return ::inflateEnd(strm); }
int inflateSetDictionary(z_streamp strm, const Bytef* dictionary, uInt dictLength) {
  return ::inflateSetDictionary(strm, dictionary, dictLength);
}
int inflateSync(z_streamp strm) { return ::inflateSync(strm); }
int inflateSyncPoint(z_streamp strm) { return ::inflateSyncPoint(strm); }
int inflateReset(z_streamp strm) { return ::inflateReset(strm); }

uLong adler32(uLong adler, const Bytef* buf, uInt len) { return ::adler32(adler, buf, len); }
const char* zlibVersion() { return ::zlibVersion(); }
const char* zError(int err) { return ::zError(err); }

}  // namespace ka_zlib
