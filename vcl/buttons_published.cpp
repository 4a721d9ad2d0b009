// The published properties of the glyph buttons.
#include "vcl/buttons.h"

namespace vcl {

// Each property is named, then given its getter and setter on this class or an ancestor, then
// optionally a default value and a Stored predicate; Kind's lone Default gives bkCustom as its
// default.
void TBitBtn::DefinePublished(TPropertyTable& t) {
  // Caption, Default, Cancel, ModalResult and Glyph are stored only where they differ from the
  // Kind; Kind comes first so that reading sets the kind before what differs from it.
  t.Property(L"Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  // Caption is read and set through TControl, and Default, Cancel and ModalResult through
  // TCustomButton, but whether each is written is decided by a TBitBtn predicate.
  t.Property(L"Caption", &TControl::Caption, &TControl::SetCaption).Stored(&TBitBtn::IsCustomCaption);
  t.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Stored(&TBitBtn::IsDefaultStored);
  t.Property(L"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Stored(&TBitBtn::IsCancelStored);
  // NoDefault gives ModalResult no default value, so IsModalResultStored alone decides whether it
  // is written.
  t.Property(L"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult)
      .NoDefault()
      .Stored(&TBitBtn::IsModalResultStored);
  // Glyph and NumGlyphs share IsCustom, so the two are written together or not at all.
  t.Property(L"Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph).Stored(&TBitBtn::IsCustom);
  // ImageIndex and Margin both take -1 as their default.
  t.Property(L"ImageIndex", &TBitBtn::ImageIndex, &TBitBtn::SetImageIndex).Default(-1);
  t.Property(L"ImageName", &TBitBtn::ImageName, &TBitBtn::SetImageName);
  t.Property(L"Images", &TBitBtn::Images, &TBitBtn::SetImages);
  t.Property(L"Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  t.Property(L"Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  t.Property(L"NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1).Stored(&TBitBtn::IsCustom);
  // Only the name is given: the property comes from an ancestor, with that ancestor's getter and
  // setter.
  t.Publish(L"ParentBiDiMode");
  t.Property(L"Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}

// Works in two passes: declares the button's own properties with Protected, then publishes every
// name in the list below. All twelve declared ones appear in that list, and the list's order, not
// the declaration order, is the published order.
void TSpeedButton::DefinePublished(TPropertyTable& t) {
  using B = TSpeedButton;
  // The list publishes this one again by name, between Align and Anchors.
  t.Property(L"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false).Protected();
  t.Property(L"GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0).Protected();
  t.Property(L"Down", &B::Down, &B::SetDown).Default(false).Protected();
  t.Property(L"Flat", &B::Flat, &B::SetFlat).Default(false).Protected();
  t.Property(L"Glyph", &B::Glyph, &B::SetGlyph).Protected();
  t.Property(L"ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default(-1).Protected();
  t.Property(L"ImageName", &B::ImageName, &B::SetImageName).Protected();
  t.Property(L"Images", &B::Images, &B::SetImages).Protected();
  t.Property(L"Layout", &B::Layout, &B::SetLayout).Default(blGlyphLeft).Protected();
  t.Property(L"Margin", &B::Margin, &B::SetMargin).Default(-1).Protected();
  t.Property(L"NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1).Protected();
  t.Property(L"Spacing", &B::Spacing, &B::SetSpacing).Default(4).Protected();
  // In the platform's order.
  for (const wchar_t* name :
       {L"Align", L"AllowAllUp", L"Anchors", L"BiDiMode", L"Constraints", L"GroupIndex", L"Down", L"Caption",
        L"Enabled", L"Flat", L"Font", L"Glyph", L"ImageIndex", L"ImageName", L"Images", L"Layout", L"Margin",
        L"NumGlyphs", L"ParentFont", L"ParentShowHint", L"ParentBiDiMode", L"PopupMenu", L"ShowHint", L"Spacing",
        L"Visible", L"StyleElements", L"OnClick", L"OnDblClick", L"OnMouseActivate", L"OnMouseDown",
        L"OnMouseMove", L"OnMouseUp"})
    t.Publish(name);
}

}  // namespace vcl
