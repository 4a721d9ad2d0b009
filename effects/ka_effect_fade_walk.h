// Unit ka_effect, private: the cells of the fade effects' shapes, handed one by one (as matrix
// indexes) to a plot function, so that the same walk draws a shape or records which shapes set
// a cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/ka_kernel_forms.h"
#include "effects/ka_effect_fade.h"

namespace ka_effect::detail {

// The integer DDA from (x1, y1) to (x2, y2): with len the larger of |dx| and |dy|, point m
// (0..len) lies m steps along the major axis and floor(((m + 1) * minor - 1) / len) steps along
// the minor one (0 when the minor distance is 0); the direction of an axis is +1 when its delta
// is positive, else -1. Only the points inside the matrix rows Top..Bottom - 1 are walked: lines
// of the soft and rotating effects reach far beyond the matrix, and a band of rows can be drawn
// on its own.
template <class Plot>
void WalkLineRows(int32_t Width, int32_t Top, int32_t Bottom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  Plot plot) {
  if (Width <= 0 || Top >= Bottom) return;
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  const int64_t ix = dx < 0 ? -dx : dx;
  const int64_t iy = dy < 0 ? -dy : dy;
  const int64_t len = std::max(ix, iy);
  if (len == 0) {
    if (x1 >= 0 && x1 < Width && y1 >= Top && y1 < Bottom) plot(static_cast<size_t>(y1) * Width + x1);
    return;
  }
  const bool x_major = ix >= iy;
  const int64_t a1 = x_major ? x1 : y1, b1 = x_major ? y1 : x1;
  const int64_t sa = (x_major ? dx : dy) > 0 ? 1 : -1;
  const int64_t sb = (x_major ? dy : dx) > 0 ? 1 : -1;
  const int64_t minor = x_major ? iy : ix;
  // The first and last position inside along each axis.
  const int64_t aMin = x_major ? 0 : Top, aMax = x_major ? Width - 1 : Bottom - 1;
  const int64_t bMin = x_major ? Top : 0, bMax = x_major ? Bottom - 1 : Width - 1;

  // Steps m along the major axis that stay inside.
  int64_t lo = std::max<int64_t>(sa > 0 ? aMin - a1 : a1 - aMax, 0);
  int64_t hi = std::min(sa > 0 ? aMax - a1 : a1 - aMin, len);
  // Steps k along the minor axis that stay inside, turned into bounds on m.
  const int64_t klo = std::max<int64_t>(sb > 0 ? bMin - b1 : b1 - bMax, 0);
  const int64_t khi = sb > 0 ? bMax - b1 : b1 - bMin;
  if (khi < klo || lo > hi) return;
  // Every operand below is at least 0; most fit 32 bits, whose division is several times faster
  // (a band of rows walks thousands of lines per frame).
  const auto divide = [](int64_t a, int64_t b) {
    return (a | b) >> 32 == 0 ? int64_t(uint32_t(a) / uint32_t(b)) : a / b;
  };
  if (minor == 0) {
    if (klo > 0) return;
  } else {
    lo = std::max(lo, divide(klo * len + minor, minor) - 1);
    hi = std::min(hi, divide((khi + 1) * len, minor) - 1);
  }
  if (lo > hi) return;

  const int64_t first = (lo + 1) * minor - 1;
  const int64_t k = minor == 0 ? 0 : divide(first, len);
  int64_t rem = minor == 0 ? 0 : first - k * len;
  const int64_t x = x_major ? a1 + sa * lo : b1 + sb * k;
  const int64_t y = x_major ? b1 + sb * k : a1 + sa * lo;
  const ptrdiff_t major_step = x_major ? sa : sa * Width;
  const ptrdiff_t minor_step = x_major ? sb * Width : sb;
  ptrdiff_t at = static_cast<ptrdiff_t>(y * Width + x);
  for (int64_t m = lo; m <= hi; ++m) {
    plot(static_cast<size_t>(at));
    at += major_step;
    rem += minor;
    if (rem >= len) {
      rem -= len;
      at += minor_step;
    }
  }
}

// The line through the whole Width x Height matrix.
template <class Plot>
void WalkLine(int32_t Width, int32_t Height, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot) {
  if (Height > 0) WalkLineRows(Width, 0, Height, x1, y1, x2, y2, plot);
}

// The farthest a cell of the matrix lies from (xc, yc).
inline double FarthestCell(int32_t Width, int32_t Height, int32_t xc, int32_t yc) {
  const double far_x = std::max(std::abs(static_cast<double>(xc)), std::abs(static_cast<double>(Width - 1 - xc)));
  const double far_y = std::max(std::abs(static_cast<double>(yc)), std::abs(static_cast<double>(Height - 1 - yc)));
  return std::sqrt(far_x * far_x + far_y * far_y);
}

// One step of the midpoint walk: x on by one, and y down by one where d says the circle has passed it.
inline void MidpointStep(int64_t& x, int64_t& y, int64_t& d) {
  if (d < 0) {
    d += 4 * x + 6;
  } else {
    d += 4 * (x - y) + 10;
    --y;
  }
  ++x;
}

// The midpoint walk of one circle; Clip tests every cell against the rows Top..Bottom - 1 of
// the matrix, and ClipColumns against its columns, which a circle wholly inside them does without.
// A band of rows walks only as far as the circle still reaches its rows.
template <bool Clip, bool ClipColumns, class Plot>
void MidpointCircle(int32_t Width, int32_t Top, int32_t Bottom, int64_t xc, int64_t yc, int64_t radius, Plot& plot) {
  // The cells (xc +- a, row) and (xc +- (a + 1), row).
  auto pair = [&](int64_t row, int64_t a) {
    if (Clip && (row < Top || row >= Bottom)) return;
    if (!ClipColumns) {
      const size_t at = static_cast<size_t>(row * Width + xc);
      plot(at + a), plot(at - a), plot(at + a + 1), plot(at - a - 1);
      return;
    }
    for (const int64_t col : {xc + a, xc - a, xc + a + 1, xc - a - 1})
      if (col >= 0 && col < Width) plot(static_cast<size_t>(row * Width + col));
  };
  auto symmetry = [&](int64_t x, int64_t y) {
    pair(yc + y, x);
    pair(yc - y, x);
    pair(yc + x, y);
    pair(yc - x, y);
  };
  // Rows yc +- b lie in the band only for b from nearest to farthest. As y is never below x, the
  // walk leaves the band for good once x passes farthest.
  const int64_t nearest = Clip ? std::max<int64_t>({0, Top - yc, yc - (Bottom - 1)}) : 0;
  const int64_t farthest = Clip ? std::max<int64_t>(Bottom - 1 - yc, yc - Top) : radius;
  int64_t x = 0, y = radius, d = 3 - 2 * radius;
  // The walk's state at step At >= 1: its d stays 2 (x + 1)^2 + y^2 + (y - 1)^2 - 2 radius^2, and
  // from x = 1 on its y is the largest with 2 x^2 + y^2 + (y - 1)^2 below 2 radius^2.
  const int64_t r2 = 2 * radius * radius;
  const auto seek = [&](int64_t At) {
    const auto excess = [&](int64_t at, int64_t v) { return 2 * at * at + v * v + (v - 1) * (v - 1) - r2; };
    x = At;
    y = static_cast<int64_t>(std::ceil((1 + std::sqrt(std::max(0.0, static_cast<double>(2 * r2 - 4 * x * x - 1)))) / 2)) - 1;
    y = std::max<int64_t>(y, 0);
    while (y > 0 && excess(x, y) >= 0) --y;
    while (excess(x, y + 1) < 0) ++y;
    d = excess(x + 1, y);
  };
  // The first x at which y is at most Limit: y <= Limit once 2x^2 >= r2 - (Limit + 1)^2 - Limit^2.
  const auto fallsTo = [&](int64_t Limit) {
    const int64_t fall = r2 - (Limit + 1) * (Limit + 1) - Limit * Limit;
    int64_t at = fall <= 0 ? 0 : static_cast<int64_t>(std::sqrt(static_cast<double>(fall) / 2));
    while (2 * at * at < fall) ++at;
    while (at > 0 && 2 * (at - 1) * (at - 1) >= fall) --at;
    return at;
  };
  // Nothing is plotted while rows yc +- y lie beyond the band and the cells (yc +- x, xc +- y...)
  // do too: until x reaches nearest, or a circle wider than the matrix falls back within its
  // columns, whichever is later. That skips most of the steps of the circles that reach beyond
  // the matrix, which a closing soft circle walks by the hundred.
  if (Clip && radius > 0) {
    int64_t start = nearest;
    if (ClipColumns) start = std::max(start, fallsTo(std::max<int64_t>(xc, Width - 1 - xc)));
    start = std::min(start, fallsTo(farthest));
    if (start > 0) seek(start);
  }
  while (x < y) {
    if (Clip && x > farthest) return;
    // Rows yc +- y have left the band for good and rows yc +- x have not reached it yet (a band
    // far above or below the centre): the steps between plot nothing.
    if (Clip && y < nearest && x < nearest) {
      seek(nearest);
      if (x >= y) break;
    }
    symmetry(x, y);
    MidpointStep(x, y, d);
  }
  if (x == y) symmetry(x, y);
}

// Midpoint circle, two cells thick: each step sets (xc +- u, yc +- y) for u = x, x + 1 and
// (xc +- v, yc +- x) for v = y, y + 1. Only the cells in the rows Top..Bottom - 1 are walked
// (Bottom -1: to the last row).
template <class Plot>
void WalkCircle(int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius, Plot plot, int32_t Top = 0,
                int32_t Bottom = -1) {
  if (Bottom < 0) Bottom = Height;
  if (Width <= 0 || Height <= 0 || radius < 0 || Top >= Bottom) return;
  // A circle wholly beyond the matrix sets nothing: its cells lie at least radius - 2 from the centre.
  if (radius > FarthestCell(Width, Height, xc, yc) + 3) return;
  // Its cells lie within radius + 1 of the centre along each axis.
  const int64_t reach = static_cast<int64_t>(radius) + 1;
  if (yc + reach < Top || yc - reach >= Bottom) return;
  // Most circles of a band of rows leave it above or below yet lie within the matrix's columns.
  const bool columns = xc - reach < 0 || xc + reach >= Width;
  if (!columns && yc - reach >= Top && yc + reach < Bottom)
    MidpointCircle<false, false>(Width, Top, Bottom, xc, yc, radius, plot);
  else if (!columns)
    MidpointCircle<true, false>(Width, Top, Bottom, xc, yc, radius, plot);
  else
    MidpointCircle<true, true>(Width, Top, Bottom, xc, yc, radius, plot);
}

// A closed path through Count points, a line from each to the next and from the last to the
// first, in the rows Top..Bottom - 1.
template <class Plot>
void WalkPolygon(int32_t Width, int32_t Top, int32_t Bottom, const int32_t* xs, const int32_t* ys, int Count,
                 Plot& plot) {
  for (int i = 0; i < Count; ++i) {
    const int j = (i + 1) % Count;
    WalkLineRows(Width, Top, Bottom, xs[i], ys[i], xs[j], ys[j], plot);
  }
}

// ---- Families of shapes drawn with a growing index k ----

enum class TShapeFamily {
  CircleCentre,  // circle of radius k around (Cx, Cy)
  CircleCorner,  // circle of radius k around the bottom-left cell
  Diamond,       // diamond outline of half-diagonals (Rnd(k * sx), Rnd(k * sy)) around the centre
  Rotate,        // line from the bottom-left cell to (W - 1, H - k), or for k >= H to (W - (k - H), 0)
  SoftDiagonal,  // line (0, Rnd(k * sy)) - (Rnd(k * sx), 0)
  Plus,          // outline of a plus sign of half-sizes (Rnd(k * sx), Rnd(k * sy))
  Rect,          // rectangle outline of half-sizes (Rnd(k * sx), Rnd(k * sy)) around the centre
  DiagonalIn,    // lines (0, H - 1 - Y) - (X, H - 1) and (W - X, 0) - (W - 1, Y), see DiagonalSteps
  DiagonalOut,   // lines (0, H - 1 - Y) - (W - X, 0) and (X, H - 1) - (W - 1, Y), see DiagonalSteps
};

// (X, Y) of index k of the soft diagonal members: two positions start at 0 and grow after every
// index by (W / H, 1) when H > W, else by (1, H / W), added up in double; X and Y are their
// rounded values.
inline void DiagonalSteps(int32_t W, int32_t H, int32_t k, int32_t& X, int32_t& Y) {
  const bool tall = H > W;
  const double gx = tall ? static_cast<double>(W) / H : 1.0, gy = tall ? 1.0 : static_cast<double>(H) / W;
  double fx = 0, fy = 0;
  for (int32_t i = 0; i < k; ++i) fx += gx, fy += gy;
  X = Rnd(fx);
  Y = Rnd(fy);
}

// The two lines of a diagonal member at steps (X, Y), in the rows Top..Bottom - 1.
template <class Plot>
void WalkDiagonal(TShapeFamily Family, int32_t W, int32_t H, int32_t X, int32_t Y, Plot& plot, int32_t Top,
                  int32_t Bottom) {
  if (Family == TShapeFamily::DiagonalIn) {
    WalkLineRows(W, Top, Bottom, 0, H - 1 - Y, X, H - 1, plot);
    WalkLineRows(W, Top, Bottom, W - X, 0, W - 1, Y, plot);
  } else {
    WalkLineRows(W, Top, Bottom, 0, H - 1 - Y, W - X, 0, plot);
    WalkLineRows(W, Top, Bottom, X, H - 1, W - 1, Y, plot);
  }
}

// The families whose shapes are closed paths through corners (CornersOf).
inline bool IsOutline(TShapeFamily Family) {
  return Family == TShapeFamily::Diamond || Family == TShapeFamily::Plus || Family == TShapeFamily::Rect;
}

// The corners of shape k of the outline families (Diamond, Plus, Rect) in the order they are
// walked, into Xs and Ys (room for 12); their count, 0 for the other families.
inline int CornersOf(TShapeFamily Family, int32_t W, int32_t H, int32_t k, int32_t* Xs, int32_t* Ys) {
  const int32_t cx = W / 2, cy = H / 2;
  const TAspect aspect = AspectOf(W, H);
  const int32_t x = aspect.X(k), y = aspect.Y(k);
  const auto put = [&](std::initializer_list<int32_t> xs, std::initializer_list<int32_t> ys) {
    std::copy(xs.begin(), xs.end(), Xs);
    std::copy(ys.begin(), ys.end(), Ys);
    return static_cast<int>(xs.size());
  };
  switch (Family) {
    case TShapeFamily::Diamond: return put({cx, cx - x, cx, cx + x}, {cy + y, cy, cy - y, cy});
    case TShapeFamily::Plus: {
      const int32_t a = x / 2, b = y / 2;
      return put({cx - a, cx - a, cx - x, cx - x, cx - a, cx - a, cx + a, cx + a, cx + x, cx + x, cx + a, cx + a},
                 {cy + y, cy + b, cy + b, cy - b, cy - b, cy - y, cy - y, cy - b, cy - b, cy + b, cy + b, cy + y});
    }
    case TShapeFamily::Rect: return put({cx - x, cx - x, cx + x, cx + x}, {cy + y, cy - y, cy - y, cy + y});
    default: return 0;
  }
}

// Shape k of a family; with Top and Bottom, only its cells in those rows (Bottom -1: to the last).
template <class Plot>
void WalkShape(TShapeFamily Family, int32_t W, int32_t H, int32_t k, Plot plot, int32_t Top = 0, int32_t Bottom = -1) {
  if (Bottom < 0) Bottom = H;
  if (H <= 0 || Top >= Bottom) return;
  const auto WalkLine = [&](int32_t, int32_t, int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot& p) {
    WalkLineRows(W, Top, Bottom, x1, y1, x2, y2, p);
  };
  const TAspect aspect = AspectOf(W, H);
  switch (Family) {
    case TShapeFamily::CircleCentre: return WalkCircle(W, H, W / 2, H / 2, k, plot, Top, Bottom);
    case TShapeFamily::CircleCorner: return WalkCircle(W, H, 0, H - 1, k, plot, Top, Bottom);
    case TShapeFamily::Diamond:
    case TShapeFamily::Plus:
    case TShapeFamily::Rect: {
      int32_t xs[12], ys[12];
      const int count = CornersOf(Family, W, H, k, xs, ys);
      return detail::WalkPolygon(W, Top, Bottom, xs, ys, count, plot);
    }
    case TShapeFamily::Rotate:
      if (k < H) return WalkLine(W, H, 0, H - 1, W - 1, H - k, plot);
      return WalkLine(W, H, 0, H - 1, W - (k - H), 0, plot);
    case TShapeFamily::SoftDiagonal: return WalkLine(W, H, 0, aspect.Y(k), aspect.X(k), 0, plot);
    case TShapeFamily::DiagonalIn:
    case TShapeFamily::DiagonalOut: {
      int32_t sx, sy;
      DiagonalSteps(W, H, k, sx, sy);
      return WalkDiagonal(Family, W, H, sx, sy, plot, Top, Bottom);
    }
  }
}

// Shapes From..To of a family in order, each cell of shape k handed to Plot(k, i); only the cells
// in the rows Top..Bottom - 1. The diagonal members' steps are added up along the way, as
// DiagonalSteps adds them up for one index.
template <class Plot>
void WalkShapes(TShapeFamily Family, int32_t W, int32_t H, int32_t From, int32_t To, Plot plot, int32_t Top,
                int32_t Bottom) {
  if (Family != TShapeFamily::DiagonalIn && Family != TShapeFamily::DiagonalOut) {
    for (int32_t k = From; k <= To; ++k) WalkShape(Family, W, H, k, [&](size_t i) { plot(k, i); }, Top, Bottom);
    return;
  }
  if (H <= 0 || Top >= Bottom) return;
  const bool tall = H > W;
  const double gx = tall ? static_cast<double>(W) / H : 1.0, gy = tall ? 1.0 : static_cast<double>(H) / W;
  double fx = 0, fy = 0;
  for (int32_t k = 0; k <= To; ++k) {
    if (k >= From) {
      const auto at = [&](size_t i) { plot(k, i); };
      WalkDiagonal(Family, W, H, Rnd(fx), Rnd(fy), at, Top, Bottom);
    }
    fx += gx, fy += gy;
  }
}

// ---- Shapes 0..k together ----
//
// Circles, diamonds, plus signs and rectangles grow by at most a cell a side from one index to the
// next, so shapes 0..k together set exactly the cells of shape k's outline and of all it encloses,
// one span of columns a row (checked cell for cell against the walks for many sizes and every k).
// A frame whose first shapes all take one alpha fills those spans instead of walking each shape.

inline bool FillsShapes(TShapeFamily Family) {
  return Family == TShapeFamily::CircleCentre || Family == TShapeFamily::CircleCorner || IsOutline(Family);
}

// The columns Lo..Hi that WalkLineRows sets in row Row of the line (x1, y1) - (x2, y2), with its
// rounding; false where it sets none.
inline bool LineColumnsInRow(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t Row, int64_t& Lo, int64_t& Hi) {
  const int64_t dx = x2 - x1, dy = y2 - y1;
  const int64_t ix = dx < 0 ? -dx : dx, iy = dy < 0 ? -dy : dy;
  const int64_t len = std::max(ix, iy), sx = dx > 0 ? 1 : -1;
  if (len == 0) {
    Lo = Hi = x1;
    return Row == y1;
  }
  if (ix >= iy) {
    // A run of steps m along x, the ones at j = floor(((m + 1) * iy - 1) / len) steps along y.
    const int64_t j = dy > 0 ? Row - y1 : y1 - Row;
    if (j < 0 || j > iy || (iy == 0 && j != 0)) return false;
    int64_t lo = 0, hi = len;
    if (iy > 0) {
      lo = std::max(lo, (j * len + iy) / iy - 1);
      hi = std::min(hi, (j + 1) * len / iy - 1);
    }
    if (lo > hi) return false;
    Lo = std::min(x1 + sx * lo, x1 + sx * hi);
    Hi = std::max(x1 + sx * lo, x1 + sx * hi);
    return true;
  }
  // One cell a row, step m along y.
  const int64_t m = dy > 0 ? Row - y1 : y1 - Row;
  if (m < 0 || m > len) return false;
  Lo = Hi = x1 + (ix == 0 ? 0 : sx * (((m + 1) * ix - 1) / len));
  return true;
}

// How far the midpoint circle of Radius reaches from its centre's column in the rows t above and
// below its centre: Reach[t] for t in 0..Radius (its two cells thick walk sets its farthest cells
// there), from the walk's own steps.
inline void CircleReach(int64_t Radius, std::vector<int64_t>& Reach) {
  Reach.assign(static_cast<size_t>(Radius) + 1, -1);
  const auto note = [&](int64_t t, int64_t a) { Reach[static_cast<size_t>(t)] = std::max(Reach[static_cast<size_t>(t)], a + 1); };
  int64_t x = 0, y = Radius, d = 3 - 2 * Radius;
  for (; x < y; MidpointStep(x, y, d)) note(y, x), note(x, y);
  if (x == y) note(x, y);
}

// Sets shape k of an outline family (Diamond, Plus, Rect) to Alpha in the rows Top..Bottom - 1:
// the cells its walk sets, a level edge's cells as one run.
inline void SetOutline(TShapeFamily Family, uint8_t* m, int32_t W, int32_t H, int32_t k, uint8_t Alpha, int32_t Top,
                       int32_t Bottom) {
  int32_t xs[12], ys[12];
  const int count = CornersOf(Family, W, H, k, xs, ys);
  const auto plot = [=](size_t i) { m[i] = Alpha; };
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    if (ys[i] != ys[j]) {
      WalkLineRows(W, Top, Bottom, xs[i], ys[i], xs[j], ys[j], plot);
    } else if (ys[i] >= Top && ys[i] < Bottom) {
      const int32_t lo = std::max(std::min(xs[i], xs[j]), 0), hi = std::min(std::max(xs[i], xs[j]), W - 1);
      if (lo <= hi) std::memset(m + static_cast<size_t>(ys[i]) * W + lo, Alpha, static_cast<size_t>(hi - lo + 1));
    }
  }
}

