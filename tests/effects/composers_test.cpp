// The frame composers on small bitmaps: the fade path with rotation, resolution and tiles, the
// bitmap transition's mask, the slide path, and the manual effects at a known Percent.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ka_utils_platform.h"
#include "effects/ka_effect.h"
#include "tests/effects/slots_fixture.h"

namespace effects_test {
namespace {

using namespace ka_effect;

// An irregular 0/255 pattern over the matrix the effect is given.
bool PatternCell(int x, int y) { return (x * x + 3 * y) % 5 < 2; }
void FadePattern(PkaMatrixFade M, int32_t W, int32_t H, uint8_t) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) M[y * W + x] = PatternCell(x, y) ? 255 : 0;
}

using Composers = SlotsTest;

// Plays ticks of a transition painted onto a black target; the slot is stopped when it goes.
struct Played {
  std::unique_ptr<TkaBitmap> source, dest, target;
  int slot = -1;
  Played(TkaAnimationRec* animation, int w, int h, int ticks, const std::function<TkaColor(int, int)>& newImage = NewColour)
      : source(MakeBitmap(w, h, OldColour)),
        dest(MakeBitmap(w, h, newImage)),
        target(MakeBitmap(w, h, [](int, int) { return 0xFF000000u; })) {
    slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation, -1);
    for (int i = 0; i < ticks; ++i) detail::DoMultiTimer();
  }
  Played(const Played&) = delete;
  ~Played() { StopMultiAnimation(slot, false); }
};

TEST_F(Composers, FadeMatrixTurnedScaledAndTiled) {
  ScopedEffect effect(L"Pattern", pkFade, ToProc(FadePattern));
  // Where the effect's own cell (x, y) of a W x H matrix (H x W for the quarter turns) lands.
  struct Turn {
    TkaRotation rotation;
    std::function<bool(int a, int b, int W, int H)> shows;
  } turns[] = {
      {vrNone, [](int a, int b, int, int) { return PatternCell(a, b); }},
      {vrRotate90, [](int a, int b, int, int H) { return PatternCell(H - 1 - b, a); }},  // counter-clockwise
      {vrRotate180, [](int a, int b, int W, int H) { return PatternCell(W - 1 - a, H - 1 - b); }},
      {vrRotate270, [](int a, int b, int W, int) { return PatternCell(b, W - 1 - a); }},  // clockwise
  };
  struct Layout {
    int w, h, res, tiles;
  } layouts[] = {{5, 3, 1, 1}, {9, 7, 2, 2}, {10, 8, 3, 3}, {150, 140, 1, 1},
                 // Runs of rows the blend takes at once that cross from one row of tiles to the next,
                 // or show scaled cells, each with whole blocks of cells on both sides.
                 {300, 290, 1, 2}, {330, 300, 2, 1}, {420, 400, 3, 2}};
  for (const Layout& l : layouts)
    for (const Turn& t : turns) {
      auto animation = Animation(effect.Name());
      animation->SetRotation(t.rotation);
      animation->SetResolution(l.res);
      animation->SetTileCount(l.tiles);
      const int W = l.w / l.res / l.tiles + 1, H = l.h / l.res / l.tiles + 1;
      auto isKey = [](int x, int y) { return (x + y) % 4 == 1; };
      Played p(animation.get(), l.w, l.h, 1, [&](int x, int y) { return isKey(x, y) ? Key : NewColour(x, y); });
      auto want = [&](int x, int y) {
        const int a = (x % (l.res * W)) / l.res, b = (y % (l.res * H)) / l.res;
        return t.shows(a, b, W, H) && !isKey(x, y) ? NewColour(x, y) : OldColour(x, y);
      };
      EXPECT_EQ(FirstColourDiff(*p.target, want), "")
          << "rotation " << t.rotation << ", " << l.w << "x" << l.h << " res " << l.res << " tiles " << l.tiles;
      EXPECT_TRUE(p.dest->AlphaBlend());
    }
}

// A graded matrix: cell (x, y) holds (37x + 11y) mod 256.
uint8_t GradedCell(int x, int y) { return uint8_t((x * 37 + y * 11) % 256); }
void FadeGraded(PkaMatrixFade M, int32_t W, int32_t H, uint8_t) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) M[y * W + x] = GradedCell(x, y);
}

