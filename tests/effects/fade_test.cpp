// The fifty-four fade-matrix effects, reached through the registry as the frame loop reaches
// them: invariants over a table of sizes and percents, and small matrices worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "effects/ka_effect.h"
#include "effects/ka_effect_fade.h"
#include "vcl/sysutils.h"

using namespace ka_effect;

namespace {

using Matrix = std::vector<uint8_t>;

TkaProcFade FadeProc(const vcl::String& name) {
  const TkaProcItem* item = ProcList->GetProcs(name);
  if (!item || item->Kind() != pkFade) return nullptr;
  return item->AsFade();
}

std::vector<vcl::String> FadeNames() {
  std::vector<vcl::String> names;
  for (int i = 0; i < ProcList->Count(); ++i)
    if (ProcList->Items(i)->Kind() == pkFade) names.push_back(vcl::Copy(ProcList->Items(i)->Name(), 12, 100));
  return names;
}

constexpr size_t kGuard = 64;
constexpr uint8_t kGuardByte = 0xA5;

// Runs an effect on a cleared matrix framed by guard bytes, with the shared generator in the
// given state; fails the test when a guard byte changed.
Matrix RunEffect(const vcl::String& name, int w, int h, int p, uint32_t seed_before = 1) {
  const TkaProcFade proc = FadeProc(name);
  EXPECT_NE(proc, nullptr) << vcl::ToUtf8(name);
  if (!proc) return {};
  std::vector<uint8_t> buffer(kGuard + static_cast<size_t>(w) * h + kGuard, kGuardByte);
  std::fill_n(buffer.begin() + kGuard, static_cast<size_t>(w) * h, 0);
  vcl::RandSeed = seed_before;
  proc(buffer.data() + kGuard, w, h, static_cast<uint8_t>(p));
  for (size_t i = 0; i < kGuard; ++i) {
    EXPECT_EQ(buffer[i], kGuardByte) << vcl::ToUtf8(name) << " wrote before its matrix";
    EXPECT_EQ(buffer[buffer.size() - 1 - i], kGuardByte) << vcl::ToUtf8(name) << " wrote after its matrix";
  }
  return Matrix(buffer.begin() + kGuard, buffer.end() - kGuard);
}

// "#" is 255, "." is 0, one string per row.
Matrix Picture(std::initializer_list<const char*> rows) {
  Matrix m;
  for (const char* row : rows)
    for (const char* c = row; *c; ++c) m.push_back(*c == '#' ? 255 : 0);
  return m;
}

std::string Describe(const Matrix& m, int w) {
  std::string s;
  for (size_t i = 0; i < m.size(); ++i) s += std::to_string(m[i]) + ((i + 1) % w ? " " : " | ");
  return s;
}

int CountNonZero(const Matrix& m) { return static_cast<int>(std::count_if(m.begin(), m.end(), [](uint8_t v) { return v != 0; })); }

struct MatrixSize {
  int w, h;
};
// One cell, a column, a row, even and odd sizes, more than 256 cells, and wider than 316 cells.
const MatrixSize kMatrixSizes[] = {{1, 1}, {1, 7}, {7, 1}, {4, 6}, {5, 9}, {33, 17}, {320, 3}};
const int kPercents[] = {0, 1, 50, 99, 100};

TEST(FadeEffects, AllFiftyFourAreRegisteredAsFadeProcedures) { EXPECT_EQ(FadeNames().size(), 54u); }

TEST(FadeEffects, StayInsideTheMatrixAndDependOnlyOnSizeAndPercent) {
  const std::set<vcl::String> random = {L"Pixel", L"Pixel fade", L"Pixel line", L"Stream"};
  for (const vcl::String& name : FadeNames()) {
    for (const MatrixSize& s : kMatrixSizes) {
      for (int p : kPercents) {
        const Matrix first = RunEffect(name, s.w, s.h, p, 1);
        const uint32_t seed_after = vcl::RandSeed;
        const Matrix second = RunEffect(name, s.w, s.h, p, 0xDEADBEEF);
        EXPECT_EQ(first, second) << vcl::ToUtf8(name) << " " << s.w << "x" << s.h << " at " << p;
        // The random members leave the shared generator in a state of their own; the others
        // leave it alone.
        if (random.count(name)) {
          if (p > 0 || name == L"Stream") {
            EXPECT_EQ(vcl::RandSeed, seed_after) << vcl::ToUtf8(name);
          }
        } else {
          EXPECT_EQ(vcl::RandSeed, 0xDEADBEEF) << vcl::ToUtf8(name);
        }
      }
    }
  }
}

TEST(FadeEffects, EveryCellIsOpaqueAtOneHundredPercent) {
  for (const vcl::String& name : FadeNames())
    for (const MatrixSize& s : kMatrixSizes) {
      const Matrix m = RunEffect(name, s.w, s.h, 100);
      EXPECT_EQ(std::count(m.begin(), m.end(), 255), s.w * s.h)
          << vcl::ToUtf8(name) << " " << s.w << "x" << s.h << ": " << (s.w * s.h <= 64 ? Describe(m, s.w) : "");
    }
}

TEST(FadeEffects, NothingShowsAtZeroPercentButTheFirstHardCircleAndTheStreamTops) {
  const std::set<vcl::String> drawing_at_zero = {L"CircleSlideOut", L"CircleSlideIn", L"CircleSlide", L"Stream"};
  for (const vcl::String& name : FadeNames()) {
    if (drawing_at_zero.count(name)) continue;
    for (const MatrixSize& s : kMatrixSizes)
      EXPECT_EQ(CountNonZero(RunEffect(name, s.w, s.h, 0)), 0) << vcl::ToUtf8(name) << " " << s.w << "x" << s.h;
  }
  EXPECT_EQ(RunEffect(L"CircleSlideOut", 5, 5, 0), Picture({".....", ".....", ".###.", ".....", "....."}));
  EXPECT_EQ(RunEffect(L"CircleSlide", 4, 3, 0), Picture({"....", "....", "##.."}));
  // The ring of radius Diag div 2 = 4 around (4, 1) only reaches the far left and right columns.
  const Matrix ring = RunEffect(L"CircleSlideIn", 9, 3, 0);
  EXPECT_GT(CountNonZero(ring), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(ring[y * 9 + x], 0) << x << ", " << y;
  EXPECT_EQ(CountNonZero(RunEffect(L"CircleFadeOut", 5, 5, 0)), 0) << "the fade alpha is 0 at 0 %";
  // One step of the stream: only columns whose delay is 0 show, and only their top cell.
  const Matrix stream = RunEffect(L"Stream", 40, 6, 0);
  EXPECT_EQ(CountNonZero(Matrix(stream.begin() + 40, stream.end())), 0);
}

// A closing member at P is its opening member at 100 - P inverted: a soft member's values, a hard
// or fade member's covered cells. Every percent, at the small sizes and at one whose shape tables
// fill frame by frame.
TEST(FadeEffects, ClosingMembersInvertTheirOpeningMemberAtEveryPercent) {
  enum Kind { Soft, Hard, Faded };
  struct Pair {
    const wchar_t *in, *out;
    Kind kind;
  } pairs[] = {
      {L"SlideCrossIn", L"SlideCrossOut", Hard},     {L"FadeCrossIn", L"FadeCrossOut", Faded},
      {L"SlideRectIn", L"SlideRectOut", Hard},       {L"FadeRectIn", L"FadeRectOut", Faded},
      {L"DiamondSlideIn", L"DiamondSlideOut", Hard}, {L"DiamondFadeIn", L"DiamondFadeOut", Faded},
      {L"SmoothCrossIn", L"SmoothCrossOut", Soft},   {L"SmoothRectIn", L"SmoothRectOut", Soft},
      {L"DiamondSmoothIn", L"DiamondSmoothOut", Soft}, {L"CircleSmoothIn", L"CircleSmoothOut", Soft},
  };
  std::vector<MatrixSize> sizes(std::begin(kMatrixSizes), std::end(kMatrixSizes));
  sizes.push_back({150, 90});
  for (const Pair& pair : pairs)
    for (const MatrixSize& s : sizes)
      for (int p = 0; p <= 100; ++p) {
        const Matrix in = RunEffect(pair.in, s.w, s.h, p), out = RunEffect(pair.out, s.w, s.h, 100 - p);
        const int shown = pair.kind == Hard ? 255 : MulDiv(p, 255, 100);
        for (size_t i = 0; i < in.size(); ++i) {
          const int expected = pair.kind == Soft ? 255 - out[i] : out[i] ? 0 : shown;
          ASSERT_EQ(in[i], expected) << vcl::ToUtf8(pair.in) << " " << s.w << "x" << s.h << " at " << p << " cell " << i;
        }
      }
}

// A one-cell matrix: the percent from which the cell shows.
TEST(FadeEffects, OneCellMatrixShowsFromTheFirstPercentTheRuleGives) {
  struct Case {
    const wchar_t* name;
    int first;
  } cases[] = {
      {L"SlideDiagonal", 1}, {L"SlideDiagonalIn", 1}, {L"SlideDiagonalOut", 1}, {L"SlideDown", 1},
      {L"SlideIn", 1},       {L"SlideOut", 1},        {L"SlideCrossOut", 1},    {L"SlideRectOut", 1},
      {L"FadeDiagonal", 1},  {L"FadeDown", 1},        {L"FadeRectOut", 1},      {L"Fade", 1},
      // The closing members invert their opening member at 100 - P, which always covers the
      // centre: a single cell shows only at 100 %.
      {L"SlideCrossIn", 100}, {L"FadeCrossIn", 100}, {L"SlideRectIn", 100}, {L"FadeRectIn", 100},
      // Rnd(0.5) is 0.
      {L"Pixel", 51},
  };
  for (const Case& c : cases) {
    for (int p = 1; p <= 100; ++p) {
      const bool shows = RunEffect(c.name, 1, 1, p)[0] != 0;
      ASSERT_EQ(shows, p >= c.first) << vcl::ToUtf8(c.name) << " at " << p;
    }
  }
  // The soft bands use the step 2P: 1 % gives MulDiv(2, 255, 100) = 5.
  for (const wchar_t* name : {L"SmoothDiagonal", L"SmoothDown", L"SmoothIn", L"SmoothOut", L"SmoothDiagonalIn"})
    EXPECT_EQ(RunEffect(name, 1, 1, 1)[0], 5) << vcl::ToUtf8(name);
}

TEST(FadeEffects, FadeRoundsHalvesToEvenWhileFadeMembersRoundThemAway) {
  const Matrix fade = RunEffect(L"Fade", 3, 2, 30), down = RunEffect(L"FadeDown", 3, 2, 30);
  EXPECT_EQ(fade, Matrix(6, 76));
  EXPECT_EQ(down[0], 77);
}

TEST(FadeEffects, SmallMatricesWorkedOutByHand) {
  const Matrix A128 = {128};  // fade alpha at 50 %: MulDiv(50, 255, 100) = 127.5 away from zero
  struct Case {
    const wchar_t* name;
    int w, h, p;
    Matrix expected;
  } cases[] = {
      {L"SlideDown", 3, 5, 50, Picture({"###", "###", "###", "...", "..."})},
      {L"SlideIn", 2, 6, 40, Picture({"##", "##", "..", "..", "##", "##"})},
      {L"SlideOut", 1, 7, 30, Picture({".", ".", "#", "#", "#", ".", "."})},
      {L"SlideDiagonal", 4, 3, 50, Picture({"####", "####", "##.."})},
      {L"SlideDiagonalIn", 3, 3, 50, Picture({".##", "#.#", "##."})},
      {L"SlideDiagonalOut", 3, 3, 50, Picture({"##.", "###", ".##"})},
      {L"SlideCrossOut", 5, 5, 20, Picture({"..#..", "..#..", "#####", "..#..", "..#.."})},
      {L"SlideRectOut", 5, 3, 40, Picture({".###.", ".###.", ".###."})},
      {L"SlideRectIn", 5, 3, 60, Picture({"#...#", "#...#", "#...#"})},
      {L"CircleSlideOut", 7, 7, 20,
       Picture({".......", ".......", "..###..", ".#####.", "..###..", ".......", "......."})},
      {L"DiamondSlideOut", 5, 5, 20, Picture({".....", "..#..", ".###.", "..#..", "....."})},
      {L"RotateSlide", 3, 2, 40, Picture({"...", "###"})},
      {L"Stream", 1, 5, 15, Picture({"#", "#", ".", ".", "."})},
      // Band of length 3 over four rows: Rnd(100 - k * 33.3) -> 100, 67, 33, 0.
      {L"SmoothDown", 2, 4, 50, {255, 255, 171, 171, 84, 84, 0, 0}},
      {L"FadeDown", 1, 5, 50, {A128[0], A128[0], A128[0], 0, 0}},
  };
  for (const Case& c : cases) {
    const Matrix got = RunEffect(c.name, c.w, c.h, c.p);
    EXPECT_EQ(got, c.expected) << vcl::ToUtf8(c.name) << " " << c.w << "x" << c.h << " at " << c.p << ": "
                               << Describe(got, c.w);
  }
}

TEST(FadeEffects, PlasmaCellsFromItsTables) {
  // Cell (0, 0) reads colour 256 (a dark key, 0), cell (1, 0) colour 253 (14); level MulDiv(40, 255, 100) = 102.
  const Matrix m = RunEffect(L"Plasma", 2, 1, 20);
  EXPECT_EQ(m, (Matrix{102, 88}));
  // A cell depends on its place alone: a matrix drawn in bands of rows on several threads starts
  // with the rows of a shorter one drawn in one piece.
  const Matrix tall = RunEffect(L"Plasma", 600, 300, 37), short_ = RunEffect(L"Plasma", 600, 200, 37);
  EXPECT_TRUE(std::equal(short_.begin(), short_.end(), tall.begin()));
  // Its tables repeat every 512 rows, and so does a matrix of more than twice that many rows.
  const Matrix taller = RunEffect(L"Plasma", 300, 1300, 37);
  for (size_t i = 512 * 300; i < taller.size(); ++i) ASSERT_EQ(taller[i], taller[i - 512 * 300]) << "cell " << i;
}

TEST(FadeEffects, PixelCellsAreExactlyCountedAndNestedAsPercentGrows) {
  for (const MatrixSize& s : {MatrixSize{33, 17}, MatrixSize{10, 10}, MatrixSize{1, 7}, MatrixSize{520, 300}}) {
    const int cells = s.w * s.h;
    Matrix previous(static_cast<size_t>(cells));
    for (int p = 0; p <= 100; p += 5) {
      const Matrix m = RunEffect(L"Pixel", s.w, s.h, p);
      ASSERT_EQ(CountNonZero(m), vcl::Round(p / 100.0 * cells)) << s.w << "x" << s.h << " at " << p;
      ASSERT_EQ(std::count(m.begin(), m.end(), 255), CountNonZero(m));
      for (size_t i = 0; i < m.size(); ++i) ASSERT_TRUE(!previous[i] || m[i]) << "cell " << i << " lost at " << p;
      previous = m;
    }
  }
  const Matrix fade = RunEffect(L"Pixel fade", 33, 17, 40);
  EXPECT_EQ(CountNonZero(fade), vcl::Round(33 * 17 * 40 / 100.0));
  EXPECT_EQ(*std::max_element(fade.begin(), fade.end()), 102);  // Rnd(0.4 * 255)
  EXPECT_EQ(CountNonZero(fade), CountNonZero(RunEffect(L"Pixel", 33, 17, 40)));
}

// The pixel effects show the first cells of the shuffle the shared generator, seeded with the
// cell count, draws (at a size whose places take more than a byte too); the order is the same whether made by the frame, at the start or ahead on a
// helper thread, and the generator is left where that shuffle leaves it.
TEST(FadeEffects, PixelOrderIsTheGeneratorsShuffleHoweverItIsMade) {
  const TkaProc pixel = ProcList->GetProcs(L"Pixel")->Proc();
  for (const MatrixSize& s : {MatrixSize{33, 17}, MatrixSize{520, 300}}) {
    const uint32_t cells = uint32_t(s.w) * s.h;
    std::vector<int32_t> rank(cells);
    for (uint32_t i = 0; i < cells; ++i) rank[i] = int32_t(i);
    vcl::RandSeed = cells;
    for (uint32_t i = cells - 1; i >= 1; --i) std::swap(rank[i], rank[vcl::Random(int32_t(i + 1))]);
    const uint32_t seed_after = vcl::RandSeed;
    for (int made = 0; made < 3; ++made) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " made " + std::to_string(made));
      detail::ReleaseFadeCaches();
      vcl::RandSeed = 5;
      if (made == 1) detail::MakeFadeTables(pixel, s.w, s.h);
      if (made == 2) detail::PrepareFadeTables(pixel, s.w, s.h);
      EXPECT_EQ(vcl::RandSeed, 5u) << "making the order draws from a copy of the generator";
      const Matrix m = RunEffect(L"Pixel", s.w, s.h, 37);
      EXPECT_EQ(vcl::RandSeed, seed_after);
      const int count = CountNonZero(m);
      for (uint32_t i = 0; i < cells; ++i) ASSERT_EQ(m[i] != 0, rank[i] < count) << "cell " << i;
    }
    // "Pixel line" shows the same first cells, each at its column's value.
    for (int p : {1, 61, 99}) {
      const Matrix m = RunEffect(L"Pixel line", s.w, s.h, p);
      const int count = vcl::Round(p / 100.0 * cells);
      std::vector<uint8_t> column(size_t(s.w), 0);
      for (uint32_t i = 0; i < cells; ++i) column[i % s.w] = std::max(column[i % s.w], m[i]);
      for (uint32_t i = 0; i < cells; ++i)
        ASSERT_EQ(m[i], rank[i] < count ? column[i % s.w] : 0) << "cell " << i << " at " << p << " %";
    }
  }
  detail::ReleaseFadeCaches();
}

