// TListViewStyleHook: a list view's frame scroll bars and its header's sections.
#include "vcl/stylehooks_detail.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

using namespace detail::stylehooks;

// Null when the list view has no window yet, or when it has no child of the header class.
HWND TListViewStyleHook::Header() const {
  const HWND window = Handle();
  return window ? FindWindowExW(window, nullptr, WC_HEADERW, nullptr) : nullptr;
}

// The header may not exist yet; HandleMessage tries again on each message to the list view.
void TListViewStyleHook::Attached() { SubclassWindow(Header()); }

// The unnamed int is the section's item index and is not used. IsBackground selects the filler
// part used right of the last section. Text is inset 6 pixels on each side.
void TListViewStyleHook::DrawHeaderSection(TCanvas* Canvas, TRect R, int, const String& Text, bool IsPressed,
                                           bool IsBackground) {
  TCustomStyleServices* services = StyleServices();
  const HDC dc = Canvas->Handle();
  const TThemedHeader part = IsBackground ? thHeaderItemRightNormal : IsPressed ? thHeaderItemPressed : thHeaderItemNormal;
  services->DrawElement(dc, services->GetElementDetails(part), R);
  if (Text.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, StyleRGB(clBtnText));
  RECT text{R.Left + 6, R.Top, R.Right - 6, R.Bottom};
  DrawTextW(dc, Text.c_str(), static_cast<int>(Text.size()), &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Sections are drawn in display order, which Header_GetOrderArray reports; if that call fails,
// item order is used. Everything right of the farthest section edge, up to 2 pixels past the
// client, is drawn as background; with no sections, that is the whole header.
void TListViewStyleHook::PaintHeader(HDC DC) {
  const HWND header = Header();
  if (!header || !DC) return;
  detail::PaintOnCanvas(DC, Control(), [&](TCanvas* canvas) {
    const int count = std::max(0, Header_GetItemCount(header));
    std::vector<int> order(static_cast<size_t>(count));
    if (count > 0 && !Header_GetOrderArray(header, count, order.data()))
      for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    int right = 0;
    for (int i = 0; i < count; ++i) {
      const int item = order[static_cast<size_t>(i)];
      RECT r{};
      Header_GetItemRect(header, item, &r);
      // Section text is read into 256 characters, so longer captions are cut.
      wchar_t text[256] = {};
      HDITEMW info{};
      info.mask = HDI_TEXT;
      info.pszText = text;
      info.cchTextMax = 256;
      Header_GetItem(header, item, &info);
      DrawHeaderSection(canvas, {r.left, r.top, r.right, r.bottom}, item, text, false, false);
      right = std::max<int>(right, r.right);
    }
    const TRect client = ClientRectOf(header);
    const TRect rest{right, 0, client.Right + 2, client.Bottom};
    if (!IsEmpty(rest)) DrawHeaderSection(canvas, rest, -1, String(), false, true);
  });
}

// Messages to the list view itself go to the frame scroll bar handling. Messages to the header
// have their paint and erase taken over, and erasing is answered as done because PaintHeader
// covers the whole header.
bool TListViewStyleHook::HandleMessage(HWND Window, TMessage& Message) {
  if (Window == Handle()) {
    // The header may come later (on a change to the report view).
    if (!IsSubclassed(Header())) SubclassWindow(Header());
    return TScrollingStyleHook::HandleMessage(Window, Message);
  }
  if (OverridesStylePaint()) return false;
  switch (Message.Msg) {
    case WM_PAINT: AnswerPaint(Window, Message, [&](HDC dc) { PaintHeader(dc); }); return true;
    case WM_ERASEBKGND: Message.Result = 1; return true;
    default: return false;
  }
}

}  // namespace vcl
