// The run kernels with vector lanes, written once for any instruction set that supplies the few
// operations of a lanes type (see ka_bitmap_kernels_sse2.cpp). Each instruction set's unit
// includes this after its target pragma, so that its instantiation is compiled for that set
// alone. Every form gives the plain form's pixels bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/ka_assert.h"
#include "core/ka_color.h"
#include "core/ka_kernel_forms.h"

namespace ka_bitmap::detail::pixel_lanes {

constexpr uint32_t kColourMask = 0x00FFFFFF;
constexpr uint32_t kTransparentKey = kaTransparentVar & kColourMask;

// Steps over a run kLanes pixels at a time; the last few go through a register-sized buffer, so
// nothing past the run is read or written. Step(s, d) gives the new d (Map2), Step(p) the new p
// (Map1).
template <typename TLanes, typename TStep>
inline void Map2(const TkaColor* Src, TkaColor* Dst, int32_t Count, TStep Step) {
  constexpr int32_t n = TLanes::kLanes;
  KA_ASSERT(Count <= 0 || (Src != nullptr && Dst != nullptr));
  int32_t i = 0;
  for (; i + n <= Count; i += n) TLanes::Store(Dst + i, Step(TLanes::Load(Src + i), TLanes::Load(Dst + i)));
  if (i < Count) {
    TkaColor s[n] = {}, d[n] = {};
    const size_t bytes = static_cast<size_t>(Count - i) * sizeof(TkaColor);
    std::memcpy(s, Src + i, bytes);
    std::memcpy(d, Dst + i, bytes);
    TLanes::Store(d, Step(TLanes::Load(s), TLanes::Load(d)));
    std::memcpy(Dst + i, d, bytes);
  }
  TLanes::Leave();
}

template <typename TLanes, typename TStep>
inline void Map1(TkaColor* Pixels, int32_t Count, TStep Step) {
  Map2<TLanes>(Pixels, Pixels, Count, [&](typename TLanes::TReg p, typename TLanes::TReg) { return Step(p); });
}

// The MMX line blend's bytes: per byte, alpha included, (Dst * 256 + (Src - Dst) * a) shr 8 in
// 16-bit lanes (which wrap exactly: the true value never exceeds 255 * 256); alpha 255 stores
// Src, alpha 0 gives Dst already. Unpacking and packing stay within 128-bit lanes, so pixels keep
// their places.
template <typename TLanes>
inline typename TLanes::TReg Blend(typename TLanes::TReg s, typename TLanes::TReg d) {
  using L = TLanes;
  const auto zero = L::Zero();
  const auto alpha = L::Srl32(s, 24);
  const auto lanes = L::Or(alpha, L::Sll32(alpha, 16));  // a in both 16-bit halves
  const auto half = [](auto s16, auto d16, auto a16) {
    return L::Srl16(L::Add16(L::Sll16(d16, 8), L::Mul16(L::Sub16(s16, d16), a16)), 8);
  };
  const auto lo = half(L::UnpackLo8(s, zero), L::UnpackLo8(d, zero), L::UnpackLo32(lanes, lanes));
  const auto hi = half(L::UnpackHi8(s, zero), L::UnpackHi8(d, zero), L::UnpackHi32(lanes, lanes));
  return L::Select(L::Eq32(alpha, L::Set(255)), s, L::PackUs16(lo, hi));
}

template <typename TLanes>
void LineAlphaBlend(PkaColor Src, PkaColor Dst, int32_t Count) {
  Map2<TLanes>(Src, Dst, Count, [](auto s, auto d) { return Blend<TLanes>(s, d); });
}

// Src with alpha 255 where its colour is not the key; Dst stays under key pixels.
template <typename TLanes>
void LineTransparent(PkaColor Src, PkaColor Dst, int32_t Count) {
  using L = TLanes;
  const auto mask = L::Set(kColourMask), key = L::Set(kTransparentKey), opaque = L::Set(AlphaMask);
  Map2<L>(Src, Dst, Count, [&](auto s, auto d) { return L::Select(L::Eq32(L::And(s, mask), key), d, L::Or(s, opaque)); });
}

template <typename TLanes>
void FillAlpha(void* Pixels, int32_t Count, uint8_t Alpha) {
  using L = TLanes;
  const auto mask = L::Set(kColourMask), alpha = L::Set(static_cast<uint32_t>(Alpha) << 24);
  Map1<L>(static_cast<TkaColor*>(Pixels), Count, [&](auto p) { return L::Or(L::And(p, mask), alpha); });
}

// Alpha cleared where a pixel's colour equals Value's.
template <typename TLanes>
void ClearAlpha(void* Pixels, int32_t Count, uint32_t Value) {
  using L = TLanes;
  const auto mask = L::Set(kColourMask), key = L::Set(Value & kColourMask);
  Map1<L>(static_cast<TkaColor*>(Pixels), Count, [&](auto p) {
    const auto colour = L::And(p, mask);
    return L::Select(L::Eq32(colour, key), colour, p);
  });
}

// Whole registers while none of their pixels has alpha 0; the plain form takes the rest from the
// register that holds the first such pixel on.
template <typename TLanes>
int32_t CopyShown(const TkaColor* Src, TkaColor* Dst, int32_t Count) {
  using L = TLanes;
  const auto alpha = L::Set(AlphaMask), zero = L::Zero();
  int32_t i = 0;
  for (; i + L::kLanes <= Count; i += L::kLanes) {
    const auto p = L::Load(Src + i);
    if (!L::None(L::Eq32(L::And(p, alpha), zero))) break;
    L::Store(Dst + i, p);
  }
  L::Leave();
  return i + ka_bitmap::detail::CopyShown(Src + i, Dst + i, Count - i);
}

}  // namespace ka_bitmap::detail::pixel_lanes
