// Popup menus over real Win32 menus and context menus from real input: the built menu, radio
// groups, short cuts, the form file, right clicks and the keyboard on windowed and windowless
// controls, OnContextPopup, the parent's menu, and no handles left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "tests/common/controls_fixtures.h"
#include "tests/common/gui_resources.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"
#include "vcl/streaming.h"

namespace {

using namespace controls_test;

// Appends a new item with this caption to parent and returns it, so calls can nest as in
// NewItem(NewItem(...), ...); owner goes to the item's constructor unchanged.
vcl::TMenuItem* NewItem(vcl::TMenuItem* parent, const wchar_t* caption, vcl::TComponent* owner = nullptr) {
  auto* item = new vcl::TMenuItem(owner);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// Reads the item by position (TRUE is passed as the by-position flag) with its type, id, state,
// sub-menu, text and bitmap; the text is copied only when a buffer and its length in characters
// are given, otherwise dwTypeData stays null and only the other fields are filled.
MENUITEMINFOW InfoOf(HMENU menu, int pos, wchar_t* text = nullptr, UINT size = 0) {
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
  info.dwTypeData = text;
  info.cch = size;
  GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info);
  return info;
}

// The Win32 menu built from the items must show the caption with the short cut after a tab, the
// default item, "-" as a separator, checked and disabled states and sub-menus, and must leave
// hidden items out.
TEST(Menus, TheBuiltMenuShowsEveryItemSetting) {
  vcl::TPopupMenu menu(nullptr);
  vcl::TMenuItem* open = NewItem(menu.Items(), L"&Open");
  open->SetDefault(true);
  open->SetShortCut(vcl::ShortCut('O', {vcl::ssCtrl}));
  NewItem(menu.Items(), L"-");
  NewItem(menu.Items(), L"Hidden")->SetVisible(false);
  vcl::TMenuItem* off = NewItem(menu.Items(), L"Off");
  off->SetEnabled(false);
  off->SetChecked(true);
  vcl::TMenuItem* sub = NewItem(menu.Items(), L"More");
  NewItem(sub, L"Inner");

  HMENU handle = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(handle), 4);  // the hidden item is left out
  wchar_t text[64];
  // With "Hidden" left out, the positions are 0 Open, 1 separator, 2 Off and 3 More.
  MENUITEMINFOW info = InfoOf(handle, 0, text, 64);
  EXPECT_STREQ(text, L"&Open\tCtrl+O");
  EXPECT_EQ(info.wID, open->Command());
  EXPECT_TRUE(info.fState & MFS_DEFAULT);
  EXPECT_TRUE(InfoOf(handle, 1).fType & MFT_SEPARATOR);
  // Position 2 holds "Off", not "Hidden", because an invisible item takes no position.
  info = InfoOf(handle, 2);
  EXPECT_TRUE(info.fState & MFS_CHECKED);
  EXPECT_TRUE(info.fState & MFS_DISABLED);
  info = InfoOf(handle, 3);
  ASSERT_NE(info.hSubMenu, nullptr);
  EXPECT_EQ(GetMenuItemCount(info.hSubMenu), 1);

  // A change builds the menu again; the command number leads back to the item.
  off->SetVisible(false);
  // With Off hidden as well, only Open, the separator and More remain: three.
  EXPECT_EQ(GetMenuItemCount(menu.Handle()), 3);
  // The lookup also finds items inside a sub-menu, such as Inner under More.
  EXPECT_EQ(menu.FindCommand(sub->Items(0)->Command()), sub->Items(0));
  // Open already belongs to the root, and putting it under More this way throws.
  EXPECT_THROW(sub->Add(menu.Items()->Items(0)), vcl::EMenuError);
  // Adding More beneath its own child Inner would make a loop, which also throws.
  EXPECT_THROW(sub->Items(0)->Add(sub), vcl::EMenuError);
}