// On images taller than the composer works through at once (large ones on several threads), and a
// new image of another size: the frame is the plain sequence over the whole new image (every alpha
// inside the tiles written from its cell, key pixels cleared, then the new image drawn with its
// alpha over the old one).
TEST_F(Composers, FadeFrameIsTheWeightedNewImageDrawnOverTheOldOne) {
  ScopedEffect effect(L"Graded", pkFade, ToProc(FadeGraded));
  struct Case {
    int w, h, dw, dh, res, tiles;
  } cases[] = {{70, 75, 70, 75, 1, 1}, {70, 75, 70, 75, 3, 2}, {50, 90, 64, 70, 2, 1},
               {64, 70, 50, 90, 1, 3}, {600, 310, 600, 310, 1, 1}, {560, 330, 600, 300, 2, 2}};
  // Translucent new pixels (outside the tiles their own alpha counts) and key pixels.
  auto newImage = [](int x, int y) -> TkaColor {
    return (x * 3 + y) % 7 == 0 ? Key : (NewColour(x, y) & 0xFFFFFF) | uint32_t((x * 5 + y * 3) % 256) << 24;
  };
  for (const Case& c : cases) {
    auto animation = Animation(effect.Name());
    animation->SetResolution(c.res);
    animation->SetTileCount(c.tiles);
    const int W = c.w / c.res / c.tiles + 1, H = c.h / c.res / c.tiles + 1;
    auto weighted = MakeBitmap(c.dw, c.dh, [&](int x, int y) {
      TkaColor p = newImage(x, y);
      if (x < c.tiles * c.res * W && y < c.tiles * c.res * H)
        p = (p & 0xFFFFFF) | uint32_t(GradedCell(x % (c.res * W) / c.res, y % (c.res * H) / c.res)) << 24;
      return (p & 0xFFFFFF) == (Key & 0xFFFFFF) ? p & 0xFFFFFF : p;
    });
    auto want = MakeBitmap(c.w, c.h, OldColour);
    weighted->SetAlphaBlend(true);
    weighted->Draw(want.get(), 0, 0);

    auto source = MakeBitmap(c.w, c.h, OldColour), dest = MakeBitmap(c.dw, c.dh, newImage);
    auto target = MakeBitmap(c.w, c.h, [](int, int) { return 0xFF000000u; });
    const int slot = StartMultiAnimation(target->Canvas(), 0, 0, source.get(), dest.get(), animation.get(), -1);
    detail::DoMultiTimer();
    StopMultiAnimation(slot, false);
    const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h) + " over " + std::to_string(c.dw) + "x" +
                             std::to_string(c.dh) + " res " + std::to_string(c.res) + " tiles " + std::to_string(c.tiles);
    EXPECT_EQ(FirstColourDiff(*target, [&](int x, int y) { return want->GetPixel(x, y); }), "") << size;
    EXPECT_TRUE(std::equal(dest->Bits(), dest->Bits() + c.dw * c.dh, weighted->Bits())) << size;
  }
}

// A 32-bit mask picture of the given grey levels.
std::unique_ptr<vcl::TBitmap> GreyMask(int w, int h, const std::function<int(int, int)>& grey) {
  auto mask = std::make_unique<vcl::TBitmap>();
  mask->SetPixelFormat(vcl::pf32bit);
  mask->SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint32_t*>(mask->ScanLine(y));
    for (int x = 0; x < w; ++x) row[x] = uint32_t(grey(x, y)) * 0x010101u;
  }
  return mask;
}

TEST_F(Composers, BitmapTransitionMaskTurnedAtHalfway) {
  // Source 4 x 2 gives a 5 x 3 matrix; the mask is made at the matrix's size (3 x 5 turned) so
  // that stretching it changes nothing. Its grey level is 10 + 20x + 60y.
  auto grey = [](int x, int y) { return 10 + 20 * x + 60 * y; };
  struct Turn {
    TkaRotation rotation;
    int maskW, maskH;
    std::function<int(int i, int j)> alpha;  // expected alpha of new-image pixel (i, j)
  } turns[] = {
      {vrNone, 5, 3, [&](int i, int j) { return grey(i, j); }},
      {vrRotate90, 3, 5, [&](int i, int j) { return grey(j, i); }},  // mirrored along the diagonal
      {vrRotate180, 5, 3, [&](int i, int j) { return grey(4 - i, 2 - j); }},
      {vrRotate270, 3, 5, [&](int i, int j) { return grey(2 - j, i); }},
  };
  for (const Turn& t : turns) {
    auto animation = Animation(SBitmap);
    animation->SetRotation(t.rotation);
    animation->SetBitmap(GreyMask(t.maskW, t.maskH, grey).get());
    Played p(animation.get(), 4, 2, 10);  // frame 10 of 400 ms: 50 %, the mask's own values
    ASSERT_TRUE(IsAnimating(p.slot));
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(int(p.dest->GetPixel(i, j) >> 24), t.alpha(i, j)) << "rotation " << t.rotation << " at " << i << "," << j;
  }
}

