// Image lists over comctl32: images of one size with masks, drawn enabled or greyed.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/typinfo.h"

namespace vcl {

namespace detail {
// Deletes the GDI object it holds when it goes.
struct ObjectGuard {
  HGDIOBJ object = nullptr;
  explicit ObjectGuard(HGDIOBJ o) : object(o) {}
  ObjectGuard(ObjectGuard&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
  ObjectGuard(const ObjectGuard&) = delete;
  ObjectGuard& operator=(const ObjectGuard&) = delete;
  ~ObjectGuard();
};
}  // namespace detail

class TCustomImageList : public TComponent {
  VCL_CLASS(TCustomImageList, TComponent)
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  static void DefinePublished(TPropertyTable& t);

  HIMAGELIST Handle() const { return handle_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Changing the size drops every image.
  void SetWidth(int Value) { SetSize(Value, height_); }
  void SetHeight(int Value) { SetSize(width_, Value); }
  void SetSize(int AWidth, int AHeight);
  int Count() const;
  TColor BkColor() const { return bk_color_; }
  void SetBkColor(TColor Value);

  // Adds the image (cut into as many images as its width holds); Mask may be nullptr. Returns
  // the index of the first new image.
  int Add(TBitmap* Image, TBitmap* Mask);
  // Adds the image with every pixel of MaskColor transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  // EInvalidOperation "Invalid ImageList Index" for an index outside the list.
  void Delete(int Index);
  void Clear();
  // Draws image Index at (X, Y): as it is, or greyed when not Enabled. Nothing without images.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Image Index drawn on a bitmap of the list's size; False for an index outside the list.
  bool GetBitmap(int Index, TBitmap* Image);

  TNotifyEvent OnChange;

 protected:
  // Draws one image with the image-list style flags (ILD_...); descendants that keep their own
  // pictures override it.
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled);
  virtual void Change();

 private:
  void CreateList();
  int AddImages(TBitmap* Image, TBitmap* Mask);
  // Copies of image Index and its mask.
  std::pair<detail::ObjectGuard, detail::ObjectGuard> ExtractImage(int Index);
  void CheckIndex(int Index, bool AllowEnd) const;
  void DrawDisabled(int Index, HDC DC, int X, int Y);

  HIMAGELIST handle_ = nullptr;
  int width_ = 16;
  int height_ = 16;
  TColor bk_color_ = clNone;
};

class TImageList : public TCustomImageList {
  VCL_CLASS(TImageList, TCustomImageList)
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
};

}  // namespace vcl
