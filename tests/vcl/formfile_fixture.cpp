/*
 * Fixture bodies for the form-file tests. A two-entry table turns tint values into identifiers and
 * back, for a custom integer type. The property tables declare defaults, a value that is not
 * stored, an identifier-typed integer and an event, so the writer and reader meet each case.
 * TWidget counts live instances and records what reading did to it. It also drops its link through
 * free notification when the linked widget is destroyed.
 */
#include "formfile_fixture.h"

namespace formfile_test {

int TWidget::live = 0;

namespace {
// Values without an entry, such as 0x123456, have no identifier and are written as plain numbers.
const struct {
  int32_t value;
  const wchar_t* ident;
} kTints[] = {{0xFF, L"tnRed"}, {0xFF00, L"tnGreen"}};
}  // namespace

bool TintToIdent(int32_t value, String& ident) {
  // Linear scan where the first match wins: 0xFF yields tnRed. With no match, ident is left
  // untouched and false is returned.
  for (const auto& t : kTints)
    if (t.value == value) {
      ident = t.ident;
      return true;
    }
  return false;
}

bool IdentToTint(const String& ident, int32_t& value) {
  for (const auto& t : kTints)
    if (SameText(t.ident, ident)) {
      value = t.value;
      return true;
    }
  return false;
}

PTypeInfo TintTypeInfo() {
  // A function-local static built on first call, so the returned pointer stays valid for the rest
  // of the program.
  static const TTypeInfo info = TTypeInfo::Integer(L"TTint", INT32_MIN, INT32_MAX, TintToIdent, IdentToTint);
  return &info;
}

void TStyle::DefinePublished(TPropertyTable& t) {
  t.Property(L"Size", &TStyle::Size, &TStyle::SetSize).Default(8);
  t.Property(L"Bold", &TStyle::Bold, &TStyle::SetBold).Default(false);
}

void TBlob::DefineProperties(TFiler* Filer) {
  // The last argument is true only when bytes exist, so an empty blob reports no data to write.
  Filer->DefineBinaryProperty(
      L"Data",
      [this](TStream* s) {
        bytes.resize(static_cast<size_t>(s->Size()));
        if (!bytes.empty()) s->ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
      },
      [this](TStream* s) { s->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size())); }, !bytes.empty());
}

void TPointItem::DefinePublished(TPropertyTable& t) {
  t.Property(L"X", &TPointItem::X, &TPointItem::SetX).Default(0);
  t.Property(L"Label", &TPointItem::Label, &TPointItem::SetLabel);
  t.Property(L"Link", &TPointItem::Link, &TPointItem::SetLink);
}

TWidget::TWidget(TComponent* AOwner)
    : TComponent(AOwner), points_(std::make_unique<TOwnedCollection>(this, TPointItem::StaticClass())) {
  ++live;
}

TWidget::~TWidget() {
  // Owned children are freed here, and each one decrements live in its own destructor.
  DestroyComponents();
  --live;
}

void TWidget::SetCaption(const String& v) {
  caption_ = v;
  // True only when both csLoading and csReading are set; each call overwrites it, so the last
  // setter call decides.
  caption_set_while_loading = ComponentState().Contains(csLoading) && ComponentState().Contains(csReading);
}

void TWidget::SetLink(TWidget* v) {
  link_ = v;
  if (v) v->FreeNotification(this);
}

void TWidget::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Pairs with FreeNotification in SetLink: when the linked widget is freed, the pointer is
  // cleared instead of left dangling.
  if (Operation == opRemove && AComponent == link_) link_ = nullptr;
}

void TWidget::Loaded() {
  TComponent::Loaded();
  ++loaded_calls;
  link_resolved_at_loaded = link_ != nullptr;
  // Thrown after the base Loaded and after the two fields above are updated, so the call is
  // already recorded when it fails.
  if (caption_ == L"fail in Loaded") throw EInvalidOperation(L"Loaded failed");
}

void TWidget::GetChildren(TGetChildProc Proc, TComponent*) {
  // Hands every owned component to Proc in ownership order and ignores Root, so children are
  // nested under their owner.
  for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
}

void TWidget::DefinePublished(TPropertyTable& t) {
  t.Property(L"Shape", &TWidget::Shape, &TWidget::SetShape).Default(shCircle);
  t.Property(L"Flags", &TWidget::Flags, &TWidget::SetFlags).Default(TFlags{flA});
  t.Property(L"Caption", &TWidget::Caption, &TWidget::SetCaption);
  t.Property(L"Count", &TWidget::Count, &TWidget::SetCount).Default(0);
  t.Property(L"Small", &TWidget::Small, &TWidget::SetSmall).Default(0);
  t.Property(L"Ratio", &TWidget::Ratio, &TWidget::SetRatio);
  t.Property(L"Visible", &TWidget::Visible, &TWidget::SetVisible).Default(true);
  // The type info lets Tint be written as tnRed or tnGreen where an identifier exists.
  t.Property(L"Tint", &TWidget::Tint, &TWidget::SetTint).Type(TintTypeInfo()).Default(0);
  // Stored(false) keeps Hidden out of the file whatever its value.
  t.Property(L"Hidden", &TWidget::Hidden, &TWidget::SetHidden).Stored(false);
  t.Property(L"Style", &TWidget::Style, &TWidget::SetStyle);
  t.Property(L"Lines", &TWidget::Lines, &TWidget::SetLines);
  t.Property(L"Points", &TWidget::Points, &TWidget::SetPoints);
  t.Property(L"Blob", &TWidget::Blob, &TWidget::SetBlob);
  t.Property(L"Link", &TWidget::Link, &TWidget::SetLink);
  t.Event(L"OnPing", &TWidget::OnPing);
}

void RegisterFixtureClasses() { RegisterClasses({TWidget::StaticClass(), TBox::StaticClass(), TGadget::StaticClass()}); }

}  // namespace formfile_test
