// PNG image view and PNG button on a shown form: where the picture and its mirror image go, which
// source gives the picture, the look transitions on the window, the button's state pictures from
// messages, the transparent-pixel test, form files and many controls made and freed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ka_pngview.h"
#include "controls/ka_pngxbutton.h"
#include "tests/common/test_dib.h"
#include "tests/controls/look_fixture.h"
#include "tests/controls/png_fixture.h"
#include "vcl/streaming.h"
#include "vcl/imglist.h"
#include "vcl/streams.h"

namespace {

using namespace look_test;
using ka_controls::TkaPngImageView;
using ka_controls::TkaPngXButton;
using ka_pngimagelist::TkaPngImageList;
using ka_pngimagelist::TkaPngImageStorage;
using ka_pngimagelist::TkaPngStorageImageItem;

class PngViewTest : public LookTest {
 protected:
  // The storage holds three opaque 40×40 pictures: red at 0, blue at 1 and lime at 2.
  void SetUp() override {
    LookTest::SetUp();
    storage = new TkaPngImageStorage(form.get());
    for (uint32_t rgb : {kRed, kBlue, kLime}) Add(png_test::SolidPng(40, 40, rgb).get());
  }
  void Add(ka_pngimage::TkaPngImage* png) {
    static_cast<TkaPngStorageImageItem*>(storage->PngImages()->Add())->SetPngImage(png);
  }
  // The view is placed and given the fixture's storage, but no size, so its size comes from the
  // picture.
  TkaPngImageView* View(int X, int Y) {
    auto* view = new TkaPngImageView(form.get());
    view->SetLeft(X);
    view->SetTop(Y);
    view->SetParent(form.get());
    view->SetPngImageStorage(storage);
    return view;
  }
  TkaPngImageStorage* storage = nullptr;
};

// In the 100×100 view, centring puts the 40-wide picture at x = (100 − 40) / 2 = 30. Window
// coordinates add the view's offset of 10, so column 29 is still white and column 30 is red. (69,
// 59) is the picture's last pixel, 30 + 39 and 20 + 39.
TEST_F(PngViewTest, CentredPictureAndItsMirrorImage) {
  TkaPngImageView* view = View(10, 10);
  view->SetAutoSize(false);
  view->SetBounds(10, 10, 100, 100);
  view->SetReflectionEffect(true);
  view->SetCenter(true);
  view->SetImageIndex(0);
  Repaint();
  // The picture at (30, 20) of the view, its mirror image from (30, 60), fading downwards.
  EXPECT_EQ(WindowPixel(10 + 29, 10 + 20), kWhite);
  EXPECT_EQ(WindowPixel(10 + 30, 10 + 20), kRed);
  EXPECT_EQ(WindowPixel(10 + 69, 10 + 59), kRed);
  const uint32_t mirror = WindowPixel(10 + 30, 10 + 60);
  EXPECT_NE(mirror, kRed);
  EXPECT_NE(mirror, kWhite);
  EXPECT_EQ(WindowPixel(10 + 30, 10 + 99), kWhite) << "faded out at half the picture's height";

  // With AutoSize the view becomes 40 wide and 65 high, which leaves room below the picture for
  // the mirror image.
  view->SetAutoSize(true);
  EXPECT_EQ(view->Width(), 40);
  EXPECT_EQ(view->Height(), 65);

  // Disabled: half opacity, and the fainter mirror image.
  view->SetEnabled(false);
  Repaint();
  // With AutoSize the picture starts at the view's top left, so (5, 5) lies in it. Disabled, that
  // pixel must be a blend, neither pure red nor white.
  EXPECT_NE(WindowPixel(10 + 5, 10 + 5), kRed);
  EXPECT_NE(WindowPixel(10 + 5, 10 + 5), kWhite);
}

// A storage picture wins over the list: index 1 is the 40-wide blue one. Index 4 lies past the
// storage's three items, so the 20×20 lime list item is shown. Index 7 is past both sources, so
// nothing is drawn and the width stays at 20.
TEST_F(PngViewTest, StorageFirstThenTheListElseNothing) {
  TkaPngImageList list(nullptr);
  list.SetPngWidth(20);
  list.SetPngHeight(20);
  for (int i = 0; i < 5; ++i) {
    list.PngImages()->Add();
    list.PngImages()->Items(i)->SetPngImage(png_test::SolidPng(20, 20, kLime).get());
  }
  TkaPngImageView* view = View(0, 0);
  view->SetPngImageList(&list);
  struct Case {
    int index;
    uint32_t colour;
    int width;
  };
  for (const Case& c : {Case{1, kBlue, 40}, Case{4, kLime, 20}, Case{7, kWhite, 20}}) {
    SCOPED_TRACE(c.index);
    view->SetImageIndex(c.index);
    Repaint();
    EXPECT_EQ(WindowPixel(2, 2), c.colour);
    EXPECT_EQ(view->Width(), c.width);
  }
  // The list is detached before it goes out of scope, because the view lives on with the form.
  view->SetPngImageList(nullptr);
}

TEST_F(PngViewTest, IndexChangePlaysFramesEndingInTheNewLook) {
  TkaPngImageView* view = View(10, 10);
  view->SetImageIndex(0);
  Repaint();
  view->SetAnimation(animation);
  view->SetImageIndex(1);
  // The transition runs in a numbered slot. Tick advances the frames and TickToEnd runs the slot
  // until it stops.
  const int32_t slot = view->Transition().AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Tick();
  Tick();
  const uint32_t between = WindowPixel(20, 20);
  // After two frames the pixel is a mix of the old red and the new blue.
  EXPECT_GT(Red(between), 0);
  EXPECT_GT(Blue(between), 0);
  TickToEnd(slot);
  EXPECT_EQ(WindowPixel(20, 20), kBlue);
  // The same index again replays a transition.
  view->SetImageIndex(1);
  EXPECT_TRUE(ka_effect::IsAnimating(slot));
  TickToEnd(slot);
  EXPECT_EQ(WindowPixel(20, 20), kBlue);
  // -1 stays valid as "no picture", but any value below it is dropped and the index is unchanged.
  view->SetImageIndex(-5);
  EXPECT_EQ(view->ImageIndex(), 1) << "values below -1 are ignored";
}

// The button sits at (20, 30) and shows red while normal, blue while hot and lime while pressed.
// log records clicks, enters and leaves in order.
class PngButtonTest : public PngViewTest {
 protected:
  void SetUp() override {
    PngViewTest::SetUp();
    button = new TkaPngXButton(form.get());
    button->SetLeft(20);
    button->SetTop(30);
    button->SetParent(form.get());
    button->SetPngImageStorage(storage);
    button->SetImageNormalIndex(0);
    button->SetImageHotIndex(1);
    button->SetImageDownIndex(2);
    button->OnClick = [this](vcl::TObject*) { log.push_back("click"); };
    button->OnMouseEnter = [this](vcl::TObject*) { log.push_back("enter"); };
    button->OnMouseLeave = [this](vcl::TObject*) { log.push_back("leave"); };
    Repaint();
  }
  // The messages go to the form's window, so button-relative points are shifted by the button's
  // position (20, 30).
  void Send(UINT Msg, int X, int Y, WPARAM Keys = MK_LBUTTON) {
    SendMessageW(form->Handle(), Msg, Keys, MAKELPARAM(20 + X, 30 + Y));
  }
  TkaPngXButton* button = nullptr;
  std::vector<std::string> log;
};

// Dragging out while pressed shows the normal picture and logs a leave. Coming back shows the
// pressed picture and logs an enter. Releasing inside shows the hot picture and clicks.
TEST_F(PngButtonTest, StatePicturesFollowThePointerAndOnlyTheLeftButtonClicks) {
  EXPECT_EQ(button->Width(), 40);
  button->Perform(vcl::CM_MOUSEENTER);
  EXPECT_EQ(button->ImageIndex(), 1);
  Send(WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(button->ImageIndex(), 2);
  // x = 60 is past the right edge of the 40-wide button.
  Send(WM_MOUSEMOVE, 60, 5);  // dragged out while pressed
  EXPECT_EQ(button->ImageIndex(), 0);
  Send(WM_MOUSEMOVE, 5, 5);
  EXPECT_EQ(button->ImageIndex(), 2);
  Send(WM_LBUTTONUP, 5, 5, 0);
  EXPECT_EQ(button->ImageIndex(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "click"}));

  log.clear();
  Send(WM_RBUTTONDOWN, 5, 5, MK_RBUTTON);
  EXPECT_EQ(button->ImageIndex(), 1) << "the right button does not press";
  Send(WM_RBUTTONUP, 5, 5, 0);
  EXPECT_TRUE(log.empty()) << "nor click";

  // Released outside: no click.
  Send(WM_LBUTTONDOWN, 5, 5);
  Send(WM_MOUSEMOVE, 60, 5);
  Send(WM_LBUTTONUP, 60, 5, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"leave"}));

  // Missing state pictures fall back: hot to normal, pressed to hot.
  button->SetImageHotIndex(-1);
  button->SetImageDownIndex(-1);
  button->Perform(vcl::CM_MOUSEENTER);
  EXPECT_EQ(button->ImageIndex(), 0);
  Send(WM_LBUTTONDOWN, 5, 5);
  EXPECT_EQ(button->ImageIndex(), 0);
  Send(WM_LBUTTONUP, 5, 5, 0);
}

