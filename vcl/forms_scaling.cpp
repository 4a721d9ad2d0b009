// A form's design resolution: what the designer writes of it, and the scaling of a form read at
// another resolution than the screen's.
#include <algorithm>
#include <unordered_map>

#include "vcl/forms.h"
#include "vcl/scope.h"
#include "vcl/streaming.h"

namespace vcl {

namespace {

// Value * M / D rounded as MulDiv rounds (halves away from zero), in 64 bits and kept in range.
int32_t ScaleValue(int64_t value, int32_t m, int32_t d) {
  const int64_t product = value * m;
  const int64_t half = d / 2;
  const int64_t scaled = product >= 0 ? (product + half) / d : (product - half) / d;
  return static_cast<int32_t>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

void ScaleFont(TFont* font, int32_t m, int32_t d) { font->SetHeight(ScaleValue(font->Height(), m, d)); }

// The limits taken together, so that no limit scaled before its partner clamps the other.
void ScaleConstraints(TSizeConstraints* c, int32_t m, int32_t d) {
  TSizeConstraints scaled;
  scaled.SetMinWidth(ScaleValue(c->MinWidth(), m, d));
  scaled.SetMaxWidth(ScaleValue(c->MaxWidth(), m, d));
  scaled.SetMinHeight(ScaleValue(c->MinHeight(), m, d));
  scaled.SetMaxHeight(ScaleValue(c->MaxHeight(), m, d));
  c->Assign(&scaled);
}

void ScaleMargins(TMargins* margins, int32_t m, int32_t d) {
  margins->SetBounds(ScaleValue(margins->Left(), m, d), ScaleValue(margins->Top(), m, d),
                     ScaleValue(margins->Right(), m, d), ScaleValue(margins->Bottom(), m, d));
}

// What a control's place depends on besides its bounds: its limits, its margins and, for a
// container, its padding.
void ScaleSpacing(TControl* c, int32_t m, int32_t d) {
  ScaleConstraints(c->Constraints(), m, d);
  ScaleMargins(c->Margins(), m, d);
  if (auto* container = dynamic_cast<TWinControl*>(c)) ScaleMargins(container->Padding(), m, d);
}

// Runs f with the alignment of container held back, so that no anchored control moves while
// its parent's size and its own are scaled one after the other.
template <class F>
void WithoutAlign(TWinControl* container, F f) {
  if (!container) return f();
  container->DisableAlign();
  ScopeExit enable([container] { container->EnableAlign(); });
  f();
}

void ScaleChildren(TWinControl* parent, int32_t m, int32_t d);

// The control's position and size (its edges scaled, so that neighbours stay neighbours) and its
// own font, then what it contains.
void ScaleControl(TControl* c, int32_t m, int32_t d) {
  auto* container = dynamic_cast<TWinControl*>(c);
  WithoutAlign(container, [&] {
    const int32_t x = ScaleValue(c->Left(), m, d);
    const int32_t y = ScaleValue(c->Top(), m, d);
    const int32_t w = c->ControlStyle().Contains(csFixedWidth)
                          ? c->Width()
                          : ScaleValue(int64_t(c->Left()) + c->Width(), m, d) - x;
    const int32_t h = c->ControlStyle().Contains(csFixedHeight)
                          ? c->Height()
                          : ScaleValue(int64_t(c->Top()) + c->Height(), m, d) - y;
    ScaleSpacing(c, m, d);
    c->SetBounds(x, y, w, h);
    if (!c->ParentFont()) ScaleFont(c->Font(), m, d);
    if (container) ScaleChildren(container, m, d);
  });
}

void ScaleChildren(TWinControl* parent, int32_t m, int32_t d) {
  for (int i = 0; i < parent->ControlCount(); ++i) ScaleControl(parent->Controls(i), m, d);
}

int32_t ScreenResolution() { return Screen ? Screen->PixelsPerInch() : 96; }

// What scaling changes of a control: its place, its limits, margins and padding, its own font.
struct Placement {
  TRect bounds;
  int32_t limits[4];  // minimum and maximum width, minimum and maximum height
  TRect margins;
  std::optional<TRect> padding;  // a container's
  std::optional<int32_t> font_height;  // none when it takes its parent's font
};
using Placements = std::unordered_map<TControl*, Placement>;

TRect Sides(const TMargins* m) { return Rect(m->Left(), m->Top(), m->Right(), m->Bottom()); }

void SavePlacement(TControl* c, Placements& out) {
  const TSizeConstraints* limits = c->Constraints();
  auto* container = dynamic_cast<TWinControl*>(c);
  out[c] = {c->BoundsRect(),
            {limits->MinWidth(), limits->MaxWidth(), limits->MinHeight(), limits->MaxHeight()},
            Sides(c->Margins()),
            container ? std::optional<TRect>(Sides(container->Padding())) : std::nullopt,
            c->ParentFont() ? std::nullopt : std::optional<int32_t>(c->Font()->Height())};
  if (container)
    for (int i = 0; i < container->ControlCount(); ++i) SavePlacement(container->Controls(i), out);
}

void RestoreSpacing(TControl* c, const Placement& p) {
  TSizeConstraints limits;
  limits.SetMinWidth(p.limits[0]);
  limits.SetMaxWidth(p.limits[1]);
  limits.SetMinHeight(p.limits[2]);
  limits.SetMaxHeight(p.limits[3]);
  c->Constraints()->Assign(&limits);
  c->Margins()->SetBounds(p.margins.Left, p.margins.Top, p.margins.Right, p.margins.Bottom);
  if (auto* container = dynamic_cast<TWinControl*>(c); container && p.padding)
    container->Padding()->SetBounds(p.padding->Left, p.padding->Top, p.padding->Right, p.padding->Bottom);
}

// Puts back the saved controls that c still holds (c included), parents before their children so
// that no anchored child moves after it is placed.
void RestorePlacement(TControl* c, const Placements& saved) {
  auto* container = dynamic_cast<TWinControl*>(c);
  WithoutAlign(container, [&] {
    if (const auto it = saved.find(c); it != saved.end()) {
      const Placement& p = it->second;
      RestoreSpacing(c, p);
      c->SetBounds(p.bounds.Left, p.bounds.Top, p.bounds.Right - p.bounds.Left, p.bounds.Bottom - p.bounds.Top);
      if (p.font_height) c->Font()->SetHeight(*p.font_height);
    }
    if (container)
      for (int i = 0; i < container->ControlCount(); ++i) RestorePlacement(container->Controls(i), saved);
  });
}

}  // namespace

int32_t TCustomForm::PixelsPerInch() const { return pixels_per_inch_.value_or(ScreenResolution()); }

void TCustomForm::SetPixelsPerInch(int32_t Value) {
  if (Value < MinPixelsPerInch)
    throw EInvalidOperation(
        Format(L"PixelsPerInch %d is below %d, the least a form can be designed at", Value, MinPixelsPerInch));
  pixels_per_inch_ = Value;
}

void TCustomForm::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  DefineKeptInteger(Filer, L"TextHeight", text_height_);
  // There is no main menu class here to read the form's menu bar into: said rather than hidden
  // behind a missing property.
  Filer->DefineProperty(
      L"Menu", [](TReader*) { throw EReadError(L"Main menus (TMainMenu) are not supported"); }, nullptr, false);
}

void TCustomForm::ReadState(TReader* Reader) {
  // A read that fails after the scaling below leaves the form and the controls it had unscaled,
  // and the values only a file sets unset, so that the form does not write them.
  Placements placements;
  SavePlacement(this, placements);
  Reader->UndoOnFailure([this, placements, ppi = pixels_per_inch_, old_order = old_create_order_] {
    pixels_per_inch_ = ppi;
    old_create_order_ = old_order;
    RestorePlacement(this, placements);
  });
  inherited::ReadState(Reader);
  const int32_t m = ScreenResolution();
  if (!scaled_ || !pixels_per_inch_ || *pixels_per_inch_ == m) return;
  const int32_t d = *pixels_per_inch_;
  WithoutAlign(this, [&] {
    ScaleFont(Font(), m, d);
    const TRect client = ClientRect();
    ScaleSpacing(this, m, d);
    SetClientSize(ScaleValue(client.Right, m, d), ScaleValue(client.Bottom, m, d));
    ScaleChildren(this, m, d);
  });
  if (text_height_) text_height_ = ScaleValue(*text_height_, m, d);
  pixels_per_inch_ = m;
}

}  // namespace vcl
