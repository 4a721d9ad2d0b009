// Part of unit ka_utils: the length-prefixed string of the library's streams (a signed 32-bit
// byte count, then the text as UTF-16LE).
#pragma once

#include "vcl/sysutils.h"

namespace vcl {
class TStream;
}

namespace ka_utils {

using vcl::String;

void WriteString(vcl::TStream* S, const String& Value);
// Empty for a count of 0 or less. A stream that ends before the count or before the bytes it
// claims raises vcl::EReadError, having allocated nothing. The last byte of an odd count is
// consumed and dropped.
String ReadString(vcl::TStream* S);

}  // namespace ka_utils
