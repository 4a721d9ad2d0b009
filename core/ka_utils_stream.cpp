// The length-prefixed string of the library's streams.
#include <cstdint>

#include "core/ka_utils_stream.h"
#include "vcl/streams.h"
#include "vcl/sysutils.h"

namespace ka_utils {

void WriteString(vcl::TStream* S, const String& Value) {
  const int64_t bytes = static_cast<int64_t>(Value.size()) * 2;
  if (bytes > INT32_MAX) throw vcl::EWriteError(L"Stream write error");
  const int32_t count = static_cast<int32_t>(bytes);
  S->WriteBuffer(&count, sizeof count);
  S->WriteBuffer(Value.data(), count);
}

// Reads nothing past the count before it knows the stream holds the bytes the count claims.
String ReadString(vcl::TStream* S) {
  int32_t count = 0;
  S->ReadBuffer(&count, sizeof count);
  if (count <= 0) return {};
  // The claimed count is outside input: allocate only what the stream can deliver.
  if (count > S->Size() - S->Position()) throw vcl::EReadError(L"Stream read error");
  String text(static_cast<size_t>(count / 2), L'\0');
  S->ReadBuffer(text.data(), count / 2 * 2);
  if (count % 2 != 0) {
    uint8_t last = 0;
    S->ReadBuffer(&last, 1);
  }
  return text;
}

}  // namespace ka_utils
