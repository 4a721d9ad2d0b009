// The PNG controls' work on the main thread, as fractions of the engine's 20 ms tick: a whole
// paint of the glow toolbar with 10 and 50 items (one of them glowing, or the glow switched off),
// the start of a hover change (one item darkens, its neighbour lights up, each in its slot), and
// the start of a PNG button's state change at two picture sizes.
#include <windows.h>

#include <string>

#include "bench/harness.h"
#include "controls/ka_controls.h"

namespace {

const bench::Stats kTick{0.020, 0.020, 0.020};

ka_pngimage::TkaPngImage* SolidPng(ka_pngimage::TkaPngImage* Png, int Size, uint8_t Shade) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf32bit);
  bitmap.SetSize(Size, Size);
  for (int y = 0; y < Size; ++y) {
    auto* p = static_cast<uint8_t*>(bitmap.ScanLine(y));
    // An opaque disc in a see-through square: the glow follows its outline.
    for (int x = 0; x < Size; ++x, p += 4) {
      const int dx = 2 * x - Size, dy = 2 * y - Size;
      const bool in = dx * dx + dy * dy < Size * Size;
      p[0] = Shade, p[1] = uint8_t(x), p[2] = uint8_t(y), p[3] = in ? 255 : 0;
    }
  }
  bitmap.SetAlphaFormat(vcl::afDefined);
  Png->Assign(&bitmap);
  return Png;
}

ka_pngimagelist::TkaPngImageList* Images(vcl::TComponent* Owner, int Count, int Size) {
  auto* list = new ka_pngimagelist::TkaPngImageList(Owner);
  list->SetPngWidth(Size);
  list->SetPngHeight(Size);
  ka_pngimage::TkaPngImage png;
  for (int i = 0; i < Count; ++i) {
    list->PngImages()->Add();
    list->PngImages()->Items(i)->SetPngImage(SolidPng(&png, Size, uint8_t(i * 5)));
  }
  return list;
}

ka_ani::TkaAnimation* Fade(vcl::TComponent* Owner) {
  auto* animation = new ka_ani::TkaAnimation(Owner);
  animation->SetEffect(L"[ FADE ] - Fade");
  animation->SetTime(400);
  return animation;
}

void ToolBar(vcl::TForm* Form, int Count) {
  auto* t = new ka_controls::TkaToolBarEx(Form);
  t->SetBounds(0, 0, 600, 80);
  t->SetParent(Form);
  t->SetImages(Images(Form, 2 * Count, 48));
  for (int i = 0; i < Count; ++i) {
    ka_controls::TkaToolBarExItem* item = t->Items()->Add();
    item->SetImageIndex(i);
    item->SetActiveImageIndex(Count + i);
  }
  t->SetHoldSelectedItem(true);
  t->SetItemIndex(0);
  const std::string items = std::to_string(Count) + " items";
  for (bool glow : {true, false}) {
    t->SetShowGlow(glow);
    const bench::Stats paint = bench::Measure([&] { t->Repaint(); });
    bench::Cost("toolbar", "paint, " + items + (glow ? ", one glowing" : ", glow off"), paint, kTick, "20 ms tick");
  }
  t->SetItemAnimation(Fade(Form));
  for (bool glow : {true, false}) {
    t->SetShowGlow(glow);
    t->Repaint();
    const vcl::TRect a = t->Items()->GetItem(1)->ItemRect, b = t->Items()->GetItem(2)->ItemRect;
    bool second = false;
    const bench::Stats hover = bench::Measure([&] {
      const vcl::TRect& r = (second = !second) ? b : a;
      SendMessageW(t->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 4, r.Top + 4));
    });
    bench::Cost("toolbar", "hover start, " + items + (glow ? ", glow" : ", glow off"), hover, kTick, "20 ms tick");
  }
  delete t;
}

void Button(vcl::TForm* Form, int Size) {
  auto* storage = new ka_pngimagelist::TkaPngImageStorage(Form);
  ka_pngimage::TkaPngImage png;
  for (int i = 0; i < 2; ++i)
    static_cast<ka_pngimagelist::TkaPngStorageImageItem*>(storage->PngImages()->Add())
        ->SetPngImage(SolidPng(&png, Size, uint8_t(i * 100)));
  auto* button = new ka_controls::TkaPngXButton(Form);
  button->SetParent(Form);
  button->SetPngImageStorage(storage);
  button->SetImageNormalIndex(0);
  button->SetImageHotIndex(1);
  button->SetCaption(L"Button");
  button->SetAnimation(Fade(Form));
  bool in = false;
  const bench::Stats change = bench::Measure([&] { button->Perform((in = !in) ? vcl::CM_MOUSEENTER : vcl::CM_MOUSELEAVE); });
  const std::string size = std::to_string(Size);
  bench::Cost("PNG button", "state change start, " + size + "x" + size, change, kTick, "20 ms tick");
  delete button;
}

}  // namespace

int main() {
  bench::Start();
  vcl::TForm form(nullptr);
  form.SetBorderStyle(vcl::bsNone);
  form.SetBounds(0, 0, 640, 560);
  form.Show();
  vcl::Application->ProcessMessages();
  for (int count : {10, 50}) ToolBar(&form, count);
  for (int size : {64, 512}) Button(&form, size);
  return 0;
}