// The glyph and caption over a wide grey picture, read back from the window in one copy.
class PngButtonFaceTest : public PngButtonTest {
 protected:
  // The caption is found as the pixels that are neither kGrey nor the glyph's blue.
  static constexpr uint32_t kGrey = 0xC0C0C0;
  void SetUp() override {
    PngButtonTest::SetUp();
    Add(png_test::SolidPng(120, 40, kGrey).get());
    glyphs = new vcl::TImageList(form.get());
    vcl::TBitmap glyph;
    glyph.SetSize(16, 16);
    glyph.Canvas()->Brush()->SetColor(vcl::clBlue);
    glyph.Canvas()->FillRect(vcl::Rect(0, 0, 16, 16));
    glyphs->Add(&glyph, nullptr);
    // Setting the normal picture to the 120×40 grey one at index 3 and clearing the hot and
    // pressed pictures keeps the background grey in every state, so only the caption colour
    // changes between states.
    button->SetImageNormalIndex(3);
    button->SetImageHotIndex(-1);
    button->SetImageDownIndex(-1);
    button->SetGlyphList(glyphs);
    button->SetGlyphIndex(0);
    button->Font()->SetColor(vcl::clBlack);
    button->Font()->SetSize(14);
    button->Font()->SetStyle({vcl::fsBold});
    button->SetActiveFontColor(vcl::clRed);
    button->SetDownFontColor(vcl::clLime);
    button->SetCaption(L"MM");
    button->SetMargin(3);
    button->SetSpacing(6);
    Repaint();
  }
  // The button's pixels as the window shows them.
  void Capture() {
    HDC dc = GetDC(form->Handle());
    // face is as large as the grey picture, 120×40, which is the button's auto size. It is copied
    // from the form's window at the button's position.
    BitBlt(face.dc(), 0, 0, face.w, face.h, dc, button->Left(), button->Top(), SRCCOPY);
    ReleaseDC(form->Handle(), dc);
  }
  // The leftmost column of the caption (pixels neither the picture's nor the glyph's), -1 when
  // none; Colour: whether a caption pixel of exactly that colour was seen.
  int CaptionLeft(uint32_t Colour, bool* Seen = nullptr) {
    Capture();
    int left = -1;
    if (Seen) *Seen = false;
    // The columns are scanned from right to left, so the last column assigned to left is the
    // smallest one holding a caption pixel.
    for (int x = face.w - 1; x >= 0; --x)
      for (int y = 0; y < face.h; ++y) {
        const uint32_t p = face.at(x, y);
        if (p == kGrey || p == kBlue) continue;
        left = x;
        if (Seen && p == Colour) *Seen = true;
      }
    return left;
  }
  vcl::TImageList* glyphs = nullptr;
  test_common::TestDib face{120, 40};
};