TEST(FadeEffects, PixelLineFallsOffFromTheLeftAndFinishesAtEveryWidth) {
  for (int w : {100, 316, 317, 1000, 2000}) {
    const Matrix full = RunEffect(L"Pixel line", w, 2, 100);
    EXPECT_EQ(std::count(full.begin(), full.end(), 255), 2 * w) << "width " << w;
    const Matrix half = RunEffect(L"Pixel line", w, 2, 40);
    // Its cells are a subset of the random order and never brighter to the right.
    int last = 255;
    for (int i = 0; i < w; ++i) {
      const int v = std::max(half[i], half[w + i]);
      if (v == 0) continue;
      EXPECT_LE(v, last) << "width " << w << " column " << i;
      last = v;
    }
  }
  // Up to 316 cells wide the slope is the original one: column i gets Rnd(2P - i * W * 0.1 / P).
  const Matrix narrow = RunEffect(L"Pixel line", 100, 40, 50);
  for (int i = 0; i < 100; ++i) {
    const int v = vcl::Round(vcl::Round(100 - i * 0.2) / 100.0 * 255);
    for (int j = 0; j < 40; ++j) {
      const uint8_t cell = narrow[static_cast<size_t>(j) * 100 + i];
      ASSERT_TRUE(cell == 0 || cell == std::min(v, 255)) << "column " << i;
    }
  }
}

}  // namespace
