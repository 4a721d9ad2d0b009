// The button label: the glyph of each state, checked mode and its events, web style, setter
// limits, the glow of the hot face, and the hot and checked transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ka_buttonlabel.h"
#include "tests/controls/look_fixture.h"
#include "vcl/imglist.h"

namespace {

using namespace look_test;
using ka_bitmap::TkaBitmap;
using ka_controls::TkaButtonLabel;

// One 100 x 50 button label at (10, 10) on the form, with a list of three 16-pixel glyphs (0 red,
// 1 lime, 2 blue) and its events logged in the order they fire.
class ButtonLabelTest : public LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    images = new vcl::TImageList(form.get());
    vcl::TBitmap strip;
    strip.SetSize(48, 16);
    const vcl::TColor colours[] = {vcl::clRed, vcl::clLime, vcl::clBlue};
    for (int i = 0; i < 3; ++i) {
      strip.Canvas()->Brush()->SetColor(colours[i]);
      strip.Canvas()->FillRect(vcl::Rect(16 * i, 0, 16 * i + 16, 16));
    }
    // The 48-wide strip is added in one call, and the tests rely on it giving indices 0, 1 and 2
    // in the colours above.
    images->Add(&strip, nullptr);
    label = new TkaButtonLabel(form.get());
    label->SetBounds(10, 10, 100, 50);
    label->SetParent(form.get());
    label->SetImageList(images);
    // Margin 0 puts the glyph at the label's left edge, where Glyph samples it.
    label->SetMargin(0);
    // Checked is read inside the handler, so each entry records the value after the change.
    label->OnCheckChanged = [this](vcl::TObject*) { log.push_back("checked " + std::to_string(label->Checked())); };
    label->OnMouseEnter = [this](vcl::TObject*) { log.push_back("enter"); };
    label->OnMouseLeave = [this](vcl::TObject*) { log.push_back("leave"); };
  }
  // The face for a state drawn on white; 0x00RRGGBB at (X, Y).
  TkaBitmap* Face(bool Active, bool Checked) {
    // Resized on each call to match the label, and cleared to white so that anything the face does
    // not draw reads as kWhite.
    face.SetSize(label->Width(), label->Height());
    face.Clear(0xFFFFFFFF);
    label->CreateButtonImage(face.Canvas(), Active, Checked);
    // Flushed so that GDI's drawing has reached the pixels before GetPixel reads them.
    GdiFlush();
    return &face;
  }
  static uint32_t At(TkaBitmap* B, int X, int Y) { return B->GetPixel(X, Y) & 0xFFFFFF; }
  // The glyph's colour in a face (the glyph stands at the left edge, centred vertically).
  uint32_t Glyph(bool Active, bool Checked) { return At(Face(Active, Checked), 8, 25); }
  void Send(UINT Msg, int X, int Y) {
    // Coordinates are shifted by the label's (10, 10) so that X and Y are relative to the label;
    // the button flag is held for every message but the release.
    SendMessageW(form->Handle(), Msg, Msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(10 + X, 10 + Y));
  }

  vcl::TImageList* images = nullptr;
  TkaButtonLabel* label = nullptr;
  TkaBitmap face;
  std::vector<std::string> log;
};

