#include "effects/ka_effect_pool.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <list>
#include <system_error>
#include <utility>

#include "core/ka_ui_thread.h"
#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect::detail {

namespace {

using ka_bitmap::TkaBitmap;

// A helper thread's faulting in of a frame's pages, waited for before the frame is used or freed.
struct TTouch {
  std::shared_future<void> Done;
  TTouch() = default;
  TTouch(TTouch&&) = default;
  TTouch& operator=(TTouch&& Other) {
    Wait();
    Done = std::move(Other.Done);
    return *this;
  }
  ~TTouch() { Wait(); }
  void Wait() {
    if (Done.valid()) Done.wait();
    Done = {};
  }
};

// One piece of kept memory: a frame, or the storage of a matrix.
struct TPiece {
  std::unique_ptr<TkaBitmap> Frame;
  std::vector<uint8_t> Bytes;
  std::vector<TkaPointSlide> Slides;
  TTouch Touched;     // after Frame, so that it is waited for before Frame goes
  bool Zero = false;  // every pixel of Frame is zero
  size_t Size() const {
    const size_t frame = Frame ? size_t(Frame->Width()) * Frame->Height() * 4 : 0;
    return frame + Bytes.capacity() + Slides.capacity() * sizeof(TkaPointSlide);
  }
};

// Smaller frames fault their pages in about as fast as a helper thread starts.
constexpr size_t kPrepareBytes = size_t(256) * 1024;

// The pool belongs to the UI thread (core/ka_ui_thread.h): a helper thread only faults in the pages
// of a frame it is handed.
const ka_ui_thread::TUiThreadMark poolThread;
bool open = false;
// The last of the helper threads' touches: each begins once the one before it has ended, since
// faults from several threads at once cost more than one after the other.
std::shared_future<void> lastTouch;

// Faults in Bytes bytes at Data on a helper thread, after the touches before it.
void TouchLater(TTouch& Touch, void* Data, size_t Bytes) {
  try {
    Touch.Done = std::async(std::launch::async, [Data, Bytes, before = lastTouch] {
                   if (before.valid()) before.wait();
                   std::memset(Data, 0, Bytes);
                 }).share();
    lastTouch = Touch.Done;
  } catch (const std::system_error&) {
    // No helper thread now: the pages come in as the memory is first used.
  }
}
std::list<TPiece> pieces;  // oldest first
size_t pooled = 0;
void (*releaseAlso)() = nullptr;

// The piece Fits finds, taken out of the pool; with none, an empty piece, and unless Keeping the
// pool is emptied (a run of another size has begun).
template <class Fits>
TPiece Take(Fits fits, bool Keeping = false) {
  poolThread.Touched();
  const auto found = std::find_if(pieces.begin(), pieces.end(), fits);
  if (found == pieces.end()) {
    if (!Keeping) {
      pieces.clear();
      pooled = 0;
    }
    return {};
  }
  TPiece piece = std::move(*found);
  pieces.erase(found);
  pooled -= piece.Size();
  piece.Touched.Wait();
  return piece;
}

void Keep(TPiece&& Piece) {
  poolThread.Touched();
  const size_t size = Piece.Size();
  if (!open || size == 0 || size > kFramePoolBytes) return;
  pieces.push_back(std::move(Piece));
  pooled += size;
  while (pooled > kFramePoolBytes) {
    pooled -= pieces.front().Size();
    pieces.pop_front();
  }
}

// Storage of at least Count cells, not much more (a small run keeps no large matrix from use).
template <class T>
bool Serves(const std::vector<T>& Cells, size_t Count) {
  return Cells.capacity() >= Count && Cells.capacity() / 2 <= Count;
}

}  // namespace

TkaSlotRun::~TkaSlotRun() {
  GiveBack(std::move(ResultImage));
  GiveBack(std::move(MatrixFade));
  GiveBack(std::move(CopyMatrixFade));
  GiveBack(std::move(MatrixSlide));
}

namespace {

bool Sized(const TPiece& Piece, int32_t Width, int32_t Height) {
  return Piece.Frame && Piece.Frame->Width() == Width && Piece.Frame->Height() == Height;
}

// A frame taken for a run or a capture, and what is known of its pixels.
struct TTaken {
  std::unique_ptr<TkaBitmap> Frame;
  bool Reused = false;  // it comes from the pool
  bool Zero = false;    // every pixel is zero
};

// A frame of that size from the pool with the flags of a new bitmap, else a new one.
TTaken TakeSized(int32_t Width, int32_t Height, bool Keeping) {
  TPiece piece = Take([&](const TPiece& p) { return Sized(p, Width, Height); }, Keeping);
  if (!piece.Frame) {
    TTaken fresh{std::make_unique<TkaBitmap>()};
    fresh.Frame->SetSize(Width, Height);
    return fresh;
  }
  TkaBitmap& frame = *piece.Frame;
  frame.SetAlphaBlend(false);
  frame.SetTransparent(false);
  frame.SetNewFormat(false);
  frame.SetName({});
  GdiFlush();
  return {std::move(piece.Frame), true, piece.Zero};
}

// New pixels are zero, but their pages are not yet there: the first frame would fault them in
// from every thread at once, which costs many frames' time. Faulting them in here, on one thread,
// costs less, and a caller that prepared the frame (PrepareFrames) pays nothing.
void FaultIn(TkaBitmap& Frame) {
  if (!Frame.Empty()) std::memset(Frame.Bits(), 0, size_t(Frame.Width()) * Frame.Height() * sizeof(ka_bitmap::TkaColor));
}

}  // namespace