// Sets to Alpha the cells that shapes 0..K of a family FillsShapes allows set, in the rows
// Top..Bottom - 1.
inline void FillShapes(TShapeFamily Family, uint8_t* m, int32_t W, int32_t H, int32_t K, uint8_t Alpha, int32_t Top,
                       int32_t Bottom) {
  Top = std::max(Top, 0);
  Bottom = std::min(Bottom, H);
  if (K < 0 || W <= 0 || Top >= Bottom) return;
  const auto fill = [&](int64_t row, int64_t lo, int64_t hi) {
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, W - 1);
    if (lo <= hi) std::memset(m + row * W + lo, Alpha, static_cast<size_t>(hi - lo + 1));
  };
  if (Family == TShapeFamily::CircleCentre || Family == TShapeFamily::CircleCorner) {
    const bool centre = Family == TShapeFamily::CircleCentre;
    const int64_t xc = centre ? W / 2 : 0, yc = centre ? H / 2 : H - 1;
    std::vector<int64_t> reach;
    CircleReach(K, reach);
    for (int64_t row = Top; row < Bottom; ++row) {
      const int64_t t = row < yc ? yc - row : row - yc;
      if (t <= K && reach[static_cast<size_t>(t)] >= 0) fill(row, xc - reach[static_cast<size_t>(t)], xc + reach[static_cast<size_t>(t)]);
    }
    return;
  }
  int32_t xs[12], ys[12];
  const int count = CornersOf(Family, W, H, K, xs, ys);
  for (int64_t row = Top; row < Bottom; ++row) {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      int64_t l, h;
      if (LineColumnsInRow(xs[i], ys[i], xs[j], ys[j], row, l, h)) lo = std::min(lo, l), hi = std::max(hi, h);
    }
    if (lo <= hi) fill(row, lo, hi);
  }
}

}  // namespace ka_effect::detail

