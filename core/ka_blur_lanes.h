// The stack blur with vector lanes, written once for any instruction set that supplies the few
// operations of a lanes type (see ka_blur_avx2.cpp). Each instruction set's unit includes this
// after its target pragma, so that its instantiation is compiled for that set alone.
//
// A pass blurs groups of TLanes::kGroup lines side by side, one lane per colour channel of each
// line (alpha included, unused). Along a line it keeps the double prefix sums Q of the pixels
// (edges repeated), from which the triangle-weighted sum around pixel x is
// T = Q(x+R+2) - 2 Q(x+1) + Q(x-R). The sums wrap around 32 bits, which leaves T exact, since T
// itself stays below 255 (R+1)^2 < 2^24; and T converts to float exactly, where one multiply by
// the scale and a truncation give T / (R+1)^2 rounded down (ka_blur.cpp proves the scale).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/ka_color.h"
#include "core/ka_kernel_forms.h"
#include "core/ka_threads.h"

namespace ka_bitmap::detail::blur_lanes {

// The steps of the inner loops are lambdas; they must melt into the loop for the sums to stay in
// registers.
#define KA_INLINE __attribute__((always_inline))

// Working storage for one group of lines at a time: the ring of Q, and a spare band or strip.
template <typename TLanes>
struct TScratch {
  static constexpr size_t kGroupWords = static_cast<size_t>(TLanes::kRegs) * TLanes::kWords;
  uint32_t* Ring;   // 2R+3 groups of Q
  TkaColor* Spare;  // a band turned into groups, or a narrow strip padded to a full group

