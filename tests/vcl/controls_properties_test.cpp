// The smaller platform properties of controls: bidirectional mode and Ctl3D with their parent
// flags, padding under Align, OnCanResize, custom alignment, key events, the mouse wheel,
// activation and gestures, and the touch settings and the rest in a form file.
#include <gtest/gtest.h>

#include <memory>

#include "tests/common/controls_fixtures.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

namespace {

using namespace controls_test;

// Each test gets a fresh borderless 300 by 200 form at screen point 200,200, which owns the
// controls the test creates.
class PropertiesTest : public testing::Test {
 protected:
  void SetUp() override {
    FailOnException();
    form = BorderlessForm(vcl::Bounds(200, 200, 300, 200));
  }
  std::unique_ptr<vcl::TForm> form;
};

TEST_F(PropertiesTest, BiDiModeComesFromTheParentUntilSetAndStylesTheWindow) {
  auto* panel = new Block(form.get(), vcl::clBlue, vcl::Rect(0, 0, 200, 150));
  auto* edit = new vcl::TEdit(form.get());
  edit->SetParent(panel);
  form->Show();
  // These are the three extended styles a fully right-to-left window gets.
  const LONG_PTR rtl = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
  EXPECT_EQ(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & rtl, 0);
  form->SetBiDiMode(vcl::bdRightToLeft);
  // The panel was never given a mode of its own, so it takes the form's new mode, and the edit
  // takes it from the panel.
  EXPECT_EQ(panel->BiDiMode(), vcl::bdRightToLeft);
  EXPECT_TRUE(edit->ParentBiDiMode());
  EXPECT_TRUE(edit->UseRightToLeftAlignment());
  // The edit's window is restyled at once, with no need for a repaint or a new handle.
  EXPECT_EQ(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & rtl, rtl);
  // A mode that comes from the parent is not written to a form file.
  EXPECT_FALSE(edit->IsBiDiModeStored());
  // Reading order only: no right alignment.
  edit->SetBiDiMode(vcl::bdRightToLeftReadingOnly);
  // Setting a mode directly stops the edit from following its parent.
  EXPECT_FALSE(edit->ParentBiDiMode());
  EXPECT_EQ(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & rtl, WS_EX_RTLREADING);
  form->SetBiDiMode(vcl::bdLeftToRight);
  // The form's later change stops at the edit, because the edit no longer follows its parent.
  EXPECT_EQ(edit->BiDiMode(), vcl::bdRightToLeftReadingOnly);
  edit->SetParentBiDiMode(true);
  // Following the parent again picks up the parent's current mode, which the panel now has from
  // the form.
  EXPECT_EQ(edit->BiDiMode(), vcl::bdLeftToRight);
}

TEST_F(PropertiesTest, ARightToLeftLabelDrawsItsCaptionRightAligned) {
  auto* label = new vcl::TLabel(form.get());
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 200, 20);
  // This caption is narrow enough to fit well inside the left half of the 200-pixel label.
  label->SetCaption(L"iiii");
  label->SetParent(form.get());
  form->SetColor(vcl::clWhite);
  form->Font()->SetColor(vcl::clBlack);
  form->Show();
  // The columns where the caption left ink, leftmost and rightmost.
  auto ink = [&] {
    Picture picture(300, 200);
    form->PaintTo(picture.dc(), 0, 0);
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 20; ++y)
        if (picture.at(x, y) != 0xFFFFFF) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  const auto ltr = ink();
  ASSERT_GE(ltr.first, 0);
  EXPECT_LT(ltr.second, 100);
  label->SetBiDiMode(vcl::bdRightToLeft);
  const auto rtl = ink();
  // Left to right, the ink ends before x 100; right to left, it starts after it.
  EXPECT_GT(rtl.first, 100);
}

