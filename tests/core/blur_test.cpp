// The stack blur against a direct evaluation of its definition: a triangular kernel over the
// rows, then over the columns, edges repeated, each pass rounding down, alpha 255.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/ka_bitmap.h"
#include "core/ka_kernel_forms.h"

namespace {

using namespace ka_bitmap;

std::vector<TkaColor> PixelsOf(const TkaBitmap& b) { return {b.Bits(), b.Bits() + b.Width() * b.Height()}; }

void Fill(TkaBitmap& b, const std::vector<TkaColor>& pixels) { std::copy(pixels.begin(), pixels.end(), b.Bits()); }

// One channel of one pass: sum of (R + 1 - |k|) * v[clamp(i + k)], divided by (R + 1)^2.
std::vector<uint32_t> TrianglePass(const std::vector<uint32_t>& v, int32_t n, int32_t stride, int32_t lines,
                                   int32_t lineStride, int64_t R) {
  std::vector<uint32_t> out(v.size());
  const uint64_t divsum = static_cast<uint64_t>(R + 1) * static_cast<uint64_t>(R + 1);
  for (int32_t line = 0; line < lines; ++line)
    for (int32_t i = 0; i < n; ++i) {
      uint64_t sum = 0;
      for (int64_t k = -R; k <= R; ++k) {
        const int64_t j = std::min<int64_t>(n - 1, std::max<int64_t>(0, i + k));
        sum += static_cast<uint64_t>(R + 1 - std::abs(k)) * v[line * lineStride + j * stride];
      }
      out[line * lineStride + i * stride] = static_cast<uint32_t>(sum / divsum);
    }
  return out;
}

std::vector<TkaColor> ClosedForm(const std::vector<TkaColor>& src, int32_t W, int32_t H, int32_t R) {
  std::vector<TkaColor> result(src.size(), AlphaMask);
  for (int shift : {0, 8, 16}) {
    std::vector<uint32_t> channel(src.size());
    for (size_t i = 0; i < src.size(); ++i) channel[i] = (src[i] >> shift) & 0xFF;
    const auto rows = TrianglePass(channel, W, 1, H, W, R);
    const auto columns = TrianglePass(rows, H, W, W, 1, R);
    for (size_t i = 0; i < src.size(); ++i) result[i] |= columns[i] << shift;
  }
  return result;
}

struct BlurCase {
  int32_t w, h, radius;
};
// Small and mid radii, radii beyond the width, the height or both, single rows and columns, sizes
// around the lane forms' groups of 8 and 16 lines, the largest lane radius, and the radii around
// the switch to 64-bit sums.
const BlurCase kBlurCases[] = {{17, 11, 1}, {17, 11, 2}, {31, 23, 5},  {40, 3, 9},    {3, 40, 9},    {1, 13, 4},
                               {13, 1, 4},  {9, 7, 12},  {6, 5, 40},   {2, 2, 100},   {64, 48, 30},  {33, 17, 160},
                               {16, 8, 3},  {35, 70, 3}, {5, 4, 2894}, {5, 4, 2895},  {3, 2, 5000}};

// The source pixels of a case, the same for every form.
std::vector<TkaColor> Source(const BlurCase& c) {
  std::mt19937 random(20261214 + c.w * 1000 + c.h * 10 + c.radius);
  std::vector<TkaColor> src(c.w * c.h);
  for (TkaColor& p : src) p = random();
  return src;
}

TEST(Blur, EqualsTheClosedFormOverRandomBitmapsAndRadii) {
  for (const BlurCase& c : kBlurCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " radius " << c.radius);
    const std::vector<TkaColor> src = Source(c);
    TkaBitmap b;
    b.SetSize(c.w, c.h);
    Fill(b, src);
    Blur(&b, c.radius);
    const std::vector<TkaColor> expected = ClosedForm(src, c.w, c.h, c.radius);
    EXPECT_EQ(PixelsOf(b), expected);
    // From a bitmap of its own, the source left as it was.
    TkaBitmap source, target;
    source.SetSize(c.w, c.h);
    target.SetSize(c.w, c.h);
    Fill(source, src);
    Blur(&source, &target, c.radius);
    EXPECT_EQ(PixelsOf(target), expected);
    EXPECT_EQ(PixelsOf(source), src);
    // The plain form on its own, whichever Blur picked, in place and from another buffer.
    std::vector<TkaColor> plain = src, into(src.size());
    detail::Blur(plain.data(), plain.data(), c.w, c.h, c.radius);
    EXPECT_EQ(plain, expected);
    detail::Blur(src.data(), into.data(), c.w, c.h, c.radius);
    EXPECT_EQ(into, expected);
  }
}

using LaneForm = detail::TKernelForm<detail::TkaLaneBlur>;
class LaneBlur : public testing::TestWithParam<LaneForm> {};

TEST_P(LaneBlur, EqualsTheClosedFormWithOneOrSeveralWorkers) {
  const LaneForm& f = GetParam();
  if (detail::ProcessorLevel() < f.Level)
    GTEST_SKIP() << "this processor cannot run the " << detail::KernelLevelName(f.Level) << " blur";
  for (const BlurCase& c : kBlurCases) {
    if (c.radius > detail::kLaneBlurRadiusLimit) continue;
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " radius " << c.radius);
    const std::vector<TkaColor> src = Source(c);
    const std::vector<TkaColor> expected = ClosedForm(src, c.w, c.h, c.radius);
    for (int32_t workers : {1, 3}) {
      std::vector<TkaColor> lanes = src, into(src.size());
      f.Form(lanes.data(), lanes.data(), c.w, c.h, c.radius, detail::LaneBlurScale(c.radius), workers);
      EXPECT_EQ(lanes, expected) << workers << " workers";
      f.Form(src.data(), into.data(), c.w, c.h, c.radius, detail::LaneBlurScale(c.radius), workers);
      EXPECT_EQ(into, expected) << workers << " workers, from another buffer";
    }
  }
}

