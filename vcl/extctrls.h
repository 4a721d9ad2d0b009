// The timer component (a hidden window and SetTimer), the panel, the scroll box and the graphic
// controls: paint box, shape and image.
#pragma once

#include <windows.h>

#include <memory>

#include "vcl/classes.h"
#include "vcl/controls_customcontrol.h"
#include "vcl/controls_graphiccontrol.h"
#include "vcl/forms.h"
#include "vcl/messages.h"
#include "vcl/stdctrls.h"
#include "vcl/typinfo.h"

namespace vcl {

// Calls OnTimer every Interval milliseconds while Enabled, Interval is not 0 and OnTimer is
// assigned; the ticks are WM_TIMER messages, so they come while messages are served.
class TTimer : public TComponent {
  VCL_CLASS(TTimer, TComponent)
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return interval_; }
  void SetInterval(uint32_t Value);
  const TNotifyEvent& OnTimer() const { return on_timer_; }
  void SetOnTimer(TNotifyEvent Value);
  static void DefinePublished(TPropertyTable& t);

 protected:
  virtual void Timer();
  void Loaded() override;

 private:
  void UpdateTimer();
  void WndProc(TMessage& Message);

  HWND window_ = nullptr;
  bool enabled_ = true;
  uint32_t interval_ = 1000;
  TNotifyEvent on_timer_;
};


// Draws Width frames of one pixel inside Rect, the top and left sides in TopColor and the others in
// BottomColor, and leaves Rect inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// A container that draws bevels around its client area and its caption in the middle.
class TCustomPanel : public TCustomControl {
  VCL_CLASS(TCustomPanel, TCustomControl)
 public:
  explicit TCustomPanel(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TBevelCut BevelInner() const { return bevel_inner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int Value);
  // Space between the bevels, in which the children do not go.
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int Value);
  // bsNone or bsSingle (a system border).
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle Value);
  // Off: the caption is not drawn.
  bool ShowCaption() const { return show_caption_; }
  void SetShowCaption(bool Value);
  // On: a change of size repaints the whole panel, not only what it uncovers.
  bool FullRepaint() const { return full_repaint_; }
  void SetFullRepaint(bool Value) { full_repaint_ = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void CMTextChanged(TMessage& Message) override;

 private:
  // The width of bevels and border on each side.
  int FrameWidth() const;
  void Changed();
  TAlignment alignment_ = taCenter;
  TBevelCut bevel_inner_ = bvNone;
  TBevelCut bevel_outer_ = bvRaised;
  int bevel_width_ = 1;
  int border_width_ = 0;
  TFormBorderStyle border_style_ = bsNone;
  bool show_caption_ = true;
  bool full_repaint_ = true;
};

class TPanel : public TCustomPanel {
  VCL_CLASS(TPanel, TCustomPanel)
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

// ---- Graphic controls -----------------------------------------------------------------------

// A surface the application paints in OnPaint, on Canvas.
class TPaintBox : public TGraphicControl {
  VCL_CLASS(TPaintBox, TGraphicControl)
 public:
  explicit TPaintBox(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);
  TNotifyEvent OnPaint;
  // Fired as the pointer enters and leaves the box.
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 protected:
  void Paint() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
VCL_ENUM(TShapeType, L"stRectangle", L"stSquare", L"stRoundRect", L"stRoundSquare", L"stEllipse", L"stCircle")

// A rectangle, square, rounded rectangle, ellipse or circle drawn with its own pen and brush.
class TShape : public TGraphicControl {
  VCL_CLASS(TShape, TGraphicControl)
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  static void DefinePublished(TPropertyTable& t);
  TBrush* Brush() { return brush_.get(); }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }
  TPen* Pen() { return pen_.get(); }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType Value);

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  TShapeType shape_ = stRectangle;
};

// Shows a picture: at its own size from the top-left, centred, stretched to the control or
// stretched keeping its proportions; Canvas draws into the picture's bitmap.
class TImage : public TGraphicControl {
  VCL_CLASS(TImage, TGraphicControl)
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  static void DefinePublished(TPropertyTable& t);

  TPicture* Picture() { return picture_.get(); }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  // The canvas of the picture's bitmap: an empty picture gets a bitmap of the control's size; a
  // picture of another kind raises EInvalidOperation.
  TCanvas* Canvas();
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool Value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // Where the picture is drawn, in client coordinates.
  TRect DestRect();

 protected:
  bool CanAutoSize(int& NewWidth, int& NewHeight) override;
  void Paint() override;
  virtual void PictureChanged(TObject* Sender);

 private:
  std::unique_ptr<TPicture> picture_;
  bool stretch_ = false, center_ = false, proportional_ = false, transparent_ = false;
  // Set while painting: a picture that changes as it is drawn does not invalidate again.
  bool drawing_ = false;
};

class TScrollBox : public TScrollingWinControl {
  VCL_CLASS(TScrollBox, TScrollingWinControl)
 public:
  explicit TScrollBox(TComponent* AOwner);
  static void DefinePublished(TPropertyTable& t);
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TFormBorderStyle border_style_ = bsSingle;
};

}  // namespace vcl
