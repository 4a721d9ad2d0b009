// Unit ka_controls: TkaPngImagePanel, a container whose face is one PNG picture drawn over what
// lies under it, so that it looks cut out of its parent. A new picture, or a change the
// application makes in OnPrepareAnimation, plays as one blocking transition. Its enter and leave
// events treat the panel and its windowed children as one area.
#pragma once

#include "controls/ka_pngsource.h"
#include "vcl/controls_customcontrol.h"

namespace ka_ani {
class TkaAnimation;
}

namespace ka_controls {

class TkaPngImagePanel : public vcl::TCustomControl {
  VCL_CLASS(TkaPngImagePanel, vcl::TCustomControl)
 public:
  explicit TkaPngImagePanel(vcl::TComponent* AOwner);
  static void DefinePublished(vcl::TPropertyTable& t);

  // OnPrepareAnimation as one transition of Animation; nothing without Animation.
  void ExecuteAnimation();

  // Fits the picture's size when switched on (also when it was on already).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  // The references below are not owned; the panel hears of their removal and forgets them.
  ka_ani::TkaAnimation* Animation() const { return FAnimation; }
  void SetAnimation(ka_ani::TkaAnimation* Value);
  ka_ani::TkaAnimation* ChangeImageAnimation() const { return FChangeImageAnimation; }
  void SetChangeImageAnimation(ka_ani::TkaAnimation* Value);
  ka_pngimagelist::TkaPngImageList* PngImageList() const { return FSource.List; }
  void SetPngImageList(ka_pngimagelist::TkaPngImageList* Value) { SetReference(this, FSource.List, Value); }
  ka_pngimagelist::TkaPngImageStorage* PngImageStorage() const { return FSource.Storage; }
  void SetPngImageStorage(ka_pngimagelist::TkaPngImageStorage* Value) { SetReference(this, FSource.Storage, Value); }
  int ImageIndex() const { return FImageIndex; }
  // Every assignment (the same index too) is one transition of ChangeImageAnimation, outside
  // design time and loading; Repaint in every case.
  void SetImageIndex(int Value);

  // The pointer is over the panel or one of its windowed children, as far as the panel knows.
  bool MouseIn() const { return FMouseIn; }

  vcl::TNotifyEvent OnPrepareAnimation;
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

  // The timer that notices the pointer leaving from a child window.
  static constexpr UINT_PTR kHoverTimer = 1;
  static constexpr UINT kHoverTimerMs = 1000;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void CreateParams(vcl::TCreateParams& Params) override;
  void Paint() override;
  void WndProc(vcl::TMessage& Message) override;
  void WMEraseBkgnd(vcl::TMessage& Message) override;
  void WMSize(vcl::TMessage& Message) override;
  void WMMove(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  void PaintPanel(vcl::TCanvas* Canvas);
  void AdjustBounds();
  void StartTimer();
  void StopTimer();
  // The pointer is over the panel's window or the window of a visible direct windowed child.
  bool CheckControls();
  // Clears FMouseIn and fires OnMouseLeave when the pointer has left the area.
  void LeaveWhenOutside();

  bool FDown = false;
  bool FAutoSize = false;
  bool FMouseIn = false;
  ka_ani::TkaAnimation* FAnimation = nullptr;
  ka_ani::TkaAnimation* FChangeImageAnimation = nullptr;
  TkaPngSource FSource;
  int FImageIndex = -1;
};

}  // namespace ka_controls