// The 16-wide glyph starts at the margin: columns 3 to 18 are blue and columns 2 and 19 are grey.
// The caption starts no earlier than 3 + 16 + 6 = 25.
TEST_F(PngButtonFaceTest, GlyphAtTheMarginAndCaptionSpacingAfterIt) {
  ASSERT_EQ(button->Width(), 120);
  Capture();
  EXPECT_EQ(face.at(2, 20), kGrey);
  EXPECT_EQ(face.at(3, 20), kBlue);
  EXPECT_EQ(face.at(18, 20), kBlue);
  EXPECT_EQ(face.at(19, 20), kGrey);
  bool black = false;
  const int left = CaptionLeft(0x000000, &black);
  EXPECT_TRUE(black);
  EXPECT_GE(left, 3 + 16 + 6);
  // Spacing and Margin move the caption by exactly their change.
  button->SetSpacing(12);
  Repaint();
  EXPECT_EQ(CaptionLeft(0), left + 6);
  button->SetMargin(10);
  Repaint();
  EXPECT_EQ(CaptionLeft(0), left + 13);
  Capture();
  EXPECT_EQ(face.at(10, 20), kBlue);
  // -7 is below -1 and is ignored, so the margin stays at 10.
  button->SetMargin(-7);
  EXPECT_EQ(button->Margin(), 10) << "below -1 is ignored";
}