TEST_F(Composers, BitmapTransitionMaskTurnedShiftedAndClamped) {
  // Source 130 x 70 gives a 131 x 71 matrix, the mask's size (71 x 131 turned); its grey levels
  // cover 0..255.
  auto grey = [](int x, int y) { return (x * 37 + y * 101) % 256; };
  const int W = 131, H = 71;
  struct Turn {
    TkaRotation rotation;
    int maskW, maskH;
    std::function<int(int i, int j)> alpha;  // the mask's grey for new-image pixel (i, j)
  } turns[] = {
      {vrNone, W, H, [&](int i, int j) { return grey(i, j); }},
      {vrRotate90, H, W, [&](int i, int j) { return grey(j, i); }},
      {vrRotate180, W, H, [&](int i, int j) { return grey(W - 1 - i, H - 1 - j); }},
      {vrRotate270, H, W, [&](int i, int j) { return grey(H - 1 - j, i); }},
  };
  struct Frame {
    int ticks, shift;  // 20 ms ticks of 400 ms; MulDiv(510, Percent, 100) - 255
  } frames[] = {{3, -178}, {10, 0}, {17, 179}};
  for (const Turn& t : turns)
    for (const Frame& f : frames) {
      auto animation = Animation(SBitmap);
      animation->SetRotation(t.rotation);
      animation->SetBitmap(GreyMask(t.maskW, t.maskH, grey).get());
      Played p(animation.get(), W - 1, H - 1, f.ticks);
      for (int j = 0; j < H - 1; ++j)
        for (int i = 0; i < W - 1; ++i)
          ASSERT_EQ(int(p.dest->GetPixel(i, j) >> 24), std::clamp(t.alpha(i, j) + f.shift, 0, 255))
              << "rotation " << t.rotation << ", " << f.ticks << " ticks at " << i << "," << j;
    }
}

// Slide effects written for the tests: every cell shows its right-hand neighbour; the left half
// left alone and the right half showing itself; every cell showing itself at half opacity.
void ShiftLeft(PkaMatrixSlide M, int32_t W, int32_t H, uint8_t) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) M[y * W + x] = {255, int16_t(x + 1), int16_t(y)};
}
void RightHalf(PkaMatrixSlide M, int32_t W, int32_t H, uint8_t) {
  for (int y = 0; y < H; ++y)
    for (int x = W / 2; x < W; ++x) M[y * W + x] = {255, int16_t(x), int16_t(y)};
}
void HalfOpaque(PkaMatrixSlide M, int32_t W, int32_t H, uint8_t) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) M[y * W + x] = {128, int16_t(x), int16_t(y)};
}

TEST_F(Composers, SlideMatrixTurned) {
  ScopedEffect effect(L"ShiftLeft", pkSlide, ToProc(ShiftLeft));
  const int w = 5, h = 3;
  struct Turn {
    TkaRotation rotation;
    int dx, dy;  // the frame's pixel (x, y) shows the new image's (x + dx, y + dy)
  } turns[] = {{vrNone, 1, 0}, {vrRotate90, 0, 1}, {vrRotate180, -1, 0}, {vrRotate270, 0, -1}};
  for (const Turn& t : turns) {
    auto animation = Animation(effect.Name());
    animation->SetRotation(t.rotation);
    Played p(animation.get(), w, h, 1);
    auto want = [&](int x, int y) {
      const int sx = x + t.dx, sy = y + t.dy;
      return sx >= 0 && sx < w && sy >= 0 && sy < h ? NewColour(sx, sy) : OldColour(x, y);
    };
    EXPECT_EQ(FirstColourDiff(*p.target, want), "") << "rotation " << t.rotation;
  }
}

