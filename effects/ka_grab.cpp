#include "effects/ka_grab.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_utils_controls.h"
#include "core/ka_utils_geometry.h"
#include "effects/ka_effect_pool.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/scope.h"
#include "vcl/stdctrls.h"

namespace ka_grab {

using ka_utils::IsRectEmpty;
using ka_utils::RectHeight;
using ka_utils::RectWidth;

namespace {

// Grabber classes in registration order; made by the first registration.
std::vector<vcl::TClass>* GrabberList = nullptr;

TRect Intersect(const TRect& A, const TRect& B) {
  TRect R;
  IntersectRect(vcl::AsRECT(&R), vcl::AsRECT(&A), vcl::AsRECT(&B));
  return R;
}

TRect Moved(const TRect& R, int DX, int DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

// A grabber of class C; nullptr when C does not make one.
std::unique_ptr<TkaGrabber> MakeGrabber(vcl::TClass C) {
  if (!C->InheritsFrom(TkaGrabber::StaticClass())) return nullptr;
  return std::unique_ptr<TkaGrabber>(static_cast<TkaGrabber*>(C->Create()));
}

// The grabber for AControl: the last registered class that handles it by class or by name, else
// the first registered grabber, the default one (ka_grabclass registers it at start-up, before
// any other); nullptr when none is registered.
std::unique_ptr<TkaGrabber> ChooseGrabber(vcl::TControl* AControl) {
  if (!GrabberList) return nullptr;
  const String name = vcl::LowerCase(AControl->ClassName());
  for (auto it = GrabberList->rbegin(); it != GrabberList->rend(); ++it) {
    std::unique_ptr<TkaGrabber> grabber = MakeGrabber(*it);
    if (!grabber) continue;
    const vcl::TClass handled = grabber->GetGrabberClassType();
    if ((handled && AControl->InheritsFrom(handled)) || vcl::Pos(name, grabber->GetGrabberClassName()) > 0)
      return grabber;
  }
  for (vcl::TClass c : *GrabberList)
    if (std::unique_ptr<TkaGrabber> grabber = MakeGrabber(c)) return grabber;
  return nullptr;
}

// Whether a windowed child reaches beyond its parent's client area.
bool SticksOut(vcl::TControl* AControl) {
  vcl::TWinControl* parent = AControl->Parent();
  return AControl->Left() < 0 || AControl->Top() < 0 || AControl->Left() + AControl->Width() > parent->ClientWidth() ||
         AControl->Top() + AControl->Height() > parent->ClientHeight();
}

// The system's buttons clip their paint to their client rectangle taken as device coordinates,
// and combo boxes their owner-drawn item to its rectangle: painted anywhere but at the device
// context's origin, they lose all but a sliver of it.
bool PaintsOnlyAtTheOrigin(vcl::TControl* AControl) {
  return dynamic_cast<vcl::TButtonControl*>(AControl) || dynamic_cast<vcl::TCustomComboBox*>(AControl);
}

// A platform bitmap that holds Bitmap's DIB while it lives (a DIB can be selected into one
// device context at a time), so that what is painted into it lands straight in Bitmap's pixels.
class TLent {
 public:
  explicit TLent(ka_bitmap::TkaBitmap& Bitmap) : own_(Bitmap.DC()), dib_(Bitmap.Handle()) {
    stand_in_ = CreateBitmap(1, 1, 1, 1, nullptr);
    if (!stand_in_) throw vcl::EOutOfResources(L"Out of system resources");
    SelectObject(own_, stand_in_);
    vcl::ScopeFail undo([this] { GiveBack(); });
    lent_.SetHandle(dib_);
  }
  TLent(const TLent&) = delete;
  TLent& operator=(const TLent&) = delete;
  ~TLent() { GiveBack(); }
  vcl::TBitmap* Bitmap() { return &lent_; }

 private:
  void GiveBack() {
    lent_.ReleaseHandle();
    SelectObject(own_, dib_);
    DeleteObject(stand_in_);
  }

  HDC own_;
  HBITMAP dib_;
  HBITMAP stand_in_ = nullptr;
  vcl::TBitmap lent_;
};

// Frame memory for a capture: kept between captures, since fresh pages cost a fault each.
std::unique_ptr<ka_bitmap::TkaBitmap> CaptureMemory(int Width, int Height) {
  return ka_effect::detail::TakeCaptureFrame(Width, Height);
}

// What one capture keeps while it runs: the buffer of the controls painted apart (see
// GrabThroughBuffer), taken and lent once for all of them rather than once per control.
class TCapture {
 public:
  TCapture() = default;
  TCapture(const TCapture&) = delete;
  TCapture& operator=(const TCapture&) = delete;
  ~TCapture() { Drop(); }

  // A buffer at least Width x Height; its pixels are as the last control left them.
  vcl::TBitmap* Buffer(int Width, int Height) {
    if (!memory_ || memory_->Width() < Width || memory_->Height() < Height) {
      const int width = memory_ ? std::max(Width, memory_->Width()) : Width;
      const int height = memory_ ? std::max(Height, memory_->Height()) : Height;
      Drop();
      memory_ = CaptureMemory(width, height);
      lent_.emplace(*memory_);
    }
    return lent_->Bitmap();
  }

 private:
  void Drop() {
    lent_.reset();
    if (memory_) ka_effect::detail::GiveBack(std::move(memory_));
  }

  std::unique_ptr<ka_bitmap::TkaBitmap> memory_;
  std::optional<TLent> lent_;
};

// Some windows paint without regard to the clip or the place they are handed; such a control is
// painted whole into a buffer of its own first, and only its visible part (ARect) is copied.
void GrabThroughBuffer(TCapture& Capture, TkaGrabber& Grabber, vcl::TBitmap* ABitmap, int X, int Y,
                       vcl::TControl* AControl, const TRect& ARect) {
  const TRect visible = Moved(ARect, X, Y);
  HDC dc = ABitmap->Canvas()->Handle();
  vcl::TBitmap* buffer = Capture.Buffer(AControl->Width(), AControl->Height());
  // What the target shows there already, for whatever the control leaves unpainted; the rest of
  // the buffer is never copied.
  BitBlt(buffer->Canvas()->Handle(), ARect.Left, ARect.Top, ka_utils::RectWidth(ARect), ka_utils::RectHeight(ARect),
         dc, visible.Left, visible.Top, SRCCOPY);
  Grabber.GrabToBitmap(buffer, 0, 0, AControl, vcl::Rect(0, 0, AControl->Width(), AControl->Height()));
  BitBlt(dc, visible.Left, visible.Top, ka_utils::RectWidth(ARect), ka_utils::RectHeight(ARect),
         buffer->Canvas()->Handle(), ARect.Left, ARect.Top, SRCCOPY);
}

void GrabControlToBitmap(TCapture& Capture, vcl::TBitmap* ABitmap, int X, int Y, vcl::TControl* AControl, TRect ARect);

// The visible windowed children of AControl, each at its place and clipped to what AControl
// shows of it. VisibleRect is the part of AControl being grabbed, in its own coordinates.
void GrabChildren(TCapture& Capture, vcl::TBitmap* ABitmap, int X, int Y, vcl::TWinControl* AControl, const TRect& VisibleRect) {
  const vcl::TPoint origin = ka_utils::GetClientOrigin(AControl);
  // The grabbed part, in client coordinates, where the children's bounds are.
  const TRect client_visible = Intersect(Moved(VisibleRect, -origin.X, -origin.Y), AControl->ClientRect());
  for (int i = 0; i < AControl->ControlCount(); ++i) {
    vcl::TControl* child = AControl->Controls(i);
    if (dynamic_cast<vcl::TGraphicControl*>(child) || !child->Visible()) continue;
    const TRect bounds = ka_utils::GetRealBoundsRect(child);
    // Handed down in the child's own coordinates, so that a child scrolled partly out on the
    // left or top keeps its visible part at its place.
    const TRect child_rect = Moved(Intersect(bounds, client_visible), -bounds.Left, -bounds.Top);
    GrabControlToBitmap(Capture, ABitmap, X + origin.X + bounds.Left, Y + origin.Y + bounds.Top, child, child_rect);
  }
}

void GrabControlToBitmap(TCapture& Capture, vcl::TBitmap* ABitmap, int X, int Y, vcl::TControl* AControl, TRect ARect) {
  if (!AControl) return;
  const bool is_form = dynamic_cast<vcl::TCustomForm*>(AControl) != nullptr;
  if (!AControl->Visible() && !is_form) return;
  ARect = Intersect(ARect, vcl::Rect(0, 0, AControl->Width(), AControl->Height()));
  if (IsRectEmpty(ARect)) return;

  HDC dc = ABitmap->Canvas()->Handle();
  HRGN clip = CreateRectRgn(X + ARect.Left, Y + ARect.Top, X + ARect.Right, Y + ARect.Bottom);
  SelectClipRgn(dc, clip);
  vcl::ScopeExit release_clip([&] {
    SelectClipRgn(ABitmap->Canvas()->Handle(), nullptr);
    DeleteObject(clip);
  });
  {
    // Without a registered grabber the control's part stays as it is.
    std::unique_ptr<TkaGrabber> grabber = ChooseGrabber(AControl);
    vcl::TWinControl* parent = AControl->Parent();
    if (grabber && ((parent && !dynamic_cast<vcl::TCustomForm*>(parent) && SticksOut(AControl)) ||
                    PaintsOnlyAtTheOrigin(AControl)))
      GrabThroughBuffer(Capture, *grabber, ABitmap, X, Y, AControl, ARect);
    else if (grabber)
      grabber->GrabToBitmap(ABitmap, X, Y, AControl, ARect);
  }
  if (auto* windowed = dynamic_cast<vcl::TWinControl*>(AControl))
    GrabChildren(Capture, ABitmap, X, Y, windowed, ARect);
}

}  // namespace

void TkaGrabber::GrabToBitmap(vcl::TBitmap*, int, int, vcl::TControl*, const TRect&) {}

void RegisterGrabber(vcl::TClass AGrabber) {
  if (!GrabberList) GrabberList = new std::vector<vcl::TClass>;
  GrabberList->push_back(AGrabber);
}

vcl::TBitmap* GrabToBitmap(vcl::TControl* AControl, const TRect& ARect) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->SetSize(RectWidth(ARect), RectHeight(ARect));
  if (bitmap->Width() > 0 && bitmap->Height() > 0) {
    TCapture capture;
    GrabControlToBitmap(capture, bitmap.get(), -ARect.Left, -ARect.Top, AControl, ARect);
  }
  return bitmap.release();
}

namespace {
// The platform bitmap Grab makes, copied into a new TkaBitmap.
template <class Grab>
ka_bitmap::TkaBitmap* AsTkaBitmap(Grab grab) {
  auto result = std::make_unique<ka_bitmap::TkaBitmap>();
  std::unique_ptr<vcl::TBitmap> bitmap(grab());
  if (bitmap) result->Assign(bitmap.get());
  return result.release();
}
}  // namespace

// The controls paint straight into the pixels of the result, so a capture copies nothing; its
// memory is that of an earlier capture given back, where there is one. The picture is
// GrabToBitmap's as TkaBitmap::Assign takes it: with the alpha the painting left where a new
// platform bitmap has 32-bit pixels, else opaque.
ka_bitmap::TkaBitmap* GrabTokaBitmap(vcl::TControl* AControl, const TRect& ARect) {
  const int width = RectWidth(ARect), height = RectHeight(ARect);
  if (width <= 0 || height <= 0) return new ka_bitmap::TkaBitmap;
  std::unique_ptr<ka_bitmap::TkaBitmap> result = CaptureMemory(width, height);
  // Fresh platform bitmaps are white: so is whatever the grab leaves unpainted.
  PatBlt(result->DC(), 0, 0, width, height, WHITENESS);
  {
    TLent lent(*result);
    TCapture capture;
    GrabControlToBitmap(capture, lent.Bitmap(), -ARect.Left, -ARect.Top, AControl, ARect);
  }
  GdiFlush();
  // A new platform bitmap is a DIB of the device's format.
  if (vcl::TBitmap::DeviceFormat() == vcl::pf32bit) result->CheckingAlphaBlend();
  else result->SetAlpha(255);
  return result.release();
}

vcl::TBitmap* GrabDesktopToBitmap(const TRect& ARect) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->SetSize(RectWidth(ARect), RectHeight(ARect));
  HDC screen = GetDC(nullptr);
  BitBlt(bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(), screen, ARect.Left, ARect.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return bitmap.release();
}

void ReleaseCapture(ka_bitmap::TkaBitmap* ABitmap) {
  ka_effect::detail::GiveBack(std::unique_ptr<ka_bitmap::TkaBitmap>(ABitmap));
}

ka_bitmap::TkaBitmap* GrabDesktopToVoBitmap(const TRect& ARect) {
  return AsTkaBitmap([&] { return GrabDesktopToBitmap(ARect); });
}

void Finalize() {
  delete GrabberList;
  GrabberList = nullptr;
}

}  // namespace ka_grab