TEST_F(ButtonLabelTest, TheGlyphOfEachState) {
  struct Case {
    bool checked_mode;
    int index, active_index;
    bool active, checked;
    uint32_t glyph;
  };
  // For example, {false, 3, 2, true, false}: index 3 is past the list, but the active index 2 is
  // valid and the face is hot, so the glyph is blue; with checked mode off, being checked alone
  // keeps the normal glyph.
  const Case cases[] = {
      {false, 0, 1, false, false, kRed},  {false, 0, 1, true, false, kLime}, {false, 0, 1, false, true, kRed},
      {false, 0, -1, true, false, kRed},  {false, 0, 3, true, false, kRed},  {false, -1, 1, false, false, kWhite},
      {false, 3, 1, false, false, kWhite}, {false, 3, 2, true, false, kBlue}, {true, 0, 1, false, true, kLime},
      {true, 0, 1, true, false, kRed},    {true, 0, 9, true, true, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.checked_mode << " index " << c.index << " active index "
                                    << c.active_index << " active " << c.active << " checked " << c.checked);
    label->SetCheckedMode(c.checked_mode);
    label->SetImageIndex(c.index);
    label->SetActiveImageIndex(c.active_index);
    EXPECT_EQ(Glyph(c.active, c.checked), c.glyph);
  }
  // Without the list there is no glyph.
  label->SetImageIndex(0);
  // The label drops its reference when the list goes, as the next check confirms.
  delete images;
  EXPECT_EQ(label->ImageList(), nullptr);
  EXPECT_EQ(Glyph(false, false), kWhite);
}

TEST_F(ButtonLabelTest, ClicksToggleCheckedOnlyWhenReleasedOverTheControl) {
  label->SetCheckedMode(true);
  label->Perform(vcl::CM_MOUSEENTER);
  Send(WM_LBUTTONDOWN, 5, 5);
  Send(WM_LBUTTONUP, 5, 5);
  EXPECT_TRUE(label->Checked());
  Send(WM_LBUTTONDOWN, 5, 5);
  Send(WM_MOUSEMOVE, 150, 5);  // dragged off: the control tells itself it was left
  Send(WM_LBUTTONUP, 150, 5);
  // Released off the control, so Checked stays true and the log holds only one "checked" entry.
  EXPECT_TRUE(label->Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "checked 1", "leave"}));
}

TEST_F(ButtonLabelTest, EveryAssignmentInCheckedModeFiresTheEvent) {
  // Outside checked mode the value is stored but no event fires.
  label->SetChecked(true);
  EXPECT_TRUE(label->Checked());
  EXPECT_TRUE(log.empty());
  label->SetCheckedMode(true);
  // The same value assigned again fires the event again.
  label->SetChecked(true);
  label->SetChecked(true);
  label->SetChecked(false);
  EXPECT_EQ(log, (std::vector<std::string>{"checked 1", "checked 1", "checked 0"}));
}

TEST_F(ButtonLabelTest, WebStyleUnderlinesTheHotCaptionAndNeverShiftsTheFace) {
  label->SetCaption(L"Link");
  label->SetImageIndex(0);
  label->SetWebStyle(true);
  Face(true, false);
  EXPECT_TRUE(face.Canvas()->Font()->Style().Contains(vcl::fsUnderline));
  EXPECT_EQ(face.Canvas()->Font()->Color(), vcl::clBlue);
  Face(false, false);
  EXPECT_FALSE(face.Canvas()->Font()->Style().Contains(vcl::fsUnderline));
  label->SetShowCaptionUnderLine(false);
  Face(true, false);
  EXPECT_FALSE(face.Canvas()->Font()->Style().Contains(vcl::fsUnderline));

  // Pressed: the face moves a pixel right and down, except in web style.
  for (bool web : {true, false}) {
    label->SetWebStyle(web);
    // Column 0, row 17 is the glyph's top-left pixel ((50 - 16) / 2 = 17); a face shifted one
    // pixel right leaves that pixel white.
    const uint32_t edge_up = At(Face(false, false), 0, 17);
    Send(WM_LBUTTONDOWN, 50, 20);
    const uint32_t edge_down = At(Face(false, false), 0, 17);
    Send(WM_LBUTTONUP, 50, 20);
    EXPECT_EQ(edge_up, kRed);
    EXPECT_EQ(edge_down, web ? kRed : kWhite) << "web " << web;
  }
}

