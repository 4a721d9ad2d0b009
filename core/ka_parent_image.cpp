// What lies under a control: its parent's background and face and the graphic siblings below
// it, painted into a canvas with the control's top-left corner at the canvas's (0, 0).
#include <algorithm>

#include "core/ka_parent_image.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/forms.h"
#include "vcl/scope.h"

namespace ka_utils {

namespace {

using vcl::TControl;

void AddPaintCopy(TControl* Control) {
  Control->SetControlState(Control->ControlState() + vcl::TControlState{vcl::csPaintCopy});
}

void RemovePaintCopy(TControl* Control) {
  vcl::TControlState state = Control->ControlState();
  state.Exclude(vcl::csPaintCopy);
  Control->SetControlState(state);
}

// Runs Paint between a save and a restore of DC's state (the restore also when Paint raises).
template <typename TPaint>
void WithSavedDC(HDC DC, TPaint Paint) {
  const int saved = SaveDC(DC);
  vcl::ScopeExit restore([&] { RestoreDC(DC, saved); });
  Paint();
}

// Runs Paint with Control marked as being painted into a copy.
template <typename TPaint>
void AsPaintCopy(TControl* Control, TPaint Paint) {
  AddPaintCopy(Control);
  vcl::ScopeExit copied([Control] { RemovePaintCopy(Control); });
  Paint();
}

bool Intersect(const TRect& A, const TRect& B) {
  return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) && std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

void PaintParentBackground(vcl::TWinControl* Parent, HDC DC, int32_t X, int32_t Y) {
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, Parent->ClientWidth(), Parent->ClientHeight());
  const WPARAM dc = reinterpret_cast<WPARAM>(DC);
  auto* form = dynamic_cast<vcl::TCustomForm*>(Parent);
  if (form && form->FormStyle() == vcl::fsMDIForm) {
    SendMessageW(form->ClientHandle(), WM_ERASEBKGND, dc, 0);
    return;
  }
  Parent->Perform(WM_ERASEBKGND, dc, 0);
  if (!form) Parent->PaintWindow(DC);
}

}  // namespace

// Dest's origin stays where Control's top-left corner is: a buffer of a part of the control moves
// it, and everything is drawn relative to it.
void GetParentImage(TControl* Control, vcl::TCanvas* Dest) {
  if (Control == nullptr || Control->Parent() == nullptr) return;
  vcl::TWinControl* parent = Control->Parent();
  const int32_t count = parent->ControlCount();
  const HDC dc = Dest->Handle();
  AsPaintCopy(parent, [&] {
    const TRect self = Control->BoundsRect();
    const int32_t X = -Control->Left(), Y = -Control->Top();
    WithSavedDC(dc, [&] { PaintParentBackground(parent, dc, X, Y); });
    for (int32_t i = 0; i < count; ++i) {
      TControl* sibling = parent->Controls(i);
      if (sibling == Control) break;
      if (dynamic_cast<vcl::TGraphicControl*>(sibling) == nullptr) continue;
      if (!Intersect(sibling->BoundsRect(), self) || !sibling->Visible()) continue;
      AsPaintCopy(sibling, [&] {
        WithSavedDC(dc, [&] {
          OffsetViewportOrgEx(dc, sibling->Left() + X, sibling->Top() + Y, nullptr);
          IntersectClipRect(dc, 0, 0, sibling->Width(), sibling->Height());
          sibling->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        });
      });
    }
  });
}

}  // namespace ka_utils
