#include "effects/ka_effect_pool.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <utility>

#include "effects/ka_effect_bands.h"
#include "effects/ka_effect_fade.h"
#include "effects/ka_effect_frames.h"

namespace ka_effect::detail {

namespace {

using ka_bitmap::TkaBitmap;

// One piece of kept memory: a frame, or the storage of a matrix.
struct TPiece {
  std::unique_ptr<TkaBitmap> Frame;
  std::vector<uint8_t> Bytes;
  std::vector<TkaPointSlide> Slides;
  size_t Size() const {
    const size_t frame = Frame ? size_t(Frame->Width()) * Frame->Height() * 4 : 0;
    return frame + Bytes.capacity() + Slides.capacity() * sizeof(TkaPointSlide);
  }
};

bool open = false;
std::list<TPiece> pieces;  // oldest first
size_t pooled = 0;

// The piece Fits finds, taken out of the pool; with none, an empty piece, and unless Keeping the
// pool is emptied (a run of another size has begun).
template <class Fits>
TPiece Take(Fits fits, bool Keeping = false) {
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
  return piece;
}

void Keep(TPiece&& Piece) {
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

// A frame of that size from the pool with the flags of a new bitmap (Reused set), else a new one.
std::unique_ptr<TkaBitmap> TakeSized(int32_t Width, int32_t Height, bool Keeping, bool& Reused) {
  TPiece piece = Take([&](const TPiece& p) { return p.Frame && p.Frame->Width() == Width && p.Frame->Height() == Height; },
                      Keeping);
  Reused = piece.Frame != nullptr;
  if (!Reused) {
    auto frame = std::make_unique<TkaBitmap>();
    frame->SetSize(Width, Height);
    return frame;
  }
  TkaBitmap& frame = *piece.Frame;
  frame.SetAlphaBlend(false);
  frame.SetTransparent(false);
  frame.SetNewFormat(false);
  frame.SetName({});
  GdiFlush();
  return std::move(piece.Frame);
}

}  // namespace

std::unique_ptr<TkaBitmap> TakeCaptureFrame(int32_t Width, int32_t Height) {
  bool reused = false;
  return TakeSized(Width, Height, true, reused);
}

std::unique_ptr<TkaBitmap> TakeFrame(int32_t Width, int32_t Height) {
  bool reused = false;
  std::unique_ptr<TkaBitmap> taken = TakeSized(Width, Height, false, reused);
  if (!reused) return taken;  // new pixels are zero
  TkaBitmap& frame = *taken;
  ForEachRowBand(Width, Height, [&](int32_t Top, int32_t Bottom) {
    std::memset(frame.GetScanLine(Top), 0, size_t(Bottom - Top) * Width * sizeof(ka_bitmap::TkaColor));
  });
  return taken;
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
  Keep(TPiece{std::move(Frame), {}, {}});
  QuietAgain();
}

void GiveBack(std::vector<uint8_t>&& Cells) { Keep(TPiece{nullptr, std::move(Cells), {}}); }

void GiveBack(std::vector<TkaPointSlide>&& Cells) { Keep(TPiece{nullptr, {}, std::move(Cells)}); }

size_t PooledBytes() { return pooled; }

void ReleaseFrameMemory() {
  pieces.clear();
  pooled = 0;
  FreeManualScratch();
  ReleaseFadeCaches();
}

void OpenFramePool(bool Open) {
  open = Open;
  if (!Open) ReleaseFrameMemory();
}

}  // namespace ka_effect::detail
