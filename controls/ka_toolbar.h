// Unit ka_controls: TkaToolBarEx, a toolbar of PNG items in one centred row over the background
// of a TkaPanel. An item lights up under the pointer (or while it is the held selection) with an
// optional glow, mirror image and second picture; each change between lit and unlit plays in the
// item's own slot over a cached copy of the background. Items that do not fit scroll with two
// arrows; items may show a hint; a click selects an item and fires its OnClick.
#pragma once

#include <memory>

#include "controls/ka_animated_control.h"
#include "controls/ka_panel.h"
#include "controls/ka_pngimagelist.h"
#include "vcl/forms.h"

namespace ka_controls {

class TkaToolBarEx;
using ka_pngimagelist::TkaPngImageList;

// One scroll arrow.
struct TkaControlButton {
  vcl::TRect R{};
  bool MouseIn = false;
  bool Down = false;
  bool Visible = false;
};

class TkaToolBarExItem : public vcl::TCollectionItem {
  VCL_CLASS(TkaToolBarExItem, vcl::TCollectionItem)
 public:
  explicit TkaToolBarExItem(vcl::TCollection* Collection);
  ~TkaToolBarExItem() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  // From another item: the pictures, Enabled, Hint and GlowColor (not OnClick).
  void Assign(vcl::TPersistent* Source) override;
  // Both mirror images rebuilt from the pictures when AInit, else emptied.
  void InitReflectionBitmaps(bool AInit);

  vcl::TColor GlowColor() const { return FGlowColor; }
  void SetGlowColor(vcl::TColor Value) { FGlowColor = Value; }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  const vcl::String& Hint() const { return FHint; }
  void SetHint(const vcl::String& Value) { FHint = Value; }
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int Value);
  int ActiveImageIndex() const { return FActiveImageIndex; }
  virtual void SetActiveImageIndex(int Value);

  TkaToolBarEx* ToolBar() const;
  // The item's slot and frames; nil for an item of a collection without a toolbar.
  TkaLookTransition* Transition() const { return FTransition.get(); }

  vcl::TNotifyEvent OnClick;
  // Where the item stands (set by the layout), shown, under the pointer.
  vcl::TRect ItemRect{};
  bool IsVisible = true;
  bool Active = false;
  bool Down = false;
  std::unique_ptr<ka_bitmap::TkaBitmap> FReflectionBitmap;
  std::unique_ptr<ka_bitmap::TkaBitmap> FReflectionActiveBitmap;

 private:
  void Rebuilt();

  vcl::String FHint;
  int FImageIndex = -1;
  int FActiveImageIndex = -1;
  bool FEnabled = true;
  vcl::TColor FGlowColor = static_cast<vcl::TColor>(0xFFFF00);
  // The item's slot and frames, played on the toolbar's canvas.
  std::unique_ptr<TkaLookTransition> FTransition;
};

class TkaToolBarExItems : public vcl::TCollection {
  VCL_CLASS(TkaToolBarExItems, vcl::TCollection)
 public:
  explicit TkaToolBarExItems(TkaToolBarEx* AListBox);
  TPersistent* GetOwner() override;
  TkaToolBarExItem* Add();
  TkaToolBarExItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  TkaToolBarExItem* GetItem(int Index) const { return static_cast<TkaToolBarExItem*>(Items(Index)); }
  void SetItem(int Index, TkaToolBarExItem* Value);

  TkaToolBarEx* ToolBarEx;

 protected:
  void Update(vcl::TCollectionItem* Item) override;
};

class TkaToolBarHintWindow : public vcl::THintWindow {
  VCL_CLASS(TkaToolBarHintWindow, vcl::THintWindow)
 public:
  using vcl::THintWindow::THintWindow;

 protected:
  void CreateParams(vcl::TCreateParams& Params) override;
  void Paint() override;
};

using TkaToolBarExItemOnMouseEvent = std::function<void(TkaToolBarExItem* Item)>;

class TkaToolBarEx : public TkaPanel {
  VCL_CLASS(TkaToolBarEx, TkaPanel)
 public:
  explicit TkaToolBarEx(vcl::TComponent* AOwner);
  ~TkaToolBarEx() override;
  static void DefinePublished(vcl::TPropertyTable& t);

  void DecScroll();
  void IncScroll();
  // The hover test with the pointer nowhere.
  void UpdatedSelected() { TestActive(-1, -1); }
  // The first enabled, shown item whose rectangle holds (X, Y); -1 when none.
  int ItemAtPos(int X, int Y) const;

