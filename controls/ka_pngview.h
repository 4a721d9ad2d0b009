// Unit ka_controls: TkaPngImageView, a windowless control that shows one PNG picture with
// per-pixel alpha, optionally centred and with a fading mirror image below, and plays each change
// of picture as a transition of its Animation.
#pragma once

#include <memory>

#include "controls/ka_animated_control.h"
#include "controls/ka_pngsource.h"
#include "core/ka_utils_geometry.h"
#include "vcl/controls_graphiccontrol.h"

namespace ka_controls {

class TkaPngImageView : public vcl::TGraphicControl {
  VCL_CLASS(TkaPngImageView, vcl::TGraphicControl)
 public:
  explicit TkaPngImageView(vcl::TComponent* AOwner);
  ~TkaPngImageView() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // The control's own switch (it hides the platform's): fits the picture's size.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  // Paints through a bitmap that first takes the parent's image; opaque while on.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  bool ReflectionEffect() const { return FReflectionEffect; }
  void SetReflectionEffect(bool Value);
  ka_pngimagelist::TkaPngImageList* PngImageList() const { return FSource.List; }
  void SetPngImageList(ka_pngimagelist::TkaPngImageList* Value) { SetReference(this, FSource.List, Value); }
  ka_pngimagelist::TkaPngImageStorage* PngImageStorage() const { return FSource.Storage; }
  void SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value) { SetReference(this, FSource.Storage, Value); }
  int ImageIndex() const { return FImageIndex; }
  // Values below -1 keep the index; every assignment (the same index too) redraws, as a
  // transition when there is an Animation.
  void SetImageIndex(int Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);

  // The mirror image of the shown picture, nil without one.
  ka_bitmap::TkaBitmap* ReflectionImage() const { return FReflectionImage.get(); }
  const TkaLookTransition& Transition() const { return FTransition; }

  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void CMEnabledChanged(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;

 private:
  // Picture AImageIndex (and Reflection below it, when given) where the view places it.
  void DrawImage(vcl::TCanvas* Canvas, int AImageIndex, ka_bitmap::TkaBitmap* Reflection);
  // One transition image: the parent's image, then the picture with its own mirror image.
  void PrepareImage(int AImageIndex, ka_bitmap::TkaBitmap* ABitmap);
  // AReflectionImage becomes the mirror image of picture AImageIndex (empty when none).
  void CreateReflectionBitmap(ka_bitmap::TkaBitmap* AReflectionImage, int AImageIndex);
  void CreateReflection();
  void DestroyReflection() { FReflectionImage.reset(); }
  void AdjustBounds();

  TkaLookTransition FTransition{this};
  TkaPngSource FSource;
  std::unique_ptr<ka_bitmap::TkaBitmap> FReflectionImage;
  bool FDoubleBuffered = false;
  bool FReflectionEffect = false;
  bool FAutoSize = true;
  int FImageIndex = -1;
  bool FCenter = false;
};

}  // namespace ka_controls