TEST_F(PropertiesTest, Ctl3DGivesTheSunkenEdgeAndFollowsTheParent) {
  auto* edit = new vcl::TEdit(form.get());
  edit->SetParent(form.get());
  form->Show();
  const HWND form_window = form->Handle();
  EXPECT_TRUE(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  form->SetCtl3D(false);
  EXPECT_EQ(form->Handle(), form_window);  // a window without an edge stays as it is
  // ParentCtl3D is still on, so the edit takes the form's new value and loses its sunken edge.
  EXPECT_FALSE(edit->Ctl3D());
  EXPECT_TRUE(edit->ParentCtl3D());
  EXPECT_FALSE(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  edit->SetCtl3D(true);
  // Giving the edit its own value turns off ParentCtl3D.
  EXPECT_FALSE(edit->ParentCtl3D());
  EXPECT_TRUE(GetWindowLongPtrW(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(PropertiesTest, AlignKeepsThePaddingFreeAndCustomAlignAsksTheParent) {
  form->Padding()->SetLeft(5);
  form->Padding()->SetTop(6);
  form->Padding()->SetRight(7);
  form->Padding()->SetBottom(8);
  auto* client = new Swatch(form.get(), vcl::clRed, vcl::Rect(0, 0, 10, 10));
  client->SetAlign(vcl::alClient);
  // The control fills the 300 by 200 client area less the padding: 5 to 293 across and 6 to 192
  // down.
  EXPECT_EQ(client->BoundsRect(), vcl::Rect(5, 6, 300 - 7, 200 - 8));
  form->Padding()->SetLeft(0);
  // A change to the padding realigns the control at once.
  EXPECT_EQ(client->Left(), 0);

  client->SetAlign(vcl::alNone);
  auto* a = new Swatch(form.get(), vcl::clRed, vcl::Rect(0, 0, 10, 10));
  auto* b = new Swatch(form.get(), vcl::clRed, vcl::Rect(0, 0, 10, 10));
  // Custom-aligned children stacked from the right, b before a.
  form->OnAlignInsertBefore = [&](vcl::TWinControl*, vcl::TControl* c1, vcl::TControl* c2) { return c2 == b && c1 == a; };
  form->OnAlignPosition = [&](vcl::TWinControl*, vcl::TControl*, int& left, int& top, int& width, int&,
                              vcl::TRect& rect, const vcl::TAlignInfo& info) {
    EXPECT_EQ(info.Align, vcl::alCustom);
    // Each control goes at the right edge of the space still free, and that edge then moves to the
    // control's left. b at index 0 gets 283 to 293 at top 3; a at index 1 gets 273 to 283 at top
    // 4.
    left = rect.Right - width;
    top = 3 + info.ControlIndex;
    rect.Right = left;
  };
  a->SetAlign(vcl::alCustom);
  b->SetAlign(vcl::alCustom);
  EXPECT_EQ(b->BoundsRect(), vcl::Rect(283, 3, 293, 13));
  EXPECT_EQ(a->BoundsRect(), vcl::Rect(273, 4, 283, 14));
}

TEST_F(PropertiesTest, OnCanResizeMayChangeOrRefuseANewSize) {
  // The same rules are checked for a windowless control and a windowed one.
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{
           new Swatch(form.get(), vcl::clRed, vcl::Rect(0, 0, 10, 10)),
           new Block(form.get(), vcl::clRed, vcl::Rect(0, 0, 10, 10))}) {
    c->OnCanResize = [](vcl::TObject*, int& w, int& h, bool& resize) {
      // A size is allowed only when the width is under 100, and the height is always set to twice
      // the width.
      resize = w < 100;
      h = 2 * w;
    };
    c->SetBounds(5, 5, 40, 10);
    // A request of 40 by 10 becomes 40 by 80, so the right edge is 45 and the bottom is 85.
    EXPECT_EQ(c->BoundsRect(), vcl::Rect(5, 5, 45, 85));
    c->SetBounds(6, 6, 200, 200);
    // The 200-pixel width is refused, so the control moves to 6,6 but keeps its 40 by 80 size.
    EXPECT_EQ(c->BoundsRect(), vcl::Rect(6, 6, 46, 86));
  }
}

TEST_F(PropertiesTest, KeyEventsSeeAndMayChangeOrTakeTheKeys) {
  auto* edit = new vcl::TEdit(form.get());
  edit->SetParent(form.get());
  form->Show();
  std::vector<int> downs, ups;
  edit->OnKeyDown = [&](vcl::TObject*, uint16_t& key, vcl::TShiftState) { downs.push_back(key); };
  edit->OnKeyUp = [&](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
    ups.push_back(key);
    key = 0;
  };
  edit->OnKeyPress = [&](vcl::TObject*, wchar_t& key) {
    // 'a' becomes 'b' and 'x' is dropped, so of "axc" only "bc" reaches the text.
    if (key == L'a') key = L'b';
    if (key == L'x') key = 0;
  };
  const HWND wnd = edit->Handle();
  // SendMessageW does not translate a key down into characters, so the characters are sent one by
  // one after it.
  SendMessageW(wnd, WM_KEYDOWN, 'A', 0);
  for (wchar_t c : {L'a', L'x', L'c'}) SendMessageW(wnd, WM_CHAR, c, 0);
  SendMessageW(wnd, WM_KEYUP, 'A', 0);
  EXPECT_EQ(edit->Text(), L"bc");
  EXPECT_EQ(downs, std::vector<int>{'A'});
  EXPECT_EQ(ups, std::vector<int>{'A'});
}

TEST_F(PropertiesTest, WheelActivationAndGestureMessagesRaiseTheirEvents) {
  auto* block = new Block(form.get(), vcl::clRed, vcl::Rect(0, 0, 50, 50));
  form->Show();
  const HWND wnd = block->Handle();
  std::vector<std::string> log;
  block->OnMouseWheel = [&](vcl::TObject*, vcl::TShiftState, int delta, vcl::TPoint, bool& handled) {
    log.push_back("wheel " + std::to_string(delta));
    // Only a delta above 200 is handled here. 240 stops at this handler; 120 and -120 go on to the
    // up and down events.
    handled = delta > 200;
  };
  block->OnMouseWheelUp = [&](vcl::TObject*, vcl::TShiftState, vcl::TPoint, bool& handled) {
    log.push_back("up");
    handled = true;
  };
  block->OnMouseWheelDown = [&](vcl::TObject*, vcl::TShiftState, vcl::TPoint pos, bool& handled) {
    // The position is the screen point packed into lParam, so it arrives as 210.
    log.push_back("down at " + std::to_string(pos.X));
    handled = true;
  };
  EXPECT_EQ(SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(210, 210)), 1);
  SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(210, 210));
  // The negative delta is packed into the high word as its 16-bit two's complement.
  SendMessageW(wnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(210, 210));
  EXPECT_EQ(log, (std::vector<std::string>{"wheel 240", "wheel 120", "up", "wheel -120", "down at 210"}));

  block->OnMouseActivate = [](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int, int, int hit,
                              vcl::TMouseActivate& result) {
    if (button == vcl::mbRight && hit == HTCLIENT) result = vcl::maNoActivateAndEat;
  };
  // lParam carries the hit-test code in its low word and the mouse message in its high word; a
  // right click on the client area maps to MA_NOACTIVATEANDEAT.
  EXPECT_EQ(SendMessageW(wnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form->Handle()), MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)),
            MA_NOACTIVATEANDEAT);

  int gesture = 0;
  block->OnGesture = [&](vcl::TObject*, const vcl::TGestureEventInfo& info, bool& handled) {
    gesture = info.GestureID;
    handled = true;
  };
  // The gesture ID is taken from wParam and shows up as info.GestureID.
  SendMessageW(wnd, WM_GESTURE, GID_ZOOM, 0);
  EXPECT_EQ(gesture, GID_ZOOM);
}

