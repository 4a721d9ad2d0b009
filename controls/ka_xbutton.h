// Unit ka_controls: TkaXButton, a windowless button that shows a normal, a hot and a pressed
// picture and plays each change of look as a transition of its Animation.
#pragma once

#include <memory>

#include "controls/ka_animated_control.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/graphics.h"

namespace ka_controls {

class TkaXButton : public vcl::TGraphicControl {
  VCL_CLASS(TkaXButton, vcl::TGraphicControl)
 public:
  explicit TkaXButton(vcl::TComponent* AOwner);
  ~TkaXButton() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // Fires OnClick, except while designed or loading.
  virtual void ButtonClick();
  // The picture to show now: pressed, else hot, else normal (each only when loaded); may be nil.
  vcl::TGraphic* CurGraphic() const;
  // The normal picture's rectangle centred in the control; the whole control without one.
  vcl::TRect CalcDestRect() const;
  // The control takes the normal picture's size, when there is one. Called by the control itself
  // only: the platform's auto-size switch stays off for this class.
  void AdjustSize() override;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value);
  // The control's own switch (it hides the platform's).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  vcl::TPicture* ImageNormal() const { return FImageNormal.get(); }
  void SetImageNormal(vcl::TPicture* Value);
  vcl::TPicture* ImageHot() const { return FImageHot.get(); }
  void SetImageHot(vcl::TPicture* Value);
  vcl::TPicture* ImagePressed() const { return FImagePressed.get(); }
  void SetImagePressed(vcl::TPicture* Value);
  TkaControlAnimation* Animation() const { return FTransition.Animation(); }
  void SetAnimation(TkaControlAnimation* Value) { FTransition.SetAnimation(Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // The look's state: hot while the pointer is over the control, pressed while a button went
  // down on it and is not yet released.
  bool MouseInControl() const { return FMouseInControl; }
  bool Pressed() const { return FPressed; }
  const TkaLookTransition& Transition() const { return FTransition; }

  // The control's own click event (the platform's stays unassigned).
  vcl::TNotifyEvent OnClick;
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  // Sets one state field, as a transition when there is an animation; nothing while disabled.
  void ChangeLook(bool& Field, bool Value);
  // The present look into a transition image: the parent's image when transparent, then the
  // picture stretched into the normal picture's rectangle.
  void DrawLook(ka_bitmap::TkaBitmap* Image);

  TkaLookTransition FTransition{this};
  bool FDoubleBuffered = true;
  bool FAutoSize = true;
  bool FMouseInControl = false;
  bool FPressed = false;
  std::unique_ptr<vcl::TPicture> FImagePressed = std::make_unique<vcl::TPicture>();
  std::unique_ptr<vcl::TPicture> FImageNormal = std::make_unique<vcl::TPicture>();
  std::unique_ptr<vcl::TPicture> FImageHot = std::make_unique<vcl::TPicture>();
  bool FTransparent = false;
};

}  // namespace ka_controls
