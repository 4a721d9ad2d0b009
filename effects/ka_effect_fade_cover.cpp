// Families of shapes drawn with a growing index: circles, diamonds, rotating lines, soft
// diagonals, plus signs and rectangles.
//
// Their effects draw up to a few thousand shapes per frame, every cell several times over. Drawn
// once for every index, the shapes of a family tell each cell which indexes set it; a table of
// that serves every later frame.
//
// - A hard frame (shapes First..Last in one alpha) needs of a cell only the first index that sets
//   it in the order of recording: recorded upwards from 0, a cell shows when its first index is at
//   most Last (First is 0); recorded downwards from Last, when it is at least First.
// - A soft frame (shape k in alpha k, each over the ones before) needs the last of its shapes to
//   set a cell. For these families a cell's indexes are mostly consecutive, so the table keeps the
//   smallest and the largest of them, recorded upwards; a few cells (the diagonals of tall matrices
//   skip some) have a second run of indexes, kept aside. Where some cell's indexes make more than
//   two runs, the shapes of its band of rows are drawn one by one; where the indexes do not fit
//   the table, all of them.
//
// Memory: a hard table takes two bytes a cell, a soft one four (one frame's worth at full HD and
// Resolution 1). The tables of the families and sizes asked for last are kept, at most two full-HD
// frames' worth of them, or the one table in use where that alone is larger; they go with the other
// frame memory once no transition has run for a while.
//
// A table is kept in bands of rows. Fresh pages cost a fault each on first touch, dearer than
// walking a band's shapes: a frame prepares and records only a share of the table's bands, every
// shape of the family at once, and draws the shapes of the bands not yet recorded one by one,
// within their rows; a table's first frame draws them all so, and the table is whole a few frames
// later. A closing member's first frame asks for nearly every shape: where the family's first
// shapes together make a filled region (see FillsShapes), those of one alpha are filled row by row
// rather than walked.
#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/ka_assert.h"
#include "core/ka_threads.h"
#include "core/ka_ui_thread.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade_walk.h"
#include "vcl/scope.h"

