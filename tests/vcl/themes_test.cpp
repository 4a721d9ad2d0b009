// The style engine: which hook serves which control, hooks going on and off the windows as a
// style is switched (also from inside a hooked window's own message), the built-in style by
// name, element pictures, scroll bars on screen painted in the style, also after the system
// drew them itself, and a hook that fails.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/common/gui_resources.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"
#include "vcl/stylehooks.h"
#include "vcl/themes.h"

namespace {

using controls_test::Picture;
using controls_test::Place;
using controls_test::Pump;
using controls_test::Rgb;
using vcl::TStyleManager;

struct SystemLookAfterwards {
  ~SystemLookAfterwards() { TStyleManager::SetStyle(nullptr); }
};

// A shown borderless form with a list box and a scroll bar control, both with a thumb.
struct Stage {
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TListBox* list;
  vcl::TScrollBar* bar;
  vcl::TMemo* memo;
  Stage() {
    form->SetBorderStyle(vcl::bsNone);
    form->SetBoundsRect(vcl::Bounds(40, 40, 300, 200));
    list = Place<vcl::TListBox>(form.get(), vcl::Bounds(10, 10, 120, 80));
    for (int i = 0; i < 30; ++i) list->Items()->Add(L"line " + std::to_wstring(i));
    bar = new vcl::TScrollBar(form.get());
    bar->SetKind(vcl::sbVertical);
    bar->SetBoundsRect(vcl::Bounds(150, 10, 20, 150));
    bar->SetParent(form.get());
    bar->SetParams(20, 0, 100);
    memo = Place<vcl::TMemo>(form.get(), vcl::Bounds(180, 10, 100, 80));
    form->Show();
    Pump(50);
  }
  vcl::TWinControl* Hooked(int i) const {
    vcl::TWinControl* controls[] = {list, bar, memo};
    return controls[i];
  }
};

// What the screen shows of a window's rectangle R (window coordinates).
std::unique_ptr<Picture> OnScreen(HWND window, const vcl::TRect& r) {
  RECT w{};
  GetWindowRect(window, &w);
  auto picture = std::make_unique<Picture>(r.Right - r.Left, r.Bottom - r.Top);
  HDC screen = GetDC(nullptr);
  BitBlt(picture->dc(), 0, 0, r.Right - r.Left, r.Bottom - r.Top, screen, w.left + r.Left, w.top + r.Top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  return picture;
}

// The style's picture of a bar, as the hooks draw it.
std::unique_ptr<Picture> StyledBar(HWND window, const vcl::TRect& r, int bar, bool vertical) {
  auto picture = std::make_unique<Picture>(r.Right - r.Left, r.Bottom - r.Top);
  vcl::detail::DrawScrollBarPicture(picture->dc(), {0, 0, r.Right - r.Left, r.Bottom - r.Top}, window, bar, vertical);
  return picture;
}

vcl::TRect FrameVertBar(vcl::TWinControl* c) {
  RECT w{}, cl{};
  GetWindowRect(c->Handle(), &w);
  GetClientRect(c->Handle(), &cl);
  POINT o{0, 0};
  ClientToScreen(c->Handle(), &o);
  const int x = o.x - w.left + cl.right, y = o.y - w.top;
  return {x, y, x + GetSystemMetrics(SM_CXVSCROLL), y + cl.bottom};
}

TEST(StyleEngine, ServesEachControlClassWithItsHook) {
  vcl::TStyleEngine* engine = TStyleManager::Engine();
  const struct {
    vcl::TClass control, hook;
  } cases[] = {
      {vcl::TMemo::StaticClass(), vcl::TScrollingStyleHook::StaticClass()},
      {vcl::TListBox::StaticClass(), vcl::TScrollingStyleHook::StaticClass()},
      {vcl::TTreeView::StaticClass(), vcl::TScrollingStyleHook::StaticClass()},
      {vcl::TScrollBox::StaticClass(), vcl::TScrollingStyleHook::StaticClass()},
      {vcl::TListView::StaticClass(), vcl::TListViewStyleHook::StaticClass()},
      {vcl::TScrollBar::StaticClass(), vcl::TScrollBarStyleHook::StaticClass()},
      {vcl::TComboBox::StaticClass(), vcl::TComboBoxStyleHook::StaticClass()},
      {vcl::TComboBoxEx::StaticClass(), vcl::TComboBoxExStyleHook::StaticClass()},
      {vcl::TEdit::StaticClass(), vcl::TEditStyleHook::StaticClass()},
      {vcl::TPanel::StaticClass(), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(engine->HookClassFor(c.control), c.hook) << c.control->ClassName();

  // A class of its own overrides what its ancestor's registration gives it, until unregistered.
  engine->RegisterStyleHook(vcl::TMemo::StaticClass(), vcl::TStyleHook::StaticClass());
  EXPECT_EQ(engine->HookClassFor(vcl::TMemo::StaticClass()), vcl::TStyleHook::StaticClass());
  EXPECT_EQ(engine->HookClassFor(vcl::TCustomMemo::StaticClass()), vcl::TScrollingStyleHook::StaticClass());
  engine->UnRegisterStyleHook(vcl::TMemo::StaticClass(), vcl::TStyleHook::StaticClass());
  EXPECT_EQ(engine->HookClassFor(vcl::TMemo::StaticClass()), vcl::TScrollingStyleHook::StaticClass());
  EXPECT_THROW(engine->RegisterStyleHook(vcl::TMemo::StaticClass(), vcl::TPanel::StaticClass()),
               vcl::EInvalidOperation);
}

TEST(StyleEngine, BuiltInStyleByNameAndTheSystemLook) {
  SystemLookAfterwards restore;
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), L"Windows");
  TStyleManager::SetStyle(L"kaleidra night");
  ASSERT_TRUE(TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), L"Kaleidra Night");
  EXPECT_NE(vcl::StyleServices()->GetSystemColor(vcl::clWindow), vcl::clWindow);
  EXPECT_THROW(TStyleManager::SetStyle(L"No Such Style"), vcl::EInvalidOperation);
  EXPECT_TRUE(TStyleManager::IsCustomStyleActive());  // an unknown name changes nothing
  TStyleManager::SetStyle(L"Windows");
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
}

TEST(StyleEngine, ElementsAreDrawnInTheStyleOnlyWhileOneIsActive) {
  SystemLookAfterwards restore;
  vcl::TCustomStyleServices* services = vcl::StyleServices();
  Picture picture(40, 20);
  const vcl::TRect r{0, 0, 40, 20};
  EXPECT_FALSE(services->DrawElement(picture.dc(), services->GetElementDetails(vcl::tsThumbBtnVertNormal), r));
  EXPECT_EQ(picture.at(20, 10), 0u);

  vcl::TCustomStyle style;
  style.TrackColor = vcl::clNavy;
  style.ThumbColor = vcl::clLime;
  style.ButtonColor = vcl::clMaroon;
  style.DisabledGlyphColor = vcl::clYellow;
  style.HeaderColor = vcl::clTeal;
  style.BorderColor = vcl::clRed;
  TStyleManager::SetStyle(&style);
  const struct {
    vcl::TThemedElementDetails details;
    int x, y;
    vcl::TColor expected;
  } cases[] = {
      {services->GetElementDetails(vcl::tsUpperTrackVertNormal), 20, 10, vcl::clNavy},
      {services->GetElementDetails(vcl::tsThumbBtnHorzNormal), 20, 10, vcl::clLime},
      {services->GetElementDetails(vcl::tsThumbBtnHorzNormal), 20, 0, vcl::clNavy},  // the track shows round it
      {services->GetElementDetails(vcl::tsArrowBtnUpDisabled), 1, 1, vcl::clMaroon},
      {services->GetElementDetails(vcl::tsArrowBtnUpDisabled), 20, 10, vcl::clYellow},  // the glyph
      {services->GetElementDetails(vcl::thHeaderItemNormal), 20, 10, vcl::clTeal},
      {services->GetElementDetails(vcl::thHeaderItemNormal), 20, 19, vcl::clRed},
      {services->GetElementDetails(vcl::tcBorderNormal), 0, 10, vcl::clRed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.details.Element << "/" << c.details.Part);
    Picture p(40, 20);
    EXPECT_TRUE(services->DrawElement(p.dc(), c.details, r));
    EXPECT_EQ(p.at(c.x, c.y), Rgb(c.expected));
  }
}

TEST(StyleHooks, GoOnEveryControlOfAClassAndComeOffWithTheStyle) {
  controls_test::FailOnException();
  SystemLookAfterwards restore;
  Stage stage;
  LONG_PTR own_procs[2];
  for (int i = 0; i < 2; ++i) own_procs[i] = GetWindowLongPtrW(stage.Hooked(i)->Handle(), GWLP_WNDPROC);

  TStyleManager::SetStyle(&vcl::NightStyle());
  EXPECT_EQ(TStyleManager::Engine()->HookCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(vcl::TStyleHook::IsHooked(stage.Hooked(i)->Handle()));
  auto* later = Place<vcl::TComboBox>(stage.form.get(), vcl::Bounds(10, 120, 100, 24));
  EXPECT_TRUE(vcl::TStyleHook::IsHooked(later->Handle()));  // a window made while the style is on
  auto* button = Place<vcl::TButton>(stage.form.get(), vcl::Bounds(10, 150, 100, 24));
  EXPECT_FALSE(vcl::TStyleHook::IsHooked(button->Handle()));  // a class without a hook
  delete later;  // its window goes, and its hook with it
  EXPECT_EQ(TStyleManager::Engine()->HookCount(), 3);
  stage.memo->RecreateWnd();  // a new window of the same control is hooked again
  stage.memo->HandleNeeded();
  EXPECT_TRUE(vcl::TStyleHook::IsHooked(stage.memo->Handle()));

  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(TStyleManager::Engine()->HookCount(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(vcl::TStyleHook::IsHooked(stage.Hooked(i)->Handle()));
  auto* afterwards = Place<vcl::TComboBox>(stage.form.get(), vcl::Bounds(10, 120, 100, 24));
  EXPECT_FALSE(vcl::TStyleHook::IsHooked(afterwards->Handle()));  // made in the system look
  // The windows that were there all along have their own procedures back.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(GetWindowLongPtrW(stage.Hooked(i)->Handle(), GWLP_WNDPROC), own_procs[i]);
}

// The memo turns the style off from inside a message that came through its own hook.
class SwitchingMemo : public vcl::TMemo {
 public:
  using vcl::TMemo::TMemo;

 protected:
  void WndProc(vcl::TMessage& Message) override {
    if (Message.Msg == WM_APP) {
      TStyleManager::SetStyle(nullptr);
      Message.Result = 7;
      return;
    }
    vcl::TMemo::WndProc(Message);
  }
};

TEST(StyleHooks, StyleSwitchedOffInsideAHookedWindowsMessage) {
  SystemLookAfterwards restore;
  Stage stage;
  auto* memo = Place<SwitchingMemo>(stage.form.get(), vcl::Bounds(10, 100, 100, 60));
  TStyleManager::SetStyle(&vcl::NightStyle());
  ASSERT_TRUE(vcl::TStyleHook::IsHooked(memo->Handle()));
  EXPECT_EQ(SendMessageW(memo->Handle(), WM_APP, 0, 0), 7);
  EXPECT_FALSE(vcl::TStyleHook::IsHooked(memo->Handle()));
  EXPECT_EQ(TStyleManager::Engine()->HookCount(), 0);
  EXPECT_EQ(SendMessageW(memo->Handle(), WM_GETTEXTLENGTH, 0, 0), 0);  // the window works on
}

// On screen the bars are the style's: after painting, and after the system drew them itself
// when the list scrolled and the bar moved.
TEST(StyleHooks, ScrollBarsOnScreenAreTheStyles) {
  controls_test::FailOnException();
  SystemLookAfterwards restore;
  Stage stage;
  TStyleManager::SetStyle(&vcl::NightStyle());
  Pump(50);
  const HWND list = stage.list->Handle(), bar = stage.bar->Handle();
  const vcl::TRect list_bar = FrameVertBar(stage.list);
  const vcl::TRect whole_bar{0, 0, stage.bar->Width(), stage.bar->Height()};
  auto check = [&] {
    EXPECT_EQ(OnScreen(list, list_bar)->Diff(*StyledBar(list, list_bar, SB_VERT, true)), "");
    EXPECT_EQ(OnScreen(bar, whole_bar)->Diff(*StyledBar(bar, whole_bar, SB_CTL, true)), "");
  };
  check();
  auto before = OnScreen(list, list_bar);
  stage.list->SetTopIndex(12);
  stage.bar->SetPosition(80);
  Pump(30);
  EXPECT_NE(OnScreen(list, list_bar)->Diff(*before), "");  // the thumb moved
  check();
}

// A hook that fails on WM_APP, before the window's own procedure sees it.
class FailingHook : public vcl::TStyleHook {
  VCL_CLASS(FailingHook, vcl::TStyleHook)

 protected:
  bool HandleMessage(HWND, vcl::TMessage& Message) override {
    if (Message.Msg == WM_APP) throw vcl::Exception(L"the hook broke");
    return false;
  }
};

// Painting in the style is an extra: a failure is passed over and the window works on, but the
// checked build stops there and names it, so that it is not lost.
TEST(StyleHooks, AFailingHookStopsTheCheckedBuildOnly) {
  Stage stage;
  FailingHook hook;
  hook.Install(stage.memo);
  const HWND memo = stage.memo->Handle();
#ifdef KA_CHECKED
  EXPECT_DEATH(SendMessageW(memo, WM_APP, 0, 0), "style hook FailingHook failed on message 0x8000: the hook broke");
#else
  EXPECT_EQ(SendMessageW(memo, WM_APP, 0, 0), 0);
  EXPECT_TRUE(vcl::TStyleHook::IsHooked(memo));
  stage.memo->SetText(L"still here");
  EXPECT_EQ(SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0), 10);
#endif
}

TEST(StyleHooks, ThousandSwitchesLeaveNothingBehind) {
  controls_test::FailOnException();
  SystemLookAfterwards restore;
  Stage stage;
  auto* view = Place<vcl::TListView>(stage.form.get(), vcl::Bounds(10, 100, 130, 90));
  view->SetViewStyle(vcl::vsReport);
  auto* extended = Place<vcl::TComboBoxEx>(stage.form.get(), vcl::Bounds(180, 130, 100, 24));
  // A combo box of each style: their edit boxes and lists ask the style for their colours.
  stage.form->SetWidth(420);
  std::vector<vcl::TWinControl*> controls = {stage.list, stage.bar, stage.memo, view, extended};
  const vcl::TComboBoxStyle styles[] = {vcl::csDropDown, vcl::csSimple, vcl::csDropDownList, vcl::csOwnerDrawFixed,
                                        vcl::csOwnerDrawVariable};
  const int tops[] = {10, 40, 100, 130, 160};
  for (int i = 0; i < 5; ++i) {
    auto* combo = new vcl::TComboBox(stage.form.get());
    combo->SetStyle(styles[i]);
    combo->SetBoundsRect(vcl::Bounds(300, tops[i], 110, styles[i] == vcl::csSimple ? 55 : 24));
    combo->SetParent(stage.form.get());
    combo->Items()->Add(L"one");
    combo->Items()->Add(L"two");
    combo->SetItemIndex(1);
    controls.push_back(combo);
  }
  // A first round: what the system makes once (DC cache, brushes of the style) is made.
  TStyleManager::SetStyle(&vcl::NightStyle());
  Pump(30);
  TStyleManager::SetStyle(nullptr);
  Pump(30);
  ReserveWindowDCs();
  const DWORD gdi = GdiObjects(), user = UserObjects();
  for (int i = 0; i < 1000; ++i) {
    TStyleManager::SetStyle(&vcl::NightStyle());
    if (i % 100 == 0) Pump(5);  // painted now and then in the style, colour requests included
    TStyleManager::SetStyle(nullptr);
  }
  Pump(30);
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
  EXPECT_EQ(TStyleManager::Engine()->HookCount(), 0);
  for (vcl::TWinControl* c : controls)
    EXPECT_FALSE(vcl::TStyleHook::IsHooked(c->Handle())) << c->ClassName();
  EXPECT_FALSE(vcl::TStyleHook::IsHooked(FindWindowExW(view->Handle(), nullptr, L"SysHeader32", nullptr)));
}

}  // namespace