// A control publishing the properties a form file keeps for the platform.
class TPlatformHost : public vcl::TCustomControl {
  VCL_CLASS(TPlatformHost, vcl::TCustomControl)
 public:
  explicit TPlatformHost(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {}
  // Only the names published here are read from a form file or written to one.
  static void DefinePublished(vcl::TPropertyTable& t) {
    for (const wchar_t* name : {L"BiDiMode", L"Ctl3D", L"DockSite", L"DragCursor", L"DragKind", L"DragMode",
                                L"ParentBiDiMode", L"ParentCtl3D", L"Padding", L"Touch", L"UseDockManager"})
      t.Publish(name);
  }
};

TEST_F(PropertiesTest, PlatformSettingsRoundTripThroughAFormFile) {
  // The class has to be registered before the reader can create it from the name on the object
  // line.
  vcl::RegisterClass(TPlatformHost::StaticClass());
  const std::string text =
      "object Host1: TPlatformHost\n"
      "  Left = 0\n  Top = 0\n  Width = 50\n  Height = 50\n"
      "  BiDiMode = bdRightToLeft\n  Ctl3D = False\n  DockSite = True\n  DragCursor = crHandPoint\n"
      "  DragKind = dkDock\n  DragMode = dmAutomatic\n  ParentBiDiMode = False\n  ParentCtl3D = False\n"
      "  Padding.Left = 1\n  Padding.Bottom = 4\n"
      "  Touch.InteractiveGestures = [igZoom, igRotate]\n"
      "  Touch.ParentTabletOptions = False\n  Touch.TabletOptions = [toFlicks]\n"
      "  UseDockManager = True\n"
      "end\n";
  vcl::TMemoryStream stream;
  stream.WriteBuffer(text.data(), static_cast<int32_t>(text.size()));
  // The stream is rewound so that reading starts at the first byte written.
  stream.SetPosition(0);
  std::unique_ptr<vcl::TComponent> host(vcl::ReadComponent(&stream, nullptr));
  auto* c = dynamic_cast<TPlatformHost*>(host.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DragKind(), vcl::dkDock);
  EXPECT_EQ(c->Padding()->Bottom(), 4);
  EXPECT_EQ(c->Touch()->InteractiveGestures(), (vcl::TInteractiveGestures{vcl::igZoom, vcl::igRotate}));
  vcl::TMemoryStream out;
  vcl::WriteComponent(&out, c);
  std::string expected;
  // The writer ends each line with CR LF. Its output must match the text byte for byte, property
  // order included.
  for (char ch : text) expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  EXPECT_EQ(std::string(static_cast<const char*>(out.Memory()), static_cast<size_t>(out.Size())), expected);
}

}  // namespace
