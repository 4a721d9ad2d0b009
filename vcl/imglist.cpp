/*
 * Keeps a comctl32 image list of images that all share one size, each with a mask, and adds,
 * inserts, removes and draws them. Bitmaps handed in are first copied by FreeCopy into bitmaps
 * that no device context holds. ObjectGuard owns each copy and deletes it once the list has taken
 * its own copy, on every exit path. Resizing builds a new handle and drops every image. Insert
 * works by drawing the tail out, removing it and adding it back. The methods that alter the list
 * finish with Change, which raises OnChange.
 */
#include "vcl/imglist.h"

#include <utility>
#include <vector>

#include "vcl/change.h"
#include "vcl/color_idents.h"

namespace vcl {

using detail::ObjectGuard;

namespace {
// clNone becomes CLR_NONE, which draws images transparently over what lies beneath; any other
// colour is first turned into an RGB value.
COLORREF ListColor(TColor c) { return c == clNone ? CLR_NONE : static_cast<COLORREF>(ColorToRGB(c)); }

// A copy of the picture that no device context holds: the list selects what it is given into a
// context of its own, which a bitmap still selected into its canvas would refuse. Monochrome for
// masks. The caller deletes it.
HBITMAP FreeCopy(TBitmap* picture, bool monochrome) {
  // The size comes from the picture, not from the list, so a strip several images wide stays whole
  // and the list cuts it up.
  const int w = picture->Width(), h = picture->Height();
  HDC screen = GetDC(nullptr);
  // The colour copy matches the screen's format and the mask copy is 1 bit per pixel; the screen
  // DC is released at once because only its format is needed.
  HBITMAP copy = monochrome ? CreateBitmap(w, h, 1, 1, nullptr) : CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  if (!copy) throw EOutOfResources(L"Out of system resources");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  // The old object is selected back before the DC is deleted, so the returned copy is held by no
  // context.
  BitBlt(dc, 0, 0, w, h, picture->Canvas()->Handle(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  return copy;
}

}  // namespace

detail::ObjectGuard::~ObjectGuard() {
  if (object) DeleteObject(object);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) { CreateList(); }

TCustomImageList::~TCustomImageList() {
  if (handle_) ImageList_Destroy(handle_);
}

void TCustomImageList::CreateList() {
  // Grows 4 images at a time, with 32-bit colour and a mask; the new list is built before the old
  // one is destroyed, so a failure keeps the old handle.
  HIMAGELIST made = ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 4, 4);
  if (!made) throw EOutOfResources(L"Cannot create the image list");
  if (handle_) ImageList_Destroy(handle_);
  handle_ = made;
  // Each new handle gets the background colour again.
  ImageList_SetBkColor(handle_, ListColor(bk_color_));
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  if (AWidth < 1 || AHeight < 1) throw EInvalidOperation(L"Invalid image size");
  // The same size does nothing: no rebuild, no images lost, no OnChange.
  if (AWidth == width_ && AHeight == height_) return;
  width_ = AWidth;
  height_ = AHeight;
  // The new handle starts empty; the old images are not carried over.
  CreateList();
  Change();
}

int TCustomImageList::Count() const { return ImageList_GetImageCount(handle_); }

void TCustomImageList::SetBkColor(TColor Value) {
  if (!vcl::Change(bk_color_, Value)) return;
  ImageList_SetBkColor(handle_, ListColor(Value));
  Change();
}

void TCustomImageList::CheckIndex(int Index, bool AllowEnd) const {
  // AllowEnd admits Index == Count, the slot after the last image: with 3 images Insert accepts 0
  // to 3, Delete only 0 to 2.
  if (Index < 0 || Index > Count() || (!AllowEnd && Index == Count()))
    throw EInvalidOperation(L"Invalid ImageList Index");
}

int TCustomImageList::AddImages(TBitmap* Image, TBitmap* Mask) {
  // The guards delete both copies whether ImageList_Add succeeds or the throw below runs.
  ObjectGuard image{FreeCopy(Image, false)};
  ObjectGuard mask{Mask ? FreeCopy(Mask, true) : nullptr};
  const int index = ImageList_Add(handle_, static_cast<HBITMAP>(image.object), static_cast<HBITMAP>(mask.object));
  if (index < 0) throw EInvalidOperation(L"Failed to read ImageList data from stream");
  return index;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  // A null image adds nothing and returns -1 without OnChange.
  if (!Image) return -1;
  const int index = AddImages(Image, Mask);
  Change();
  return index;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image) return -1;
  ObjectGuard image{FreeCopy(Image, false)};
  // Pixels of the mask colour become transparent in the mask the list builds.
  const int index = ImageList_AddMasked(handle_, static_cast<HBITMAP>(image.object), ColorToRGB(MaskColor));
  if (index < 0) throw EInvalidOperation(L"Failed to read ImageList data from stream");
  Change();
  return index;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index, true);
  if (!Image) return;
  // The list cannot insert: take the images from Index on out, add the new ones, put them back.
  std::vector<std::pair<ObjectGuard, ObjectGuard>> tail;
  const int count = Count();
  // Every image from Index on is drawn out before any removal, because removing shifts the
  // indices.
  for (int i = Index; i < count; ++i) tail.push_back(ExtractImage(i));
  // Removal runs from the end so the indices of images not yet removed stay valid.
  for (int i = count - 1; i >= Index; --i) ImageList_Remove(handle_, i);
  // The new images land at the end, which is now position Index: with 5 images and Insert at 2,
  // images 2 to 4 come out, the new one becomes 2, and the saved three follow as 3 to 5.
  AddImages(Image, Mask);
  for (auto& [image, mask] : tail)
    ImageList_Add(handle_, static_cast<HBITMAP>(image.object), static_cast<HBITMAP>(mask.object));
  Change();
}

