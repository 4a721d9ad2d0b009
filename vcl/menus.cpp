// Menu items, menus and popup menus over Win32 menus, and the hidden window that routes their
// commands.
#include "vcl/menus.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>

#include "vcl/change.h"
#include "vcl/free_watch.h"
#include "vcl/imglist.h"
#include "vcl/messages.h"
#include "vcl/scope.h"

namespace vcl {

namespace {

// Command numbers in use, by item. 0 is left out: WM_COMMAND with 0 means no choice.
std::unordered_map<uint16_t, TMenuItem*>& Commands() {
  // Maps each item's command number to its item, so WM_COMMAND and owner-draw messages find the
  // item from the 16-bit id the native menu carries.
  static std::unordered_map<uint16_t, TMenuItem*> commands;
  return commands;
}

uint16_t AllocateCommand(TMenuItem* Item) {
  // The counter keeps rising from call to call instead of restarting at 1, so a freed number is
  // not reused at once.
  static uint16_t next = 0;
  auto& commands = Commands();
  // With 65535 numbers in use every non-zero value is taken and the search below would never end.
  if (commands.size() >= 0xFFFF) throw EMenuError(L"Out of menu commands");
  // From 0xFFFF the counter wraps to 0, which is skipped, then to 1; numbers held by live items
  // are skipped as well.
  do {
    ++next;
  } while (next == 0 || commands.contains(next));
  commands[next] = Item;
  return next;
}

TMenuItem* ItemOfCommand(uint16_t Command) {
  auto it = Commands().find(Command);
  // Unknown or freed numbers give nullptr, so a message for a destroyed item does nothing.
  return it == Commands().end() ? nullptr : it->second;
}

// The popup menus alive; the command window lives while there is one.
std::vector<TPopupMenu*>& PopupMenus() {
  static std::vector<TPopupMenu*> menus;
  return menus;
}
// The window shared by every popup menu: created with the first one, destroyed with the last.
HWND popup_window = nullptr;

TCustomImageList* ImagesOf(TMenuItem* Item) {
  // A null item, or an item under no menu, has no image list.
  TMenu* menu = Item ? Item->GetParentMenu() : nullptr;
  return menu ? menu->Images() : nullptr;
}

void PopupWindowProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
      // A menu's choice has no sender window and notification 0.
      if (Message.LParam == 0 && HIWORD(Message.WParam) == 0) {
        // The low word is the command id; a choice with an unknown id is still treated as handled
        // and never reaches DefWindowProcW.
        if (TMenuItem* item = ItemOfCommand(LOWORD(Message.WParam))) item->Click();
        return;
      }
      break;
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      if (measure->CtlType != ODT_MENU) break;
      // Items of a menu with images are measured to the image size; others keep what Windows
      // filled in, and the TRUE result marks the message as handled.
      if (TCustomImageList* images = ImagesOf(ItemOfCommand(static_cast<uint16_t>(measure->itemID)))) {
        measure->itemWidth = static_cast<UINT>(images->Width());
        measure->itemHeight = static_cast<UINT>(images->Height());
      }
      Message.Result = TRUE;
      return;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      if (draw->CtlType != ODT_MENU) break;
      TMenuItem* item = ItemOfCommand(static_cast<uint16_t>(draw->itemID));
      TCustomImageList* images = ImagesOf(item);
      if (images && images->Handle() && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
        // The image is centred vertically in the item: a 20-pixel row with 16-pixel images gives y
        // = top + 2.
        const int y = draw->rcItem.top + (draw->rcItem.bottom - draw->rcItem.top - images->Height()) / 2;
        // Disabled items draw at half intensity with ILD_BLEND50; CLR_NONE for both colours draws
        // the image transparently.
        ImageList_DrawEx(images->Handle(), item->ImageIndex(), draw->hDC, draw->rcItem.left, y, 0, 0, CLR_NONE,
                         CLR_NONE, item->Enabled() ? ILD_NORMAL : ILD_BLEND50);
      }
      Message.Result = TRUE;
      return;
    }
    default: break;
  }
  // Messages not handled above, and WM_COMMAND from controls, go to the default window procedure.
  Message.Result = DefWindowProcW(popup_window, Message.Msg, Message.WParam, Message.LParam);
}

