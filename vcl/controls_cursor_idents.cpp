// Cursor names in form files.
#include "vcl/controls_types.h"

namespace vcl {

namespace {
// Each entry pairs a cursor value with its name in form files. Both crSize and crSizeAll are
// listed, and the comment on crSize marks it as read only.
const TIdentMapEntry kCursorNames[] = {
    {crDefault, L"crDefault"},   {crArrow, L"crArrow"},       {crCross, L"crCross"},
    {crIBeam, L"crIBeam"},       {crSizeNESW, L"crSizeNESW"}, {crSizeNS, L"crSizeNS"},
    {crSizeNWSE, L"crSizeNWSE"}, {crSizeWE, L"crSizeWE"},     {crUpArrow, L"crUpArrow"},
    {crHourGlass, L"crHourGlass"}, {crDrag, L"crDrag"},       {crNoDrop, L"crNoDrop"},
    {crHSplit, L"crHSplit"},     {crVSplit, L"crVSplit"},     {crMultiDrag, L"crMultiDrag"},
    {crSQLWait, L"crSQLWait"},   {crNo, L"crNo"},             {crAppStart, L"crAppStart"},
    {crHelp, L"crHelp"},         {crHandPoint, L"crHandPoint"}, {crSizeAll, L"crSizeAll"},
    {crNone, L"crNone"},
    {crSize, L"crSize"},  // read only: the same cursor as crSizeAll
};
}  // namespace

bool CursorToIdent(int32_t Cursor, String& Ident) { return IntToIdent(Cursor, Ident, kCursorNames); }

bool IdentToCursor(const String& Ident, int32_t& Cursor) { return IdentToInt(Ident, Cursor, kCursorNames); }

PTypeInfo CursorTypeInfo() {
  // Built once, on the first call, and the static lives for the rest of the program, so the
  // returned pointer stays valid. The type is an integer limited to the 16-bit signed range, with
  // the two converters above attached.
  static const TTypeInfo info = TTypeInfo::Integer(L"TCursor", INT16_MIN, INT16_MAX, CursorToIdent, IdentToCursor);
  return &info;
}

}  // namespace vcl
