// Colour names in form files (Color = clBtnFace): the identifiers of the named colours and the
// type information that colour properties declare with `.Type(ColorTypeInfo())`.
#pragma once

#include "vcl/colors.h"
#include "vcl/typinfo.h"

namespace vcl {

// The identifier of a named colour ("clRed"); false for other values.
bool ColorToIdent(int32_t Color, String& Ident);
// The colour of an identifier (case-insensitive); false when it names none.
bool IdentToColor(const String& Ident, int32_t& Color);
PTypeInfo ColorTypeInfo();

// The name of the colour, else "$00BBGGRR"; and back (a name or a number; EConvertError else).
String ColorToString(TColor color);
TColor StringToColor(const String& text);

}  // namespace vcl