// Fixed names for common keys, checked before the keyboard's own name is asked for.
const wchar_t* KeyName(uint16_t Key) {
  switch (Key) {
    case VK_BACK: return L"BkSp";
    case VK_TAB: return L"Tab";
    case VK_RETURN: return L"Enter";
    case VK_ESCAPE: return L"Esc";
    case VK_SPACE: return L"Space";
    case VK_PRIOR: return L"PgUp";
    case VK_NEXT: return L"PgDn";
    case VK_END: return L"End";
    case VK_HOME: return L"Home";
    case VK_LEFT: return L"Left";
    case VK_UP: return L"Up";
    case VK_RIGHT: return L"Right";
    case VK_DOWN: return L"Down";
    case VK_INSERT: return L"Ins";
    case VK_DELETE: return L"Del";
    default: return nullptr;
  }
}

}  // namespace

HWND PopupListWindow() { return popup_window; }

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  // Only keys that fit in the low byte can form a short-cut; any other key gives scNone.
  if (Key & 0xFF00) return scNone;
  // The key fills the low byte and the shift flags are ORed above it, where ShortCutToText
  // separates them again.
  TShortCut result = Key;
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

String ShortCutToText(TShortCut Value) {
  const uint16_t key = Value & 0xFF;
  String name;
  // Digits and capital letters have virtual key codes equal to their characters, so they print as
  // themselves.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) name = String(1, static_cast<wchar_t>(key));
  else if (key >= VK_F1 && key <= VK_F24) name = L"F" + std::to_wstring(key - VK_F1 + 1);
  else if (const wchar_t* known = KeyName(key)) name = known;
  else if (key != 0) {
    // Other keys by the keyboard's own name for them.
    wchar_t buffer[64] = {};
    // GetKeyNameTextW expects the scan code in bits 16 to 23, hence the shift.
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    if (scan && GetKeyNameTextW(static_cast<LONG>(scan << 16), buffer, 64) > 0) name = buffer;
  }
  // A key without a name gives empty text even when flags are set, so no bare "Ctrl+" appears.
  if (name.empty()) return L"";
  String result;
  if (Value & scShift) result += L"Shift+";
  if (Value & scCtrl) result += L"Ctrl+";
  if (Value & scAlt) result += L"Alt+";
  // The flags print in a fixed order: Ctrl and Shift with S gives "Shift+Ctrl+S".
  return result + name;
}

// ---- TMenuItem ------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) { command_ = AllocateCommand(this); }

TMenuItem::~TMenuItem() {
  // The command number is freed first, so messages for it no longer reach this item.
  Commands().erase(command_);
  // Leaves the parent so its list keeps no freed pointer; the loop after this deletes the
  // children, each of which removes itself from items_ in its own destructor, so the list shrinks
  // to empty.
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) delete items_.back();
}

TMenuItem* TMenuItem::Items(int Index) const {
  // Items reports a bad index by throwing instead of returning nullptr.
  if (Index < 0 || Index >= Count()) throw EMenuError(Format(L"Menu index out of range (%d)", Index));
  return items_[Index];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(items_.begin(), items_.end(), Item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  // An item lives in one parent at a time and must be removed before it is inserted elsewhere.
  if (Item->parent_) throw EMenuError(L"Menu inserted twice");
  // Walking from this item up to the root rejects inserting an ancestor, which would make a cycle.
  for (const TMenuItem* p = this; p; p = p->parent_)
    if (p == Item) throw EMenuError(L"A menu item cannot contain itself");
  // Index may equal Count, which appends after the last child.
  if (Index < 0 || Index > Count()) throw EMenuError(Format(L"Menu index out of range (%d)", Index));
  items_.insert(items_.begin() + Index, Item);
  Item->parent_ = this;
  // Changed reaches the menu at the root, if there is one, through MenuChanged.
  Changed();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  // Remove only detaches: the item is not freed and now belongs to the caller.
  Item->parent_ = nullptr;
  Changed();
}

// A bad index throws inside Items before anything is removed; the removed item is not freed.
void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

// Each delete removes the last child from items_ through its destructor, so the loop ends once
// every child is freed.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  // Only the root item carries menu_, set by the TMenu constructor, so a detached subtree gives
  // nullptr.
  return root->menu_;
}

TMenuItem* TMenuItem::FindCommand(uint16_t Command) {
  // Depth-first: this item, then each child's subtree in order.
  if (command_ == Command) return this;
  for (TMenuItem* item : items_)
    if (TMenuItem* found = item->FindCommand(Command)) return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) {
  // A disabled or hidden item hides its whole subtree from the short-cut search.
  if (!enabled_ || !visible_) return nullptr;
  // Only items without children answer a short-cut, even when a parent's short-cut matches.
  if (short_cut_ != scNone && short_cut_ == Value && items_.empty()) return this;
  for (TMenuItem* item : items_)
    if (TMenuItem* found = item->FindShortCut(Value)) return found;
  return nullptr;
}