namespace ka_effect::detail {

// Shapes First..Last of a family in one alpha. A Background other than 0 is written first to
// every cell, as a cleared matrix holds 0 (a closing member draws its opening one over it).
void DrawShapes(TShapeFamily Family, PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t First, int32_t Last,
                uint8_t Alpha, uint8_t Background = 0);
// Shapes 0..Last of a family, shape k in Alpha[k], each over the ones before; Background as above.
void DrawSoftShapes(TShapeFamily Family, PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t Last,
                    const uint8_t* Alpha, uint8_t Background = 0);
// The soft shapes' frame from a family's cover table: every cell i < Count with Smallest[i] <=
// Last set to Alpha[min(Largest[i], Last)]. Its forms give the same cells and read Alpha only up
// to Alpha[Last]; the AVX2 form runs only where the processor has AVX2. The unit's start-up binds
// ShowSoftCoveredFunc from the family's table at the level the pixel kernels were bound at, so
// that a cap reaches it too.
void ShowSoftCovered(PkaMatrixFade Matrix, const uint16_t* Smallest, const uint16_t* Largest, size_t Count,
                     uint16_t Last, const uint8_t* Alpha);
void Avx2_ShowSoftCovered(PkaMatrixFade Matrix, const uint16_t* Smallest, const uint16_t* Largest, size_t Count,
                          uint16_t Last, const uint8_t* Alpha);
using TShowSoftCovered = void (*)(PkaMatrixFade Matrix, const uint16_t* Smallest, const uint16_t* Largest,
                                  size_t Count, uint16_t Last, const uint8_t* Alpha);
inline constexpr ka_bitmap::detail::TKernelForm<TShowSoftCovered> kShowSoftCoveredForms[] = {
    {ka_bitmap::detail::TKernelLevel::Plain, ShowSoftCovered}, {ka_bitmap::detail::TKernelLevel::Avx2, Avx2_ShowSoftCovered}};
extern TShowSoftCovered ShowSoftCoveredFunc;
// Shapes 0..Band.Length() of a family in the band's alphas over a cleared matrix; Inverted, every
// value v of that as 255 - v (a closing member), each cell written once by the thread of its rows
// rather than the whole matrix inverted after.
void DrawBand(TShapeFamily Family, PkaMatrixFade Matrix, int32_t Width, int32_t Height, const TSoftBand& Band,
              bool Inverted = false);

}  // namespace ka_effect::detail
