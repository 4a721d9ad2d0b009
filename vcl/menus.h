// Menus over real Win32 menus: TMenuItem (a tree of items read from form files as child
// components), TMenu holding the root item and the images, and TPopupMenu shown with
// TrackPopupMenu. A chosen item comes back as WM_COMMAND to a hidden window that routes it, by
// the item's command number, to the item's Click.
#pragma once

#include <windows.h>

#include <vector>

#include "vcl/classes.h"
#include "vcl/typinfo.h"

namespace vcl {

class TCustomImageList;
class TMenu;

// A key with its modifiers: the virtual key in the low byte, scShift, scCtrl and scAlt above.
using TShortCut = uint16_t;
constexpr TShortCut scNone = 0;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);
// "Ctrl+S", "Shift+F10", "" for scNone.
String ShortCutToText(TShortCut Value);

enum TPopupAlignment { paLeft, paRight, paCenter };
VCL_ENUM(TPopupAlignment, L"paLeft", L"paRight", L"paCenter")

class TMenuItem : public TComponent {
  VCL_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  static void DefinePublished(TPropertyTable& t);

  // "-" makes a separator; "&" marks the accelerator ("&&" is a plain ampersand).
  const String& Caption() const { return caption_; }
  void SetCaption(const String& Value);
  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool RadioItem() const { return radio_item_; }
  void SetRadioItem(bool Value);
  uint8_t GroupIndex() const { return group_index_; }
  void SetGroupIndex(uint8_t Value);
  TShortCut ShortCut() const { return short_cut_; }
  void SetShortCut(TShortCut Value);
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int Value);
  // Clicking the item turns Checked over before OnClick.
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool Value) { auto_check_ = Value; }
  // The item's help text; kept for the application to show.
  const String& Hint() const { return hint_; }
  void SetHint(const String& Value) { hint_ = Value; }
  bool IsLine() const { return caption_ == L"-"; }
  // The number WM_COMMAND carries for this item, unique in the process.
  uint16_t Command() const { return command_; }

  // Sub-items.
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int Index) const;
  int IndexOf(const TMenuItem* Item) const;
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  // EMenuError when Item already has a parent, or when it would contain itself.
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  void Delete(int Index);
  // Frees every sub-item.
  void Clear();
  TMenuItem* Parent() const { return parent_; }
  // The menu whose tree holds this item, nullptr when none.
  TMenu* GetParentMenu() const;
  // The item of this tree with that command number (this one included), nullptr when none.
  TMenuItem* FindCommand(uint16_t Command);
  // The enabled, visible item of this tree with that short cut, nullptr when none.
  TMenuItem* FindShortCut(TShortCut Value);

  virtual void Click();
  TNotifyEvent OnClick;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;

 private:
  friend class TMenu;
  void Changed();
  // Appends the visible sub-items to Menu, with sub-menus of their own.
  void AppendItemsTo(HMENU Menu) const;

  String caption_;
  bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radio_item_ = false;
  uint8_t group_index_ = 0;
  TShortCut short_cut_ = scNone;
  int image_index_ = -1;
  bool auto_check_ = false;
  String hint_;
  uint16_t command_ = 0;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
  VCL_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  static void DefinePublished(TPropertyTable& t);

  TMenuItem* Items() const { return items_; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  // The menu, built again from the items when they changed since it was last built.
  HMENU Handle();
  // The item of this menu with that command number, nullptr when none.
  TMenuItem* FindCommand(uint16_t Command) { return items_->FindCommand(Command); }
  // Clicks the item whose short cut the key and the present modifier keys make; false when none.
  bool IsShortCut(WPARAM Key);

  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  TComponent* GetChildParent() override { return items_; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TMenuItem;
  void MenuChanged() { dirty_ = true; }
  void DestroyMenuHandle();

  TMenuItem* items_;
  TCustomImageList* images_ = nullptr;
  HMENU handle_ = nullptr;
  bool dirty_ = true;
};

class TPopupMenu : public TMenu {
  VCL_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  static void DefinePublished(TPropertyTable& t);

  bool AutoPopup() const { return auto_popup_; }
  void SetAutoPopup(bool Value) { auto_popup_ = Value; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
  // The control whose context menu this was last shown as.
  TComponent* PopupComponent() const { return popup_component_; }
  void SetPopupComponent(TComponent* Value);
  TNotifyEvent OnPopup;

  // Shows the menu at a screen point and returns when it closes; the chosen item's Click runs
  // when its WM_COMMAND is served, after the return.
  virtual void Popup(int X, int Y);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool auto_popup_ = true;
  TPopupAlignment alignment_ = paLeft;
  TComponent* popup_component_ = nullptr;
};

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

// The window that receives the commands of every popup menu, nullptr while no popup menu exists.
HWND PopupListWindow();

}  // namespace vcl