TEST_F(ButtonLabelTest, SetterLimits) {
  // -2 becomes 0 while -1 is kept: -1 is the one negative value the setter accepts.
  label->SetMargin(-2);
  EXPECT_EQ(label->Margin(), 0);
  label->SetMargin(-1);
  EXPECT_EQ(label->Margin(), -1);
  // GlowSize is clamped to the range 0 to 100.
  for (auto [value, kept] : {std::pair{-5, 0}, {0, 0}, {7, 7}, {100, 100}, {1000000, 100}}) {
    label->SetGlowSize(value);
    EXPECT_EQ(label->GlowSize(), kept) << value;
  }
}

TEST_F(ButtonLabelTest, OnlyTheHotFaceOfAnEnabledControlGlows) {
  label->SetCaption(L"Glow");
  label->SetMargin(-1);
  // The whole face as a flat list, so a difference in any pixel counts.
  auto pixels = [&](bool Active) {
    TkaBitmap* b = Face(Active, false);
    std::vector<uint32_t> out;
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x) out.push_back(At(b, x, y));
    return out;
  };
  const auto plain_hot = pixels(true), plain_cold = pixels(false);
  label->SetGlowEffect(true);
  EXPECT_NE(pixels(true), plain_hot);
  EXPECT_EQ(pixels(false), plain_cold);
  // Disabled, the hot face takes a gray font and looks the same whether the glow is on or off.
  label->SetEnabled(false);
  const auto disabled_glow = pixels(true);
  EXPECT_EQ(face.Canvas()->Font()->Color(), vcl::clGray);
  label->SetGlowEffect(false);
  EXPECT_EQ(pixels(true), disabled_glow);
}

TEST_F(ButtonLabelTest, HoverAndCheckPlayAsTransitionsAndEndOnTheNewLook) {
  label->SetImageIndex(0);
  label->SetActiveImageIndex(2);
  label->SetAnimation(animation);
  Repaint();
  // Window pixel (18, 35) is the label's (8, 25), the glyph sample point.
  EXPECT_EQ(WindowPixel(18, 35), kRed);
  label->Perform(vcl::CM_MOUSEENTER);
  EXPECT_EQ(log, std::vector<std::string>{"enter"});
  // The slot is kept because the check transition below runs in the same slot.
  const int32_t slot = label->Transition().AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Tick();
  const uint32_t first = WindowPixel(18, 35);
  // Red and blue are both present after one tick: the face is mid-blend from glyph 0 to glyph 2.
  EXPECT_TRUE(Red(first) > 0 && Blue(first) > 0) << std::hex << first;
  TickToEnd(slot);
  EXPECT_EQ(WindowPixel(18, 35), kBlue);

  label->SetCheckedMode(true);
  label->SetActiveImageIndex(1);
  label->SetChecked(true);
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  TickToEnd(slot);
  EXPECT_EQ(WindowPixel(18, 35), kLime);

  // A press outside checked and web mode shows the pressed face at once.
  label->SetCheckedMode(false);
  // Leaving starts a transition back; the press that follows must stop it.
  label->Perform(vcl::CM_MOUSELEAVE);
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  Send(WM_LBUTTONDOWN, 50, 20);
  EXPECT_FALSE(ka_effect::IsAnimating(slot));
  Send(WM_LBUTTONUP, 50, 20);
}

TEST_F(ButtonLabelTest, AtDesignTimeEnteringAndLeavingDoNothing) {
  // While designing, entering neither marks the mouse as in nor logs "enter".
  label->SetDesigning(true);
  label->Perform(vcl::CM_MOUSEENTER);
  EXPECT_FALSE(label->MouseIn());
  EXPECT_TRUE(log.empty());
  label->SetWebStyle(true);
  EXPECT_EQ(label->Cursor(), vcl::crHandPoint);
  label->SetDesigning(false);
  label->SetWebStyle(false);
  // Turning web style off at run time does not reset the hand cursor set at design time.
  EXPECT_EQ(label->Cursor(), vcl::crHandPoint);  // at run time the cursor is left alone
}

}  // namespace
