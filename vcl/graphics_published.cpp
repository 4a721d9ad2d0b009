// The published properties of fonts, pens and brushes, as form files store them.
#include "vcl/graphics.h"

namespace vcl {

void TFont::DefinePublished(TPropertyTable& t) {
  t.Property(L"Charset", &TFont::Charset, &TFont::SetCharset);
  t.Property(L"Color", &TFont::Color, &TFont::SetColor).Type(ColorTypeInfo());
  t.Property(L"Height", &TFont::Height, &TFont::SetHeight);
  t.Property(L"Name", &TFont::Name, &TFont::SetName);
  t.Property(L"Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  t.Property(L"Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  t.Property(L"Size", &TFont::Size, &TFont::SetSize).Stored(false);
  t.Property(L"Style", &TFont::Style, &TFont::SetStyle);
}

void TPen::DefinePublished(TPropertyTable& t) {
  t.Property(L"Color", &TPen::Color, &TPen::SetColor).Type(ColorTypeInfo()).Default(clBlack);
  t.Property(L"Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  t.Property(L"Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  t.Property(L"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TBrush::DefinePublished(TPropertyTable& t) {
  t.Property(L"Color", &TBrush::Color, &TBrush::SetColor).Type(ColorTypeInfo()).Default(clWhite);
  t.Property(L"Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

}  // namespace vcl
