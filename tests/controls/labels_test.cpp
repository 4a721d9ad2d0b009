// The glow label and the reflection label: sizes, setters, the accelerator, the effects on
// screen and the animated caption change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ka_labels.h"
#include "tests/controls/look_fixture.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace {

using namespace look_test;
using ka_controls::TkaReflectLabel;
using ka_controls::TkaXLabel;

// The caption's extent as the platform measures it in Font (an empty text measures nothing).
vcl::TPoint Measure(vcl::TFont* Font, const std::wstring& Text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->Handle());
  RECT r{0, 0, 65, 17};
  DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &r, DT_EXPANDTABS | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right, r.bottom};
}

class LabelsTest : public LookTest {
 protected:
  template <class L>
  L* Make(const wchar_t* Caption, int X = 10, int Y = 10) {
    auto* label = new L(form.get());
    label->SetLeft(X);
    label->SetTop(Y);
    label->SetParent(form.get());
    label->SetCaption(Caption);
    return label;
  }
  // Pixels of the window in R, row by row.
  std::vector<uint32_t> Area(const vcl::TRect& R) {
    std::vector<uint32_t> out;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) out.push_back(WindowPixel(x, y));
    return out;
  }
  // Pixels where red clearly outweighs green and blue (a red effect on white or black text).
  static int Reddish(const std::vector<uint32_t>& Pixels) {
    int n = 0;
    for (uint32_t p : Pixels) n += Red(p) > static_cast<int>((p >> 8) & 0xFF) + 20 && Red(p) > Blue(p) + 20;
    return n;
  }
};

TEST_F(LabelsTest, AutoSizeFollowsTheCaptionAndTheEffect) {
  auto* glow = Make<TkaXLabel>(L"Caption");
  const vcl::TPoint text = Measure(glow->Font(), L"Caption");
  EXPECT_EQ(glow->Width(), text.X + 2 * 2 + 8);
  EXPECT_EQ(glow->Height(), text.Y + 2 * 2 + 8);
  glow->SetBlurOffset(5);
  glow->SetVistaGlowEffect(true);
  EXPECT_EQ(glow->BlurSize(), 8);
  // The size follows only at the next adjustment.
  EXPECT_EQ(glow->Width(), text.X + 12);
  glow->SetCaption(L"Caption");
  glow->Perform(vcl::CM_TEXTCHANGED);
  EXPECT_EQ(glow->Width(), text.X + 5 + 2 * 8 + 8);
  EXPECT_EQ(glow->Height(), text.Y + 5 + 2 * 8 + 8);

  auto* mirror = Make<TkaReflectLabel>(L"Caption");
  mirror->SetReflectionOffset(4);
  mirror->Perform(vcl::CM_FONTCHANGED);
  EXPECT_EQ(mirror->Width(), text.X);
  EXPECT_EQ(mirror->Height(), 2 * text.Y + 4);
}

// Wrapped and sized to its caption, the glow label keeps the size of its first adjustment. Narrow
// words fill each line to within a few pixels, so a caption measured at the whole width would
// come back wider by nearly the whole margin every time.
TEST_F(LabelsTest, AWrappedGlowLabelKeepsItsSizeAtEveryAdjustment) {
  std::wstring caption = L"i";
  for (int i = 0; i < 40; ++i) caption += L" i";
  auto* label = Make<TkaXLabel>(caption.c_str());
  const int oneLine = label->Height();
  label->SetWordWrap(true);
  label->SetWidth(40);
  label->Perform(vcl::CM_FONTCHANGED);
  const vcl::TPoint first{label->Width(), label->Height()};
  EXPECT_LE(first.X, 40);
  EXPECT_GT(first.Y, oneLine) << "wrapped";
  for (int i = 0; i < 10; ++i) {
    label->Perform(vcl::CM_FONTCHANGED);
    EXPECT_EQ(label->Width(), first.X) << i;
    EXPECT_EQ(label->Height(), first.Y) << i;
  }
}

TEST_F(LabelsTest, AnEmptyCaptionKeepsTheHeightOfOneLine) {
  for (const wchar_t* caption : {L"", L"&"}) {
    auto* label = Make<TkaReflectLabel>(caption);
    const vcl::TPoint space = Measure(label->Font(), L" ");
    EXPECT_EQ(label->Width(), space.X);
    EXPECT_EQ(label->Height(), 2 * space.Y);
  }
}

TEST_F(LabelsTest, ARightJustifiedLabelKeepsItsRightEdge) {
  auto* label = Make<TkaXLabel>(L"Short", 100, 10);
  label->SetAlignment(vcl::taRightJustify);
  const int right = label->Left() + label->Width();
  label->SetCaption(L"A much longer caption");
  EXPECT_EQ(label->Left() + label->Width(), right);
  label->SetCaption(L"x");
  EXPECT_EQ(label->Left() + label->Width(), right);
  // A left-justified one keeps its left edge.
  label->SetAlignment(vcl::taLeftJustify);
  const int left = label->Left();
  label->SetCaption(L"A much longer caption");
  EXPECT_EQ(label->Left(), left);
}