// Each state change plays a transition whose last frame is the state's face: the caption in the
// active colour while hot, in the pressed colour while pressed.
TEST_F(PngButtonFaceTest, CaptionColourOfEachStateAfterItsTransition) {
  // Every state change reuses the same transition slot, so the slot is read once before the steps.
  button->SetAnimation(animation);
  const int32_t slot = button->Transition().AniIndex();
  struct Step {
    const char* what;
    std::function<void()> act;
    uint32_t colour;
  };
  // Each state's colour matches the font colours set in SetUp: red (active) while hot, lime (down)
  // while pressed, back to red after the release and black (the font's own colour) after leaving.
  const Step steps[] = {
      {"enter", [&] { button->Perform(vcl::CM_MOUSEENTER); }, 0xFF0000},
      {"press", [&] { Send(WM_LBUTTONDOWN, 5, 5); }, 0x00FF00},
      {"release", [&] { Send(WM_LBUTTONUP, 5, 5, 0); }, 0xFF0000},
      {"leave", [&] { button->Perform(vcl::CM_MOUSELEAVE); }, 0x000000},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_TRUE(ka_effect::IsAnimating(slot));
    TickToEnd(slot);
    bool seen = false;
    CaptionLeft(step.colour, &seen);
    EXPECT_TRUE(seen);
  }
  // The press and release happen inside the button, so the click falls between the enter and the
  // leave.
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "click", "leave"}));
}

TEST_F(PngButtonFaceTest, DisabledShowsThePictureAtHalfOpacity) {
  button->SetCaption(L"");
  button->SetGlyphIndex(-1);
  button->SetEnabled(false);
  Repaint();
  Capture();
  // Grey 0xC0 at half opacity over white gives (192 + 255) / 2 ≈ 224, or 0xE0 in each channel.
  // Near allows for the rounding.
  EXPECT_TRUE(png_test::Near(face.at(60, 20), 0xE0E0E0)) << std::hex << face.at(60, 20);
}

// The real pointer over a button and a view: the button's pictures follow hover, press, a drag
// out and back and the release, with a real animation timer; the view tells enter and leave.
TEST_F(PngButtonTest, RealPointerOverTheButtonAndTheView) {
  // The button gets a transition, so shows waits up to 1500 ms for it to finish drawing the
  // expected colour.
  button->SetAnimation(animation);
  TkaPngImageView* view = View(150, 30);
  view->SetImageIndex(0);
  std::vector<std::string> view_log;
  view->OnMouseEnter = [&](vcl::TObject*) { view_log.push_back("enter"); };
  view->OnMouseLeave = [&](vcl::TObject*) { view_log.push_back("leave"); };
  Repaint();
  // Window point (40, 50) is (20, 20) of the button.
  const auto shows = [&](uint32_t Colour) { return PumpUntil([&] { return WindowPixel(40, 50) == Colour; }, 1500); };
  MovePointer(OnScreen(40, 50));
  EXPECT_TRUE(shows(kBlue));
  LeftButton(true);
  EXPECT_TRUE(shows(kLime));
  // Window x = 100 is button x = 80, past the button's 40 columns.
  MovePointer(OnScreen(100, 50));  // dragged out while pressed: the normal picture
  EXPECT_TRUE(shows(kRed));
  MovePointer(OnScreen(41, 51));
  EXPECT_TRUE(shows(kLime));
  LeftButton(false);
  EXPECT_TRUE(shows(kBlue));
  // The pixels can settle before every event is handled, so the log is waited for separately.
  EXPECT_TRUE(PumpUntil([&] { return log.size() >= 4; }, 1000));
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "click"}));

  // The view sits at (150, 30) and is 40 wide, so (170, 50) is on it. (5, 190) is clear of both
  // the view and the button, which is why the button then shows its normal red.
  MovePointer(OnScreen(170, 50));
  EXPECT_TRUE(PumpUntil([&] { return view_log.size() == 1; }, 1000));
  MovePointer(OnScreen(5, 190));
  EXPECT_TRUE(PumpUntil([&] { return view_log.size() == 2; }, 1000));
  EXPECT_TRUE(shows(kRed));
  // Disabled: no events.
  view->SetEnabled(false);
  MovePointer(OnScreen(170, 50));
  Pump(100);
  MovePointer(OnScreen(5, 190));
  Pump(100);
  EXPECT_EQ(view_log, (std::vector<std::string>{"enter", "leave"}));
}