  static size_t Words(int32_t Width, int32_t Height, int32_t Radius) {
    return (2 * static_cast<size_t>(Radius) + 3) * kGroupWords +
           static_cast<size_t>(std::max(Width, Height)) * TLanes::kGroup;
  }
  TScratch(uint32_t* Words, int32_t Radius)
      : Ring(Words), Spare(Ring + (2 * static_cast<size_t>(Radius) + 3) * kGroupWords) {}
};

// Count groups of kGroup pixels at Base, Stride pixels apart, blurred in place along the groups:
// group x's result is stored only after every group it reads from has been read, and the last
// group reads nothing more once its own result is stored.
template <typename TLanes>
void BlurGroups(TkaColor* Base, ptrdiff_t Stride, int32_t Count, int32_t Radius, float Scale, uint32_t* Ring) {
  using TReg = typename TLanes::TReg;
  constexpr int kRegs = TLanes::kRegs;
  constexpr size_t kGroupWords = TScratch<TLanes>::kGroupWords;
  TReg p[kRegs], q[kRegs];
  #pragma GCC unroll 8
  for (int k = 0; k < kRegs; ++k) p[k] = q[k] = TLanes::Zero();
  // Ring slots of Q(i), Q(i-R-1) and Q(i-2R-2), moving on together.
  uint32_t* const ringEnd = Ring + (2 * static_cast<size_t>(Radius) + 3) * kGroupWords;
  uint32_t* newest = Ring;
  const uint32_t* middle = ringEnd - (static_cast<size_t>(Radius) + 1) * kGroupWords;
  const uint32_t* oldest = Ring + kGroupWords;
  auto keep = [&]() KA_INLINE {
    #pragma GCC unroll 8
    for (int k = 0; k < kRegs; ++k) TLanes::Store(newest + k * TLanes::kWords, q[k]);
  };
  auto advance = [&](const TkaColor* pixels) KA_INLINE {
    #pragma GCC unroll 8
    for (int k = 0; k < kRegs; ++k) {
      q[k] = TLanes::Add(q[k], p[k]);
      p[k] = TLanes::Add(p[k], TLanes::Widen(pixels, k));
    }
  };
  auto rotate = [&]() KA_INLINE {
    newest = newest + kGroupWords == ringEnd ? Ring : newest + kGroupWords;
    middle = middle + kGroupWords == ringEnd ? Ring : middle + kGroupWords;
    oldest = oldest + kGroupWords == ringEnd ? Ring : oldest + kGroupWords;
  };
  // Q(-R) .. Q(R+1) from the pixels -R .. R, those outside the line repeating its ends.
  const TkaColor* last = Base + (Count - 1) * Stride;
  for (int32_t i = -Radius; i < Radius + 2; ++i) {
    keep();
    advance(Base + std::clamp(i, 0, Count - 1) * Stride);
    rotate();
  }
  // Result x from Q(x+R+2), then the pixel x+R+2 (or the last one) goes into the sums.
  const TkaColor* entering = Base + std::min(Radius + 2, Count - 1) * Stride;
  for (int32_t x = 0; x < Count; ++x) {
    keep();
    TReg quotient[kRegs];
    #pragma GCC unroll 8
    for (int k = 0; k < kRegs; ++k) {
      const TReg m = TLanes::Load(middle + k * TLanes::kWords);
      const TReg t = TLanes::Add(TLanes::Sub(q[k], TLanes::Add(m, m)), TLanes::Load(oldest + k * TLanes::kWords));
      quotient[k] = TLanes::Quotient(t, Scale);
    }
    TLanes::StorePixels(Base + x * Stride, quotient);
    if (x + 1 == Count) break;
    advance(entering);
    entering = entering == last ? last : entering + Stride;
    rotate();
  }
}

// Columns Strip*kGroup .. +kGroup of the image, blurred in place; a strip narrower than a group
// goes through Spare.
template <typename TLanes>
void BlurStrip(TkaColor* Pixels, int32_t W, int32_t H, int32_t Strip, int32_t Radius, float Scale,
               const TScratch<TLanes>& Scratch) {
  constexpr int G = TLanes::kGroup;
  const int32_t x0 = Strip * G, width = std::min(G, W - x0);
  if (width == G) return BlurGroups<TLanes>(Pixels + x0, W, H, Radius, Scale, Scratch.Ring);
  for (int32_t y = 0; y < H; ++y) {
    TkaColor* line = Scratch.Spare + static_cast<ptrdiff_t>(y) * G;
    std::memcpy(line, Pixels + static_cast<ptrdiff_t>(y) * W + x0, width * sizeof(TkaColor));
    std::fill(line + width, line + G, 0);
  }
  BlurGroups<TLanes>(Scratch.Spare, G, H, Radius, Scale, Scratch.Ring);
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(Pixels + static_cast<ptrdiff_t>(y) * W + x0, Scratch.Spare + static_cast<ptrdiff_t>(y) * G,
                width * sizeof(TkaColor));
}

// Rows Band*kGroup .. +kGroup of Source, blurred along the rows into Pixels: the band is turned
// into groups in Spare (pixel c of row k to Spare[c * kGroup + k]), blurred there and turned back.
template <typename TLanes>
void BlurBand(const TkaColor* Source, TkaColor* Pixels, int32_t W, int32_t H, int32_t Band, int32_t Radius,
              float Scale, const TScratch<TLanes>& Scratch) {
  constexpr int G = TLanes::kGroup;
  const int32_t height = std::min(G, H - Band * G);
  const TkaColor* from = Source + static_cast<ptrdiff_t>(Band) * G * W;
  TkaColor* rows = Pixels + static_cast<ptrdiff_t>(Band) * G * W;
  TkaColor* groups = Scratch.Spare;
  int32_t c = 0;
  if (height == G)
    for (; c + G <= W; c += G) TLanes::Transpose(from + c, W, groups + c * G, G);
  for (; c < W; ++c)
    for (int32_t k = 0; k < G; ++k) groups[c * G + k] = k < height ? from[k * W + c] : 0;
  BlurGroups<TLanes>(groups, G, W, Radius, Scale, Scratch.Ring);
  c = 0;
  if (height == G)
    for (; c + G <= W; c += G) TLanes::Transpose(groups + c * G, G, rows + c, W);
  for (; c < W; ++c)
    for (int32_t k = 0; k < height; ++k) rows[k * W + c] = groups[c * G + k];
}

// Both passes, rows first from Source into Pixels, then the columns of Pixels in place; bands and
// strips shared among Workers threads.
template <typename TLanes>
void BlurImage(const TkaColor* Source, TkaColor* Pixels, int32_t W, int32_t H, int32_t Radius, float Scale,
               int32_t Workers) {
  constexpr int G = TLanes::kGroup;
  const size_t words = TScratch<TLanes>::Words(W, H, Radius);
  const TBlurStorage storage(words * Workers);
  auto scratch = [&](int32_t worker) { return TScratch<TLanes>(storage.Words() + worker * words, Radius); };
  ka_threads::ParallelFor((H + G - 1) / G, Workers, [&](int32_t worker, int32_t band) {
    BlurBand<TLanes>(Source, Pixels, W, H, band, Radius, Scale, scratch(worker));
  });
  // Strips go to the threads a few cache lines' width at a time: threads writing to two parts of
  // one line would pass it back and forth, which is bound to happen only where tasks meet.
  constexpr int32_t kStripsPerTask = std::max(1, 256 / static_cast<int32_t>(G * sizeof(TkaColor)));
  const int32_t strips = (W + G - 1) / G;
  ka_threads::ParallelFor((strips + kStripsPerTask - 1) / kStripsPerTask, Workers, [&](int32_t worker, int32_t task) {
    for (int32_t strip = task * kStripsPerTask; strip < std::min(strips, (task + 1) * kStripsPerTask); ++strip)
      BlurStrip<TLanes>(Pixels, W, H, strip, Radius, Scale, scratch(worker));
  });
}

#undef KA_INLINE

}  // namespace ka_bitmap::detail::blur_lanes
