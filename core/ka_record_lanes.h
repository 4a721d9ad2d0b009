// The five-byte record kernels with vector registers, written once for any instruction set that
// supplies the byte operations of its lanes type (see ka_bitmap_kernels_sse2.cpp); included
// after each unit's target pragma. Every form gives the plain form's result.
#pragma once

#include <cstdint>

#include "core/ka_kernel_forms.h"

namespace ka_bitmap::detail::record_lanes {

template <typename TLanes>
constexpr int32_t kBytes = TLanes::kLanes * 4;

// Byte positions 5m + Offset of the records one register holds whole, as a bit mask.
template <typename TLanes>
constexpr uint64_t Positions(int32_t Offset) {
  uint64_t mask = 0;
  for (int32_t m = 0; m < kBytes<TLanes> / 5; ++m) mask |= uint64_t(1) << (5 * m + Offset);
  return mask;
}

// A register of bytes that are Value at the positions 5m + Offset and 0 elsewhere.
template <typename TLanes>
typename TLanes::TReg Spread(int32_t Records, int32_t Offset, uint8_t Value, int32_t Start = 0) {
  uint8_t bytes[kBytes<TLanes>] = {};
  for (int32_t at = Offset - Start % 5; at < kBytes<TLanes>; at += 5)
    if (at >= 0 && (Start + at) / 5 < Records) bytes[at] = Value;
  return TLanes::Load(bytes);
}

// Each step compares one register of records with the register five bytes on: the pairs of
// neighbours it holds whole.
template <typename TLanes>
int32_t RecordRun(const uint8_t* Records, int32_t Count) {
  using L = TLanes;
  constexpr int32_t pairs = kBytes<L> / 5;
  constexpr uint64_t all = (uint64_t(1) << (5 * pairs)) - 1, firsts = Positions<L>(0), lows = Positions<L>(1);
  if (Count <= 0) return 0;
  const auto zero = L::Zero();
  int32_t i = 0;
  if (Records[0] == 0) {
    for (; (i + 1) * 5 + kBytes<L> <= Count * 5; i += pairs)
      if ((L::Eq8(L::Load(Records + (i + 1) * 5), zero) & firsts) != firsts) break;
  } else {
    const auto step = Spread<L>(pairs, 1, 1);
    for (; (i + 1) * 5 + kBytes<L> <= Count * 5; i += pairs) {
      const auto next = L::Load(Records + (i + 1) * 5);
      const uint64_t same = L::Eq8(L::Sub8(next, L::Load(Records + i * 5)), step);
      if ((same & all) != all || (L::Eq8(next, zero) & lows) != 0) break;
    }
  }
  L::Leave();
  return i + detail::RecordRun(Records + i * 5, Count - i);
}

// Blocks of kBytes records (five registers): a template of the block with A's low byte counting
// from 0, plus A's bytes where the block's low bytes do not wrap; the plain form elsewhere.
template <typename TLanes>
void FillRecords(uint8_t* Records, int32_t Count, uint8_t First, uint16_t A, uint16_t B) {
  using L = TLanes;
  constexpr int32_t n = kBytes<L>;
  if (Count < n) return detail::FillRecords(Records, Count, First, A, B);
  uint8_t block[5 * n];
  detail::FillRecords(block, n, First, 0, B);
  typename L::TReg shape[5], low[5], high[5];
  for (int32_t k = 0; k < 5; ++k) {
    shape[k] = L::Load(block + k * n);
    low[k] = Spread<L>(n, 1, 0xFF, k * n);
    high[k] = Spread<L>(n, 2, 0xFF, k * n);
  }
  int32_t i = 0;
  while (i + n <= Count) {
    const uint16_t a = uint16_t(A + i);
    if ((a & 0xFF) + n - 1 > 0xFF) {
      const int32_t toWrap = 0x100 - (a & 0xFF);
      detail::FillRecords(Records + i * 5, toWrap, First, a, B);
      i += toWrap;
      continue;
    }
    const auto l = L::Set8(uint8_t(a)), h = L::Set8(uint8_t(a >> 8));
    for (int32_t k = 0; k < 5; ++k)
      L::Store(Records + i * 5 + k * n, L::Add8(shape[k], L::Or(L::And(l, low[k]), L::And(h, high[k]))));
    i += n;
  }
  L::Leave();
  detail::FillRecords(Records + i * 5, Count - i, First, uint16_t(A + i), B);
}

}  // namespace ka_bitmap::detail::record_lanes