TEST(Menus, RadioItemsOfAGroupExcludeEachOther) {
  vcl::TPopupMenu menu(nullptr);
  vcl::TMenuItem* items[4];
  // Items 0 to 2 are radio items; items 0 and 1 share group 1, and items 2 and 3 start in group 2.
  for (int i = 0; i < 4; ++i) {
    items[i] = NewItem(menu.Items(), L"R");
    items[i]->SetRadioItem(i < 3);
    items[i]->SetGroupIndex(i < 2 ? 1 : 2);
  }
  items[3]->SetGroupIndex(1);  // same group, but not a radio item
  items[3]->SetChecked(true);
  items[0]->SetChecked(true);
  items[2]->SetChecked(true);
  // Checking item 1 clears item 0, the other radio item of group 1, but leaves item 2 (group 2)
  // and item 3 (not a radio item) checked.
  items[1]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[1]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(items[3]->Checked());
  // A radio item is built with MFT_RADIOCHECK, so Windows draws its check mark as a bullet.
  EXPECT_TRUE(InfoOf(menu.Handle(), 1).fType & MFT_RADIOCHECK);
}

// Modifiers always come in the order Shift, Ctrl, Alt; named keys use their names; a key without
// modifiers gives just its text; scNone gives an empty string.
TEST(Menus, ShortCutsByText) {
  struct Case {
    vcl::TShortCut value;
    const wchar_t* text;
  } cases[] = {{vcl::ShortCut('S', {vcl::ssCtrl}), L"Ctrl+S"},
               {vcl::ShortCut(VK_F10, {vcl::ssShift}), L"Shift+F10"},
               {vcl::ShortCut(VK_DELETE, {vcl::ssShift, vcl::ssCtrl, vcl::ssAlt}), L"Shift+Ctrl+Alt+Del"},
               {vcl::ShortCut('7', {}), L"7"},
               {vcl::scNone, L""}};
  for (const Case& c : cases) EXPECT_EQ(vcl::ShortCutToText(c.value), c.text);
}