std::unique_ptr<TkaBitmap> TakeCaptureFrame(int32_t Width, int32_t Height) {
  return TakeSized(Width, Height, true).Frame;
}

std::unique_ptr<TkaBitmap> TakeWorkFrame(int32_t Width, int32_t Height) {
  TTaken taken = TakeSized(Width, Height, true);
  if (!taken.Reused) FaultIn(*taken.Frame);
  return std::move(taken.Frame);
}

std::unique_ptr<TkaBitmap> TakeFrame(int32_t Width, int32_t Height) {
  TTaken taken = TakeSized(Width, Height, false);
  if (taken.Zero) return std::move(taken.Frame);
  TkaBitmap& frame = *taken.Frame;
  if (!taken.Reused) {
    FaultIn(frame);
    return std::move(taken.Frame);
  }
  ForEachRowBand(Width, Height, [&](int32_t Top, int32_t Bottom) {
    std::memset(frame.GetScanLine(Top), 0, size_t(Bottom - Top) * Width * sizeof(ka_bitmap::TkaColor));
  });
  return std::move(taken.Frame);
}

std::vector<uint8_t> TakeBytes(size_t Count) {
  std::vector<uint8_t> cells = std::move(Take([&](const TPiece& p) { return Serves(p.Bytes, Count); }).Bytes);
  cells.assign(Count, 0);
  return cells;
}

std::vector<TkaPointSlide> TakeSlides(size_t Count) {
  std::vector<TkaPointSlide> cells = std::move(Take([&](const TPiece& p) { return Serves(p.Slides, Count); }).Slides);
  cells.assign(Count, TkaPointSlide{});
  return cells;
}

void GiveBack(std::unique_ptr<TkaBitmap> Frame) {
  if (!Frame || Frame->Empty()) return;
  Keep(TPiece{std::move(Frame), {}, {}, {}});
  QuietAgain();
}

void PrepareFrames(int32_t Width, int32_t Height, int32_t Count) {
  poolThread.Touched();
  if (!open || Width <= 0 || Height <= 0) return;
  const size_t frameBytes = size_t(Width) * Height * sizeof(ka_bitmap::TkaColor);
  if (frameBytes < kPrepareBytes) return;
  const int32_t have = int32_t(std::count_if(pieces.begin(), pieces.end(), [&](const TPiece& p) { return Sized(p, Width, Height); }));
  // No more than the pool keeps of that size, or the last made would push out the first.
  const int32_t make = std::min<int64_t>(Count, int64_t(kFramePoolBytes / frameBytes)) - have;
  for (int32_t i = 0; i < make; ++i) {
    TPiece piece;
    try {
      piece.Frame = std::make_unique<TkaBitmap>();
      piece.Frame->SetSize(Width, Height);
    } catch (...) {
      return;  // the run's own allocation reports the failure
    }
    if (piece.Frame->Empty()) return;
    TouchLater(piece.Touched, piece.Frame->Bits(), frameBytes);
    piece.Zero = true;
    Keep(std::move(piece));
  }
  QuietAgain();
}

namespace {

// Storage for Count cells in Member of a piece, made now and faulted in on a helper thread.
template <class T>
void PrepareStorage(std::vector<T> TPiece::*Member, size_t Count) {
  poolThread.Touched();
  const size_t bytes = Count * sizeof(T);
  if (!open || bytes < kPrepareBytes || bytes > kFramePoolBytes) return;
  if (std::any_of(pieces.begin(), pieces.end(), [&](const TPiece& p) { return Serves(p.*Member, Count); })) return;
  TPiece piece;
  (piece.*Member).reserve(Count);
  // Its cells are written once taken (TakeBytes, TakeSlides); until then the helper only brings
  // the pages of the allocated room in.
  TouchLater(piece.Touched, (piece.*Member).data(), bytes);
  Keep(std::move(piece));
  QuietAgain();
}

}  // namespace

void PrepareBytes(size_t Count) { PrepareStorage(&TPiece::Bytes, Count); }

void PrepareSlides(size_t Count) { PrepareStorage(&TPiece::Slides, Count); }

void GiveBack(std::vector<uint8_t>&& Cells) { Keep(TPiece{nullptr, std::move(Cells), {}, {}}); }

void GiveBack(std::vector<TkaPointSlide>&& Cells) { Keep(TPiece{nullptr, {}, std::move(Cells), {}}); }

size_t PooledBytes() {
  poolThread.Touched();
  return pooled;
}

void ReleaseFrameMemory() {
  poolThread.Touched();
  pieces.clear();
  lastTouch = {};
  pooled = 0;
  FreeManualScratch();
  ReleaseFadeCaches();
  if (releaseAlso) releaseAlso();
}

void OpenFramePool(bool Open) {
  open = Open;
  if (!Open) ReleaseFrameMemory();
}

void SetReleaseAlso(void (*Release)()) { releaseAlso = Release; }

}  // namespace ka_effect::detail
