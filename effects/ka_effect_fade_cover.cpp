// Families of shapes drawn with a growing index: circles, diamonds, rotating lines, soft
// diagonals, plus signs and rectangles.
//
// Their effects draw up to a few thousand shapes per frame, every cell several times over. Drawn
// once for every index, the shapes of a family tell each cell which indexes set it; for these
// families those indexes are mostly consecutive, so a frame needs only the smallest and the
// largest of them: a cell shows when one of the frame's indexes is among them, and the last of
// the frame's shapes to set it is the smaller of its largest index and the frame's last. A few
// cells (the diagonals of tall matrices skip some) have a second run of indexes, kept aside. Where
// some cell's indexes make more than two runs, or the indexes do not fit the table, the shapes are
// drawn one by one.
//
// The tables of the families and sizes asked for last are kept, at most two full-HD frames' worth
// of them (a table takes four bytes a cell, one frame's worth at full HD and Resolution 1), or the
// one table in use where that alone is larger; they go with the other frame memory once no
// transition has run for a while.
#include <emmintrin.h>

#include <algorithm>
#include <list>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_threads.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade_walk.h"

namespace ka_effect::detail {

namespace {

constexpr uint16_t kNoIndex = 0xFFFF;

// A cell's second run of indexes.
struct TSecondRun {
  uint32_t cell;
  uint16_t smallest, largest;
};

struct TShapeCover {
  TShapeFamily family = TShapeFamily::CircleCentre;
  int32_t width = 0, height = 0;
  int32_t last = -1;          // the largest index recorded; -1 when there is no table
  bool consecutive = false;   // every cell's indexes are consecutive
  bool twoRuns = false;       // every cell's indexes make at most two runs
  std::vector<uint16_t> smallest, largest;  // of the first run
  std::vector<TSecondRun> second;           // ascending by cell
};

// Several tables, so that transitions of different sizes running side by side (controls animate in
// slots of their own) do not rebuild them every frame; the least recently used gives way.
constexpr size_t kCoverBytes = size_t(2) * 1920 * 1080 * 4;
std::list<TShapeCover> covers;  // the most recently used first

size_t BytesOf(const TShapeCover& c) {
  return (c.smallest.capacity() + c.largest.capacity()) * sizeof(uint16_t) + c.second.capacity() * sizeof(TSecondRun);
}

// The largest index any member of the family asks for (larger circles lie beyond the matrix).
int32_t LastIndexOf(TShapeFamily Family, int32_t W, int32_t H) {
  const int32_t big = BigOf(W, H);
  switch (Family) {
    case TShapeFamily::CircleCentre: return static_cast<int32_t>(FarthestCell(W, H, W / 2, H / 2)) + 4;
    case TShapeFamily::CircleCorner: return static_cast<int32_t>(FarthestCell(W, H, 0, H - 1)) + 4;
    case TShapeFamily::Diamond: return std::max(big, Rnd(big * 2.5) / 2);
    case TShapeFamily::Rotate: return 2 * (W + H);
    case TShapeFamily::SoftDiagonal: return Rnd(HypotOf(W, H) * 2.5);
    case TShapeFamily::Plus: return Rnd(big * 2.5) / 2;
    case TShapeFamily::Rect: return Rnd(big * 1.6) / 2;
    case TShapeFamily::DiagonalIn:
    case TShapeFamily::DiagonalOut: return big - 1;
  }
  return -1;
}

void BuildCover(TShapeCover& c, TShapeFamily Family, int32_t W, int32_t H) {
  c.family = Family, c.width = W, c.height = H;
  c.last = LastIndexOf(Family, W, H);
  std::vector<uint16_t>().swap(c.smallest);
  std::vector<uint16_t>().swap(c.largest);
  if (c.last < 0 || c.last >= kNoIndex) {
    c.last = -1;
    return;
  }
  const size_t cells = static_cast<size_t>(W) * H;
  c.smallest.resize(cells);
  c.largest.resize(cells);
  std::vector<TSecondRun>().swap(c.second);
  std::vector<int32_t> secondOf(cells);  // where a cell's second run is in its band's list
  // Bands of rows are recorded on several threads: each walks every shape in order through its
  // own rows only, so a cell sees its indexes in the order one walk of the whole matrix shows them.
  struct TBand {
    std::vector<TSecondRun> second;
    bool moreRuns = false;
  };
  const int32_t workers = FrameWorkers(int64_t(cells));
  const int32_t rows = (H + workers - 1) / workers;
  std::vector<TBand> bands(size_t((H + rows - 1) / rows));
  ka_threads::ParallelFor(int32_t(bands.size()), workers, [&](int32_t, int32_t b) {
    TBand& band = bands[size_t(b)];
    const int32_t top = b * rows, bottom = std::min(H, top + rows);
    const size_t from = size_t(top) * W, to = size_t(bottom) * W;
    std::fill(c.smallest.begin() + ptrdiff_t(from), c.smallest.begin() + ptrdiff_t(to), kNoIndex);
    std::fill(c.largest.begin() + ptrdiff_t(from), c.largest.begin() + ptrdiff_t(to), 0);
    std::fill(secondOf.begin() + ptrdiff_t(from), secondOf.begin() + ptrdiff_t(to), -1);
    for (int32_t k = 0; k <= c.last; ++k) {
      const uint16_t index = static_cast<uint16_t>(k);
      WalkShape(Family, W, H, k, [&](size_t i) {
        KA_ASSERT(i >= from && i < to);
        uint16_t& largest = secondOf[i] < 0 ? c.largest[i] : band.second[size_t(secondOf[i])].largest;
        if (c.smallest[i] == kNoIndex) {
          c.smallest[i] = c.largest[i] = index;
        } else if (largest + 1 == index) {
          largest = index;
        } else if (largest != index) {
          if (secondOf[i] >= 0) band.moreRuns = true;
          else secondOf[i] = int32_t(band.second.size()), band.second.push_back({uint32_t(i), index, index});
        }
      }, top, bottom);
    }
  });
  bool moreRuns = false;
  for (TBand& band : bands) {
    std::sort(band.second.begin(), band.second.end(),
              [](const TSecondRun& a, const TSecondRun& b) { return a.cell < b.cell; });
    c.second.insert(c.second.end(), band.second.begin(), band.second.end());
    moreRuns = moreRuns || band.moreRuns;
  }
  c.consecutive = c.second.empty();
  c.twoRuns = !moreRuns;
}

const TShapeCover& CoverOf(TShapeFamily Family, int32_t W, int32_t H) {
  for (auto c = covers.begin(); c != covers.end(); ++c)
    if (c->family == Family && c->width == W && c->height == H) {
      covers.splice(covers.begin(), covers, c);
      return covers.front();
    }
  // Room is made before the new table is built, so the bound holds at the peak too.
  size_t held = size_t(W) * H * 2 * sizeof(uint16_t);
  for (const TShapeCover& c : covers) held += BytesOf(c);
  while (!covers.empty() && held > kCoverBytes) {
    held -= BytesOf(covers.back());
    covers.pop_back();
  }
  covers.emplace_front();
  BuildCover(covers.front(), Family, W, H);
  return covers.front();
}

// Sets to Alpha every cell from From to To - 1 with smallest <= Last and largest >= First
// (0 <= First <= Last <= 0xFFFE).
void ShowCovered(PkaMatrixFade m, const TShapeCover& c, size_t From, size_t To, uint16_t First, uint16_t Last,
                 uint8_t Alpha) {
  const __m128i last = _mm_set1_epi16(static_cast<short>(Last)), first = _mm_set1_epi16(static_cast<short>(First));
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  // Unsigned a <= b is a saturating a - b of 0.
  auto shows = [&](size_t i) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.smallest.data() + i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c.largest.data() + i));
    return _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(lo, last), zero), _mm_cmpeq_epi16(_mm_subs_epu16(first, hi), zero));
  };
  KA_ASSERT(From <= To && To <= c.smallest.size() && To <= c.largest.size());
  size_t i = From;
  for (; i + 16 <= To; i += 16) {
    const __m128i mask = _mm_packs_epi16(shows(i), shows(i + 8));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + i), _mm_or_si128(_mm_and_si128(mask, alpha), _mm_andnot_si128(mask, old)));
  }
  for (; i < To; ++i)
    if (c.smallest[i] <= Last && c.largest[i] >= First) m[i] = Alpha;
}

}  // namespace

