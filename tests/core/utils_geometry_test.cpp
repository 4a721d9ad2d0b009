// Rectangle arithmetic, polygon test, tokens and text truncation.
#include <gtest/gtest.h>

#include <vector>

#include "core/ka_utils_geometry.h"

using namespace ka_utils;
using vcl::Rect;

namespace {

TEST(RectHelpers, SizesAndEmptiness) {
  EXPECT_FALSE(IsRectEmpty(Rect(5, 5, 6, 6)));
  // A zero width is enough to make a rectangle empty, whatever its height.
  EXPECT_TRUE(IsRectEmpty(Rect(5, 5, 5, 9)));
  // An inverted rectangle counts as empty, and its width stays negative (0-10) rather than being
  // clamped to zero.
  EXPECT_TRUE(IsRectEmpty(Rect(10, 0, 0, 10)));
  EXPECT_EQ(RectWidth(Rect(10, 0, 0, 10)), -10);
  // A positive offset grows the rectangle by that much on every side; a negative one shrinks it,
  // so 5+2 gives 7 and 10-2 gives 8.
  EXPECT_EQ(RectOffset(Rect(5, 5, 10, 10), 2), Rect(3, 3, 12, 12));
  EXPECT_EQ(RectOffset(Rect(5, 5, 10, 10), -2), Rect(7, 7, 8, 8));
  // Containment includes shared edges, so a rectangle lies inside itself.
  EXPECT_TRUE(RectInRect(Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)));
  EXPECT_FALSE(RectInRect(Rect(0, 0, 11, 10), Rect(0, 0, 10, 10)));
  EXPECT_TRUE(CompareRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4)));
  EXPECT_FALSE(CompareRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 5)));
}

// Each centring function both returns the result and writes it into the rectangle passed in. The
// axis that is not centred snaps to the bounds' start: VCenter puts a height of 10 in 0..30 at top
// (30-10)/2 = 10 and moves left to 100. HCenter puts a width of 10 in 100..200 at left 100+45 =
// 145 and moves top to 0.
TEST(RectHelpers, CentringMovesTheCallersRectangle) {
  struct Case {
    TRect (*center)(TRect&, const TRect&);
    TRect r, bounds, want;
  } cases[] = {
      {RectCenter, Rect(3, 3, 13, 13), Rect(0, 0, 15, 15), Rect(2, 2, 12, 12)},
      {RectCenter, Rect(0, 0, 20, 20), Rect(0, 0, 15, 15), Rect(-2, -2, 18, 18)},  // toward zero
      {RectVCenter, Rect(7, 7, 17, 17), Rect(100, 0, 200, 30), Rect(100, 10, 110, 20)},
      {RectHCenter, Rect(7, 7, 17, 17), Rect(100, 0, 200, 30), Rect(145, 0, 155, 10)},
  };
  // The loop goes by non-const reference because each call modifies c.r.
  for (Case& c : cases) {
    const TRect result = c.center(c.r, c.bounds);
    EXPECT_EQ(result, c.want) << RectToString(c.want).c_str();
    // Checks the in-place change as well as the returned value.
    EXPECT_EQ(c.r, c.want);
  }
}

// Margins are left, top, right and bottom insets. When a pair exceeds the size, the pair is scaled
// to fit. For example, a width of 10 with margins 8+8 = 16 scales each margin by 10/16 to 5. In
// the last case, a width of 2 with margins 1+3 scales to 0.5 and 1.5, which round to 0 and 2, so
// both edges land on 0.
TEST(RectHelpers, MarginRectScalesMarginsThatDoNotFit) {
  struct Case {
    TRect r, margin, want;
  } cases[] = {
      {Rect(0, 0, 10, 100), Rect(8, 2, 8, 2), Rect(5, 2, 5, 98)},        // horizontal scaled
      {Rect(0, 0, 100, 10), Rect(2, 8, 2, 8), Rect(2, 5, 98, 5)},        // vertical scaled
      {Rect(0, 0, 10, 10), Rect(8, 8, 8, 8), Rect(5, 8, 5, 2)},          // only horizontal scaled
      {Rect(10, 10, 50, 60), Rect(1, 2, 3, 4), Rect(11, 12, 47, 56)},    // margins fit
      {Rect(4, 4, 4, 20), Rect(0, 0, 0, 0), Rect(4, 4, 4, 20)},          // width 0, no margins
      {Rect(0, 0, 2, 10), Rect(1, 0, 3, 0), Rect(0, 0, 0, 10)},          // 0.5 and 1.5 to even
  };
  // The failure message prints the wanted rectangle, so a failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(MarginRect(c.r, c.margin), c.want) << RectToString(c.want).c_str();
}