std::pair<ObjectGuard, ObjectGuard> TCustomImageList::ExtractImage(int Index) {
  HDC screen = GetDC(nullptr);
  // Bitmaps of the list's own size, since every image in it has that size.
  ObjectGuard image{CreateCompatibleBitmap(screen, width_, height_)};
  ReleaseDC(nullptr, screen);
  ObjectGuard mask{CreateBitmap(width_, height_, 1, 1, nullptr)};
  if (!image.object || !mask.object) throw EOutOfResources(L"Out of system resources");
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, image.object);
  // The colour part is drawn without a background (CLR_NONE) and the mask separately with
  // ILD_MASK, so adding both back gives the same image and transparency.
  ImageList_DrawEx(handle_, Index, dc, 0, 0, 0, 0, RGB(0, 0, 0), CLR_NONE, ILD_NORMAL);
  SelectObject(dc, mask.object);
  ImageList_Draw(handle_, Index, dc, 0, 0, ILD_MASK);
  SelectObject(dc, old);
  DeleteDC(dc);
  return {std::move(image), std::move(mask)};
}

void TCustomImageList::Delete(int Index) {
  CheckIndex(Index, false);
  ImageList_Remove(handle_, Index);
  Change();
}

void TCustomImageList::Clear() {
  // -1 makes ImageList_Remove drop every image.
  ImageList_Remove(handle_, -1);
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  // A null canvas or an index outside the list draws nothing and raises no error.
  if (!Canvas || Index < 0 || Index >= Count()) return;
  DoDraw(Index, Canvas, X, Y, ILD_NORMAL, Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, uint32_t Style, bool Enabled) {
  HDC dc = Canvas->Handle();
  // Enabled images are drawn over the list's background colour with the caller's style flags.
  if (Enabled) ImageList_DrawEx(handle_, Index, dc, X, Y, 0, 0, ListColor(bk_color_), CLR_DEFAULT, Style);
  else DrawDisabled(Index, dc, X, Y);
}

// The greyed look: the image's shape in the highlight colour, one pixel down and right, under
// the same shape in the shadow colour.
void TCustomImageList::DrawDisabled(int Index, HDC DC, int X, int Y) {
  // A white 1-bit bitmap receives the mask; ILD_MASK paints the image's opaque pixels black, so
  // black marks the shape.
  HDC mono_dc = CreateCompatibleDC(DC);
  HBITMAP mono = CreateBitmap(width_, height_, 1, 1, nullptr);
  HGDIOBJ old_bitmap = SelectObject(mono_dc, mono);
  PatBlt(mono_dc, 0, 0, width_, height_, WHITENESS);
  ImageList_Draw(handle_, Index, mono_dc, 0, 0, ILD_MASK);
  // Black text and white background on the target set how the monochrome source's 0 and 1 bits map
  // when blitted, which the raster operation relies on.
  const COLORREF old_text = SetTextColor(DC, RGB(0, 0, 0));
  const COLORREF old_back = ::SetBkColor(DC, RGB(255, 255, 255));
  constexpr DWORD kPaintBrushWhereBlack = 0x00B8074A;  // P ^ (S & (P ^ D)): the brush where the source is 0
  // The highlight pass, one pixel down and right, is drawn first and the shadow pass over it, so
  // the highlight shows only along the lower-right edge.
  for (auto [color, offset] : {std::pair{COLOR_BTNHIGHLIGHT, 1}, std::pair{COLOR_BTNSHADOW, 0}}) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(color));
    HGDIOBJ old_brush = SelectObject(DC, brush);
    // Where the mask is black the brush colour is painted; where it is white the target keeps its
    // pixels.
    BitBlt(DC, X + offset, Y + offset, width_, height_, mono_dc, 0, 0, kPaintBrushWhereBlack);
    SelectObject(DC, old_brush);
    DeleteObject(brush);
  }
  // The target's colours are put back so the caller's canvas is left as it was.
  SetTextColor(DC, old_text);
  ::SetBkColor(DC, old_back);
  SelectObject(mono_dc, old_bitmap);
  DeleteObject(mono);
  DeleteDC(mono_dc);
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  // The target takes the list's image size before the image is drawn onto whatever its canvas
  // holds.
  Image->SetSize(width_, height_);
  ImageList_Draw(handle_, Index, Image->Canvas()->Handle(), 0, 0, ILD_NORMAL);
  return true;
}

void TCustomImageList::Change() {
  if (OnChange) OnChange(this);
}

// The published properties, as form files store them.
void TCustomImageList::DefinePublished(TPropertyTable& t) {
  // These stay protected on TCustomImageList; TImageList publishes them by name.
  t.Property(L"BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor)
      .Type(ColorTypeInfo())
      .Default(clNone)
      .Protected();
  t.Property(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16).Protected();
  t.Property(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16).Protected();
  t.Event(L"OnChange", &TCustomImageList::OnChange).Protected();
}

void TImageList::DefinePublished(TPropertyTable& t) {
  // Publishing by name makes the base class's protected properties part of this class's form
  // files.
  for (const wchar_t* name : {L"BkColor", L"Height", L"Width", L"OnChange"}) t.Publish(name);
}

}  // namespace vcl