void TMenuItem::Changed() {
  // An item that is under no menu reports its change to no one.
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::SetCaption(const String& Value) {
  if (vcl::Change(caption_, Value)) Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (!vcl::Change(checked_, Value)) return;
  // Checking a radio item unchecks every other radio item of the same group at the same level;
  // their flags are cleared directly, so only one Changed runs.
  if (Value && radio_item_ && parent_) {
    for (TMenuItem* sibling : parent_->items_)
      if (sibling != this && sibling->radio_item_ && sibling->group_index_ == group_index_) sibling->checked_ = false;
  }
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (vcl::Change(enabled_, Value)) Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (vcl::Change(visible_, Value)) Changed();
}

void TMenuItem::SetDefault(bool Value) {
  if (default_ == Value) return;
  // One default item per level.
  if (Value && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  // The sibling loop clears this item's flag too, then it is set here, so each level keeps at most
  // one default item.
  default_ = Value;
  Changed();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (vcl::Change(radio_item_, Value)) Changed();
}

void TMenuItem::SetGroupIndex(uint8_t Value) {
  if (vcl::Change(group_index_, Value)) Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (vcl::Change(short_cut_, Value)) Changed();
}

void TMenuItem::SetImageIndex(int Value) {
  if (vcl::Change(image_index_, Value)) Changed();
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // AutoCheck flips the check only outside design mode, and for a radio item the group rule of
  // SetChecked applies.
  if (auto_check_ && !ComponentState().Contains(csDesigning)) SetChecked(!checked_);
  if (OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // An item right under the menu's root item names the menu as its parent, so the root item itself
  // never appears as a parent component.
  if (parent_ && parent_->menu_) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (parent_) parent_->Remove(this);
  // Moving under a menu adds the item to the menu's root item.
  if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
  else if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root) {
  // Only direct children owned by Root are listed; deeper items are listed by their own parents.
  for (TMenuItem* item : items_)
    if (item->Owner() == Root) Proc(item);
}

void TMenuItem::AppendItemsTo(HMENU Menu) const {
  const bool images = GetParentMenu() && GetParentMenu()->Images();
  for (const TMenuItem* item : items_) {
    // Hidden items are left out of the native menu, so their commands cannot be chosen.
    if (!item->visible_) continue;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE;
    // The command number becomes the native item id, which comes back in WM_COMMAND and the
    // owner-draw messages.
    info.wID = item->command_;
    if (item->IsLine()) {
      info.fType = MFT_SEPARATOR;
    } else {
      String text = item->caption_;
      // Windows shows the text after a tab in its own column at the right.
      if (item->short_cut_ != scNone) text += L"\t" + ShortCutToText(item->short_cut_);
      info.fMask |= MIIM_STRING;
      // dwTypeData points into text, which lives until InsertMenuItemW below has run.
      info.dwTypeData = text.data();
      info.fType = item->radio_item_ ? MFT_RADIOCHECK : 0;
      info.fState = (item->checked_ ? MFS_CHECKED : 0) | (item->enabled_ ? 0 : MFS_DISABLED | MFS_GRAYED) |
                    (item->default_ ? MFS_DEFAULT : 0);
      // The menu's window draws the image when Windows asks for it.
      if (images && item->image_index_ >= 0) {
        info.fMask |= MIIM_BITMAP;
        // HBMMENU_CALLBACK makes Windows send WM_MEASUREITEM and WM_DRAWITEM to the menu's owner
        // window, which PopupWindowProc answers.
        info.hbmpItem = HBMMENU_CALLBACK;
      }
      if (!item->items_.empty()) {
        HMENU sub = CreatePopupMenu();
        if (!sub) throw EOutOfResources(L"Cannot create a menu");
        // The sub-menu is destroyed if filling it throws; once inserted, it is destroyed together
        // with its parent.
        ScopeFail destroy([sub] { DestroyMenu(sub); });
        // The whole subtree is built depth-first before it is attached.
        item->AppendItemsTo(sub);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = sub;
      }
      if (!InsertMenuItemW(Menu, GetMenuItemCount(Menu), TRUE, &info)) {
        // A sub-menu whose insert failed belongs to no menu, so it is destroyed here.
        if (info.hSubMenu) DestroyMenu(info.hSubMenu);
        throw EMenuError(L"Cannot add a menu item");
      }
      continue;
    }
    // Separators take this path: no text, no image, no sub-menu.
    if (!InsertMenuItemW(Menu, GetMenuItemCount(Menu), TRUE, &info)) throw EMenuError(L"Cannot add a menu item");
  }
}

// ---- TMenu ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
  // The root item is owned by the menu, and menu_ marks it as the root through which every item
  // finds its menu.
  items_ = new TMenuItem(this);
  items_->menu_ = this;
}

TMenu::~TMenu() {
  // The native menu goes first, before the items whose command numbers it carries.
  DestroyMenuHandle();
  // The items go now, while they can still find this menu.
  delete items_;
  items_ = nullptr;
}

void TMenu::DestroyMenuHandle() {
  if (handle_) DestroyMenu(handle_);  // with every sub-menu
  handle_ = nullptr;
  // dirty_ stays set once the handle is gone, so the next Handle call builds a new menu.
  dirty_ = true;
}

HMENU TMenu::Handle() {
  // The handle is reused until it is marked dirty; then the whole native menu is rebuilt from the
  // items.
  if (handle_ && !dirty_) return handle_;
  DestroyMenuHandle();
  HMENU menu = CreatePopupMenu();
  if (!menu) throw EOutOfResources(L"Cannot create a menu");
  {
    // If filling throws, the half-built menu is destroyed and handle_ stays null.
    ScopeFail destroy([menu] { DestroyMenu(menu); });
    items_->AppendItemsTo(menu);
  }
  handle_ = menu;
  dirty_ = false;
  return handle_;
}

void TMenu::SetImages(TCustomImageList* Value) {
  if (images_ == Value) return;
  // Free notification makes Notification clear images_ when the image list is freed, so the
  // pointer never dangles.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (images_) images_->FreeNotification(this);
  MenuChanged();
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == images_) {
    images_ = nullptr;
    MenuChanged();
  }
}

bool TMenu::IsShortCut(WPARAM Key) {
  // The virtual key and the current shift state combine into one short-cut value.
  const TShortCut wanted = vcl::ShortCut(static_cast<uint16_t>(Key), KeyboardShiftState());
  if (wanted == scNone) return false;
  TMenuItem* item = items_->FindShortCut(wanted);
  if (!item) return false;
  // The first enabled, visible match in depth-first order is clicked, and true tells the caller
  // the key was used.
  item->Click();
  return true;
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }

// ---- TPopupMenu -----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
  // The first popup menu creates the shared command window.
  if (PopupMenus().empty()) popup_window = AllocateHWnd(&PopupWindowProc);
  PopupMenus().push_back(this);
}

