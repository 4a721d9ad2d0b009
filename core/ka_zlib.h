// The zlib interface the package exports, forwarding to the system's zlib. zlib's own header
// spells deflateInit, deflateInit2, inflateInit and inflateInit2 as macros; here they are
// functions of this namespace, so the macros are withdrawn after including it.
#pragma once

#include <zlib.h>

#undef deflateInit
#undef deflateInit2
#undef inflateInit
#undef inflateInit2

namespace ka_zlib {

using ::z_stream;
using ::z_streamp;

int deflateInit_(z_streamp strm, int level, const char* version, int stream_size);
int deflateInit(z_streamp strm, int level);
int deflateInit2(z_streamp strm, int level, int method, int windowBits, int memLevel, int strategy);
int deflate(z_streamp strm, int flush);
int deflateEnd(z_streamp strm);
int deflateParams(z_streamp strm, int level, int strategy);
int deflateSetDictionary(z_streamp strm, const Bytef* dictionary, uInt dictLength);
int deflateReset(z_streamp strm);
int deflateCopy(z_streamp dest, z_streamp source);

int inflateInit_(z_streamp strm, const char* version, int stream_size);
int inflateInit(z_streamp strm);
int inflateInit2_(z_streamp strm, int windowBits, const char* version, int stream_size);
int inflate(z_streamp strm, int flush);
int inflateEnd(z_streamp strm);
int inflateSetDictionary(z_streamp strm, const Bytef* dictionary, uInt dictLength);
int inflateSync(z_streamp strm);
int inflateSyncPoint(z_streamp strm);
int inflateReset(z_streamp strm);

uLong adler32(uLong adler, const Bytef* buf, uInt len);
const char* zlibVersion();
const char* zError(int err);

}  // namespace ka_zlib
