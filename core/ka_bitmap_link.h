// Bitmap links, named rectangles of a TkaBitmap, and the bitmap list that owns bitmaps and hands
// out links to them (part of unit ka_bitmap, included by core/ka_bitmap.h).
#pragma once

#include <cstdint>

#include "core/ka_bitmap_class.h"
#include "vcl/classes.h"
#include "vcl/types.h"

namespace vcl {
class TCanvas;
class TStream;
class TPropertyTable;
}  // namespace vcl

namespace ka_bitmap {

// One picture of a larger sheet: a rectangle of a bitmap it does not own and must not outlive.
class TkaBitmapLink : public vcl::TPersistent {
  VCL_CLASS(TkaBitmapLink, vcl::TPersistent)

 public:
  TkaBitmapLink() = default;
  // Name, Left, Top, Right, Bottom.
  static void DefinePublished(vcl::TPropertyTable& t);

  // From another link: Image (the reference), Rect, Name and the three flags.
  void Assign(vcl::TPersistent* Source) override;
  // Name as a stream string, then Left, Top, Right, Bottom. A record that runs past the stream's
  // end raises vcl::EReadError and leaves the link as it was.
  void LoadFromStream(vcl::TStream* Stream);
  void SaveToStream(vcl::TStream* Stream);

  // Image is set and the rectangle's area is positive (so also when both extents are negative).
  bool GetAssigned() const;
  bool Assigned() const { return GetAssigned(); }

  TkaBitmap* Image() const { return FImage; }
  void SetImage(TkaBitmap* Value) { FImage = Value; }
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& Value) { FRect = Value; }
  vcl::String Name() const { return FName; }
  void SetName(const vcl::String& Value) { FName = Value; }
  int32_t GetLeft() const { return FRect.Left; }
  int32_t GetTop() const { return FRect.Top; }
  int32_t GetRight() const { return FRect.Right; }
  int32_t GetBottom() const { return FRect.Bottom; }
  void SetLeft(int32_t Value) { FRect.Left = Value; }
  void SetTop(int32_t Value) { FRect.Top = Value; }
  void SetRight(int32_t Value) { FRect.Right = Value; }
  void SetBottom(int32_t Value) { FRect.Bottom = Value; }
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value) { FMasked = Value; }
  bool MaskedBorder() const { return FMaskedBorder; }
  void SetMaskedBorder(bool Value) { FMaskedBorder = Value; }
  bool MaskedAngles() const { return FMaskedAngles; }
  void SetMaskedAngles(bool Value) { FMaskedAngles = Value; }

  // The linked part of Image at (X, Y), in Image's own draw mode; nothing without an image, with
  // an empty one or with a rectangle less than a pixel wide or high.
  void Draw(vcl::TCanvas* Canvas, int32_t X, int32_t Y);
  void Draw(TkaBitmap* Bitmap, int32_t X, int32_t Y);

  // Where the linked part has see-through pixels (alpha below 255, kaNone excepted), with Margin
  // as the widths of the corners and edges, counted from the link's own corner: MaskedAngles for
  // a corner, MaskedBorder for an edge strip, Masked for the centre. Without margins only
  // Masked is set, for any see-through pixel. Pixels outside Image count as see-through.
  void CheckingMasked(const TRect& Margin);
  void CheckingMasked() { CheckingMasked(TRect{}); }

 private:
  // An image with pixels and a rectangle at least a pixel wide and high.
  bool Drawable() const;

  TkaBitmap* FImage = nullptr;
  TRect FRect{};
  vcl::String FName;
  bool FMaskedBorder = false;
  bool FMaskedAngles = false;
  bool FMasked = false;
};

// A list that owns its bitmaps: Clear and the destructor free them; Delete, Remove and Extract
// only take them out.
class TkaBitmapList : public vcl::TList {
  VCL_CLASS(TkaBitmapList, vcl::TList)

 public:
  TkaBitmapList() = default;
  ~TkaBitmapList() override;
  // Frees every item in index order, then empties the list.
  void Clear() override;

  // nil outside 0..Count-1.
  TkaBitmap* GetImage(int Index) const;
  // The first bitmap whose Name equals Name by CompareText, or nil.
  TkaBitmap* GetBitmapByName(const vcl::String& Name) const;
  // A new link (owned by the caller) to Rect of Image when it is in the list, else nil.
  TkaBitmapLink* GetBitmapLink(TkaBitmap* Image, const TRect& Rect) const;
  // The same for the first bitmap of that name; Rect as a string as StringToRect reads it.
  TkaBitmapLink* GetBitmapLink(const vcl::String& Name, const TRect& Rect) const;
  TkaBitmapLink* GetBitmapLink(const vcl::String& Name, const vcl::String& Rect) const;
};

}  // namespace ka_bitmap
