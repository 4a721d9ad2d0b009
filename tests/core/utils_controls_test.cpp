// Control geometry: client origin, real client and bounds rectangles, on real windows.
#include <gtest/gtest.h>

#include <memory>

#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/forms.h"

using namespace ka_utils;

namespace {

// A windowed child with a one-pixel border.
class TBorderedControl : public vcl::TWinControl {
 public:
  using vcl::TWinControl::TWinControl;

 protected:
  // Adds WS_BORDER to the style the base class chooses, so Windows draws a one-pixel frame and the
  // client area starts inside the window rectangle. That inset is what makes this control's client
  // origin differ from (0,0).
  void CreateParams(vcl::TCreateParams& Params) override {
    vcl::TWinControl::CreateParams(Params);
    Params.Style |= WS_BORDER;
  }
};

// Converts client (0,0) to screen coordinates and subtracts the window's top-left corner, which
// gives the client area's offset inside the whole window. For example, a client corner at screen
// (108,111) in a window whose corner is (100,80) gives (8,31).
TPoint FrameOfWindow(HWND window) {
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT outer;
  GetWindowRect(window, &outer);
  return {client.x - outer.left, client.y - outer.top};
}

// The three children cover the cases: no frame, a bordered window, and a windowless graphic
// control with no handle of its own.
TEST(ControlGeometry, ClientOriginOfFramedAndFramelessControls) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetBounds(100, 80, 300, 200);
  auto* plain = new vcl::TWinControl(form.get());
  plain->SetParent(form.get());
  plain->SetBounds(10, 20, 50, 40);
  auto* bordered = new TBorderedControl(form.get());
  bordered->SetParent(form.get());
  bordered->SetBounds(70, 20, 50, 40);
  auto* graphic = new vcl::TGraphicControl(form.get());
  graphic->SetParent(form.get());
  graphic->SetBounds(130, 20, 50, 40);

  const TPoint form_frame = FrameOfWindow(form->Handle());
  // The form's frame is measured from the real window rather than assumed. Because the caption
  // adds height, Y must exceed X.
  ASSERT_GT(form_frame.Y, form_frame.X);  // a caption above the client area
  EXPECT_EQ(GetClientOrigin(form.get()), form_frame);
  EXPECT_EQ(GetClientOrigin(plain), TPoint{});
  EXPECT_EQ(GetClientOrigin(bordered), FrameOfWindow(bordered->Handle()));
  EXPECT_NE(GetClientOrigin(bordered), TPoint{});
  // A windowless control has no frame of its own, so its origin is zero, as for the plain window.
  EXPECT_EQ(GetClientOrigin(graphic), TPoint{});

  const TRect client = form->ClientRect();
  // The form's real client rectangle is its client size placed at the frame offset, in coordinates
  // relative to the window.
  EXPECT_EQ(GetRealClientRect(form.get()),
            vcl::Bounds(form_frame.X, form_frame.Y, RectWidth(client), RectHeight(client)));
  EXPECT_EQ(GetRealClientRect(plain), vcl::Rect(0, 0, 50, 40));
  // Bounds are in parent coordinates: left 10 plus width 50 gives right 60, and top 20 plus height
  // 40 gives bottom 60.
  EXPECT_EQ(GetRealBoundsRect(plain), vcl::Rect(10, 20, 60, 60));
  EXPECT_EQ(GetRealBoundsRect(graphic), vcl::Rect(130, 20, 180, 60));
  // For a top-level form, the bounds are in screen coordinates: 100+300 gives 400 and 80+200 gives
  // 280.
  EXPECT_EQ(GetRealBoundsRect(form.get()), vcl::Rect(100, 80, 400, 280));
}

}  // namespace
