// Buttons with a glyph: the bitmap button (an owner-drawn system button with kinds such as OK and
// Cancel) and the windowless speed button.
#pragma once

#include <memory>

#include "vcl/imglist.h"
#include "vcl/stdctrls.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
VCL_ENUM(TButtonLayout, L"blGlyphLeft", L"blGlyphRight", L"blGlyphTop", L"blGlyphBottom")
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
VCL_ENUM(TBitBtnKind, L"bkCustom", L"bkOK", L"bkCancel", L"bkHelp", L"bkYes", L"bkNo", L"bkClose", L"bkAbort",
         L"bkRetry", L"bkIgnore", L"bkAll")
using TNumGlyphs = int;

// A glyph bitmap of up to four equal images side by side (up, disabled, down, exclusive), drawn
// with its bottom-left colour transparent, and the caption beside it.
class TButtonGlyph {
 public:
  TButtonGlyph();
  ~TButtonGlyph();
  TBitmap* Glyph() { return glyph_.get(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return num_glyphs_; }
  void SetNumGlyphs(TNumGlyphs Value);
  // An image of an image list, drawn in place of Glyph when there is one at ImageIndex. The
  // holder, the button, hears of the list's freeing and passes it on to Forget.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value, TComponent* Holder);
  // The holder heard that Freed is being freed.
  void Forget(TComponent* Freed);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int Value);
  // The image's name, for image lists that name their images; kept as it is set.
  const String& ImageName() const { return image_name_; }
  void SetImageName(const String& Value) { image_name_ = Value; }
  // Glyph and caption in Client, placed by Layout, Margin (-1: centred) and Spacing.
  void Draw(TCanvas* Canvas, const TRect& Client, const TPoint& Offset, const String& Caption,
            TButtonLayout Layout, int Margin, int Spacing, TButtonState State, bool ShowAccel);
  TNotifyEvent OnChange;

 private:
  void DrawImage(TCanvas* Canvas, int X, int Y, TButtonState State);
  bool UsesImageList() const;
  void Changed();
  std::unique_ptr<TBitmap> glyph_;
  TNumGlyphs num_glyphs_ = 1;
  TCustomImageList* images_ = nullptr;
  int image_index_ = -1;
  String image_name_;
};

// A push button that draws a glyph beside its caption. A Kind other than bkCustom gives the
// caption, glyph, modal result and Default/Cancel of that standard button.
class TBitBtn : public TButton {
  VCL_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  static void DefinePublished(TPropertyTable& t);

  TBitmap* Glyph() { return glyph_.Glyph(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value);
  TBitBtnKind Kind();
  void SetKind(TBitBtnKind Value);
  TCustomImageList* Images() const { return glyph_.Images(); }
  void SetImages(TCustomImageList* Value) { glyph_.SetImages(Value, this); }
  int ImageIndex() const { return glyph_.ImageIndex(); }
  void SetImageIndex(int Value) { glyph_.SetImageIndex(Value); }
  const String& ImageName() const { return glyph_.ImageName(); }
  void SetImageName(const String& Value) { glyph_.SetImageName(Value); }
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return margin_; }
  void SetMargin(int Value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int Value);
  void Click() override;

  // What form files store: only what differs from the kind.
  bool IsCustom() const { return kind_ == bkCustom; }
  bool IsCustomCaption() const;
  bool IsModalResultStored() const;
  bool IsDefaultStored() const { return kind_ != bkOK && kind_ != bkYes ? Default() : !Default(); }
  bool IsCancelStored() const { return kind_ != bkCancel && kind_ != bkNo ? Cancel() : !Cancel(); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DrawItem(const DRAWITEMSTRUCT& Item);
  TButtonGlyph glyph_;
  TControlCanvas canvas_;
  TBitBtnKind kind_ = bkCustom;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
  bool modified_glyph_ = false;
};

// The caption, modal result and glyph of a standard kind of button.
String BitBtnCaption(TBitBtnKind Kind);
int BitBtnModalResult(TBitBtnKind Kind);

// A windowless button that can stay down (GroupIndex, Down, AllowAllUp) and look flat until the
// pointer is over it.
class TSpeedButton : public TGraphicControl {
  VCL_CLASS(TSpeedButton, TGraphicControl)
 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  static void DefinePublished(TPropertyTable& t);

  TBitmap* Glyph() { return glyph_.Glyph(); }
  void SetGlyph(TBitmap* Value) { glyph_.SetGlyph(Value); }
  TNumGlyphs NumGlyphs() const { return glyph_.NumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs Value) { glyph_.SetNumGlyphs(Value); }
  TCustomImageList* Images() const { return glyph_.Images(); }
  void SetImages(TCustomImageList* Value) { glyph_.SetImages(Value, this); }
  int ImageIndex() const { return glyph_.ImageIndex(); }
  void SetImageIndex(int Value) { glyph_.SetImageIndex(Value); }
  const String& ImageName() const { return glyph_.ImageName(); }
  void SetImageName(const String& Value) { glyph_.SetImageName(Value); }
  bool Flat() const { return flat_; }
  void SetFlat(bool Value);
  bool Down() const { return down_; }
  void SetDown(bool Value);
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int Value);
  bool AllowAllUp() const { return allow_all_up_; }
  void SetAllowAllUp(bool Value);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return margin_; }
  void SetMargin(int Value);
  int Spacing() const { return spacing_; }
  void SetSpacing(int Value);
  void Click() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // The other buttons of the group come up when this one goes down.
  void UpdateExclusive();
  TButtonGlyph glyph_;
  TButtonState state_ = bsUp;
  bool flat_ = false;
  bool down_ = false;
  bool dragging_ = false;
  bool mouse_in_ = false;
  int group_index_ = 0;
  bool allow_all_up_ = false;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
};

// The message a speed button sends its parent's buttons when it goes down in a group.
constexpr UINT CM_BUTTONPRESSED = CM_BASE + 62;

}  // namespace vcl