  TkaPngImageList* ArrowImages() const { return FArrowImages; }
  void SetArrowImages(TkaPngImageList* Value);
  vcl::TFont* HintFont() const { return FHintFont.get(); }
  void SetHintFont(vcl::TFont* Value) { FHintFont->Assign(Value); }
  vcl::TColor HintColor() const { return FHintColor; }
  void SetHintColor(vcl::TColor Value) { FHintColor = Value; }
  bool ShowItemHints() const { return FShowItemHints; }
  void SetShowItemHints(bool Value) { FShowItemHints = Value; }
  TkaControlAnimation* ItemAnimation() const { return FItemAnimation; }
  void SetItemAnimation(TkaControlAnimation* Value);
  bool ShowReflection() const { return FShowReflection; }
  void SetShowReflection(bool Value);
  vcl::TColor ScrollArrowColor() const { return FScrollArrowColor; }
  void SetScrollArrowColor(vcl::TColor Value) { FScrollArrowColor = Value; }
  vcl::TColor ScrollArrowActiveColor() const { return FScrollArrowActiveColor; }
  void SetScrollArrowActiveColor(vcl::TColor Value) { FScrollArrowActiveColor = Value; }
  bool ShowGlow() const { return FShowGlow; }
  void SetShowGlow(bool Value);
  bool HoldSelectedItem() const { return FHoldSelectedItem; }
  void SetHoldSelectedItem(bool Value) { FHoldSelectedItem = Value; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) override;
  bool ShowHandPointCursor() const { return FShowHandPointCursor; }
  void SetShowHandPointCursor(bool Value) { FShowHandPointCursor = Value; }
  int ItemSpacing() const { return FItemSpacing; }
  void SetItemSpacing(int Value);
  TkaPngImageList* Images() const { return FImages; }
  void SetImages(TkaPngImageList* Value);
  TkaToolBarExItems* Items() const { return FItems.get(); }
  void SetItems(TkaToolBarExItems* Value);

  int ScrollIndex() const { return FScrollIndex; }
  int ScrollMax() const { return FScrollMax; }
  const TkaControlButton& Button(int I) const { return Buttons[I]; }
  TkaToolBarHintWindow* HintWindow() const { return HW; }

  vcl::TNotifyEvent OnChange;
  TkaToolBarExItemOnMouseEvent OnMouseEnterItem;
  TkaToolBarExItemOnMouseEvent OnMouseLeaveItem;
  // The item under the pointer now and at the previous hover test; -1: none.
  int MouseInItem = -1;
  int OldMouseInItem = -1;

  // How far a glow reaches beyond its item, and the spacing that keeps two glows apart.
  static constexpr int kGlowSize = 10;
  static constexpr int kGlowSpacing = 20;

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
  void Paint() override;
  void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
  void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
  void CMMouseLeave(vcl::TMessage& Message) override;
  void WMSize(vcl::TMessage& Message) override;

 private:
  friend class TkaToolBarExItem;
  friend class TkaToolBarExItems;
  void AdjustBounds();
  // Every item's mirror images made again from Images (emptied without ShowReflection).
  void InitReflections();
  int GetVisibleCount() const;
  void CalcItemRects();
  void CheckScroll();
  // FBGBuffer made anew: the background of what can be shown of the toolbar.
  void CacheBackground();
  // The panel's background and the scroll arrows, where Cnvs's clip box lets them.
  void PaintFace(vcl::TCanvas* Cnvs);
  // The background of Area (in the toolbar's coordinates) onto Cnvs: copied from FBGBuffer when it
  // holds all of Area, else painted anew.
  void DrawBackground(vcl::TCanvas* Cnvs, const vcl::TRect& Area);
  // All that drawing the item may touch: its picture, glow and mirror images.
  vcl::TRect ItemReach(const TkaToolBarExItem* Item) const;
  void DrawButtons(vcl::TCanvas* Cnvs);
  bool Lit(const TkaToolBarExItem* Item) const;
  void DrawItem(vcl::TCanvas* Cnvs, TkaToolBarExItem* Item);
  void PrepareItemImage(vcl::TCanvas* Cnvs, TkaToolBarExItem* Item, bool AActive, const vcl::TRect& ARect);
  void TestActive(int X, int Y);
  // Plays the item's change from its look before (lit or not) to its look now.
  void StartAnimation(TkaToolBarExItem* Item, bool WasLit);
  void StopAnimation(TkaToolBarExItem* Item);
  void StopAllAnimations();
  void ShowItemHint(TkaToolBarExItem* Item);
  void HideHint();
  TkaToolBarExItem* ItemOrNull(int Index) const;

  TkaToolBarHintWindow* HW = nullptr;
  TkaControlAnimation* FItemAnimation = nullptr;
  // The background (with the arrows, without the items) painted at the last paint, for the item
  // transitions to start from. It covers FBGRect, the part of the toolbar that could show then: a
  // toolbar may be larger than any bitmap.
  std::unique_ptr<ka_bitmap::TkaBitmap> FBGBuffer = std::make_unique<ka_bitmap::TkaBitmap>();
  vcl::TRect FBGRect{};
  TkaControlButton Buttons[2];
  TkaPngImageList* FArrowImages = nullptr;
  bool FShowItemHints = false;
  std::unique_ptr<vcl::TFont> FHintFont = std::make_unique<vcl::TFont>();
  vcl::TColor FHintColor = vcl::clInfoBk;
  bool FShowReflection = true;
  vcl::TColor FScrollArrowColor = vcl::clBlack;
  vcl::TColor FScrollArrowActiveColor = vcl::clWhite;
  int FItemIndex = -1;
  bool FHoldSelectedItem = false;
  int FScrollIndex = 0;
  int FScrollMax = 0;
  bool FAutoSize = false;
  int FItemSpacing = 10;
  std::unique_ptr<TkaToolBarExItems> FItems;
  TkaPngImageList* FImages = nullptr;
  bool FShowHandPointCursor = false;
  bool FShowGlow = true;
};

}  // namespace ka_controls
