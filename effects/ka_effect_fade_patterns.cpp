// Random pixels, "Stream" and "Plasma" (registry rows 32 to 34, 53 and 54).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "core/ka_ui_thread.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"
#include "vcl/sysutils.h"

namespace ka_effect::detail {

namespace {

// ---- Random pixels ----
//
// The pixel members show the cells of a random order of the whole matrix, the first count of
// them: the order is a shuffle drawn from the shared generator seeded with the cell count, so the
// same size gives the same order in every frame and every run, and the cells of a lower
// percentage are among those of a higher one. The order of a size is kept between frames
// (one shuffle per transition instead of ever longer searches for free cells near 100 %), and
// the generator is left in the state the shuffle leaves it in, whether it ran or was kept.

uint32_t CellsOf(int32_t W, int32_t H) { return static_cast<uint32_t>(W) * static_cast<uint32_t>(H); }

// A frame reads the place of every cell, so places are kept coarsely, a byte per cell (the place
// shifted right until the last fits), and exactly only as the cell at every place: a frame reads
// those of the places that share a byte with its count.
struct TPixelOrder {
  uint32_t cells = 0;
  std::unique_ptr<uint8_t[]> coarse;   // the place of every cell >> CoarseShift(cells)
  std::unique_ptr<int32_t[]> cell_at;  // the cell at every place
  uint32_t seed_after = 0;
};
// The orders of the last two sizes, for transitions of different sizes running side by side.
// They belong to the UI thread (core/ka_ui_thread.h).
TPixelOrder pixel_orders[2];
int next_order = 0;
const ka_ui_thread::TUiThreadMark ordersThread;
// An order made ahead of a run's first frame (PrepareFadeTables) on a helper thread, which only
// writes its cells and answers the generator's state after it. The helper is waited for before the
// order is used or freed, also as the program ends: the holder waits itself rather than relying on
// its order being freed after the wait for the helper's result.
struct TPendingOrder {
  TPixelOrder order;
  std::future<uint32_t> done;
  ~TPendingOrder() {
    if (done.valid()) done.wait();
  }
};
TPendingOrder pending;

// The shift that brings every place of Cells below 256.
int CoarseShift(uint32_t Cells) {
  int shift = 0;
  while (((Cells - 1) >> shift) > 255) ++shift;
  return shift;
}

// The order shuffled as the shared generator seeded with Cells shuffles it (on a state of its
// own, so that a helper thread can draw it), into the room Coarse and CellAt (Cells each) give;
// answers the state it leaves.
uint32_t Shuffle(uint8_t* Coarse, int32_t* CellAt, uint32_t Cells) {
  int32_t* place = CellAt;  // the place of every cell, until it is turned round below
  for (uint32_t i = 0; i < Cells; ++i) place[i] = static_cast<int32_t>(i);
  uint32_t seed = Cells;
  for (uint32_t i = Cells - 1; i >= 1; --i) std::swap(place[i], place[vcl::RandomFrom(seed, int32_t(i + 1))]);
  const int shift = CoarseShift(Cells);
  for (uint32_t i = 0; i < Cells; ++i) Coarse[i] = static_cast<uint8_t>(place[i] >> shift);
  // Turned round in place, cycle by cycle: a cell whose entry is done holds its complement.
  for (uint32_t start = 0; start < Cells; ++start) {
    if (place[start] < 0) continue;
    int32_t before = static_cast<int32_t>(start), at = place[start];
    while (at != static_cast<int32_t>(start)) {
      const int32_t next = place[at];
      place[at] = ~before;  // the cell at place `at` is the one whose place it is
      before = at;
      at = next;
    }
    place[start] = ~before;
  }
  for (uint32_t i = 0; i < Cells; ++i) CellAt[i] = ~place[i];
  return seed;
}

// Room for the order of Cells cells.
void Allocate(TPixelOrder& Order, uint32_t Cells) {
  Order.coarse.reset(new uint8_t[Cells]);
  Order.cell_at.reset(new int32_t[Cells]);
  Order.cells = Cells;
}

TPixelOrder* FindOrder(uint32_t Cells) {
  ordersThread.Touched();
  TPixelOrder* found = nullptr;
  for (TPixelOrder& o : pixel_orders)
    if (o.cells == Cells && o.cell_at) found = &o;
  return found;
}

// The pending order, its helper finished; empty where there is none.
TPixelOrder TakePending() {
  ordersThread.Touched();
  if (pending.done.valid()) pending.order.seed_after = pending.done.get();
  return std::exchange(pending.order, TPixelOrder());
}

// The order of a size: kept, prepared ahead, or made now.
TPixelOrder& OrderOf(uint32_t Cells) {
  TPixelOrder* found = FindOrder(Cells);
  if (!found) {
    TPixelOrder made = pending.order.cells == Cells ? TakePending() : TPixelOrder();
    found = &pixel_orders[next_order];
    next_order = (next_order + 1) % 2;
    *found = TPixelOrder();  // the order it replaces goes before a new one is made
    if (!made.cell_at) {
      Allocate(made, Cells);
      made.seed_after = Shuffle(made.coarse.get(), made.cell_at.get(), Cells);
    }
    *found = std::move(made);
  }
  return *found;
}

const TPixelOrder& PixelOrder(uint32_t Cells) {
  const TPixelOrder& order = OrderOf(Cells);
  vcl::RandSeed = order.seed_after;
  return order;
}

void PreparePixelOrder(uint32_t Cells) {
  if (Cells == 0 || FindOrder(Cells) || pending.order.cells == Cells) return;
  TakePending();
  try {
    Allocate(pending.order, Cells);
    pending.done = std::async(std::launch::async, [coarse = pending.order.coarse.get(),
                                                   cell_at = pending.order.cell_at.get(), Cells] {
      return Shuffle(coarse, cell_at, Cells);
    });
  } catch (...) {
    // No memory or no helper thread now: the first frame makes the order.
    pending.order = TPixelOrder();
  }
}

bool KeepsPixelOrder(TkaProc Proc, int32_t W, int32_t H) {
  return W > 0 && H > 0 &&
         (Proc == ToProc(FadeMatrixPixel) || Proc == ToProc(FadeMatrixPixelFade) || Proc == ToProc(FadeMatrixPixelLine));
}

// Sets every cell of the W x H matrix among the first Count of the order to Alpha, or where
// Columns is given to Columns[its column]. Each cell is set at most once, so the cells found by
// their byte and those at the places after them may go in either order.
void SetFirstCells(PkaMatrixFade Matrix, int32_t W, int32_t H, uint32_t Count, uint8_t Alpha,
                   const uint8_t* Columns = nullptr) {
  const TPixelOrder& order = PixelOrder(CellsOf(W, H));
  const int shift = CoarseShift(order.cells);
  const uint32_t below = Count >> shift;  // the bytes of places all among the first Count
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    const size_t first = size_t(Top) * W;
    if (!Columns) {
      SetWhereKeyBelow(Matrix + first, order.coarse.get() + first, size_t(Bottom - Top) * W, below, Alpha);
      return;
    }
    for (size_t row = first; row < size_t(Bottom) * W; row += size_t(W))
      SetWhereKeyBelow(Matrix + row, order.coarse.get() + row, size_t(W), below, Alpha, Columns);
  });
  for (uint32_t place = below << shift; place < Count; ++place) {
    const int32_t cell = order.cell_at[place];
    Matrix[cell] = Columns ? Columns[cell % W] : Alpha;
  }
}

