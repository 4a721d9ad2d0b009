// The animated image: every picture change a transition from the saved picture to the new one,
// drawn by the image itself and played on its own canvas.
#include "controls/ka_image.h"

#include "controls/ka_panel.h"
#include "core/ka_bitmap.h"
#include "core/ka_parent_image.h"
#include "effects/ka_ani.h"
#include "vcl/change.h"
#include "vcl/free_watch.h"
#include "vcl/scope.h"

namespace ka_image {

using ka_bitmap::TkaBitmap;

TkaImage::TkaImage(vcl::TComponent* AOwner) : TImage(AOwner), FSavedPicture(std::make_unique<vcl::TPicture>()) {
  FOldPictureChange = Picture()->OnChange;
  Picture()->OnChange = [this](vcl::TObject* Sender) { DoPictureChange(Sender); };
}

TkaImage::~TkaImage() {
  // Freed while its transition plays: the transition must not draw on this canvas again nor keep
  // the images, which go with the waiting call.
  if (FAnimating && FAnimation) {
    FAnimation->CancelExecute();
    ForgetImages();
  }
  Picture()->OnChange = FOldPictureChange;
}

void TkaImage::ForgetImages() {
  if (!FAnimation) return;  // removed meanwhile, which cleared the reference
  FAnimation->SetSourceImage(nullptr);
  FAnimation->SetDestImage(nullptr);
}

void TkaImage::SetAnimation(ka_ani::TkaAnimation* Value) { ka_controls::SetReference(this, FAnimation, Value); }

void TkaImage::SetImages(ka_imagelist::TkaImageList* Value) { ka_controls::SetReference(this, FImages, Value); }

void TkaImage::SetImageIndex(const int32_t Value) {
  if (!vcl::Change(FImageIndex, Value)) return;
  if (FImages && Value >= 0 && Value < FImages->Images()->Count()) {
    Picture()->Assign(FImages->Images()->Items(Value)->Picture());
    return;
  }
  if (!ComponentState().Contains(vcl::csLoading)) FImageIndex = -1;
}

void TkaImage::Loaded() {
  TImage::Loaded();
  // The list read with the image is known now: an index it does not have names no picture. Without
  // a list the index stays (the list may live on a module loaded later).
  if (FImages && FImageIndex >= FImages->Images()->Count()) FImageIndex = -1;
  if (FImageIndex < -1) FImageIndex = -1;
  FSavedPicture->Assign(Picture());
}

void TkaImage::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  TImage::Notification(AComponent, Operation);
  if (Operation != vcl::opRemove || !AComponent) return;
  if (AComponent == FAnimation) FAnimation = nullptr;
  if (AComponent == FImages) FImages = nullptr;
}

void TkaImage::Paint() {
  if (!FAnimating) TImage::Paint();
}

void TkaImage::DoPictureChange(vcl::TObject*) {
  if (FOldPictureChange) {
    const bool nested = FInPictureChange;
    vcl::Restorer handling(FInPictureChange);
    FInPictureChange = true;
    FOldPictureChange(this);
    if (nested) return;
  }
  const vcl::TComponentState state = ComponentState();
  if (AutoSize() || state.Contains(vcl::csDesigning) || state.Contains(vcl::csLoading)) return;
  ExecuteAnimation();
}

vcl::TRect TkaImage::CalcDestRect(vcl::TPicture* APicture) {
  if (Stretch()) return ClientRect();
  if (Center())
    return vcl::Bounds((Width() - APicture->Width()) / 2, (Height() - APicture->Height()) / 2, APicture->Width(),
                       APicture->Height());
  return vcl::Rect(0, 0, APicture->Width(), APicture->Height());
}

void TkaImage::DrawBackground(TkaBitmap* Bitmap) {
  // A stretched opaque picture covers the whole bitmap.
  if (Stretch() && !Transparent()) return;
  // Decided by the saved picture for both images: it is what covered the control before.
  if (FSavedPicture->Width() < Width() || FSavedPicture->Height() < Height() || Transparent())
    ka_utils::GetParentImage(this, Bitmap->Canvas());
  else
    Bitmap->Clear(ka_bitmap::kaColor(Parent()->Color(), 255));
}

void TkaImage::ExecuteAnimation() {
  // Without a parent there is nothing to play on, nor a colour to clear with.
  if (!FAnimation || !Picture()->Graphic() || FAnimating || !Parent()) return;
  auto source = std::make_unique<TkaBitmap>();
  source->SetSize(Width(), Height());
  DrawBackground(source.get());
  if (FSavedPicture->Graphic()) source->DrawGraphic(FSavedPicture->Graphic(), CalcDestRect(FSavedPicture.get()));
  auto dest = std::make_unique<TkaBitmap>();
  dest->SetSize(Width(), Height());
  DrawBackground(dest.get());
  dest->DrawGraphic(Picture()->Graphic(), CalcDestRect(Picture()));
  // The images stay the image's own: the animation forgets them whatever happens. Freed
  // meanwhile, the image did that itself.
  FAnimating = true;
  const vcl::TFreeWatch self(this);
  vcl::ScopeExit playing([this, &self] {
    if (self.Gone()) return;
    FAnimating = false;
    ForgetImages();
  });
  FAnimation->SetSourceImage(source.get());
  FAnimation->SetDestImage(dest.get());
  // The control's own canvas: the image's Canvas is the picture's bitmap.
  FAnimation->ExecuteImage(TGraphicControl::Canvas(), 0, 0);
  if (self.Gone()) return;
  FSavedPicture->Assign(Picture());
}

void TkaImage::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Animation", &TkaImage::Animation, &TkaImage::SetAnimation);
  t.Property(L"ImageIndex", &TkaImage::ImageIndex, &TkaImage::SetImageIndex).NoDefault();
  t.Property(L"Images", &TkaImage::Images, &TkaImage::SetImages);
}

}  // namespace ka_image