namespace ka_effect::detail {

namespace {

constexpr uint16_t kNoIndex = 0xFFFF;

// A cell's second run of indexes.
struct TSecondRun {
  uint32_t cell;
  uint16_t smallest, largest;
};

enum class TCoverKind { FirstIndex, Runs };

// Table storage, left untouched until a band is prepared.
struct TFreeTable {
  void operator()(uint16_t* p) const { ::operator delete[](p, std::align_val_t(4096)); }
};
struct TTable {
  std::unique_ptr<uint16_t[], TFreeTable> cells;
  size_t capacity = 0;
  uint16_t* get() const { return cells.get(); }
  explicit operator bool() const { return bool(cells); }
};

// Storage for Cells values: the smallest of Spare (the storage of tables that gave way, whose pages
// are touched already) that holds them in at most Room bytes, else new storage.
TTable NewTable(size_t Cells, std::vector<TTable>& Spare, size_t Room) {
  auto best = Spare.end();
  for (auto s = Spare.begin(); s != Spare.end(); ++s)
    if (s->capacity >= Cells && s->capacity * sizeof(uint16_t) <= Room && (best == Spare.end() || s->capacity < best->capacity))
      best = s;
  if (best != Spare.end()) {
    TTable table = std::move(*best);
    Spare.erase(best);
    return table;
  }
  TTable table;
  table.cells.reset(static_cast<uint16_t*>(::operator new[](Cells * sizeof(uint16_t), std::align_val_t(4096))));
  table.capacity = Cells;
  return table;
}

// The rows of a table one thread records and reads at a time.
struct TCoverBand {
  int32_t top = 0, bottom = 0;
  size_t from = 0, to = 0;
  bool prepared = false;  // its cells hold every index of the family that sets them
  std::vector<TSecondRun> second;
  std::unordered_map<uint32_t, uint32_t> secondOf;  // cell -> its place in second
  bool moreRuns = false;  // some cell has a third run: the band's shapes are drawn one by one
};

struct TShapeCover {
  TShapeFamily family = TShapeFamily::CircleCentre;
  int32_t width = 0, height = 0;
  TCoverKind kind = TCoverKind::FirstIndex;
  bool downwards = false;  // recorded from top down (hard frames whose First is above 0)
  int32_t top = 0;         // downwards: the first index recorded
  int32_t last = -1;       // the family's largest index; -1 when there is no table
  TTable first;            // FirstIndex: the first index recorded; Runs: the smallest of the first run
  TTable largest;          // Runs: the largest of the first run
  std::vector<TCoverBand> bands;
  bool drawn = false;  // a frame was drawn with it
  // Until a band is first recorded, the storage of the tables that gave way for this one, which
  // it takes from within room bytes (see TakeStorage).
  std::vector<TTable> spare;
  size_t room = 0;
};

// Several tables, so that transitions of different sizes running side by side (controls animate in
// slots of their own) do not rebuild them every frame; the least recently used gives way. They
// belong to the UI thread (core/ka_ui_thread.h): the helpers drawing a frame record and read the
// cells of the bands they are handed, never the list.
constexpr size_t kCoverBytes = size_t(2) * 1920 * 1080 * 4;
std::list<TShapeCover> covers;  // the most recently used first
const ka_ui_thread::TUiThreadMark coversThread;

size_t TableBytes(TCoverKind Kind, int32_t W, int32_t H) {
  return size_t(W) * H * sizeof(uint16_t) * (Kind == TCoverKind::Runs ? 2 : 1);
}

// What a table holds; before it takes its storage, the more of its spare storage and of what it
// is to take.
size_t BytesOf(const TShapeCover& c) {
  size_t bytes = (c.first.capacity + c.largest.capacity) * sizeof(uint16_t);
  if (!c.first && c.last >= 0) {
    size_t spare = 0;
    for (const TTable& t : c.spare) spare += t.capacity * sizeof(uint16_t);
    bytes = std::max(spare, TableBytes(c.kind, c.width, c.height));
  }
  for (const TCoverBand& b : c.bands)
    bytes += b.second.capacity() * sizeof(TSecondRun) +
             b.secondOf.size() * (sizeof(uint32_t) * 2 + 2 * sizeof(void*));
  return bytes;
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

// Bands of a table: at least kMinBands (where there are rows enough), so that a frame can prepare
// a share of them. A table's first frame prepares none, as a band's faults and walk of every shape
// would take longer than the frame's other work; each later frame prepares a kShare-th of the
// table, and at least a band: the table is whole within a run's first few frames.
constexpr int32_t kMinBands = 48;
constexpr size_t kShare = 6;

// A table with nothing recorded yet: its bands of rows, and the storage it may take from Spare
// where that fits in Room bytes. A table's first frame draws every shape one by one: its storage is
// taken by the first frame that records, whose share of fresh bands costs more than that.
void NewCover(TShapeCover& c, std::vector<TTable>&& Spare, size_t Room) {
  c.last = LastIndexOf(c.family, c.width, c.height);
  if (c.last < 0 || c.last >= kNoIndex) {
    c.last = -1;
    return;
  }
  c.spare = std::move(Spare);
  c.room = Room;
  const size_t cells = size_t(c.width) * c.height;
  const int32_t count = std::max(FrameWorkers(int64_t(cells)), kMinBands);
  const int32_t rows = (c.height + count - 1) / count;
  for (int32_t top = 0; top < c.height; top += rows) {
    TCoverBand& b = c.bands.emplace_back();
    b.top = top, b.bottom = std::min(c.height, top + rows);
    b.from = size_t(b.top) * c.width, b.to = size_t(b.bottom) * c.width;
  }
}

// The table's storage, before its first band is recorded: from its spare storage where that fits
// (its pages are touched already), else new; the spare storage left goes.
void TakeStorage(TShapeCover& c) {
  if (c.first) return;
  const size_t cells = size_t(c.width) * c.height;
  const bool runs = c.kind == TCoverKind::Runs;
  c.first = NewTable(cells, c.spare, runs ? c.room / 2 : c.room);
  if (runs) c.largest = NewTable(cells, c.spare, c.room - c.first.capacity * sizeof(uint16_t));
  std::vector<TTable>().swap(c.spare);
}

// The bytes a band's cells take in the table.
size_t BandBytes(const TShapeCover& c, const TCoverBand& b) {
  return (b.to - b.from) * sizeof(uint16_t) * (c.kind == TCoverKind::Runs ? 2 : 1);
}

// Sets a band's cells to nothing recorded.
void Prepare(TShapeCover& c, TCoverBand& b) {
  std::fill(c.first.get() + b.from, c.first.get() + b.to, kNoIndex);
  if (c.largest) std::fill(c.largest.get() + b.from, c.largest.get() + b.to, uint16_t(0));
}

// Records a prepared band's shapes, all of them at once: its cells' pages were just touched for
// the first time, which costs more than the walk of its shapes. It walks them in order through its
// own rows, so a cell sees its indexes in the order one walk of the whole matrix shows them.
void Record(TShapeCover& c, TCoverBand& b) {
  uint16_t* const first = c.first.get();
  uint16_t* const largest = c.largest.get();
  const auto note = [&](int32_t k, size_t i) {
    KA_ASSERT(i >= b.from && i < b.to);
    const uint16_t index = static_cast<uint16_t>(k);
    if (first[i] == kNoIndex) {
      first[i] = index;
      if (largest) largest[i] = index;
    } else if (!largest || largest[i] == index) {
      return;
    } else if (largest[i] + 1 == index) {
      largest[i] = index;
    } else if (!b.moreRuns) {
      // Indexes come in ascending order: a cell with a second run only meets indexes beyond it.
      const auto found = b.secondOf.find(uint32_t(i));
      if (found == b.secondOf.end()) {
        b.secondOf.emplace(uint32_t(i), uint32_t(b.second.size()));
        b.second.push_back({uint32_t(i), index, index});
      } else if (TSecondRun& r = b.second[found->second]; r.largest + 1 == index) {
        r.largest = index;
      } else if (r.largest != index) {
        b.moreRuns = true;
      }
    }
  };
  if (c.downwards) {
    for (int32_t k = c.top; k >= 0; --k)
      WalkShape(c.family, c.width, c.height, k, [&](size_t i) { note(k, i); }, b.top, b.bottom);
  } else {
    WalkShapes(c.family, c.width, c.height, 0, c.last, note, b.top, b.bottom);
  }
  b.prepared = true;
}

std::list<TShapeCover>::iterator Find(TShapeFamily Family, int32_t W, int32_t H, TCoverKind Kind, bool Downwards,
                                      int32_t Top) {
  coversThread.Touched();
  return std::find_if(covers.begin(), covers.end(), [&](const TShapeCover& c) {
    return c.family == Family && c.width == W && c.height == H && c.kind == Kind && c.downwards == Downwards &&
           (!Downwards || c.top == Top);
  });
}

TShapeCover& CoverOf(TShapeFamily Family, int32_t W, int32_t H, TCoverKind Kind, bool Downwards, int32_t Top) {
  if (const auto c = Find(Family, W, H, Kind, Downwards, Top); c != covers.end()) {
    covers.splice(covers.begin(), covers, c);
    return covers.front();
  }
  // Room is made before the new table is taken, so the bound holds at the peak too; the storage of
  // the tables that give way serves the new one where it fits.
  const size_t needed = TableBytes(Kind, W, H);
  size_t kept = 0;
  for (const TShapeCover& c : covers) kept += BytesOf(c);
  std::vector<TTable> spare;
  while (!covers.empty() && kept + needed > kCoverBytes) {
    TShapeCover& gone = covers.back();
    kept -= BytesOf(gone);
    for (TTable* t : {&gone.first, &gone.largest})
      if (*t) spare.push_back(std::move(*t));
    for (TTable& t : gone.spare) spare.push_back(std::move(t));
    covers.pop_back();
  }
  std::list<TShapeCover> made(1);
  TShapeCover& c = made.front();
  c.family = Family, c.width = W, c.height = H, c.kind = Kind, c.downwards = Downwards, c.top = Top;
  NewCover(c, std::move(spare), std::max(needed, kCoverBytes - std::min(kept, kCoverBytes)));
  covers.splice(covers.begin(), made);
  return covers.front();
}

// Draws a frame band by band on several threads: Show(band) from the table where the band is
// recorded or can be (within this frame's share of fresh bands), else Direct(Top, Bottom) with the
// shapes one by one in those rows. Neighbouring bands drawn one by one are drawn together, a
// thread's share at a time, as each walk of a shape costs as much for a few rows as for many. A
// table left half recorded by a failure goes.
template <class Show, class Direct>
void DrawByBands(TShapeCover& c, Show show, Direct direct) {
  std::vector<uint8_t> fromTable(c.bands.size());
  const bool first = !c.drawn;
  c.drawn = true;
  size_t room = TableBytes(c.kind, c.width, c.height) / kShare;
  bool none = true;  // no band prepared in this frame yet
  size_t drawn = 0;  // bands drawn one by one
  for (size_t n = 0; n < c.bands.size(); ++n) {
    const TCoverBand& b = c.bands[n];
    if (!b.moreRuns && (b.prepared || (!first && (BandBytes(c, b) <= room || none)))) {
      if (!b.prepared) room -= std::min(room, BandBytes(c, b)), none = false;
      fromTable[n] = 1;
    } else {
      ++drawn;
    }
  }
  const int32_t workers = FrameWorkers(int64_t(c.width) * c.height);
  // Tasks: a band from the table, or up to group neighbouring bands drawn one by one. Two groups
  // a thread: a helper that wakes late, or a processor shared with other work, leaves its second
  // group to the others, while the walks that shorter groups repeat stay few.
  const size_t groups = size_t(workers) * 2;
  const size_t group = std::max<size_t>(1, (drawn + groups - 1) / groups);
  struct TTask {
    size_t first, end;
  };
  std::vector<TTask> tasks;
  for (size_t n = 0; n < c.bands.size(); ++n) {
    if (!fromTable[n] && !tasks.empty() && !fromTable[tasks.back().first] && tasks.back().end == n &&
        n - tasks.back().first < group)
      ++tasks.back().end;
    else
      tasks.push_back({n, n + 1});
  }
  bool done = false;
  vcl::ScopeExit drop([&] {
    if (done) return;
    for (auto i = covers.begin(); i != covers.end(); ++i)
      if (&*i == &c) {
        covers.erase(i);
        break;
      }
  });
  // The storage is taken once a band is to be recorded.
  for (size_t n = 0; n < c.bands.size(); ++n)
    if (fromTable[n] && !c.bands[n].prepared) TakeStorage(c);
  ka_threads::ParallelFor(int32_t(tasks.size()), workers, [&](int32_t, int32_t t) {
    const TTask task = tasks[size_t(t)];
    TCoverBand& b = c.bands[task.first];
    if (!fromTable[task.first]) return direct(b.top, c.bands[task.end - 1].bottom);
    if (!b.prepared) {
      Prepare(c, b);
      Record(c, b);
    }
    // A band that met a third run just now is drawn one by one too.
    if (b.moreRuns) direct(b.top, b.bottom);
    else show(b);
  });
  done = true;
}

// Writes Background to the cells of rows Top..Bottom - 1 unless it is 0, which a cleared matrix
// holds. Each band's rows are grounded by the thread that draws them, while they are in its cache,
// rather than the whole matrix on one thread.
auto Grounding(PkaMatrixFade m, int32_t W, uint8_t Background) {
  return [=](int32_t Top, int32_t Bottom) {
    if (Background) std::memset(m + size_t(Top) * W, Background, size_t(Bottom - Top) * W);
  };
}

// Sets to Alpha every cell from From to To - 1 whose index lies in Lo..Hi (0xFFFF never does).
void ShowInRange(PkaMatrixFade m, const uint16_t* Index, size_t From, size_t To, uint16_t Lo, uint16_t Hi,
                 uint8_t Alpha) {
  const __m128i hi = _mm_set1_epi16(static_cast<short>(Hi)), lo = _mm_set1_epi16(static_cast<short>(Lo));
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi8(static_cast<char>(Alpha));
  // Unsigned a <= b is a saturating a - b of 0.
  auto shows = [&](size_t i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Index + i));
    return _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, hi), zero), _mm_cmpeq_epi16(_mm_subs_epu16(lo, v), zero));
  };
  size_t i = From;
  for (; i + 16 <= To; i += 16) {
    const __m128i mask = _mm_packs_epi16(shows(i), shows(i + 8));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(m + i), _mm_or_si128(_mm_and_si128(mask, alpha), _mm_andnot_si128(mask, old)));
  }
  for (; i < To; ++i)
    if (Index[i] >= Lo && Index[i] <= Hi) m[i] = Alpha;
}