// ---- Plasma tables, fixed ----

constexpr int kPlasmaSize = 512;

struct TPlasmaTables {
  std::array<int32_t, kPlasmaSize> sin_lut, cos_lut;
  std::array<uint8_t, kPlasmaSize> colors;

  TPlasmaTables() {
    constexpr int n = kPlasmaSize, half = kPlasmaSize / 2;
    for (int i = 0; i < n; ++i) {
      const double angle = 2 * std::numbers::pi * i / n;
      sin_lut[i] = (vcl::Trunc(std::sin(angle) * half) + half) & (n - 1);
      cos_lut[i] = (vcl::Trunc(std::cos(angle) * half) + half) & (n - 1);
    }
    FillColors();
  }

  // A 16.16 walk over 13 keys alternating 255, 255, 0, 0, ..., blending neighbouring keys.
  void FillColors() {
    static constexpr uint8_t keys[13] = {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    constexpr int32_t n = kPlasmaSize - 1;
    const int32_t ii = (12 << 16) / n;
    int32_t p = 0, c2 = 0;
    for (int32_t x = 0; x < n; ++x, p += ii) {
      const int32_t key = p >> 16;
      const int32_t c1 = keys[key];
      c2 = keys[std::min(key + 1, 12)];
      const int32_t w2 = p & 0xFFFF, w1 = 65536 - w2;
      if (ii - w1 > w1) colors[x] = static_cast<uint8_t>(c2);
      else if (ii - w2 > w2) colors[x] = static_cast<uint8_t>(c1);
      else colors[x] = static_cast<uint8_t>((c1 * w1 + c2 * w2) >> 16);
    }
    colors[n] = static_cast<uint8_t>(c2);
  }
};

const TPlasmaTables& PlasmaTables() {
  static const TPlasmaTables tables;
  return tables;
}

}  // namespace

void PrepareFadeTables(TkaProc Proc, int32_t W, int32_t H) {
  if (KeepsPixelOrder(Proc, W, H)) PreparePixelOrder(CellsOf(W, H));
}

void MakeFadeTables(TkaProc Proc, int32_t W, int32_t H) {
  if (KeepsPixelOrder(Proc, W, H)) OrderOf(CellsOf(W, H));
}

void ReleaseFadeCaches() {
  TakePending();
  for (TPixelOrder& o : pixel_orders) o = TPixelOrder();
  ReleaseShapeCovers();
}

void FadeMatrixPixel(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (P == 0 || W <= 0 || H <= 0) return;
  const uint32_t cells = CellsOf(W, H);
  SetFirstCells(Matrix, W, H, static_cast<uint32_t>(Rnd(P / 100.0 * cells)), 255);
}