// A WM_COMMAND posted to the popup list window fires the OnClick of the item with that command
// number. Once the item is freed, the same number must find nothing, so the count stays at one.
TEST(Menus, ACommandOfAnItemFreedMeanwhileIsIgnored) {
  vcl::TPopupMenu menu(nullptr);
  int clicks = 0;
  vcl::TMenuItem* item = NewItem(menu.Items(), L"Go");
  item->OnClick = [&](vcl::TObject*) { ++clicks; };
  const uint16_t command = item->Command();
  PostMessageW(vcl::PopupListWindow(), WM_COMMAND, command, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
  // Deleting the item also takes it out of its parent, so the root is left empty.
  delete item;
  EXPECT_EQ(menu.Items()->Count(), 0);
  PostMessageW(vcl::PopupListWindow(), WM_COMMAND, command, 0);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
}

// A control publishing the context menu, for the form file.
class TMenuHost : public vcl::TCustomControl {
  VCL_CLASS(TMenuHost, vcl::TCustomControl)
 public:
  explicit TMenuHost(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
  // Publishes PopupMenu and OnContextPopup so that the form reader can set them by name on Host1.
  static void DefinePublished(vcl::TPropertyTable& t) {
    t.Publish(L"PopupMenu");
    t.Publish(L"OnContextPopup");
  }
};

TEST(Menus, APopupMenuWithSubItemsAndImagesRoundTripsThroughAFormFile) {
  // The reader creates each component from the class name in the text, so these classes must be
  // registered before ReadComponent.
  vcl::RegisterClasses({TMenuHost::StaticClass(), vcl::TImageList::StaticClass(), vcl::TPopupMenu::StaticClass(),
                        vcl::TMenuItem::StaticClass()});
  // Host1 comes before PopupMenu1, so its PopupMenu reference points forward. Item1's stored
  // ShortCut number must read back as ShortCut('F', {ssCtrl}). Item3 is nested in Item2.
  const std::string text =
      "object Form1: TForm\n"
      "  Left = 0\n  Top = 0\n  Width = 200\n  Height = 100\n"
      "  object Host1: TMenuHost\n    Left = 0\n    Top = 0\n    Width = 50\n    Height = 50\n"
      "    PopupMenu = PopupMenu1\n  end\n"
      "  object Images1: TImageList\n    Width = 12\n  end\n"
      "  object PopupMenu1: TPopupMenu\n    Alignment = paRight\n    AutoPopup = False\n"
      "    Images = Images1\n"
      "    object Item1: TMenuItem\n      Caption = '&First'\n      Checked = True\n      ImageIndex = 0\n"
      "      RadioItem = True\n      ShortCut = 16454\n    end\n"
      "    object Item2: TMenuItem\n      Caption = 'Sub'\n      Default = True\n"
      "      object Item3: TMenuItem\n        Caption = 'Inner'\n        Enabled = False\n        GroupIndex = 3\n      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  vcl::TMemoryStream stream;
  stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  stream.SetPosition(0);
  vcl::TForm form(nullptr);
  // The text is read into the existing form, and the forward reference from Host1 is resolved once
  // PopupMenu1 exists.
  vcl::ReadComponent(&stream, &form);
  auto* menu = dynamic_cast<vcl::TPopupMenu*>(form.FindComponent(L"PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(dynamic_cast<TMenuHost*>(form.FindComponent(L"Host1"))->PopupMenu(), menu);
  EXPECT_EQ(menu->Images(), form.FindComponent(L"Images1"));
  EXPECT_EQ(menu->Alignment(), vcl::paRight);
  ASSERT_EQ(menu->Items()->Count(), 2);
  EXPECT_EQ(menu->Items()->Items(0)->ShortCut(), vcl::ShortCut('F', {vcl::ssCtrl}));
  ASSERT_EQ(menu->Items()->Items(1)->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(1)->Items(0)->GroupIndex(), 3);
  // An item with an ImageIndex in a menu with Images is built with HBMMENU_CALLBACK, so Windows
  // asks the owner window to draw the image instead of holding a bitmap.
  EXPECT_EQ(InfoOf(menu->Handle(), 0).hbmpItem, HBMMENU_CALLBACK);

  // Written back: the menu as it was read, and the same text once more after reading that.
  auto write = [](vcl::TComponent* root) {
    vcl::TMemoryStream out;
    vcl::WriteComponent(&out, root);
    return std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size()));
  };
  const std::string written = write(&form);
  std::string menu_block;
  // The writer ends lines with CRLF, so the expected block's LFs are converted. The block runs to
  // the form's closing "end", so the menu must be written last, with the same properties in the
  // same order and no others.
  for (char c : text.substr(text.find("  object PopupMenu1"))) menu_block += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_NE(written.find(menu_block), std::string::npos) << written;
  vcl::TMemoryStream again;
  again.WriteBuffer(written.data(), static_cast<int32_t>(written.size()));
  again.SetPosition(0);
  vcl::TForm reread(nullptr);
  vcl::ReadComponent(&again, &reread);
  // Reading the written text and writing it again must give the same bytes.
  EXPECT_EQ(write(&reread), written);

  // Freeing the menu clears the references to it.
  delete menu;
  EXPECT_EQ(dynamic_cast<TMenuHost*>(form.FindComponent(L"Host1"))->PopupMenu(), nullptr);
  EXPECT_EQ(form.FindComponent(L"Item3"), nullptr);
}

// ---- Real input -----------------------------------------------------------------------------

// Waits on its own thread for a popup menu to show, then clicks its item Index (or closes it with
// Esc when Index is -1) with real input.
class MenuClicker {
 public:
  // The thread checks every 10 ms, up to 300 times (about 3 s), for a visible window of the system
  // menu class "#32768".
  explicit MenuClicker(int Index) {
    thread_ = std::thread([this, Index] {
      // The destructor sets stop_, which ends the wait within one step when no menu ever appears.
      for (int i = 0; i < 300 && !stop_; ++i) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (menu && IsWindowVisible(menu)) {
          shown_ = true;
          if (Index < 0) {
            SendKey(VK_ESCAPE, false);
            SendKey(VK_ESCAPE, true);
            return;
          }
          // MN_GETHMENU returns the shown menu's handle, so GetMenuItemRect can give the item's
          // screen rectangle. If the index has no item, the thread ends without clicking.
          auto handle = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
          RECT r;
          if (!GetMenuItemRect(nullptr, handle, static_cast<UINT>(Index), &r)) return;
          MovePointer({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          Sleep(30);
          SendButton(MOUSEEVENTF_LEFTDOWN);
          SendButton(MOUSEEVENTF_LEFTUP);
          return;
        }
        Sleep(10);
      }
    });
  }
  // Joining here means that once the clicker's scope ends, no input from the thread is still on
  // its way.
  ~MenuClicker() {
    stop_ = true;
    thread_.join();
  }
  bool Shown() const { return shown_; }

 private:
  std::thread thread_;
  // Atomic because the worker thread writes these while the test thread reads them.
  std::atomic<bool> stop_{false}, shown_{false};
};

class ContextMenuTest : public testing::Test {
 protected:
  // The form covers screen (200,200)-(500,400); the swatch lies at client 10..60 and the block at
  // 100..180 by 10..90. Each item records its caption on click and OnPopup counts the menus shown.
  void SetUp() override {
    FailOnException();
    // The pointer is parked outside the form before it shows.
    MovePointer({5, 5});
    form = BorderlessForm(vcl::Bounds(200, 200, 300, 200));
    graphic = new Swatch(form.get(), vcl::clRed, vcl::Rect(10, 10, 60, 60));
    windowed = new Block(form.get(), vcl::clBlue, vcl::Rect(100, 10, 180, 90));
    menu = new vcl::TPopupMenu(form.get());
    for (const wchar_t* caption : {L"One", L"Two"}) {
      vcl::TMenuItem* item = NewItem(menu->Items(), caption, form.get());
      item->OnClick = [this](vcl::TObject* sender) { clicked.push_back(static_cast<vcl::TMenuItem*>(sender)->Caption()); };
    }
    menu->OnPopup = [this](vcl::TObject*) { ++popups; };
    form->Show();
    Pump(100);
  }
  void TearDown() override { form.reset(); }

  // Right-clicks at a point of the form and serves messages until the menu closed and its
  // command (if any) has been served.
  void RightClick(POINT at, int item_index) {
    // Points are taken relative to the form's top-left corner at (200,200); for example {30,30}
    // lands at screen (230,230), over the swatch.
    MovePointer({200 + at.x, 200 + at.y});
    Pump(50);
    {
      // The clicker is started before the press so that it is already watching when the menu
      // opens; it is joined at the end of this block, before the final pump.
      MenuClicker clicker(item_index);
      SendButton(MOUSEEVENTF_RIGHTDOWN);
      SendButton(MOUSEEVENTF_RIGHTUP);
      PumpUntil([&] { return clicker.Shown(); }, 1500);
    }
    // The extra pumping lets the command of a clicked item reach its OnClick.
    Pump(150);
  }

  std::unique_ptr<vcl::TForm> form;
  Swatch* graphic;
  Block* windowed;
  vcl::TPopupMenu* menu;
  std::vector<vcl::String> clicked;
  int popups = 0;
};

// {30,30} hits the swatch and picks item 1 ("Two"); {140,50} hits the block and picks item 0
// ("One"), so the recorded order is Two, One.
TEST_F(ContextMenuTest, ARightClickOnEitherKindOfControlOpensItsMenuAndAClickFiresTheItemOnce) {
  graphic->SetPopupMenu(menu);
  windowed->SetPopupMenu(menu);
  RightClick({30, 30}, 1);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu->PopupComponent(), graphic);
  RightClick({140, 50}, 0);
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(menu->PopupComponent(), windowed);
  EXPECT_EQ(clicked, (std::vector<vcl::String>{L"Two", L"One"}));
}

// The handler gets the point in the block's client coordinates: form (140,50) minus the block's
// corner (100,10) gives (40,40). Setting handled keeps the menu from showing, so OnPopup never
// runs.
TEST_F(ContextMenuTest, HandledInOnContextPopupSuppressesTheMenu) {
  windowed->SetPopupMenu(menu);
  vcl::TPoint seen{};
  windowed->OnContextPopup = [&](vcl::TObject*, vcl::TPoint pos, bool& handled) {
    seen = pos;
    handled = true;
  };
  RightClick({140, 50}, -1);
  EXPECT_EQ(popups, 0);
  EXPECT_EQ(seen.X, 40);
  EXPECT_EQ(seen.Y, 40);
}

// Neither control has a menu, so both right clicks fall back to the form's menu: the first picks
// One and the second closes with Esc.
TEST_F(ContextMenuTest, AControlWithoutAMenuShowsItsParents) {
  form->SetPopupMenu(menu);
  RightClick({30, 30}, 0);
  RightClick({140, 50}, -1);
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(menu->PopupComponent(), form.get());
  EXPECT_EQ(clicked, std::vector<vcl::String>{L"One"});
  // AutoPopup off: no menu.
  menu->SetAutoPopup(false);
  RightClick({140, 50}, -1);
  EXPECT_EQ(popups, 2);
}

// Neither key press gives a mouse position, and OnContextPopup gets (-1,-1) both times. The
// handler leaves handled unset, so the menu still opens and is closed with Esc.
TEST_F(ContextMenuTest, ShiftF10AndTheMenuKeyOpenTheFocusedControlsMenuAtItsCorner) {
  windowed->SetPopupMenu(menu);
  windowed->SetFocus();
  vcl::TPoint seen{};
  windowed->OnContextPopup = [&](vcl::TObject*, vcl::TPoint pos, bool&) { seen = pos; };
  for (int round = 0; round < 2; ++round) {
    MenuClicker clicker(-1);
    if (round == 0) {
      SendKey(VK_SHIFT, false);
      SendKey(VK_F10, false);
      SendKey(VK_F10, true);
      SendKey(VK_SHIFT, true);
    } else {
      SendKey(VK_APPS, false);
      SendKey(VK_APPS, true);
    }
    PumpUntil([&] { return clicker.Shown(); }, 1500);
    Pump(100);
    EXPECT_EQ(popups, round + 1) << (round == 0 ? "Shift+F10" : "menu key");
  }
  EXPECT_EQ(seen.X, -1);
  EXPECT_EQ(seen.Y, -1);
}

TEST_F(ContextMenuTest, AMenuFreedByItsOwnOnPopupShowsNothing) {
  windowed->SetPopupMenu(menu);
  // std::exchange clears the fixture's pointer as the menu deletes itself, which is what the check
  // for null relies on.
  menu->OnPopup = [this](vcl::TObject*) { delete std::exchange(menu, nullptr); };
  bool shown = false;
  {
    MenuClicker clicker(-1);
    const HWND window = windowed->Handle();
    // The screen point (340,250) is form (140,50), inside the block. SendMessageW returns only
    // after the popup attempt is over.
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(340, 250));
    shown = clicker.Shown();
  }
  EXPECT_EQ(menu, nullptr);
  EXPECT_FALSE(shown);
  // Freeing the menu also cleared the block's reference to it.
  EXPECT_EQ(windowed->PopupMenu(), nullptr);
}

// Each popup renames item 0 to alternate between One and Uno, so the menu is built again every
// time, and the posted WM_CANCELMODE closes it once its loop runs.
TEST_F(ContextMenuTest, AThousandPopupsLeaveNoHandleBehind) {
  windowed->SetPopupMenu(menu);
  NewItem(NewItem(menu->Items(), L"Sub", form.get()), L"Inner", form.get());
  // Each menu changes (so it is built again) and closes as soon as it opens.
  menu->OnPopup = [this](vcl::TObject*) {
    ++popups;
    menu->Items()->Items(0)->SetCaption(popups % 2 ? L"One" : L"Uno");
    PostMessageW(vcl::PopupListWindow(), WM_CANCELMODE, 0, 0);
  };
  const HWND window = windowed->Handle();
  std::vector<HMENU> built;
  auto popup_once = [&] {
    SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(340, 250));
    built.push_back(menu->Handle());
    // Sub is the third item (One, Two, Sub), at position 2.
    built.push_back(GetSubMenu(menu->Handle(), 2));
  };
  popup_once();
  vcl::Application->ProcessMessages();
  ReserveWindowDCs();
  // The baseline is taken after one warm-up popup, so handles created once and kept for later
  // popups are not counted as a leak.
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  for (int i = 0; i < 1000; ++i) popup_once();
  vcl::Application->ProcessMessages();
  // One warm-up popup plus 1000 in the loop gives 1001.
  EXPECT_EQ(popups, 1001);
  EXPECT_LE(GdiObjects(), gdi);
  EXPECT_LE(UserObjects(), user);
  // Every menu but the last one built is gone, sub-menus included.
  int alive = 0;
  for (HMENU h : built) alive += IsMenu(h) ? 1 : 0;
  // Only the last menu and its sub-menu are still valid handles.
  EXPECT_EQ(alive, 2);
}

}  // namespace