// Shapes 0..Last of a family in the rows Top..Bottom - 1, shape k in Alpha[k]. Each shape's alpha
// is read once: read for every cell, it would be read anew after each store to the matrix, which
// for all the compiler knows could change it.
void DrawSoftRows(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, int32_t Last, const uint8_t* Alpha,
                  int32_t Top, int32_t Bottom) {
  if (Family == TShapeFamily::DiagonalIn || Family == TShapeFamily::DiagonalOut) {
    // Their steps are added up along the way.
    WalkShapes(Family, W, H, 0, Last, [=](int32_t k, size_t i) { m[i] = Alpha[k]; }, Top, Bottom);
    return;
  }
  // The first shapes of a band mostly share one alpha (the inner half of an opening member's late
  // frames, and so of a closing member's first): where their family allows, their cells are filled
  // at once, and the shapes after them walked over the fill.
  int32_t filled = -1;
  if (FillsShapes(Family)) {
    while (filled < Last && Alpha[filled + 1] == Alpha[0]) ++filled;
    FillShapes(Family, m, W, H, filled, Alpha[0], Top, Bottom);
  }
  const bool outline = IsOutline(Family);
  for (int32_t k = filled + 1; k <= Last; ++k) {
    const uint8_t alpha = Alpha[k];
    if (outline) SetOutline(Family, m, W, H, k, alpha, Top, Bottom);
    else WalkShape(Family, W, H, k, [=](size_t i) { m[i] = alpha; }, Top, Bottom);
  }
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

void DrawShapes(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, int32_t First, int32_t Last, uint8_t Alpha,
                uint8_t Background) {
  if (W <= 0 || H <= 0) return;
  const auto ground = Grounding(m, W, Background);
  First = std::max(First, 0);
  if (Last < 0 || First > Last) return ground(0, H);
  // From index 0 the table is recorded upwards to Last; a later start records downwards from Last,
  // and a table so recorded serves the same Last from index 0 too (a ring closing to a disc).
  const bool downwards =
      First > 0 || Find(Family, W, H, TCoverKind::FirstIndex, true, Last) != covers.end();
  TShapeCover& c = CoverOf(Family, W, H, TCoverKind::FirstIndex, downwards, Last);
  const auto drawRows = [&](int32_t Top, int32_t Bottom) {
    ground(Top, Bottom);
    if (First == 0 && FillsShapes(Family)) return FillShapes(Family, m, W, H, Last, Alpha, Top, Bottom);
    WalkShapes(Family, W, H, First, Last, [=](int32_t, size_t i) { m[i] = Alpha; }, Top, Bottom);
  };
  if (c.last < Last) return drawRows(0, H);
  DrawByBands(
      c,
      [&](const TCoverBand& b) {
        ground(b.top, b.bottom);
        ShowInRange(m, c.first.get(), b.from, b.to, static_cast<uint16_t>(First), static_cast<uint16_t>(Last), Alpha);
      },
      drawRows);
}

void DrawSoftShapes(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, int32_t Last, const uint8_t* Alpha,
                    uint8_t Background) {
  if (W <= 0 || H <= 0) return;
  const auto ground = Grounding(m, W, Background);
  if (Last < 0) return ground(0, H);
  TShapeCover& c = CoverOf(Family, W, H, TCoverKind::Runs, false, 0);
  if (c.last < 0) {
    ground(0, H);
    return DrawSoftRows(Family, m, W, H, Last, Alpha, 0, H);
  }
  // Indexes beyond the table's last set no cell the table does not know of.
  const uint16_t last = static_cast<uint16_t>(std::min(Last, c.last));
  const TShowSoftCovered show = ShowSoftCoveredFunc;
  DrawByBands(
      c,
      [&](const TCoverBand& b) {
        ground(b.top, b.bottom);
        show(m + b.from, c.first.get() + b.from, c.largest.get() + b.from, b.to - b.from, last, Alpha);
        // A second run reached by the frame's last index sets its cell after the first.
        for (const TSecondRun& r : b.second) {
          KA_ASSERT(r.cell >= b.from && r.cell < b.to);
          if (r.smallest <= last) m[r.cell] = Alpha[std::min(r.largest, last)];
        }
      },
      [&](int32_t Top, int32_t Bottom) {
        ground(Top, Bottom);
        DrawSoftRows(Family, m, W, H, last, Alpha, Top, Bottom);
      });
  // Shapes beyond the table's last come after all of its own, so each band's cells end as the
  // walk in order would leave them. Circles beyond it lie wholly beyond the matrix (the soft
  // circles ask for half as many again): their walks would only find that out, one by one.
  if (Family != TShapeFamily::CircleCentre && Family != TShapeFamily::CircleCorner)
    WalkShapes(Family, W, H, c.last + 1, Last, [=](int32_t k, size_t i) { m[i] = Alpha[k]; }, 0, H);
}

void DrawBand(TShapeFamily Family, PkaMatrixFade m, int32_t W, int32_t H, const TSoftBand& Band, bool Inverted) {
  static std::vector<uint8_t> alpha;  // kept between frames, on the UI thread
  alpha.resize(static_cast<size_t>(std::max(Band.Length(), 0)) + 1);
  const uint8_t flip = Inverted ? 255 : 0;
  for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = Band.Alpha(static_cast<int32_t>(k)) ^ flip;
  DrawSoftShapes(Family, m, W, H, Band.Length(), alpha.data(), flip);
}

void FadeMatrixCircle(PkaMatrixFade Matrix, int32_t Width, int32_t Height, int32_t xc, int32_t yc, int32_t radius,
                      uint8_t Alpha) {
  WalkCircle(Width, Height, xc, yc, radius, [=](size_t i) { Matrix[i] = Alpha; });
}

void ReleaseShapeCovers() {
  coversThread.Touched();
  covers.clear();
}

}  // namespace ka_effect::detail