TShowSoftCovered ShowSoftCoveredFunc = ShowSoftCovered;

void ShowSoftCovered(PkaMatrixFade m, const uint16_t* Smallest, const uint16_t* Largest, size_t Count, uint16_t Last,
                     const uint8_t* Alpha) {
  for (size_t i = 0; i < Count; ++i) {
    const uint8_t shown = Alpha[std::min(Largest[i], Last)];
    m[i] = Smallest[i] <= Last ? shown : m[i];
  }
}

void DrawShapes(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, int32_t First, int32_t Last, uint8_t Alpha) {
  if (W <= 0 || H <= 0 || Last < 0) return;
  First = std::max(First, 0);
  if (First > Last) return;
  const TShapeCover& c = CoverOf(Family, W, H);
  // From index 0 only the smallest index matters; a later start needs consecutive indexes.
  if (c.last >= Last && (First == 0 || c.consecutive)) {
    ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
      ShowCovered(m, c, size_t(Top) * W, size_t(Bottom) * W, static_cast<uint16_t>(First), static_cast<uint16_t>(Last), Alpha);
    });
    return;
  }
  for (int32_t k = First; k <= Last; ++k) WalkShape(Family, W, H, k, [=](size_t i) { m[i] = Alpha; });
}

void DrawSoftShapes(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, int32_t Last, const uint8_t* Alpha) {
  if (W <= 0 || H <= 0 || Last < 0) return;
  const TShapeCover& c = CoverOf(Family, W, H);
  if (c.last >= 0 && c.twoRuns) {
    // Indexes beyond the table's last set no cell the table does not know of.
    const uint16_t last = static_cast<uint16_t>(std::min(Last, c.last));
    const TShowSoftCovered show = ShowSoftCoveredFunc;
    ForEachRowBand(W, H, [&](int32_t Top, int32_t Bottom) {
      const size_t first = size_t(Top) * W, count = size_t(Bottom - Top) * W;
      KA_ASSERT(first + count <= c.smallest.size());
      show(m + first, &c.smallest[first], &c.largest[first], count, last, Alpha);
    });
    // A second run reached by the frame's last index sets its cell after the first.
    for (const TSecondRun& r : c.second) {
      KA_ASSERT(r.cell < c.smallest.size());
      if (r.smallest <= last) m[r.cell] = Alpha[std::min(r.largest, last)];
    }
    if (Last <= c.last) return;
    for (int32_t k = c.last + 1; k <= Last; ++k) WalkShape(Family, W, H, k, [=](size_t i) { m[i] = Alpha[k]; });
    return;
  }
  for (int32_t k = 0; k <= Last; ++k) WalkShape(Family, W, H, k, [=](size_t i) { m[i] = Alpha[k]; });
}

void DrawBand(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, const TSoftBand& Band) {
  static std::vector<uint8_t> alpha;  // kept between frames
  alpha.resize(static_cast<size_t>(std::max(Band.Length(), 0)) + 1);
  for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = Band.Alpha(static_cast<int32_t>(k));
  DrawSoftShapes(Family, m, W, H, Band.Length(), alpha.data());
}

void FadeMatrixCircle(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius,
                      uint8_t Alpha) {
  WalkCircle(Width, Height, xc, yc, radius, [=](size_t i) { Matrix[i] = Alpha; });
}

void ReleaseShapeCovers() { covers.clear(); }

}  // namespace ka_effect::detail
