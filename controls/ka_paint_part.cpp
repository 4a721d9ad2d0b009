// Which part of a control a paint covers, and which part of it can show.
#include "controls/ka_paint_part.h"

#include <windows.h>

#include <algorithm>

#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/scope.h"

namespace ka_controls {

std::optional<vcl::TRect> PaintedPart(vcl::TCanvas* Canvas, int32_t Width, int32_t Height) {
  RECT part{0, 0, Width, Height};
  RECT clip{};
  if (GetClipBox(Canvas->Handle(), &clip) != ERROR) IntersectRect(&part, &part, &clip);
  if (IsRectEmpty(&part)) return std::nullopt;
  return vcl::Rect(part.left, part.top, part.right, part.bottom);
}

void DrawPart(ka_bitmap::TkaBitmap* B, const vcl::TRect& Part, const std::function<void(vcl::TCanvas*)>& Draw) {
  B->SetSize(std::max(ka_utils::RectWidth(Part), 0), std::max(ka_utils::RectHeight(Part), 0));
  if (B->Empty()) return;
  const HDC dc = B->Canvas()->Handle();
  SetViewportOrgEx(dc, -Part.Left, -Part.Top, nullptr);
  // The bitmap may be kept and drawn on again: its origin goes back whatever happens.
  vcl::ScopeExit restore([dc] { SetViewportOrgEx(dc, 0, 0, nullptr); });
  Draw(B->Canvas());
}

vcl::TRect ShownPart(vcl::TControl* Control) {
  // In 64 bits: the far edges of a huge control lie beyond the int range once moved.
  int64_t left = 0, top = 0, right = Control->Width(), bottom = Control->Height();
  int64_t x = 0, y = 0;  // the control's corner in the coordinates of the parent reached
  for (vcl::TControl* c = Control; vcl::TWinControl* parent = c->Parent(); c = parent) {
    x += c->Left();
    y += c->Top();
    const vcl::TRect client = parent->ClientRect();
    left = std::max(left, client.Left - x);
    top = std::max(top, client.Top - y);
    right = std::min(right, client.Right - x);
    bottom = std::min(bottom, client.Bottom - y);
    // From the parent's client area to its outer rectangle (a frame moves the client area in).
    if (parent->Parent() && parent->HandleAllocated()) {
      const vcl::TPoint origin = ka_utils::GetClientOrigin(parent);
      x += origin.X;
      y += origin.Y;
    }
  }
  if (right <= left || bottom <= top) return {};
  return vcl::Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                   static_cast<int32_t>(bottom));
}

}  // namespace ka_controls