TEST(RectHelpers, PointInPolygonUsesWinding) {
  const std::vector<TPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointInPolygon({5, 5}, square));
  EXPECT_FALSE(PointInPolygon({15, 5}, square));
  // A pentagram: its centre is inside under the winding rule (outside under alternate).
  const std::vector<TPoint> star = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
  // The star's edges wind twice around the centre, so a nonzero-winding test reports it as inside.
  EXPECT_TRUE(PointInPolygon({50, 50}, star));
  // An empty polygon contains no point.
  EXPECT_FALSE(PointInPolygon({0, 0}, std::vector<TPoint>{}));
}

// GetToken returns the text before the first separator and removes both the token and that one
// separator from the string. In "a;;b", only one ';' goes, which leaves ";b". The cases also show
// that '(' is a separator, and that a leading tab and a trailing CR LF yield no tokens of their
// own.
TEST(Tokens, GetTokenConsumesTokenAndSeparator) {
  struct Case {
    const wchar_t *s, *token, *rest;
  } cases[] = {
      {L"abc, def", L"abc", L"def"},
      {L",abc", L"", L"abc"},
      {L" a=b", L"", L"a=b"},  // a leading blank is a separator too
      {L"a;;b", L"a", L";b"},
      {L"(1,2)", L"", L"1,2)"},
      {L"\tword\r\n", L"word", L""},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    String s = c.s;
    EXPECT_EQ(GetToken(s), c.token) << c.s;
    EXPECT_EQ(s, c.rest) << c.s;
  }
}

// The lengths sit either side of 255/256 and past 65535, so a token of any of these lengths must
// come back complete and leave nothing behind.
TEST(Tokens, LongTokensComeBackWhole) {
  for (size_t n : {255u, 256u, 300u, 70000u}) {
    String s(n, L'x');
    EXPECT_EQ(GetToken(s).size(), n);
    EXPECT_EQ(s, L"");
  }
}

// An explicit separator string replaces the default set, so the blank in "a b" stays inside the
// token.
TEST(Tokens, SeparatorsFromStringAndSet) {
  String s = L"a b|c d";
  EXPECT_EQ(GetToken(s, String(L"|")), L"a b");
  EXPECT_EQ(s, L"c d");
  TTokenSeparators set;
  set.set('|');
  // The set is indexed by character code, and bit 0xE9 makes é a separator.
  set.set(0xE9);  // é
  s = L"x\u00E9y|z";
  EXPECT_EQ(GetToken(s, set), L"x");
  EXPECT_EQ(s, L"y|z");
  s = L"a\u0161b";  // above 255: never a separator, even if its low byte is a member
  // U+0161 has low byte 0x61, which is now in the set, but a character above 255 is never looked
  // up. The token therefore ends at the 'a' itself, which is a separator, and the result is empty.
  set.set(0x61);
  EXPECT_EQ(GetToken(s, set), L"");
  EXPECT_EQ(s, L"\u0161b");
}

// StringToRect reads four integer tokens. Any token that is not a number, or fewer than four
// tokens, gives the all-zero rectangle, while text after the fourth number is ignored.
TEST(Tokens, RectStrings) {
  EXPECT_EQ(RectToString(Rect(-1, 0, 5, 7)), L"(-1,0,5,7)");
  struct Case {
    const wchar_t* s;
    TRect want;
  } cases[] = {
      {L"10,20,30,40", Rect(10, 20, 30, 40)},
      {L"10; 20;30= -40 tail", Rect(10, 20, 30, -40)},
      {L"10 ,20,30,40", Rect(0, 0, 0, 0)},  // the blank ends the token, the comma makes an empty one
      {L"(10,20,30,40)", Rect(0, 0, 0, 0)},
      {L"10,20,x,40", Rect(0, 0, 0, 0)},
      {L"10,20,30", Rect(0, 0, 0, 0)},
      {L"", Rect(0, 0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToRect(c.s), c.want) << c.s;
}

TEST(Text, FormatStrTruncatesWithThreeDots) {
  // A memory DC with the stock system font is passed both to the measuring calls and to FormatStr,
  // so the widths agree.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SIZE dots{}, full{};
  GetTextExtentPoint32W(dc, L"...", 3, &dots);
  const std::wstring text = L"Hello wide world";
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &full);

  // A width that exactly fits the whole text leaves it unchanged.
  EXPECT_EQ(FormatStr(dc, text, full.cx), text);
  // One pixel narrower than the dots alone still yields "...", never an empty string.
  EXPECT_EQ(FormatStr(dc, text, dots.cx - 1), L"...");
  const std::wstring cut = FormatStr(dc, text, full.cx - 1);
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
  EXPECT_EQ(text.rfind(cut.substr(0, cut.size() - 3), 0), 0u);  // a prefix of the text
  SIZE cut_size{};
  GetTextExtentPoint32W(dc, cut.data(), static_cast<int>(cut.size()), &cut_size);
  // The truncated result, dots included, must fit within the width it was given.
  EXPECT_LE(cut_size.cx, full.cx - 1);
  DeleteDC(dc);
}

}  // namespace