// Every lane form of the family's table (its first entry stands for the plain form).
INSTANTIATE_TEST_SUITE_P(Levels, LaneBlur,
                         testing::ValuesIn(std::begin(detail::kLaneBlurForms) + 1, std::end(detail::kLaneBlurForms)),
                         [](const testing::TestParamInfo<LaneForm>& info) {
                           return std::string(detail::KernelLevelName(info.param.Level));
                         });

// The float quotient rounds down exactly for every radius the lane forms take: the product is
// monotonic in T, so checking both sides of every multiple of the divisor covers every T.
TEST(Blur, LaneScaleGivesExactQuotients) {
  for (int32_t radius = 1; radius <= detail::kLaneBlurRadiusLimit; ++radius) {
    const uint32_t weights = static_cast<uint32_t>((radius + 1) * (radius + 1));
    const float scale = detail::LaneBlurScale(radius);
    for (uint32_t q = 0; q <= 255; ++q)
      for (uint32_t t : {q * weights, q * weights + weights - 1}) {
        const volatile float product = static_cast<float>(static_cast<int32_t>(t)) * scale;
        ASSERT_EQ(static_cast<uint32_t>(static_cast<int32_t>(product)), t / weights) << "radius " << radius;
      }
  }
}

TEST(Blur, KnownResults) {
  struct Case {
    const char* what;
    int32_t w, h, radius;
    std::vector<TkaColor> before, after;
  };
  const Case cases[] = {
      {"uniform colour with alpha 0", 2, 2, 3, {0x00A36C9B, 0x00A36C9B, 0x00A36C9B, 0x00A36C9B},
       {0xFFA36C9B, 0xFFA36C9B, 0xFFA36C9B, 0xFFA36C9B}},
      {"single pixel, huge radius", 1, 1, 100000, {0x12345678}, {0xFF345678}},
      {"black, white, black", 3, 1, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000}, {0xFF3F3F3F, 0xFF7F7F7F, 0xFF3F3F3F}},
      {"key pixels blur like any other", 2, 1, 1, {0x007F007F, 0xFF000000}, {0xFF5F005F, 0xFF1F001F}},
      {"radius 0 leaves the pixels", 2, 1, 0, {0x007F007F, 0x12345678}, {0x007F007F, 0x12345678}},
      {"negative radius leaves the pixels", 2, 1, -3, {0x007F007F, 0x12345678}, {0x007F007F, 0x12345678}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TkaBitmap b;
    b.SetSize(c.w, c.h);
    b.SetAlphaBlend(true);
    b.SetTransparent(true);
    Fill(b, c.before);
    Blur(&b, c.radius);
    EXPECT_EQ(PixelsOf(b), c.after);
    EXPECT_TRUE(b.AlphaBlend());
    EXPECT_TRUE(b.Transparent());
  }
}

// Blurring into another bitmap is assigning and blurring in place: name and flags follow the
// source, and a target of another size takes the source's.
TEST(Blur, IntoAnotherBitmapAssignsIt) {
  const std::vector<TkaColor> src = {0x007F007F, 0xFF000000};
  for (const int32_t targetWidth : {2, 5}) {
    for (const int32_t radius : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "target width " << targetWidth << ", radius " << radius);
      TkaBitmap source, target;
      source.SetSize(2, 1);
      Fill(source, src);
      source.SetName(L"new look");
      source.SetTransparent(true);
      target.SetSize(targetWidth, 3);
      target.SetAlphaBlend(true);
      Blur(&source, &target, radius);
      const std::vector<TkaColor> blurred = {0xFF5F005F, 0xFF1F001F};
      EXPECT_EQ(PixelsOf(target), radius == 0 ? src : blurred);
      EXPECT_EQ(target.Name(), L"new look");
      EXPECT_TRUE(target.Transparent());
      EXPECT_FALSE(target.AlphaBlend());
    }
  }
  TkaBitmap source, target;
  source.SetSize(2, 1);
  target.SetSize(2, 1);
  Fill(target, {0x11223344, 0x55667788});
  EXPECT_THROW(Blur(&source, &target, 0x7FFFFFFF), vcl::EOutOfMemory);
  EXPECT_EQ(PixelsOf(target), (std::vector<TkaColor>{0x11223344, 0x55667788}));
  Blur(nullptr, &target, 3);
  Blur(&source, nullptr, 3);
}

TEST(Blur, EmptyBitmapsAndUnreachableRadii) {
  TkaBitmap empty;
  Blur(&empty, 3);
  EXPECT_TRUE(empty.Empty());
  Blur(nullptr, 3);

  TkaBitmap b;
  b.SetSize(2, 1);
  Fill(b, {0x11223344, 0x55667788});
  EXPECT_THROW(Blur(&b, 0x7FFFFFFF), vcl::EOutOfMemory);
  EXPECT_EQ(PixelsOf(b), (std::vector<TkaColor>{0x11223344, 0x55667788}));
}

}  // namespace
