// Bitmap links, the bitmap list and the link factories of TkaBitmap.
#include <array>

#include "core/ka_bitmap_link.h"
#include "core/ka_utils_geometry.h"
#include "core/ka_utils_stream.h"
#include "vcl/graphics.h"
#include "vcl/streams.h"
#include "vcl/typinfo.h"

namespace ka_bitmap {

namespace {

// Extents in 64 bits: a rectangle's edges may lie anywhere in the 32-bit range.
int64_t Extent(int32_t from, int32_t to) { return int64_t{to} - from; }

// kaNone is never see-through, and kaTransparentVar, compared as a whole value, always is;
// otherwise any alpha below 255 is see-through.
bool SeeThrough(TkaColor Pixel) {
  return Pixel != kaNone && (Pixel == kaTransparentVar || (Pixel >> 24) < 255);
}

// A rectangle in 64 bits with the inclusion rule of PtInRect.
struct TArea {
  int64_t Left, Top, Right, Bottom;
  // The area is half-open on the right and bottom: {0, 0, 2, 2} holds (1, 1) but not (2, 0), and
  // an area whose Right is at or below its Left holds nothing.
  bool Contains(int64_t x, int64_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
};

}  // namespace

void TkaBitmapLink::DefinePublished(vcl::TPropertyTable& t) {
  t.Property(L"Name", &TkaBitmapLink::Name, &TkaBitmapLink::SetName);
  t.Property(L"Left", &TkaBitmapLink::GetLeft, &TkaBitmapLink::SetLeft);
  t.Property(L"Top", &TkaBitmapLink::GetTop, &TkaBitmapLink::SetTop);
  t.Property(L"Right", &TkaBitmapLink::GetRight, &TkaBitmapLink::SetRight);
  t.Property(L"Bottom", &TkaBitmapLink::GetBottom, &TkaBitmapLink::SetBottom);
}

// Image is copied as a reference, so both links share a bitmap that neither of them owns; other
// sources go to the inherited Assign.
void TkaBitmapLink::Assign(vcl::TPersistent* Source) {
  auto* source = dynamic_cast<TkaBitmapLink*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  FImage = source->FImage;
  FRect = source->FRect;
  FName = source->FName;
  FMasked = source->FMasked;
  FMaskedBorder = source->FMaskedBorder;
  FMaskedAngles = source->FMaskedAngles;
}

void TkaBitmapLink::LoadFromStream(vcl::TStream* Stream) {
  // Both fields are read into locals and are stored only after the last read.
  vcl::String name = ka_utils::ReadString(Stream);
  TRect rect;
  // The rectangle is read as its raw four int32 fields, in the order SaveToStream writes them.
  Stream->ReadBuffer(&rect, sizeof rect);
  FName = std::move(name);
  FRect = rect;
}

void TkaBitmapLink::SaveToStream(vcl::TStream* Stream) {
  ka_utils::WriteString(Stream, FName);
  Stream->WriteBuffer(&FRect, sizeof FRect);
}

bool TkaBitmapLink::GetAssigned() const {
  // The area is a product of extents, so Left 10 Right 5 with Top 10 Bottom 4 gives 30 and counts
  // as assigned, while Drawable refuses it.
  return FImage && Extent(FRect.Left, FRect.Right) * Extent(FRect.Top, FRect.Bottom) > 0;
}

bool TkaBitmapLink::Drawable() const {
  return FImage && !FImage->Empty() && Extent(FRect.Left, FRect.Right) > 0 && Extent(FRect.Top, FRect.Bottom) > 0;
}

void TkaBitmapLink::Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y) {
  if (Drawable()) FImage->Draw(Canvas, X, Y, FRect);
}

void TkaBitmapLink::Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y) {
  if (Drawable()) FImage->Draw(Bitmap, X, Y, FRect);
}

