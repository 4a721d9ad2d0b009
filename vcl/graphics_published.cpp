// The published properties of fonts, pens and brushes, as form files store them.
#include "vcl/graphics.h"

namespace vcl {

namespace {
// Maps charset numbers to the names that form files use; the entries before kWrittenCharsets are
// both read and written.
const TIdentMapEntry kCharsetNames[] = {
    {ANSI_CHARSET, L"ANSI_CHARSET"},
    {DEFAULT_CHARSET, L"DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, L"SYMBOL_CHARSET"},
    {MAC_CHARSET, L"MAC_CHARSET"},
    {SHIFTJIS_CHARSET, L"SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, L"HANGEUL_CHARSET"},
    {JOHAB_CHARSET, L"JOHAB_CHARSET"},
    {GB2312_CHARSET, L"GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, L"CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, L"GREEK_CHARSET"},
    {TURKISH_CHARSET, L"TURKISH_CHARSET"},
    {HEBREW_CHARSET, L"HEBREW_CHARSET"},
    {ARABIC_CHARSET, L"ARABIC_CHARSET"},
    {BALTIC_CHARSET, L"BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, L"RUSSIAN_CHARSET"},
    {THAI_CHARSET, L"THAI_CHARSET"},
    {EASTEUROPE_CHARSET, L"EASTEUROPE_CHARSET"},
    {OEM_CHARSET, L"OEM_CHARSET"},
    // Read, never written: the system's other spelling, and a charset written as a number.
    {HANGUL_CHARSET, L"HANGUL_CHARSET"},
    {VIETNAMESE_CHARSET, L"VIETNAMESE_CHARSET"},
};
// The number of leading entries of kCharsetNames that CharsetToIdent may write; the two after them
// are only read.
const size_t kWrittenCharsets = 18;
}  // namespace

bool CharsetToIdent(int32_t Charset, String& Ident) {
  // Writing looks only at the written entries, so a charset without a name among them gets no
  // identifier and the call returns false.
  return IntToIdent(Charset, Ident, std::span(kCharsetNames).first(kWrittenCharsets));
}

// Reading accepts every entry, the read-only spellings included.
bool IdentToCharset(const String& Ident, int32_t& Charset) { return IdentToInt(Ident, Charset, kCharsetNames); }

PTypeInfo CharsetTypeInfo() {
  // Built once on first call; the range 0 to 255 and the two converters let a charset be stored by
  // name where it has one and as a number otherwise.
  static const TTypeInfo info = TTypeInfo::Integer(L"TFontCharset", 0, 255, CharsetToIdent, IdentToCharset);
  return &info;
}

void TFont::DefinePublished(TPropertyTable& t) {
  t.Property(L"Charset", &TFont::Charset, &TFont::SetCharset).Type(CharsetTypeInfo());
  t.Property(L"Color", &TFont::Color, &TFont::SetColor).Type(ColorTypeInfo());
  t.Property(L"Height", &TFont::Height, &TFont::SetHeight);
  t.Property(L"Name", &TFont::Name, &TFont::SetName);
  t.Property(L"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  t.Property(L"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  // Size is never written to form files; the font is stored through Height.
  t.Property(L"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  t.Property(L"Style", &TFont::Style, &TFont::SetStyle);
  t.Property(L"Quality", &TFont::Quality, &TFont::SetQuality).Default(fqDefault);
}

void TPen::DefinePublished(TPropertyTable& t) {
  // The colour goes through the colour type info, as Font.Color does; the pen's defaults are
  // black, copy mode, solid and width 1.
  t.Property(L"Color", &TPen::Color, &TPen::SetColor).Type(ColorTypeInfo()).Default(clBlack);
  t.Property(L"Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  t.Property(L"Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  t.Property(L"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TBrush::DefinePublished(TPropertyTable& t) {
  // A brush defaults to solid white.
  t.Property(L"Color", &TBrush::Color, &TBrush::SetColor).Type(ColorTypeInfo()).Default(clWhite);
  t.Property(L"Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

}  // namespace vcl