TEST_F(Composers, SlideCellsLeftAloneKeepTheOldImageAndTheNewImageIsOnlyRead) {
  ScopedEffect right(L"RightHalf", pkSlide, ToProc(RightHalf));
  ScopedEffect half(L"HalfOpaque", pkSlide, ToProc(HalfOpaque));
  auto animation = Animation(right.Name());
  Played p(animation.get(), 9, 4, 3);
  const int W = 10;  // 9 / 1 / 1 + 1 cells; cells from 5 on show themselves, pixel 5 being shared
  EXPECT_EQ(FirstColourDiff(*p.target, [&](int x, int y) { return x >= W / 2 ? NewColour(x, y) : OldColour(x, y); }), "");
  EXPECT_EQ(FirstColourDiff(*p.dest, NewColour), "");
  for (int i = 0; i < 9 * 4; ++i) ASSERT_EQ(p.dest->Bits()[i] >> 24, 0xFFu) << "the new image's alpha is untouched";

  // At half opacity a pixel is blended once by every cell that covers it: with resolution 1 the
  // cells to its left and above cover it too.
  auto halfAnimation = Animation(half.Name());
  Played q(halfAnimation.get(), 6, 3, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      TkaColor want = OldColour(x, y);
      for (int n = (x > 0 ? 2 : 1) * (y > 0 ? 2 : 1); n > 0; --n)
        want = ka_bitmap::PixelAlphaBlendFunc((NewColour(x, y) & 0xFFFFFF) | 0x80000000u, want);
      EXPECT_EQ(q.target->GetPixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
    }
  ka_utils::EMMS();
  EXPECT_EQ(q.dest->GetPixel(0, 0) >> 24, 0xFFu);
}

TEST(SlideEffects, InterlaceAndCornerMatrices) {
  auto* interlace = ProcList->GetProcs(L"Interlace");
  auto* corner = ProcList->GetProcs(L"Corner");
  ASSERT_TRUE(interlace && corner);
  std::vector<TkaPointSlide> m(10 * 2);
  interlace->AsSlide()(m.data(), 10, 2, 50);
  // The cells are packed: their 16-bit members are compared by value, not bound to references.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(int(m[i].X), i + 5) << "even rows show cells 5.. in cells 0..";
    EXPECT_EQ(int(m[10 + i].X), i - 5) << "odd rows show cells ..4 in cells 5..";
    EXPECT_EQ(int(m[10 + i].Y), 1);
    EXPECT_EQ(m[i].Alpha, 255);
  }
  std::vector<TkaPointSlide> c(100 * 100);
  corner->AsSlide()(c.data(), 100, 100, 1);
  int shown = 0;
  for (const TkaPointSlide& cell : c) shown += cell.Alpha != 0;
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(int(c[0].X), 98);
  EXPECT_EQ(int(c[101].X), 99);
  EXPECT_EQ(int(c[101].Y), 99);
  // Matrices large enough to be filled in bands of rows on several threads.
  const int W = 600, H = 300;
  std::vector<TkaPointSlide> big(W * H);
  interlace->AsSlide()(big.data(), W, H, 50);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const TkaPointSlide& cell = big[j * W + i];
      ASSERT_TRUE(cell.Alpha == 255 && cell.X == i + (j % 2 == 0 ? 300 : -300) && cell.Y == j) << i << ", " << j;
    }
  std::fill(big.begin(), big.end(), TkaPointSlide{});
  corner->AsSlide()(big.data(), W, H, 30);
  const int dx = MulDiv(W - 1, 30, 100), dy = MulDiv(H - 1, 30, 100);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const TkaPointSlide& cell = big[j * W + i];
      const bool shown = i <= dx && j <= dy;
      ASSERT_EQ(cell.Alpha, shown ? 255 : 0) << i << ", " << j;
      if (shown) {
        ASSERT_TRUE(cell.X == W - 1 - dx + i && cell.Y == H - 1 - dy + j) << i << ", " << j;
      }
    }
  std::vector<TkaPointSlide> z(4 * 3, TkaPointSlide{});
  interlace->AsSlide()(z.data(), 4, 3, 0);
  corner->AsSlide()(z.data(), 4, 3, 0);
  for (const TkaPointSlide& cell : z) EXPECT_EQ(cell.Alpha, 0) << "nothing at 0 %";
}

// Slide effects whose first frames leave every cell alone (a Time above 4002 ms starts at 0 %)
// still end with the whole new image, tile origins included.
TEST_F(Composers, SlideEffectsStartingAtZeroEndWithTheNewImage) {
  for (const wchar_t* name : {L"Interlace", L"Corner"})
    for (int tiles : {1, 2}) {
      auto animation = Animation(name, 9000);
      animation->SetTileCount(tiles);
      Played p(animation.get(), 12, 8, 0);
      ASSERT_NE(RunToEnd(p.slot), -1);
      EXPECT_EQ(FirstColourDiff(*p.target, NewColour), "") << name << " tiles " << tiles;
    }
}

