// Pixel kernels: the pinned blend table for every form, the vector forms of each level's tables
// against the plain forms, the binding, and the run and rectangle kernels through their bound
// variables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_utils_platform.h"

using namespace ka_bitmap;

namespace {

struct BlendRow {
  TkaColor src, dst;
  TkaColor plain, mmx_pixel, mmx_line;
};

// Source over destination: the plain forms, the MMX pixel form and the MMX line form.
constexpr BlendRow kBlendTable[] = {
    {0x80FFFFFF, 0xFF000000, 0xFF7F7F7F, 0xBF7F7F7F, 0xBF7F7F7F},
    {0x80000000, 0xFFFFFFFF, 0xFF7E7E7E, 0xBF7F7F7F, 0xBF7F7F7F},
    {0x80FFFFFF, 0xFFFFFFFF, 0xFFFEFEFE, 0xBFFFFFFF, 0xBFFFFFFF},
    {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFFFEFEFE, 0xFFFFFFFF},
    {0x00A1B2C3, 0x7F654321, 0x7F654321, 0x7F654321, 0x7F654321},
    {0x01FFFFFF, 0x00000000, 0xFF000000, 0x00000000, 0x00000000},
};

TkaColor BlendOneByLine(TkaAlphaBlendLine line, TkaColor src, TkaColor dst) {
  line(&src, &dst, 1);
  return dst;
}

TEST(Kernels, BlendTable) {
  for (const BlendRow& r : kBlendTable) {
    SCOPED_TRACE(testing::Message() << std::hex << r.src << " over " << r.dst);
    EXPECT_EQ(detail::PixelAlphaBlend(r.src, r.dst), r.plain);
    EXPECT_EQ(BlendOneByLine(detail::LineAlphaBlend, r.src, r.dst), r.plain);
    EXPECT_EQ(detail::Mmx_PixelAlphaBlend(r.src, r.dst), r.mmx_pixel);
    EXPECT_EQ(BlendOneByLine(detail::Mmx_LineAlphaBlend, r.src, r.dst), r.mmx_line);
    EXPECT_EQ(BlendOneByLine(detail::Sse2_LineAlphaBlend, r.src, r.dst), r.mmx_line);
  }
  ka_utils::EMMS();
}

TEST(Kernels, BlendLineLeavesTransparentSourceUntouchedAndStopsAtCount) {
  for (TkaAlphaBlendLine line : {detail::LineAlphaBlend, detail::Mmx_LineAlphaBlend, detail::Sse2_LineAlphaBlend}) {
    std::vector<TkaColor> src = {0x00FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF, 0x80FFFFFF};
    std::vector<TkaColor> dst(6, 0x12345678);
    line(src.data(), dst.data(), 5);
    EXPECT_EQ(dst[0], 0x12345678u);
    EXPECT_NE(dst[4], 0x12345678u);
    EXPECT_EQ(dst[5], 0x12345678u);
    line(src.data(), dst.data(), 0);
    line(src.data(), dst.data(), -3);
  }
  ka_utils::EMMS();
}

class VectorKernels : public testing::TestWithParam<detail::TKernelLevel> {};

// Runs of every length modulo 16 (a tail of each size), pixels biased towards the special alphas
// 0 and 255 and towards the transparent key; every vector form against the plain form (the MMX
// line form for the blend), with guard pixels past the run that must stay.
TEST_P(VectorKernels, MatchThePlainFormsBitForBit) {
  const detail::TKernelLevel level = GetParam();
  if (detail::ProcessorLevel() < level)
    GTEST_SKIP() << "this processor cannot run the " << detail::KernelLevelName(level) << " forms";
  const TkaAlphaBlendLine blend = detail::FormAt(level, detail::kLineAlphaBlendForms);
  const TkaTransparentLine transparent = detail::FormAt(level, detail::kLineTransparentForms);
  const TkaFillAlpha fill_alpha = detail::FormAt(level, detail::kFillAlphaForms);
  const TkaClearAlpha clear_alpha = detail::FormAt(level, detail::kClearAlphaForms);
  const TkaCopyShown copy_shown = detail::FormAt(level, detail::kCopyShownForms);
  ASSERT_TRUE(blend && transparent && fill_alpha && clear_alpha && copy_shown);
  std::mt19937 rng(20261214);
  std::uniform_int_distribution<uint32_t> any;
  const uint32_t alphas[] = {0, 1, 127, 128, 254, 255};
  constexpr int kGuard = 3;
  for (int run = 0; run < 300; ++run) {
    const int count = static_cast<int>(rng() % 67);
    std::vector<TkaColor> src(count + kGuard), dst(count + kGuard);
    for (int i = 0; i < count + kGuard; ++i) {
      src[i] = any(rng);
      if (rng() % 2) src[i] = (src[i] & 0xFFFFFF) | alphas[rng() % 6] << 24;
      if (rng() % 4 == 0) src[i] = (src[i] & 0xFF000000) | 0x7F007F;
      dst[i] = any(rng);
    }
    const uint8_t alpha = static_cast<uint8_t>(rng());
    const TkaColor key = rng() % 2 && count > 0 ? src[0] : 0x7F007F;
    const auto expect_same = [&](auto plain, auto vector, const char* name) {
      std::vector<TkaColor> by_plain = dst, by_vector = dst;
      plain(by_plain);
      vector(by_vector);
      ASSERT_EQ(by_vector, by_plain) << name << ", run " << run << " of " << count << " pixels";
    };
    expect_same([&](auto& d) { detail::Mmx_LineAlphaBlend(src.data(), d.data(), count); },
                [&](auto& d) { blend(src.data(), d.data(), count); }, "blend");
    expect_same([&](auto& d) { detail::LineTransparent(src.data(), d.data(), count); },
                [&](auto& d) { transparent(src.data(), d.data(), count); }, "transparent");
    expect_same([&](auto& d) { detail::FillAlpha(d.data(), count, alpha); },
                [&](auto& d) { fill_alpha(d.data(), count, alpha); }, "fill alpha");
    expect_same([&](auto& d) { d = src; detail::ClearAlpha(d.data(), count, key); },
                [&](auto& d) { d = src; clear_alpha(d.data(), count, key); }, "clear alpha");
    // Mostly shown runs, so that the copy often goes past whole registers before it stops.
    std::vector<TkaColor> shown = src;
    for (TkaColor& p : shown)
      if (rng() % 16 != 0) p |= 0x01000000;
    int32_t copied[2] = {};
    expect_same([&](auto& d) { copied[0] = detail::CopyShown(shown.data(), d.data(), count); },
                [&](auto& d) { copied[1] = copy_shown(shown.data(), d.data(), count); }, "copy shown");
    ASSERT_EQ(copied[1], copied[0]) << "copy shown, run " << run;
    // In place, as callers may use the transparent line on one buffer.
    expect_same([&](auto& d) { d = src; detail::LineTransparent(d.data(), d.data(), count); },
                [&](auto& d) { d = src; transparent(d.data(), d.data(), count); }, "transparent in place");
  }
  ka_utils::EMMS();
}

// Records laid out as runs of every length, most of them long, each broken off by a change in one
// byte, by A's low byte wrapping, or by a run of records with first byte 0; the run from every
// record on. Fills of every length up to some blocks past a wrap of A's low byte, and of A itself.
TEST_P(VectorKernels, RecordKernelsMatchThePlainForms) {
  const detail::TKernelLevel level = GetParam();
  if (detail::ProcessorLevel() < level)
    GTEST_SKIP() << "this processor cannot run the " << detail::KernelLevelName(level) << " forms";
  const TkaRecordRun record_run = detail::FormAt(level, detail::kRecordRunForms);
  const TkaFillRecords fill_records = detail::FormAt(level, detail::kFillRecordsForms);  // none at AVX-512
  ASSERT_TRUE(record_run);
  std::mt19937 rng(20261215);
  for (int sample = 0; sample < 20; ++sample) {
    std::vector<uint8_t> records;
    while (records.size() < 5 * 700) {
      const int length = 1 + int(rng() % (rng() % 4 == 0 ? 8 : 300));
      const uint8_t first = rng() % 3 == 0 ? 0 : uint8_t(1 + rng() % 255);
      const uint16_t a = uint16_t(rng()), b = uint16_t(rng());
      const size_t at = records.size();
      records.resize(at + 5 * length);
      detail::FillRecords(records.data() + at, length, first, a, b);
      if (rng() % 3 == 0) records[at + 5 * (rng() % length) + rng() % 5] ^= uint8_t(1 << rng() % 8);
      // Now and then A's low byte wraps without its high byte going up, which ends the run too.
      if (rng() % 2 == 0)
        for (int k = 1, wrapped = 0; k < length; ++k) records[at + 5 * k + 2] -= (wrapped |= records[at + 5 * k + 1] == 0);
    }
    const int count = int(records.size() / 5);
    for (int i = 0; i < count; ++i)
      ASSERT_EQ(record_run(records.data() + 5 * i, count - i), detail::RecordRun(records.data() + 5 * i, count - i))
          << "sample " << sample << ", run from record " << i;
  }
  for (int fill = 0; fill < 400 && fill_records; ++fill) {
    const int count = int(rng() % 200);
    const uint8_t first = uint8_t(rng());
    const uint16_t a = fill % 2 ? uint16_t(0xFF00 + rng() % 256) : uint16_t(rng()), b = uint16_t(rng());
    std::vector<uint8_t> byPlain(5 * count + 7, 0xA5), byVector = byPlain;
    detail::FillRecords(byPlain.data() + 1, count, first, a, b);
    fill_records(byVector.data() + 1, count, first, a, b);
    ASSERT_EQ(byVector, byPlain) << count << " records from A = " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, VectorKernels,
                         testing::Values(detail::TKernelLevel::Sse2, detail::TKernelLevel::Avx2,
                                         detail::TKernelLevel::Avx512),
                         [](const testing::TestParamInfo<detail::TKernelLevel>& info) {
                           return std::string(detail::KernelLevelName(info.param));
                         });

// A level takes the last form of a family it reaches: one of its own, or a lower level's.
TEST(Kernels, ChooseFormTakesTheLastFormTheLevelReaches) {
  using detail::ChooseForm;
  using detail::TKernelLevel;
  EXPECT_EQ(ChooseForm(TKernelLevel::Plain, detail::kLineAlphaBlendForms), detail::LineAlphaBlend);
  EXPECT_EQ(ChooseForm(TKernelLevel::Mmx, detail::kLineAlphaBlendForms), detail::Mmx_LineAlphaBlend);
  EXPECT_EQ(ChooseForm(TKernelLevel::Mmx, detail::kLineTransparentForms), detail::LineTransparent);
  EXPECT_EQ(ChooseForm(TKernelLevel::Avx512, detail::kFillRecordsForms), detail::Avx2_FillRecords);
  EXPECT_EQ(ChooseForm(TKernelLevel::Avx512, detail::kMoveLongwordForms), detail::MoveLongword);
  EXPECT_EQ(ChooseForm(TKernelLevel::Sse2, detail::kLaneBlurForms), nullptr);
}

// Start-up binds every variable from its family's table, for the level it settled on (the
// processor's, or the cap's below it).
TEST(Kernels, StartUpBindsTheFormsOfItsLevel) {
  using detail::ChooseForm;
  const detail::TKernelLevel level = detail::KernelLevel();
  EXPECT_LE(level, detail::ProcessorLevel());
  EXPECT_EQ(PixelAlphaBlendFunc, ChooseForm(level, detail::kPixelAlphaBlendForms));
  EXPECT_EQ(LineAlphaBlendFunc, ChooseForm(level, detail::kLineAlphaBlendForms));
  EXPECT_EQ(LineTransparentFunc, ChooseForm(level, detail::kLineTransparentForms));
  EXPECT_EQ(FillAlphaFunc, ChooseForm(level, detail::kFillAlphaForms));
  EXPECT_EQ(ClearAlphaFunc, ChooseForm(level, detail::kClearAlphaForms));
  EXPECT_EQ(CopyShownFunc, ChooseForm(level, detail::kCopyShownForms));
  EXPECT_EQ(RecordRunFunc, ChooseForm(level, detail::kRecordRunForms));
  EXPECT_EQ(FillRecordsFunc, ChooseForm(level, detail::kFillRecordsForms));
  EXPECT_EQ(MoveLongwordFunc, ChooseForm(level, detail::kMoveLongwordForms));
  EXPECT_EQ(FillLongwordFunc, ChooseForm(level, detail::kFillLongwordForms));
  EXPECT_EQ(FillLongwordRectFunc, ChooseForm(level, detail::kFillLongwordRectForms));
  EXPECT_EQ(FillAlphaRectFunc, ChooseForm(level, detail::kFillAlphaRectForms));
  EXPECT_EQ(detail::LaneBlurFunc, ChooseForm(level, detail::kLaneBlurForms));
  // A second start-up binds nothing anew.
  const auto before = LineAlphaBlendFunc;
  LineAlphaBlendFunc = detail::LineAlphaBlend;
  Initialize();
  EXPECT_EQ(LineAlphaBlendFunc, detail::LineAlphaBlend);
  LineAlphaBlendFunc = before;
}

TEST(Kernels, LevelNamesParseBackAndUnknownCapsNothing) {
  using detail::TKernelLevel;
  for (TKernelLevel level : {TKernelLevel::Plain, TKernelLevel::Mmx, TKernelLevel::Sse2, TKernelLevel::Avx2,
                             TKernelLevel::Avx512}) {
    const std::string name = detail::KernelLevelName(level);
    const std::wstring wide(name.begin(), name.end());
    EXPECT_EQ(detail::ParseKernelLevel(wide.c_str(), TKernelLevel::Mmx), level) << name;
  }
  EXPECT_EQ(detail::ParseKernelLevel(L"SSE2", TKernelLevel::Plain), TKernelLevel::Sse2);
  for (const wchar_t* bad : {L"", L"sse", L"sse22", L"avx", L"fast"})
    EXPECT_EQ(detail::ParseKernelLevel(bad, TKernelLevel::Avx2), TKernelLevel::Avx2);
  EXPECT_EQ(detail::ParseKernelLevel(nullptr, TKernelLevel::Avx2), TKernelLevel::Avx2);
}

TEST(Kernels, ClearAlphaKeysOnLow24Bits) {
  std::vector<uint32_t> px = {0xFF7F007F, 0x337F007F, 0xFF7F0080, 0xFF7E007F, 0xFF7F007F};
  ClearAlphaFunc(px.data(), 4, 0x7F007F);
  EXPECT_EQ(px, (std::vector<uint32_t>{0x007F007F, 0x007F007F, 0xFF7F0080, 0xFF7E007F, 0xFF7F007F}));
  ClearAlphaFunc(px.data() + 4, 1, 0xAB7F007F);  // only the key's low 24 bits count
  EXPECT_EQ(px[4], 0x007F007Fu);
}

TEST(Kernels, LineTransparentSkipsKeyPixels) {
  std::vector<TkaColor> src = {0x007F007F, 0xFF7F007F, 0x00A0B0C0, 0x117F0080};
  std::vector<TkaColor> dst(5, 0x01020304);
  LineTransparentFunc(src.data(), dst.data(), 4);
  EXPECT_EQ(dst, (std::vector<TkaColor>{0x01020304, 0x01020304, 0xFFA0B0C0, 0xFF7F0080, 0x01020304}));
}

TEST(Kernels, RunKernelsWriteExactlyCountPixels) {
  std::vector<uint32_t> px(6, 0x11223344);
  FillLongwordFunc(px.data() + 1, 3, 0xDEADBEEF);
  FillAlphaFunc(px.data() + 3, 2, 0x7F);
  FillLongwordFunc(px.data(), 0, 0);
  FillAlphaFunc(px.data(), 0, 0);
  MoveLongwordFunc(px.data(), px.data() + 5, 0);
  ClearAlphaFunc(px.data(), 0, 0x11223344);
  LineTransparentFunc(px.data(), px.data() + 5, 0);
  EXPECT_EQ(CopyShownFunc(px.data(), px.data() + 5, 0), 0);
  EXPECT_EQ(px, (std::vector<uint32_t>{0x11223344, 0xDEADBEEF, 0xDEADBEEF, 0x7FADBEEF, 0x7F223344, 0x11223344}));
}

// Runs end where the first byte changes, where A does not go one up or its low byte wraps to 0,
// and where B changes; a first byte of 0 makes a run of records whose first byte is 0.
TEST(Kernels, RecordRunsAndFills) {
  std::vector<uint8_t> r(5 * 6);
  FillRecordsFunc(r.data(), 4, 9, 0x12FE, 0x3456);
  EXPECT_EQ(r[0], 9);
  EXPECT_EQ(r[5 * 1 + 1], 0xFF);
  EXPECT_EQ(r[5 * 2 + 1], 0x00);
  EXPECT_EQ(r[5 * 2 + 2], 0x13);
  EXPECT_EQ(r[5 * 3 + 4], 0x34);
  EXPECT_EQ(RecordRunFunc(r.data(), 4), 2) << "A's low byte wraps at the third record";
  EXPECT_EQ(RecordRunFunc(r.data() + 10, 2), 2);
  EXPECT_EQ(RecordRunFunc(r.data(), 1), 1);
  EXPECT_EQ(RecordRunFunc(r.data(), 0), 0);
  r[5 * 3 + 3] = 0x57;
  EXPECT_EQ(RecordRunFunc(r.data() + 10, 2), 1) << "B changes";
  FillRecordsFunc(r.data(), 6, 0, 7, 7);
  r[5 * 2 + 1] = 99;
  r[5 * 4] = 1;
  EXPECT_EQ(RecordRunFunc(r.data(), 6), 4) << "first bytes of 0, whatever follows them";
}

TEST(Kernels, CopyShownStopsAtTheFirstPixelWithAlphaZero) {
  const std::vector<TkaColor> src{0xFF000001, 0x01000002, 0x80000003, 0x00FFFFFF, 0xFF000005};
  std::vector<TkaColor> dst(5, 0xABABABAB);
  EXPECT_EQ(CopyShownFunc(src.data(), dst.data(), 5), 3);
  EXPECT_EQ(dst, (std::vector<TkaColor>{0xFF000001, 0x01000002, 0x80000003, 0xABABABAB, 0xABABABAB}));
  EXPECT_EQ(CopyShownFunc(src.data() + 4, dst.data() + 4, 1), 1);
  EXPECT_EQ(dst[4], 0xFF000005u);
}

TEST(Kernels, MoveTowardsLowerAddressesDoesNotSmear) {
  std::vector<uint32_t> px(20);
  for (uint32_t i = 0; i < 20; ++i) px[i] = i;
  MoveLongwordFunc(px.data() + 5, px.data(), 15);
  for (uint32_t i = 0; i < 15; ++i) EXPECT_EQ(px[i], i + 5);
  std::vector<uint32_t> other(3, 0);
  MoveLongwordFunc(px.data(), other.data(), 3);
  EXPECT_EQ(other, (std::vector<uint32_t>{5, 6, 7}));
}

// A 5 x 4 buffer filled inside the inclusive rectangle (x1, y1)..(x2, y2).
struct RectCase {
  int x1, y1, x2, y2;
  int written;
};

TEST(Kernels, RectangleKernelsHonourInclusiveCorners) {
  const RectCase cases[] = {
      {1, 1, 3, 2, 6}, {2, 2, 2, 2, 1}, {2, 1, 1, 3, 0}, {1, 2, 3, 1, 0}, {0, 0, 4, 3, 20},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << ".." << c.x2 << "," << c.y2);
    std::vector<uint32_t> fill(20, 0x00112233), alpha(20, 0x00112233);
    FillLongwordRectFunc(fill.data(), 5, 4, c.x1, c.y1, c.x2, c.y2, 0xCAFEBABE);
    FillAlphaRectFunc(alpha.data(), 5, 4, c.x1, c.y1, c.x2, c.y2, 0x80);
    int written = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        EXPECT_EQ(fill[y * 5 + x], inside ? 0xCAFEBABE : 0x00112233u) << x << "," << y;
        EXPECT_EQ(alpha[y * 5 + x], inside ? 0x80112233 : 0x00112233u) << x << "," << y;
        written += inside;
      }
    EXPECT_EQ(written, c.written);
  }
}

}  // namespace