void TkaBitmapLink::CheckingMasked(const TRect& Margin) {
  FMasked = FMaskedBorder = FMaskedAngles = false;
  // All three flags are cleared first, so without an image the link reports nothing see-through.
  if (!FImage) return;
  const bool no_margin = Margin.Left == 0 && Margin.Top == 0 && Margin.Right == 0 && Margin.Bottom == 0;
  if (no_margin) {
    // The 64-bit counters keep i < Right from overflowing when Right is the int32 maximum; this
    // scan stops at the first see-through pixel.
    for (int64_t i = FRect.Left; i < FRect.Right && !FMasked; ++i)
      for (int64_t j = FRect.Top; j < FRect.Bottom && !FMasked; ++j)
        FMasked = SeeThrough(FImage->GetPixel(static_cast<int32_t>(i), static_cast<int32_t>(j)));
    return;
  }

  // Points are counted from the link's corner, so the far edges are its width and height.
  const int64_t ml = Margin.Left, mt = Margin.Top, mr = Margin.Right, mb = Margin.Bottom;
  const int64_t er = Extent(FRect.Left, FRect.Right), eb = Extent(FRect.Top, FRect.Bottom);
  // For a 10 by 8 link with margins of 2, the corners are {0,0,2,2}, {8,0,10,2}, {8,6,10,8} and
  // {0,6,2,8}, the top edge is {2,0,8,2}, the left edge is {0,2,2,6} and the centre is {2,2,8,6};
  // a see-through pixel at (9, 1) sets MaskedAngles.
  const std::array<TArea, 4> corners{{{0, 0, ml, mt}, {er - mr, 0, er, mt}, {er - mr, eb - mb, er, eb}, {0, eb - mb, ml, eb}}};
  const std::array<TArea, 4> edges{{{ml, 0, er - mr, mt}, {ml, eb - mb, er - mr, eb}, {0, mt, ml, eb - mb}, {er - mr, mt, er, eb - mb}}};
  const TArea centre{ml, mt, er - mr, eb - mb};
  for (int64_t i = FRect.Left; i < FRect.Right; ++i) {
    for (int64_t j = FRect.Top; j < FRect.Bottom; ++j) {
      if (!SeeThrough(FImage->GetPixel(static_cast<int32_t>(i), static_cast<int32_t>(j)))) continue;
      const int64_t x = i - FRect.Left, y = j - FRect.Top;
      for (const TArea& a : corners) FMaskedAngles = FMaskedAngles || a.Contains(x, y);
      for (const TArea& a : edges) FMaskedBorder = FMaskedBorder || a.Contains(x, y);
      FMasked = FMasked || centre.Contains(x, y);
      // Once all three flags are set, no further pixel can change them.
      if (FMasked && FMaskedBorder && FMaskedAngles) return;
    }
  }
}

// The new link takes the bitmap's name, and the caller owns it.
TkaBitmapLink* TkaBitmap::GetBitmapLink(const TRect& Rect) {
  auto* link = new TkaBitmapLink();
  link->SetImage(this);
  link->SetName(FName);
  link->SetRect(Rect);
  return link;
}

TkaBitmapLink* TkaBitmap::GetBitmapLink(const vcl::String& Rect) { return GetBitmapLink(ka_utils::StringToRect(Rect)); }

TkaBitmapList::~TkaBitmapList() { Clear(); }

void TkaBitmapList::Clear() {
  // Each item is deleted as a TkaBitmap, so the list may hold only bitmaps.
  for (int i = 0; i < Count(); ++i) delete static_cast<TkaBitmap*>(Items(i));
  inherited::Clear();
}

TkaBitmap* TkaBitmapList::GetImage(int Index) const {
  return Index < 0 || Index >= Count() ? nullptr : static_cast<TkaBitmap*>(Items(Index));
}

TkaBitmap* TkaBitmapList::GetBitmapByName(const vcl::String& Name) const {
  for (int i = 0; i < Count(); ++i) {
    auto* item = static_cast<TkaBitmap*>(Items(i));
    // Null items are skipped, and the first match wins over any later duplicates.
    if (item && vcl::CompareText(item->Name(), Name) == 0) return item;
  }
  return nullptr;
}

TkaBitmapLink* TkaBitmapList::GetBitmapLink(TkaBitmap* Image, const TRect& Rect) const {
  // A bitmap that is not in this list gets no link.
  return Image && IndexOf(Image) >= 0 ? Image->GetBitmapLink(Rect) : nullptr;
}

TkaBitmapLink* TkaBitmapList::GetBitmapLink(const vcl::String& Name, const TRect& Rect) const {
  TkaBitmap* item = GetBitmapByName(Name);
  return item ? item->GetBitmapLink(Rect) : nullptr;
}

TkaBitmapLink* TkaBitmapList::GetBitmapLink(const vcl::String& Name, const vcl::String& Rect) const {
  TkaBitmap* item = GetBitmapByName(Name);
  return item ? item->GetBitmapLink(Rect) : nullptr;
}

}  // namespace ka_bitmap
