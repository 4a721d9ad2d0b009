// The image control: a picture placed, centred or stretched in the control, and a canvas that
// draws into the picture's bitmap.
#include "vcl/extctrls.h"

#include "vcl/change.h"
#include "vcl/scope.h"

namespace vcl {

// The picture is owned by the control through the unique_ptr, and the control starts at 105 by 105
// pixels.
TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
  SetControlStyle(ControlStyle() + TControlStyle{csReplicatable});
  // Every change of the picture is routed to PictureChanged, which resizes, updates the opaque
  // style and repaints.
  picture_->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
  SetBounds(0, 0, 105, 105);
}

// The picture member is destroyed only after this body has run, so the callback is cleared first;
// otherwise a change raised during that destruction would call PictureChanged on a control that is
// already being torn down.
TImage::~TImage() { picture_->OnChange = nullptr; }

// Sizes the picture to the client area. Proportional alone only shrinks a picture that is too
// large, while Stretch also enlarges it. Example: a 200x100 picture in a 100x100 client with
// Proportional set has aspect 2, so w = 100 and h = 50; with Center set as well the result is
// Bounds(0, 25, 100, 50).
TRect TImage::DestRect() {
  int w = picture_->Width(), h = picture_->Height();
  const int cw = ClientWidth(), ch = ClientHeight();
  // Pictures that fit are left at their natural size unless Stretch is set.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      const double aspect = static_cast<double>(w) / h;
      if (w > h) {
        w = cw;
        h = static_cast<int>(cw / aspect);
        if (h > ch) {
          h = ch;
          w = static_cast<int>(ch * aspect);
        }
      } else {
        // Tall or square pictures fit the height first and fall back to the width if that makes
        // them too wide.
        h = ch;
        w = static_cast<int>(ch * aspect);
        if (w > cw) {
          w = cw;
          h = static_cast<int>(cw / aspect);
        }
      }
    } else {
      // Stretch without Proportional, or a picture with a zero side, fills the whole client area.
      w = cw;
      h = ch;
    }
  }
  TRect r{0, 0, w, h};
  // A picture larger than the client that is neither stretched nor proportional gets negative
  // offsets, so its middle part is shown.
  if (center_) r = Bounds((cw - w) / 2, (ch - h) / 2, w, h);
  return r;
}

void TImage::Paint() {
  TCanvas* canvas = TGraphicControl::Canvas();
  if (ComponentState().Contains(csDesigning)) {
    canvas->Pen()->SetStyle(psDash);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(0, 0, Width(), Height());
  }
  TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  // drawing_ is restored on every exit from this scope. While it is set, a change that the graphic
  // reports during StretchDraw does not invalidate again from inside the paint.
  Restorer restore(drawing_);
  drawing_ = true;
  canvas->StretchDraw(DestRect(), graphic);
}

// Drawing on an empty image first creates a bitmap the size of the control. Any graphic that is
// not a bitmap throws, because only a bitmap has a canvas to hand out.
TCanvas* TImage::Canvas() {
  if (!picture_->Graphic()) {
    TBitmap bitmap(Width(), Height());
    picture_->SetGraphic(&bitmap);
  }
  auto* bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
  if (!bitmap) throw EInvalidOperation(L"Can only modify an image if it contains a bitmap");
  return bitmap->Canvas();
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
  // An empty picture refuses auto-sizing, so the control keeps its current size.
  if (picture_->Width() <= 0 || picture_->Height() <= 0) return false;
  if (!ComponentState().Contains(csDesigning) || picture_->Width() > 0) {
    NewWidth = picture_->Width();
    NewHeight = picture_->Height();
  }
  return true;
}

void TImage::PictureChanged(TObject*) {
  // With AutoSize on, the control takes the picture's size at its current position. A picture with
  // a zero side leaves the bounds unchanged.
  if (AutoSize() && picture_->Width() > 0 && picture_->Height() > 0) SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  TGraphic* graphic = picture_->Graphic();
  if (graphic) {
    // The control's Transparent setting is pushed to the graphic, so a newly loaded graphic
    // follows it.
    if (graphic->Transparent() != transparent_) graphic->SetTransparent(transparent_);
    // Opaque when the picture covers the whole control without holes.
    const TRect d = DestRect();
    // Example: a stretched picture gives a destination equal to the client area and covers it. A
    // centred picture smaller than the control leaves margins, so csOpaque is cleared and the
    // parent paints behind it.
    const bool covers = !transparent_ && d.Left <= 0 && d.Top <= 0 && d.Right >= Width() && d.Bottom >= Height();
    if (covers) SetControlStyle(ControlStyle() + TControlStyle{csOpaque});
    else SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  } else {
    SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
  }
  if (!drawing_) Invalidate();
}

void TImage::SetStretch(bool Value) {
  // Each setter reruns PictureChanged only when Change reports a new value, because the
  // destination rectangle and the opaque state depend on the flag.
  if (vcl::Change(stretch_, Value)) PictureChanged(this);
}

void TImage::SetCenter(bool Value) {
  if (vcl::Change(center_, Value)) PictureChanged(this);
}

void TImage::SetProportional(bool Value) {
  if (vcl::Change(proportional_, Value)) PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
  if (vcl::Change(transparent_, Value)) PictureChanged(this);
}

}  // namespace vcl