// The manual effects at 25 %: Pos is a quarter across or down (5 and 3 on a 20 x 12 picture), on
// a small picture and on one large enough to be drawn in bands of rows on several threads.
TEST_F(Composers, ManualEffectsAtAQuarter) {
  for (const auto& [W, H] : {std::pair{20, 12}, std::pair{600, 360}}) {
    const int PX = W / 4, PY = H / 4;
    using Want = std::function<TkaColor(int, int)>;
    struct Case {
      const wchar_t* effect;
      TkaRotation rotation;
      Want want;
    } cases[] = {
        {L"Slide", vrNone, [&](int x, int y) { return x < PX ? NewColour(x + W - PX, y) : OldColour(x, y); }},
        {L"Slide", vrRotate90, [&](int x, int y) { return y >= H - PY ? NewColour(x, y - (H - PY)) : OldColour(x, y); }},
        {L"Slide", vrRotate180, [&](int x, int y) { return x >= W - PX ? NewColour(x - (W - PX), y) : OldColour(x, y); }},
        {L"Slide", vrRotate270, [&](int x, int y) { return y < PY ? NewColour(x, y + H - PY) : OldColour(x, y); }},
        {L"Push", vrNone, [&](int x, int y) { return x < PX ? NewColour(x + W - PX, y) : OldColour(x - PX, y); }},
        {L"Push", vrRotate90, [&](int x, int y) { return y < H - PY ? OldColour(x, y + PY) : NewColour(x, y - (H - PY)); }},
        {L"Push", vrRotate180, [&](int x, int y) { return x < W - PX ? OldColour(x + PX, y) : NewColour(x - (W - PX), y); }},
        {L"Push", vrRotate270, [&](int x, int y) { return y < PY ? NewColour(x, y + H - PY) : OldColour(x, y - PY); }},
        {L"SlideBack", vrNone, [&](int x, int y) { return x < W - PX ? OldColour(x + PX, y) : NewColour(x, y); }},
        {L"SlideBack", vrRotate90, [&](int x, int y) { return y < H - PY ? OldColour(x, y + PY) : NewColour(x, y); }},
        {L"SlideBack", vrRotate180, [&](int x, int y) { return x >= PX ? OldColour(x - PX, y) : NewColour(x, y); }},
        {L"SlideBack", vrRotate270, [&](int x, int y) { return y >= PY ? OldColour(x, y - PY) : NewColour(x, y); }},
    };
    for (const Case& c : cases) {
      auto animation = Animation(c.effect);
      animation->SetRotation(c.rotation);
      Played p(animation.get(), W, H, 5);
      EXPECT_EQ(FirstColourDiff(*p.target, c.want), "") << c.effect << " rotation " << c.rotation << ", " << W << "x" << H;
    }
  }
}

TEST_F(Composers, ManualEffectsAtTheEnds) {
  // At 0 % "Slide" shows only the old image.
  auto slide = Animation(L"Slide", 9000);
  Played still(slide.get(), 8, 6, 1);
  EXPECT_EQ(FirstColourDiff(*still.target, OldColour), "");

  // "Blur": the plain new image from 91 % on, blurred and opaque before.
  auto blur = Animation(L"Blur", 400);
  Played sharp(blur.get(), 8, 6, 19);  // 95 %
  EXPECT_EQ(FirstColourDiff(*sharp.target, NewColour), "");
  Played blurred(blur.get(), 8, 6, 1);  // 5 %: radius 9
  EXPECT_NE(FirstColourDiff(*blurred.target, NewColour), "");
  for (int i = 0; i < 8 * 6; ++i) ASSERT_EQ(blurred.target->Bits()[i] >> 24, 0xFFu);
}

// Key-colour areas of the new image never cover the old image, from the first frame on.
TEST_F(Composers, KeyColourOfTheNewImageShowsTheOldImage) {
  auto keyed = [](int x, int y) { return x == 19 || (x + y) % 3 == 0 ? Key : NewColour(x, y); };
  for (const wchar_t* name : {L"SlideBack", L"Slide", L"Push", L"Fade"}) {
    if (!ProcList->GetProcs(name)) continue;  // the fade effects may not be registered
    auto animation = Animation(name);
    for (int ticks : {1, 10, 20}) {
      Played p(animation.get(), 20, 12, ticks, keyed);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
          ASSERT_NE(p.target->GetPixel(x, y) & 0xFFFFFF, Key & 0xFFFFFF) << name << " frame " << ticks << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace effects_test
