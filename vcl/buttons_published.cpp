// The published properties of the glyph buttons.
#include "vcl/buttons.h"

namespace vcl {

void TBitBtn::DefinePublished(TPropertyTable& t) {
  // Caption, Default, Cancel, ModalResult and Glyph are stored only where they differ from the
  // Kind; Kind comes first so that reading sets the kind before what differs from it.
  t.Property(L"Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  t.Property(L"Caption", &TControl::Caption, &TControl::SetCaption).Stored(&TBitBtn::IsCustomCaption);
  t.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Stored(&TBitBtn::IsDefaultStored);
  t.Property(L"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Stored(&TBitBtn::IsCancelStored);
  t.Property(L"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult)
      .NoDefault()
      .Stored(&TBitBtn::IsModalResultStored);
  t.Property(L"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph).Stored(&TBitBtn::IsCustom);
  t.Property(L"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  t.Property(L"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  t.Property(L"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1).Stored(&TBitBtn::IsCustom);
  t.Property(L"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}

void TSpeedButton::DefinePublished(TPropertyTable& t) {
  for (const wchar_t* name :
       {L"Align", L"Anchors", L"BiDiMode", L"Caption", L"Constraints", L"Enabled", L"Font", L"ParentFont",
        L"ParentShowHint", L"ShowHint", L"Visible", L"OnClick", L"OnDblClick", L"OnMouseDown", L"OnMouseMove",
        L"OnMouseUp"})
    t.Publish(name);
  t.Property(L"AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  t.Property(L"GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  t.Property(L"Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  t.Property(L"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  t.Property(L"Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  t.Property(L"Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  t.Property(L"Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  t.Property(L"NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  t.Property(L"Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
}

}  // namespace vcl