void FadeMatrixPixelFade(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (P == 0 || W <= 0 || H <= 0) return;
  const uint32_t cells = CellsOf(W, H);
  SetFirstCells(Matrix, W, H, static_cast<uint32_t>(Rnd(static_cast<double>(cells) * P / 100)),
                static_cast<uint8_t>(Rnd(P / 100.0 * 255)));
}

// Random cells whose opacity falls off from the left edge: column i gets
// Rnd(Rnd(2P - i * step) / 100 * 255), at most 255. With step = W * 0.1 / P the fall-off over the
// width grows with the square of the width, and matrices wider than 316 cells never finished
// (the old image stayed in their right-hand columns); wider matrices therefore keep the slope of
// a 316-cell one relative to their width, step = 316^2 * 0.1 / (W * P), and every width ends
// all 255 at 100 %.
void FadeMatrixPixelLine(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (P == 0 || W <= 0 || H <= 0) return;
  constexpr int32_t kWidestExact = 316;
  const uint32_t count = static_cast<uint32_t>(Rnd(static_cast<double>(P) * W * H / 100));
  const int32_t dx = Rnd(P / 100.0 * (2 * W - 1));
  const double span = W <= kWidestExact ? W * 0.1 : kWidestExact * kWidestExact * 0.1 / W;
  const double step = span / P;
  const int32_t columns = std::min(dx + 1, W);
  static std::vector<uint8_t> column_alpha;  // kept between frames, on the UI thread
  column_alpha.assign(static_cast<size_t>(W), 0);
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t v = std::max(Rnd(2.0 * P - i * step), 0);
    column_alpha[i] = static_cast<uint8_t>(std::min(Rnd(v / 100.0 * 255), 255));
  }
  SetFirstCells(Matrix, W, H, count, 0, column_alpha.data());
}

// Columns fill from the top down after a delay of up to 79 steps, neighbouring columns with
// similar delays. Step t of a column sets its row start + t - 1 and a full column only sets its
// rows again, so after T steps a column holds rows 0 .. start + T - 1.
void FadeStream(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (W <= 0 || H <= 0) return;
  vcl::RandSeed = CellsOf(W, H);
  static std::vector<int32_t> start;  // kept between frames, on the UI thread
  start.resize(static_cast<size_t>(W));
  for (int32_t i = 0; i < W; ++i) start[i] = -vcl::Random(80);
  for (int32_t pass = 1; pass <= 8; ++pass)
    for (int32_t i = pass; i <= W - 1 - pass; ++i) start[i] = (start[i - 1] + 2 * start[i] + start[i + 1]) / 4;
  const int32_t steps = ::MulDiv(H + 79, P, 100) + 1;
  for (int32_t i = 0; i < W; ++i) start[i] = std::min(start[i] + steps - 1, H - 1);  // the last row set
  ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
    for (int32_t j = Top; j < Bottom; ++j)
      SetWhereKeyAbove(Matrix + static_cast<size_t>(j) * W, start.data(), static_cast<size_t>(W), j - 1, 255);
  });
}

// Dark plasma values turn over first. A row is a turn of one 512-cell pattern, so each row's
// pattern is computed once and copied across; and as both tables repeat every 512 rows, each row
// from the 512th on is a copy of one of the first 512.
void FadePlasma(PkaMatrixFade Matrix, int32_t W, int32_t H, uint8_t P) {
  if (W <= 0 || H <= 0) return;
  const TPlasmaTables& t = PlasmaTables();
  const int32_t level = ::MulDiv(2 * P, 255, 100);
  std::array<uint8_t, kPlasmaSize> shown;  // each colour's cell at this level
  for (int v = 0; v < kPlasmaSize; ++v) shown[v] = static_cast<uint8_t>(std::clamp(level - t.colors[v], 0, 255));
  ForEachRowBand(W, std::min(H, kPlasmaSize), [&](int32_t Top, int32_t Bottom) {
    std::array<uint8_t, kPlasmaSize> pattern;
    for (int32_t y = Top; y < Bottom; ++y) {
      const int32_t xx = t.sin_lut[y], yy = t.cos_lut[y];
      for (int u = 0; u < kPlasmaSize; ++u) pattern[u] = shown[(t.sin_lut[u] + yy) & (kPlasmaSize - 1)];
      uint8_t* row = Matrix + static_cast<size_t>(y) * W;
      for (int32_t x = 0; x < W;) {
        const int32_t u = (x + xx) & (kPlasmaSize - 1);
        const int32_t run = std::min(kPlasmaSize - u, W - x);
        std::copy_n(pattern.data() + u, run, row + x);
        x += run;
      }
    }
  });
  if (H <= kPlasmaSize) return;
  ForEachRowBand(W, H - kPlasmaSize, [&](int32_t Top, int32_t Bottom) {
    for (int32_t y = kPlasmaSize + Top; y < kPlasmaSize + Bottom; ++y)
      std::copy_n(Matrix + static_cast<size_t>(y & (kPlasmaSize - 1)) * W, W, Matrix + static_cast<size_t>(y) * W);
  });
}

}  // namespace ka_effect::detail
