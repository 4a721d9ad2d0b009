// Unit ka_controls: TkaPanel, a windowed container whose face is a background picture of a
// picture list (or a fill in the style colour of its Color). It can drag its form around the
// screen and plays a blocking transition when its colour or picture changes, or when the
// application changes it in OnPrepareAnimation.
#pragma once

#include "controls/ka_background.h"
#include "controls/ka_imagelist.h"
#include "controls/ka_reference.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/forms.h"

namespace ka_ani {
class TkaAnimation;
}

namespace ka_controls {

class TkaPanel : public vcl::TCustomControl {
  VCL_CLASS(TkaPanel, vcl::TCustomControl)
 public:
  explicit TkaPanel(vcl::TComponent* AOwner);
  static void DefinePublished(vcl::TPropertyTable& t);

  // Color := AColor as one transition of BGChangeAnimation (when assigned), then Repaint.
  void ColorChange(vcl::TColor AColor);
  // OnPrepareAnimation as one transition of Animation; nothing without Animation.
  void ExecuteAnimation();
  // The background at the panel's size onto C.
  void PaintPanel(vcl::TCanvas* C);

  bool FormDrag() const { return FFormDrag; }
  // False also ends a drag under way.
  void SetFormDrag(bool Value);
  // The references below are not owned; the panel hears of their removal and forgets them.
  ka_ani::TkaAnimation* Animation() const { return FAnimation; }
  void SetAnimation(ka_ani::TkaAnimation* Value);
  ka_ani::TkaAnimation* BGChangeAnimation() const { return FBGChangeAnimation; }
  void SetBGChangeAnimation(ka_ani::TkaAnimation* Value);
  ka_imagelist::TkaImageList* BGImageList() const { return FBGImageList; }
  void SetBGImageList(ka_imagelist::TkaImageList* Value);
  TkaBGDrawType BGDrawType() const { return FBGDrawType; }
  void SetBGDrawType(TkaBGDrawType Value);
  int32_t BGImageIndex() const { return FBGImageIndex; }
  // Stored as given (an index outside the list paints the fill); one transition of
  // BGChangeAnimation outside design time and loading; Repaint in every case.
  void SetBGImageIndex(int32_t Value);
  bool InDrag() const { return FInDrag; }

  vcl::TNotifyEvent OnPrepareAnimation;
  // The panel's own enter and leave events, fired only while enabled.
  vcl::TNotifyEvent OnMouseEnter;
  vcl::TNotifyEvent OnMouseLeave;

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void CreateParams(vcl::TCreateParams& Params) override;
  void Paint() override;
  void WMEraseBkgnd(vcl::TMessage& Message) override;
  void WMSize(vcl::TMessage& Message) override;
  void CMMouseEnter(vcl::TMessage& Message) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

 private:
  int32_t FDragX = -1, FDragY = -1;
  vcl::TCustomForm* ParentForm = nullptr;
  bool FInDrag = false;
  ka_ani::TkaAnimation* FAnimation = nullptr;
  ka_ani::TkaAnimation* FBGChangeAnimation = nullptr;
  ka_imagelist::TkaImageList* FBGImageList = nullptr;
  int32_t FBGImageIndex = -1;
  TkaBGDrawType FBGDrawType = kaBGTile;
  bool FFormDrag = false;
};

// Class styles of the containers: no full repaint on every size change.
void RemoveRedrawOnSize(vcl::TCreateParams& Params);

// Publishes the platform properties a panel re-publishes, Color to OnUnDock, in their order.
void PublishPanelPlatformProperties(vcl::TPropertyTable& t);

}  // namespace ka_controls