TEST_F(LabelsTest, BlurSettersIgnoreValuesOutOfRange) {
  auto* label = Make<TkaXLabel>(L"x");
  struct Case {
    bool size;
    int value, expected;
  };
  for (const Case& c : {Case{true, 0, 2}, Case{true, 11, 2}, Case{true, 1, 1}, Case{true, 10, 10},
                        Case{false, -1, 0}, Case{false, 101, 0}, Case{false, 100, 100}, Case{false, 0, 0}}) {
    label->SetBlurSize(2);
    label->SetBlurOffset(0);
    if (c.size) label->SetBlurSize(c.value);
    else label->SetBlurOffset(c.value);
    EXPECT_EQ(c.size ? label->BlurSize() : label->BlurOffset(), c.expected) << (c.size ? "size " : "offset ") << c.value;
  }
  // Switching the glow off keeps the size it set.
  label->SetVistaGlowEffect(true);
  label->SetVistaGlowEffect(false);
  EXPECT_EQ(label->BlurSize(), 8);
}

TEST_F(LabelsTest, TheAcceleratorFocusesTheFocusControl) {
  auto* target = new controls_test::Block(form.get(), vcl::clGray, vcl::Rect(200, 10, 260, 40));
  auto* other = new controls_test::Block(form.get(), vcl::clGray, vcl::Rect(200, 50, 260, 80));
  for (bool reflect : {false, true}) {
    SCOPED_TRACE(reflect ? "reflection label" : "glow label");
    ka_controls::TkaCustomEffectLabel* label =
        reflect ? static_cast<ka_controls::TkaCustomEffectLabel*>(Make<TkaReflectLabel>(L"&Name"))
                : Make<TkaXLabel>(L"&Name");
    label->SetFocusControl(target);
    other->SetFocus();
    EXPECT_EQ(label->Perform(vcl::CM_DIALOGCHAR, L'm'), 0);
    EXPECT_EQ(label->Perform(vcl::CM_DIALOGCHAR, L'n'), 1);
    EXPECT_TRUE(target->Focused());
    other->SetFocus();
    label->SetShowAccelChar(false);
    EXPECT_EQ(label->Perform(vcl::CM_DIALOGCHAR, L'N'), 0);
    EXPECT_FALSE(target->Focused());
    label->SetShowAccelChar(true);
    label->SetEnabled(false);
    EXPECT_EQ(label->Perform(vcl::CM_DIALOGCHAR, L'N'), 0);
    delete label;
  }
  // The focus control going away clears the reference.
  auto* label = Make<TkaXLabel>(L"&Name");
  label->SetFocusControl(target);
  delete target;
  EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(LabelsTest, EffectsAreDrawnAroundTheCaption) {
  auto* shadow = Make<TkaXLabel>(L"WWWW", 10, 10);
  shadow->SetBlurColor(vcl::clRed);
  shadow->SetBlurOffset(4);
  shadow->SetCaption(L"WWWW");
  shadow->Perform(vcl::CM_TEXTCHANGED);
  auto* glow = Make<TkaXLabel>(L"WWWW", 10, 80);
  glow->SetBlurColor(vcl::clRed);
  glow->SetVistaGlowEffect(true);
  glow->Perform(vcl::CM_TEXTCHANGED);
  auto* mirror = Make<TkaReflectLabel>(L"WWWW", 150, 10);
  mirror->SetReflectionColor(vcl::clRed);
  Repaint();
  const vcl::TPoint text = Measure(shadow->Font(), L"WWWW");
  // The shadow lies right of and below the text; the glow on every side of it.
  EXPECT_GT(Reddish(Area(vcl::Rect(12 + text.X, 12 + 4, 12 + text.X + 5, 12 + text.Y))), 0);
  EXPECT_EQ(Reddish(Area(vcl::Rect(10, 10, 12, 12 + text.Y))), 0);
  EXPECT_GT(Reddish(Area(vcl::Rect(10 + 2, 80 + 8, 10 + 8, 80 + 8 + text.Y))), 0);
  // The mirror image below the caption is red and fades upward.
  EXPECT_GT(Reddish(Area(vcl::Rect(150, 10 + text.Y, 150 + text.X, 10 + 2 * text.Y))), 0);
  EXPECT_EQ(Reddish(Area(vcl::Rect(150, 10, 150 + text.X, 10 + text.Y))), 0);
}

TEST_F(LabelsTest, ChangeTextWithoutAnimationIsACaptionAssignment) {
  auto* label = Make<TkaXLabel>(L"Old");
  label->ChangeText(L"A longer new caption");
  EXPECT_EQ(label->Caption(), L"A longer new caption");
  EXPECT_EQ(label->Width(), Measure(label->Font(), L"A longer new caption").X + 12);
  EXPECT_TRUE(label->AutoSize());
}

TEST_F(LabelsTest, ChangeTextPlaysFromTheOldCaptionToTheNewOne) {
  form->SetColor(vcl::clYellow);
  for (bool reflect : {false, true}) {
    SCOPED_TRACE(reflect ? "reflection label" : "glow label");
    ka_controls::TkaCustomEffectLabel* label =
        reflect ? static_cast<ka_controls::TkaCustomEffectLabel*>(Make<TkaReflectLabel>(L"OLD", 10, 10))
                : Make<TkaXLabel>(L"OLD", 10, 10);
    label->SetAnimation(animation);
    Repaint();
    const vcl::TRect area = label->BoundsRect();
    const std::vector<uint32_t> old_look = Area(area);
    label->ChangeText(L"A new and much longer caption");
    EXPECT_EQ(label->Caption(), L"A new and much longer caption");
    EXPECT_FALSE(label->AutoSize());
    EXPECT_TRUE(label->DoubleBuffered());
    EXPECT_EQ(label->BoundsRect(), area);
    // Nothing is painted before the first frame.
    EXPECT_EQ(Area(area), old_look);
    const int32_t slot = label->Transition().AniIndex();
    ASSERT_TRUE(ka_effect::IsAnimating(slot));
    Tick();
    const std::vector<uint32_t> first = Area(area);
    EXPECT_NE(first, old_look);
    TickToEnd(slot);
    const std::vector<uint32_t> last = Area(area);
    EXPECT_NE(last, first);
    // The last frame is the new look as the label paints it (on the parent's background).
    Repaint();
    EXPECT_EQ(Area(area), last);
    EXPECT_EQ(WindowPixel(area.Right - 1, area.Top), 0xFFFF00u);
    delete label;
  }
}

TEST_F(LabelsTest, ADoubleBufferedLabelThatMovesShowsTheBackgroundWhereItLands) {
  auto* left = new controls_test::Swatch(form.get(), vcl::clBlue, vcl::Rect(0, 0, 100, 100));
  auto* right = new controls_test::Swatch(form.get(), vcl::clLime, vcl::Rect(100, 0, 200, 100));
  (void)left;
  (void)right;
  auto* label = Make<TkaXLabel>(L"x", 10, 10);
  label->BringToFront();
  label->SetDoubleBuffered(true);
  Repaint();
  EXPECT_EQ(WindowPixel(label->Left() + label->Width() - 1, 10), 0x0000FFu);
  label->SetLeft(150);
  Pump(50);
  EXPECT_EQ(WindowPixel(150 + label->Width() - 1, 10), 0x00FF00u);
}

// Under a custom style the direct path and the transition images draw the caption in the
// style's colour, the buffered path in the font's own colour.
TEST_F(LabelsTest, AStyleColoursTheCaptionExceptOnTheBufferedPath) {
  vcl::TCustomStyle style;
  style.Name = L"Test";
  style.SystemColors[vcl::clWindowText] = vcl::clRed;
  vcl::TStyleManager::SetStyle(&style);
  struct SystemLookAfterwards {
    ~SystemLookAfterwards() { vcl::TStyleManager::SetStyle(nullptr); }
  } system_look;
  auto* direct = Make<TkaXLabel>(L"WWWW", 10, 10);
  auto* buffered = Make<TkaXLabel>(L"WWWW", 10, 60);
  for (TkaXLabel* label : {direct, buffered}) {
    label->Font()->SetColor(vcl::clWindowText);
    label->SetBlurColor(vcl::clWhite);
  }
  buffered->SetDoubleBuffered(true);
  Repaint();
  EXPECT_GT(Reddish(Area(direct->BoundsRect())), 0);
  EXPECT_EQ(Reddish(Area(buffered->BoundsRect())), 0);
  buffered->SetAnimation(animation);
  buffered->ChangeText(L"MMMM");
  const int32_t slot = buffered->Transition().AniIndex();
  ASSERT_TRUE(ka_effect::IsAnimating(slot));
  TickToEnd(slot);
  EXPECT_GT(Reddish(Area(buffered->BoundsRect())), 0);
}

TEST_F(LabelsTest, EnterAndLeaveEventsOnlyWhileEnabled) {
  auto* label = Make<TkaReflectLabel>(L"x");
  std::vector<std::string> log;
  label->OnMouseEnter = [&](vcl::TObject*) { log.push_back("enter"); };
  label->OnMouseLeave = [&](vcl::TObject*) { log.push_back("leave"); };
  label->Perform(vcl::CM_MOUSEENTER);
  label->Perform(vcl::CM_MOUSELEAVE);
  label->SetEnabled(false);
  label->Perform(vcl::CM_MOUSEENTER);
  label->Perform(vcl::CM_MOUSELEAVE);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
  // The real pointer over the label and away.
  label->SetEnabled(true);
  log.clear();
  MovePointer(OnScreen(label->Left() + 2, label->Top() + 2));
  EXPECT_TRUE(PumpUntil([&] { return log.size() >= 1; }, 1000));
  MovePointer(OnScreen(300, 190));
  EXPECT_TRUE(PumpUntil([&] { return log.size() >= 2; }, 1000));
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave"}));
}

}  // namespace