// Window point (25, 35) is (5, 5) of the button. Two ticks into the hover transition it mixes the
// normal red and the hot blue.
TEST_F(PngButtonTest, HoverPlaysAFrameSeriesEndingInTheHotPicture) {
  button->SetAnimation(animation);
  button->Perform(vcl::CM_MOUSEENTER);
  const int32_t slot = button->Transition().AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Tick();
  Tick();
  const uint32_t between = WindowPixel(25, 35);
  EXPECT_GT(Red(between), 0);
  EXPECT_GT(Blue(between), 0);
  TickToEnd(slot);
  EXPECT_EQ(WindowPixel(25, 35), kBlue);
}

TEST_F(PngButtonTest, TransparentPixels) {
  // The picture is appended after the three fixture pictures, so it gets index 3 and the red one
  // below gets index 4.
  auto png = png_test::MakePng(png_test::AllPngCases()[9]);  // RGBA: alphas 255, 254, 3, 5, 1
  Add(png.get());
  Add(png_test::SolidPng(5, 1, kRed).get());  // no alpha channel
  button->SetImageNormalIndex(3);
  struct Case {
    int x, y;
    bool transparent;
  };
  // Only points outside the 5×1 picture count as transparent here; even the pixel at x = 4, whose
  // alpha is 1, counts as opaque.
  for (const Case& c : {Case{0, 0, false}, Case{4, 0, false}, Case{5, 0, true}, Case{0, 1, true},
                        Case{-1, 0, true}, Case{0, -1, true}})
    EXPECT_EQ(button->IsTransparentPixel(c.x, c.y), c.transparent) << c.x << "," << c.y;
  button->SetImageNormalIndex(4);
  EXPECT_FALSE(button->IsTransparentPixel(2, 0)) << "without alpha: opaque";
  // Index 9 names no picture, so every point counts as transparent.
  button->SetImageNormalIndex(9);
  EXPECT_TRUE(button->IsTransparentPixel(0, 0)) << "no picture";
}

TEST_F(PngButtonTest, SpacingIsDeclaredAsConstructed) {
  vcl::RegisterClasses({TkaPngXButton::StaticClass(), TkaPngImageView::StaticClass()});
  // Each call writes a fresh button with only its name and Spacing set, and returns the stream as
  // text.
  const auto written = [](int spacing) {
    TkaPngXButton b(nullptr);
    b.SetName(L"B");
    b.SetSpacing(spacing);
    vcl::TMemoryStream s;
    vcl::WriteComponent(&s, &b);
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
  };
  // A Spacing of 1 is left out of the stream, while 4 is written. The down index of -1 on a fresh
  // button is written all the same.
  EXPECT_EQ(written(1).find("Spacing"), std::string::npos);
  EXPECT_NE(written(4).find("Spacing = 4"), std::string::npos);
  EXPECT_NE(written(1).find("ImageDonwIndex = -1"), std::string::npos);
}

TEST_F(PngButtonTest, ManyControlsLeaveNoObjectsOrSlots) {
  // The button and the view are first made busy in transitions and then freed. The free-slot count
  // is taken only after that, so the loop is measured against a state where such frees have
  // already happened once.
  button->SetAnimation(animation);
  TkaPngImageView* view = View(100, 10);
  view->SetAnimation(animation);
  view->SetImageIndex(0);
  button->Perform(vcl::CM_MOUSEENTER);
  view->SetImageIndex(1);
  delete button;
  delete view;
  Pump(20);
  const int slots = FreeSlots();
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  const DWORD gdi = GdiObjects(), user = UserObjects();
  for (int i = 0; i < 10000; ++i) {
    auto* b = new TkaPngXButton(form.get());
    auto* v = new TkaPngImageView(form.get());
    // Every 500th pair gets windows, a storage and transitions. The button is freed during its
    // hover transition and the view during its index change, and the slot and object counts must
    // come back to the baseline.
    if (i % 500 == 0) {
      for (vcl::TControl* c : {static_cast<vcl::TControl*>(b), static_cast<vcl::TControl*>(v)}) c->SetParent(form.get());
      b->SetPngImageStorage(storage);
      b->SetAnimation(animation);
      b->SetImageNormalIndex(0);
      b->Perform(vcl::CM_MOUSEENTER);  // freed while animating
      v->SetPngImageStorage(storage);
      v->SetAnimation(animation);
      v->SetImageIndex(2);
    }
    delete b;
    delete v;
  }
  EXPECT_EQ(FreeSlots(), slots);
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

}  // namespace
