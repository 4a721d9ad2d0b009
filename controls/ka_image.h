// Unit ka_image: TkaImage, the image control whose every picture change plays a transition from
// the picture shown before to the new one; it can take its picture from a picture list by index.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/ka_imagelist.h"
#include "vcl/extctrls.h"

namespace ka_ani {
class TkaAnimation;
}
namespace ka_bitmap {
class TkaBitmap;
}

namespace ka_image {

class TkaImage : public vcl::TImage {
  VCL_CLASS(TkaImage, vcl::TImage)
 public:
  explicit TkaImage(vcl::TComponent* AOwner);
  ~TkaImage() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // The references below are not owned; the image hears of their removal and forgets them.
  ka_ani::TkaAnimation* Animation() const { return FAnimation; }
  void SetAnimation(ka_ani::TkaAnimation* Value);
  ka_imagelist::TkaImageList* Images() const { return FImages; }
  void SetImages(ka_imagelist::TkaImageList* Value);
  int32_t ImageIndex() const { return FImageIndex; }
  // A new index takes a copy of the list's picture (and so plays a transition). An index the list
  // does not have, or one set without a list, becomes -1 and changes nothing; while loading it is
  // kept as read, the list being known only afterwards.
  void SetImageIndex(const int32_t Value);
  // True while a transition plays.
  bool Animating() const { return FAnimating; }
  // The picture the next transition starts from.
  vcl::TPicture* SavedPicture() const { return FSavedPicture.get(); }

  void Invalidate() override { TImage::Invalidate(); }

 protected:
  // The picture read becomes the start of the first transition.
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  // Nothing while a transition plays: the frames are the image's look then.
  void Paint() override;

 private:
  // The platform image's own handling first, then the transition (not at design time, while
  // loading or with AutoSize).
  void DoPictureChange(vcl::TObject* Sender);
  // Where APicture is drawn: the client rectangle when stretched, else at its own size, centred
  // or from the top-left corner.
  vcl::TRect CalcDestRect(vcl::TPicture* APicture);
  // What lies under the image, into Bitmap of the control's size.
  void DrawBackground(ka_bitmap::TkaBitmap* Bitmap);
  // Plays the saved picture -> the present one on the control and returns when it has ended.
  void ExecuteAnimation();
  // The animation lets go of the images ExecuteAnimation lent it.
  void ForgetImages();

  bool FAnimating = false;
  // Set while the platform image handles a change: a change it makes itself (the graphic's
  // transparency) is part of the one being handled and plays no transition of its own.
  bool FInPictureChange = false;
  std::unique_ptr<vcl::TPicture> FSavedPicture;
  ka_ani::TkaAnimation* FAnimation = nullptr;
  vcl::TNotifyEvent FOldPictureChange;
  int32_t FImageIndex = -1;
  ka_imagelist::TkaImageList* FImages = nullptr;
};

}  // namespace ka_image
