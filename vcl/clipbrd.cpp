/*
 * Wraps the Windows clipboard for bitmaps. Open and Close nest through open_count_, so only the
 * outermost pair calls OpenClipboard and CloseClipboard. The hidden window made on the first Open
 * is kept until destruction. Assign turns a picture, bitmap or other graphic into a packed DIB and
 * places it as CF_DIB. AssignTo reads CF_DIB back, puts a bitmap file header in front of it in a
 * memory stream and loads that as a bitmap. Clipboard() hands out one shared instance.
 */
#include "vcl/clipbrd.h"

#include <cstring>

#include "vcl/bitmap_file.h"
#include "vcl/scope.h"

namespace vcl {

TClipboard::~TClipboard() {
  // Closes once, whatever open_count_ holds.
  if (open_count_ > 0) CloseClipboard();
  if (window_) DestroyWindow(window_);
}

void TClipboard::Open() {
  if (open_count_ == 0) {
    if (!window_) {
      // A message-only window: EmptyClipboard makes the opener the owner, and SetClipboardData
      // fails for a clipboard without owner.
      window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    bool opened = false;
    // Up to 20 tries 10 ms apart, since another process may be holding the clipboard.
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
      opened = OpenClipboard(window_) != FALSE;
      if (!opened) Sleep(10);
    }
    if (!opened) throw EInvalidOperation(L"Cannot open clipboard");
  }
  // The count rises only after a successful open, so a failed Open leaves it unchanged.
  ++open_count_;
}

void TClipboard::Close() {
  // An unbalanced Close is ignored.
  if (open_count_ == 0) return;
  if (--open_count_ == 0) CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  Close();
}

bool TClipboard::HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != FALSE; }

void TClipboard::SetBitmap(TBitmap* bitmap) {
  TBitmap dib;
  dib.Assign(bitmap);
  dib.SetHandleType(bmDIB);
  if (dib.Empty()) throw EInvalidGraphic(L"Cannot copy an empty bitmap to the clipboard");
  const std::vector<uint8_t> packed = detail::PackedDib(dib.Handle());
  // Once SetClipboardData succeeds, the system owns this memory, so it is freed here only on
  // failure.
  HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, packed.size());
  if (!global) throw EOutOfMemory(L"Out of memory");
  std::memcpy(GlobalLock(global), packed.data(), packed.size());
  GlobalUnlock(global);
  Open();
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_DIB, global) != nullptr;
  Close();
  if (!placed) {
    GlobalFree(global);
    throw EInvalidOperation(L"Cannot put the bitmap on the clipboard");
  }
}

void TClipboard::Assign(TPersistent* source) {
  if (auto* picture = dynamic_cast<TPicture*>(source)) {
    // A picture without a graphic empties the clipboard.
    if (!picture->Graphic()) return Clear();
    return Assign(picture->Graphic());
  }
  // Bitmaps are tested before the general graphic case so they are copied directly rather than
  // redrawn.
  if (auto* bitmap = dynamic_cast<TBitmap*>(source)) return SetBitmap(bitmap);
  if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
    TBitmap drawn;
    drawn.SetPixelFormat(pf24bit);
    // Any other graphic is drawn at the origin onto a 24-bit bitmap of its own size.
    drawn.SetSize(graphic->Width(), graphic->Height());
    drawn.Canvas()->Draw(0, 0, graphic);
    return SetBitmap(&drawn);
  }
  inherited::Assign(source);
}

void TClipboard::AssignTo(TPersistent* dest) {
  auto* picture = dynamic_cast<TPicture*>(dest);
  // A picture is tested first, so bitmap is set only for a non-picture destination.
  auto* bitmap = picture ? nullptr : dynamic_cast<TBitmap*>(dest);
  if (!picture && !bitmap) return inherited::AssignTo(dest);
  TMemoryStream file;
  {
    Open();
    // The clipboard is closed even when the throw below is taken.
    ScopeExit close([this] { Close(); });
    HGLOBAL global = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    const void* dib = global ? GlobalLock(global) : nullptr;
    if (!dib) throw EInvalidGraphic(L"The clipboard holds no bitmap");
    const size_t size = GlobalSize(global);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    // The size covers this header plus the whole global block as GlobalSize reports it.
    header.bfSize = static_cast<DWORD>(sizeof(header) + size);
    file.WriteBuffer(&header, sizeof(header));
    file.WriteBuffer(dib, static_cast<int32_t>(size));
    GlobalUnlock(global);
  }
  // The stream is rewound so loading starts at the header.
  file.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(&file);
  if (picture) picture->SetBitmap(&loaded);
  else bitmap->Assign(&loaded);
}

TClipboard* Clipboard() {
  // One instance per process, created on first call.
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace vcl