TPopupMenu::~TPopupMenu() {
  auto& menus = PopupMenus();
  menus.erase(std::find(menus.begin(), menus.end(), this));
  // The last popup menu to go destroys the window.
  if (menus.empty()) {
    DeallocateHWnd(popup_window);
    popup_window = nullptr;
  }
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (popup_component_ == Value) return;
  if (popup_component_) popup_component_->RemoveFreeNotification(this);
  popup_component_ = Value;
  // Free notification lets Notification clear popup_component_ when that component is freed.
  if (popup_component_) popup_component_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == popup_component_) popup_component_ = nullptr;
}

void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) {
    // The handler may free the menu: then nothing shows.
    const TFreeWatch self(this);
    OnPopup(this);
    if (self.Gone()) return;
  }
  static constexpr UINT kAlign[] = {TPM_LEFTALIGN, TPM_RIGHTALIGN, TPM_CENTERALIGN};
  // alignment_ indexes kAlign in the order left, right, centre; TPM_RIGHTBUTTON lets the right
  // mouse button choose too.
  UINT flags = kAlign[alignment_] | TPM_RIGHTBUTTON;
  // The window is read into a local before the menu shows.
  const HWND window = popup_window;
  // TrackPopupMenu serves messages until the menu closes: this menu may be gone on return.
  TrackPopupMenu(Handle(), flags, X, Y, 0, window, nullptr);
}

}  // namespace vcl

namespace vcl {

void TMenuItem::DefinePublished(TPropertyTable& t) {
  t.Property(L"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  t.Property(L"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  t.Property(L"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  t.Property(L"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  t.Property(L"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  t.Property(L"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  t.Property(L"Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  // -1 means no image, matching the image_index_ >= 0 test in AppendItemsTo.
  t.Property(L"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  t.Property(L"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  t.Property(L"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(scNone);
  t.Property(L"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  t.Event(L"OnClick", &TMenuItem::OnClick);
}

void TMenu::DefinePublished(TPropertyTable& t) {
  // Protected on TMenu; TPopupMenu publishes it by name.
  t.Property(L"Images", &TMenu::Images, &TMenu::SetImages).Protected();
}

void TPopupMenu::DefinePublished(TPropertyTable& t) {
  t.Property(L"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
  t.Property(L"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  t.Publish(L"Images");
  t.Event(L"OnPopup", &TPopupMenu::OnPopup);
}

}  // namespace vcl
