// The glow toolbar on a shown form: layout and the fit of items, scrolling by the arrows under the
// real pointer with every shown item in its place, hover and selection per item in its own slot,
// hints at the item, items changed while others animate, form files and many toolbars.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "controls/ka_imagelist.h"
#include "controls/ka_toolbar.h"
#include "tests/controls/look_fixture.h"
#include "tests/controls/png_fixture.h"
#include "vcl/free_watch.h"
#include "vcl/streaming.h"
#include "vcl/streams.h"

namespace {

using namespace look_test;
using ka_controls::TkaToolBarEx;
using ka_controls::TkaToolBarExItem;
using ka_pngimagelist::TkaPngImageList;

constexpr uint32_t kGrey = 0x808080;

// A distinct colour for each item picture; active pictures are the colour's complement.
uint32_t ItemColour(int I) {
  return static_cast<uint32_t>(((I * 37) % 200 + 20) << 16 | ((I * 91) % 200 + 20) << 8 | ((I * 53) % 200 + 20));
}

class ToolBarTest : public LookTest {
 protected:
  // Count normal pictures, then Count active ones, all Size x Size; the colours of the items from
  // First on.
  TkaPngImageList* Images(int Count, int Size = 32, int First = 0) {
    auto* list = new TkaPngImageList(form.get());
    list->SetName(L"Images" + std::to_wstring(++lists));
    list->SetPngWidth(Size);
    list->SetPngHeight(Size);
    for (int i = 0; i < 2 * Count; ++i) {
      const uint32_t colour = i < Count ? ItemColour(First + i) : ~ItemColour(First + i - Count) & 0xFFFFFF;
      list->PngImages()->Add();
      list->PngImages()->Items(i)->SetPngImage(png_test::SolidPng(Size, Size, colour).get());
    }
    return list;
  }
  TkaToolBarEx* ToolBar(int Count, int Width = 320, int Size = 32) {
    auto* t = new TkaToolBarEx(form.get());
    t->SetName(L"ToolBar" + std::to_wstring(++toolbars));
    t->SetColor(RGB(128, 128, 128));
    t->SetBounds(0, 0, Width, 80);
    t->SetParent(form.get());
    t->SetImages(Images(Count, Size));
    for (int i = 0; i < Count; ++i) {
      TkaToolBarExItem* item = t->Items()->Add();
      item->SetImageIndex(i);
      item->SetActiveImageIndex(Count + i);
    }
    t->OnMouseEnterItem = [this](TkaToolBarExItem* I) { log.push_back("enter " + std::to_string(I->Index())); };
    t->OnMouseLeaveItem = [this](TkaToolBarExItem* I) { log.push_back("leave " + std::to_string(I->Index())); };
    Repaint();
    return t;
  }
  static void Send(TkaToolBarEx* T, UINT Msg, int X, int Y, WPARAM Keys = 0) {
    SendMessageW(T->Handle(), Msg, Keys, MAKELPARAM(X, Y));
  }
  static uint32_t Pixel(TkaToolBarEx* T, int X, int Y) {
    HDC dc = GetDC(T->Handle());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(T->Handle(), dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  // Left edges of the items in the order given, as laid out.
  static std::vector<int> Lefts(TkaToolBarEx* T) {
    std::vector<int> lefts;
    for (int i = 0; i < T->Items()->Count(); ++i)
      if (T->Items()->GetItem(i)->IsVisible) lefts.push_back(T->Items()->GetItem(i)->ItemRect.Left);
    return lefts;
  }

  int lists = 0, toolbars = 0;
  std::vector<std::string> log;
};

TEST_F(ToolBarTest, LayoutCentresTheRowAndClampsItToTheLeft) {
  TkaToolBarEx* t = ToolBar(3, 300);
  EXPECT_EQ(Lefts(t), (std::vector<int>{92, 134, 176}));
  EXPECT_EQ(t->Items()->GetItem(0)->ItemRect.Top, 10);
  EXPECT_EQ(t->ScrollMax(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pixel(t, 92 + 42 * i + 16, 26), ItemColour(i)) << i;
  EXPECT_EQ(Pixel(t, 90, 26), kGrey);

  // Two 48-wide items on a 60-wide toolbar: one fits and is centred alone; the arrows show at
  // once.
  TkaToolBarEx* narrow = ToolBar(2, 60, 48);
  narrow->SetTop(100);
  Repaint();
  EXPECT_EQ(narrow->ScrollMax(), 1);
  EXPECT_EQ(Lefts(narrow), std::vector<int>{6});
  EXPECT_EQ(narrow->ItemAtPos(30, 20), 0);
  EXPECT_EQ(narrow->Button(0).R, vcl::Rect(2, 58, 9, 80));
  EXPECT_EQ(narrow->Button(1).R, vcl::Rect(51, 58, 58, 80));
  // Wider again: both fit, the row no longer clamped.
  narrow->SetWidth(110);
  Repaint();
  EXPECT_EQ(narrow->ScrollMax(), 0);
  EXPECT_EQ(Lefts(narrow), (std::vector<int>{2, 60}));
}

TEST_F(ToolBarTest, SpacingHeldForGlowingTransitionsAndAutoSize) {
  TkaToolBarEx* t = ToolBar(3);
  t->SetItemAnimation(animation);
  EXPECT_EQ(t->ItemSpacing(), 20);
  t->SetItemSpacing(15);
  EXPECT_EQ(t->ItemSpacing(), 20);
  t->SetShowGlow(false);
  t->SetItemSpacing(15);
  EXPECT_EQ(t->ItemSpacing(), 15);
  t->SetShowGlow(true);
  EXPECT_EQ(t->ItemSpacing(), 20);
  t->SetItemSpacing(-1);
  EXPECT_EQ(t->ItemSpacing(), 20);

  t->SetAutoSize(true);
  EXPECT_EQ(t->Height(), 32 + 16 + 12);
  t->SetShowReflection(false);
  EXPECT_EQ(t->Height(), 32 + 25);
}

// After every click on an arrow, each shown item stands at its place, is drawn there and is found
// there by the hover test.
TEST_F(ToolBarTest, ArrowsScrollUnderTheRealPointer) {
  for (int count : {10, 50}) {
    SCOPED_TRACE(count);
    TkaToolBarEx* t = ToolBar(count);
    ASSERT_EQ(t->ScrollMax(), count - 7);
    const auto click = [&](int X) {
      const int before = t->ScrollIndex();
      MovePointer(OnScreen(X, 60));
      Pump(30);
      LeftButton(true);
      LeftButton(false);
      PumpUntil([&] { return t->ScrollIndex() != before; }, 500);
    };
    const auto check = [&](int first) {
      ASSERT_EQ(t->ScrollIndex(), first);
      for (int k = 0; k < 7; ++k) {
        const int x = 18 + 42 * k + 16;
        EXPECT_EQ(Pixel(t, x, 26), ItemColour(first + k)) << "item " << first + k;
        EXPECT_EQ(t->ItemAtPos(x, 26), first + k);
      }
      EXPECT_FALSE(t->Items()->GetItem(count - 1 == first + 6 ? 0 : count - 1)->IsVisible);
    };
    check(0);
    for (int s = 1; s <= 3; ++s) {
      click(314);  // the right arrow
      check(s);
    }
    click(5);  // the left arrow
    check(2);
    // Past the end the index stays at the last window.
    for (int s = 2; s < count - 7; ++s) t->IncScroll();
    t->IncScroll();
    check(count - 7);
    MovePointer({5, 5});
    delete t;
  }
}

TEST_F(ToolBarTest, HoverPlaysPerItemAndEndsOnTheLitPicture) {
  TkaToolBarEx* t = ToolBar(3);
  t->SetItemAnimation(animation);
  Repaint();
  EXPECT_EQ(Lefts(t), (std::vector<int>{92, 144, 196}));
  Send(t, WM_MOUSEMOVE, 100, 20);
  const int32_t slot0 = t->Items()->GetItem(0)->Transition()->AniIndex();
  const int32_t slot1 = t->Items()->GetItem(1)->Transition()->AniIndex();
  ASSERT_NE(slot0, slot1);
  EXPECT_TRUE(ka_effect::IsAnimating(slot0));
  TickToEnd(slot0);
  const uint32_t lit0 = ~ItemColour(0) & 0xFFFFFF;
  EXPECT_EQ(Pixel(t, 108, 26), lit0);
  Send(t, WM_MOUSEMOVE, 150, 20);
  EXPECT_TRUE(ka_effect::IsAnimating(slot0));
  EXPECT_TRUE(ka_effect::IsAnimating(slot1));
  Tick();
  Tick();
  const uint32_t between = Pixel(t, 108, 26);
  EXPECT_NE(between, lit0);
  EXPECT_NE(between, ItemColour(0));
  TickToEnd(slot0);
  TickToEnd(slot1);
  EXPECT_EQ(Pixel(t, 108, 26), ItemColour(0));
  EXPECT_EQ(Pixel(t, 160, 26), ~ItemColour(1) & 0xFFFFFF);
  EXPECT_EQ(log, (std::vector<std::string>{"enter 0", "leave 0", "enter 1"}));
  // Leaving the toolbar darkens the item.
  t->Perform(vcl::CM_MOUSELEAVE);
  TickToEnd(slot1);
  EXPECT_EQ(Pixel(t, 160, 26), ItemColour(1));
  EXPECT_EQ(t->MouseInItem, -1);
}

// The strip a frame starts from is the cached background, also where it reaches past the
// toolbar's left edge.
TEST_F(ToolBarTest, FramesOfAnItemAtTheEdgeKeepTheirBackground) {
  TkaToolBarEx* t = ToolBar(2, 60, 48);
  t->SetItemAnimation(animation);
  Repaint();
  ASSERT_EQ(Lefts(t), std::vector<int>{6});
  Send(t, WM_MOUSEMOVE, 10, 20);
  ka_bitmap::TkaBitmap* old_look = t->Items()->GetItem(0)->Transition()->SourceImage();
  ASSERT_EQ(old_look->Width(), 48 + 20);
  GdiFlush();
  // The strip starts 4 pixels left of the toolbar.
  EXPECT_EQ(old_look->GetPixel(4, 5) & 0xFFFFFF, kGrey) << "the toolbar's column 0";
  EXPECT_EQ(old_look->GetPixel(9, 20) & 0xFFFFFF, kGrey);
  EXPECT_EQ(old_look->GetPixel(10, 20) & 0xFFFFFF, ItemColour(0));
}

TEST_F(ToolBarTest, SelectionOnReleaseOrHeldOnPress) {
  TkaToolBarEx* t = ToolBar(3);
  for (int i = 0; i < 3; ++i)
    t->Items()->GetItem(i)->OnClick = [this, i](vcl::TObject* Sender) {
      EXPECT_NE(dynamic_cast<TkaToolBarEx*>(Sender), nullptr);
      log.push_back("click " + std::to_string(i));
    };
  t->OnChange = [this](vcl::TObject*) { log.push_back("change"); };
  t->OnMouseEnterItem = nullptr;
  t->OnMouseLeaveItem = nullptr;
  ASSERT_EQ(Lefts(t), (std::vector<int>{102, 144, 186}));
  Send(t, WM_LBUTTONDOWN, 110, 20, MK_LBUTTON);
  EXPECT_EQ(t->ItemIndex(), -1);
  Send(t, WM_LBUTTONUP, 110, 20);
  EXPECT_EQ(t->ItemIndex(), 0);

  t->SetHoldSelectedItem(true);
  t->SetItemAnimation(animation);
  Repaint();  // the spacing of glowing transitions: items at 92, 144, 196
  log.clear();
  Send(t, WM_LBUTTONDOWN, 200, 20, MK_LBUTTON);
  EXPECT_EQ(t->ItemIndex(), 2);
  EXPECT_TRUE(t->Items()->GetItem(0)->Transition()->Animating()) << "the former selection goes dark";
  Send(t, WM_LBUTTONUP, 200, 20);
  Send(t, WM_LBUTTONDOWN, 200, 20, MK_LBUTTON);
  Send(t, WM_LBUTTONUP, 200, 20);
  Send(t, WM_RBUTTONDOWN, 100, 20, MK_RBUTTON);
  Send(t, WM_RBUTTONUP, 100, 20);
  EXPECT_EQ(t->ItemIndex(), 2) << "only the left button selects";
  EXPECT_EQ(log, (std::vector<std::string>{"click 2", "change", "click 2"}));
  // Out of range: stored, no event.
  log.clear();
  t->SetItemIndex(7);
  EXPECT_EQ(t->ItemIndex(), 7);
  EXPECT_TRUE(log.empty());
}

// Set from code, a held selection moves with a transition of each item: the former one goes dark,
// the new one lights up.
TEST_F(ToolBarTest, SelectionFromCodeLightsTheNewItem) {
  TkaToolBarEx* t = ToolBar(3);
  t->SetHoldSelectedItem(true);
  t->SetItemAnimation(animation);
  Repaint();
  ASSERT_EQ(Lefts(t), (std::vector<int>{92, 144, 196}));
  const int32_t slot1 = t->Items()->GetItem(1)->Transition()->AniIndex();
  const int32_t slot2 = t->Items()->GetItem(2)->Transition()->AniIndex();
  t->SetItemIndex(1);
  EXPECT_TRUE(ka_effect::IsAnimating(slot1));
  TickToEnd(slot1);
  EXPECT_EQ(Pixel(t, 160, 26), ~ItemColour(1) & 0xFFFFFF);
  t->SetItemIndex(2);
  EXPECT_TRUE(ka_effect::IsAnimating(slot1));
  EXPECT_TRUE(ka_effect::IsAnimating(slot2));
  TickToEnd(slot1);
  TickToEnd(slot2);
  EXPECT_EQ(Pixel(t, 160, 26), ItemColour(1));
  EXPECT_EQ(Pixel(t, 212, 26), ~ItemColour(2) & 0xFFFFFF);
}

// The mirror images below the items are those of the list shown, whether it was set before the
// items, after them or in place of another list.
TEST_F(ToolBarTest, ReflectionsFollowTheImages) {
  TkaToolBarEx* replaced = ToolBar(3);
  const int x = Lefts(replaced)[0] + 16, y = replaced->Items()->GetItem(0)->ItemRect.Bottom + 2;
  const uint32_t first = Pixel(replaced, x, y);
  ASSERT_NE(first, kGrey) << "a reflection is drawn";
  TkaPngImageList* other = Images(3, 32, 5);
  replaced->SetImages(other);
  Repaint();
  EXPECT_EQ(Pixel(replaced, x, 26), ItemColour(5));
  const uint32_t shown = Pixel(replaced, x, y);
  EXPECT_NE(shown, first);

  auto* late = new TkaToolBarEx(form.get());
  late->SetColor(RGB(128, 128, 128));
  late->SetBounds(0, 100, 320, 80);
  late->SetParent(form.get());
  for (int i = 0; i < 3; ++i) late->Items()->Add()->SetImageIndex(i);
  late->SetImages(other);
  Repaint();
  EXPECT_EQ(Pixel(late, x, y), shown);
}

TEST_F(ToolBarTest, HintsStandAtTheItemBelowOrAboveTheToolBar) {
  TkaToolBarEx* t = ToolBar(3);
  t->SetShowItemHints(true);
  t->Items()->GetItem(1)->SetHint(L"Open the file");
  t->Items()->GetItem(2)->SetHint(L"A");
  for (vcl::TAlign align : {vcl::alNone, vcl::alTop, vcl::alBottom}) {
    SCOPED_TRACE(static_cast<int>(align));
    t->SetAlign(align);
    Repaint();
    const vcl::TPoint origin = t->ClientOrigin();
    for (int item : {2, 1}) {  // a narrow hint first: the next one is placed by its own size
      const vcl::TRect& r = t->Items()->GetItem(item)->ItemRect;
      Send(t, WM_MOUSEMOVE, r.Left + 5, r.Top + 5);
      HWND hint = t->HintWindow()->Handle();
      ASSERT_TRUE(IsWindowVisible(hint));
      RECT w;
      GetWindowRect(hint, &w);
      EXPECT_LE(std::abs((w.left + w.right) / 2 - (origin.X + r.Left + 16)), 1) << item;
      if (align == vcl::alBottom) EXPECT_EQ(w.bottom, origin.Y);
      else EXPECT_EQ(w.top, origin.Y + t->Height());
    }
    Send(t, WM_MOUSEMOVE, 2, 2);
    EXPECT_FALSE(IsWindowVisible(t->HintWindow()->Handle()));
  }
  // An empty hint shows no window.
  Send(t, WM_MOUSEMOVE, t->Items()->GetItem(0)->ItemRect.Left + 5, 20);
  EXPECT_FALSE(IsWindowVisible(t->HintWindow()->Handle()));
}

// Items come and go while others animate; each item's slot is given back when it goes, and the
// removal of the item animation stops every item.
TEST_F(ToolBarTest, ItemsChangedWhileOthersAnimate) {
  const int free_slots = FreeSlots();
  TkaToolBarEx* t = ToolBar(5);
  t->SetItemAnimation(animation);
  Repaint();
  EXPECT_EQ(FreeSlots(), free_slots - 5);
  const auto hover = [&](int Item) {
    const vcl::TRect& r = t->Items()->GetItem(Item)->ItemRect;
    Send(t, WM_MOUSEMOVE, r.Left + 5, r.Top + 5);
  };
  hover(0);
  hover(1);
  t->Items()->Delete(0);
  t->Items()->Add()->SetImageIndex(2);
  Tick();
  hover(3);
  TkaToolBarEx other(nullptr);
  other.Items()->Add();
  other.Items()->Add();
  t->SetItems(other.Items());
  EXPECT_EQ(t->Items()->Count(), 2);
  Tick();
  Repaint();
  EXPECT_EQ(FreeSlots(), free_slots - 4);  // two items here, two in the other toolbar
  hover(0);
  hover(1);
  std::vector<int32_t> slots;
  for (int i = 0; i < 2; ++i) slots.push_back(t->Items()->GetItem(i)->Transition()->AniIndex());
  ASSERT_TRUE(ka_effect::IsAnimating(slots[0]));
  delete animation;
  animation = nullptr;
  for (int32_t s : slots) EXPECT_FALSE(ka_effect::IsAnimating(s));
  EXPECT_EQ(t->ItemAnimation(), nullptr);
  hover(0);
  delete t;
  EXPECT_EQ(FreeSlots(), free_slots - 2);
}

TEST_F(ToolBarTest, FormFileKeepsItemsAndSettings) {
  vcl::RegisterClasses({TkaToolBarEx::StaticClass(), TkaPngImageList::StaticClass(), ka_ani::TkaAnimation::StaticClass()});
  form->SetName(L"Form1");
  animation->SetName(L"Animation1");
  TkaToolBarEx* t = ToolBar(3);
  t->SetItemAnimation(animation);
  t->SetShowReflection(false);
  t->SetHintColor(vcl::clYellow);
  t->SetHoldSelectedItem(true);
  TkaToolBarExItem* item = t->Items()->GetItem(1);
  item->SetHint(L"Second");
  item->SetGlowColor(vcl::clRed);
  item->SetEnabled(false);
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, form.get());
  const std::string text(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
  EXPECT_NE(text.find("ShowReflecton = False"), std::string::npos) << text;
  stream.SetPosition(0);
  vcl::TForm read(nullptr);
  vcl::ReadComponent(&stream, &read);
  auto* copy = static_cast<TkaToolBarEx*>(read.FindComponent(L"ToolBar1"));
  ASSERT_NE(copy, nullptr) << text;
  EXPECT_FALSE(copy->ShowReflection());
  EXPECT_TRUE(copy->HoldSelectedItem());
  EXPECT_EQ(copy->HintColor(), vcl::clYellow);
  EXPECT_EQ(copy->ItemAnimation(), read.FindComponent(L"Animation1"));
  EXPECT_EQ(copy->Images(), read.FindComponent(L"Images1"));
  ASSERT_EQ(copy->Items()->Count(), 3);
  TkaToolBarExItem* read_item = copy->Items()->GetItem(1);
  EXPECT_EQ(read_item->Hint(), L"Second");
  EXPECT_EQ(read_item->GlowColor(), vcl::clRed);
  EXPECT_FALSE(read_item->Enabled());
  EXPECT_EQ(read_item->ImageIndex(), 1);
  EXPECT_EQ(read_item->ActiveImageIndex(), 4);
  EXPECT_TRUE(read_item->FReflectionBitmap->Empty()) << "no reflections when switched off";
}

// A checksum of a surface's pixels (FNV-1a).
uint64_t Checksum(png_test::Surface& S) {
  uint64_t h = 14695981039346656037ull;
  for (uint32_t p : S.pixels()) h = (h ^ p) * 1099511628211ull;
  return h;
}

// Toolbars in every look their paint knows give the pictures they always gave, pinned by the
// checksums of their pixels: painted whole and in part into memory, and on screen after a repaint
// of a piece of the window.
TEST_F(ToolBarTest, PicturesStayPixelForPixel) {
  auto* backgrounds = new ka_imagelist::TkaImageList(form.get());
  backgrounds->Images()->Add()->SetPicture(SolidPicture(7, 5, RGB(40, 90, 160)).get());
  const auto every_item_look = [&] {
    TkaToolBarEx* t = ToolBar(5);
    t->Images()->PngImages()->Items(2)->SetPngImage(png_test::SolidPng(32, 32, 0x20C040, 128).get());
    t->Items()->GetItem(0)->SetGlowColor(vcl::clRed);
    t->Items()->GetItem(0)->Active = true;
    t->Items()->GetItem(1)->Active = true;
    t->SetHoldSelectedItem(true);
    t->SetItemIndex(3);
    t->Items()->GetItem(4)->SetEnabled(false);
    return t;
  };
  struct Case {
    const char* name;
    std::function<TkaToolBarEx*()> make;
    uint64_t whole, part;
  } cases[] = {
      {"lit, held, disabled and translucent items with glow and reflections", every_item_look,
       0x9d37d874ef96d91eull, 0x4f0642a71d05d0cfull},
      {"the same wholly outside its form",
       [&] {
         TkaToolBarEx* t = every_item_look();
         t->SetLeft(400);
         return t;
       },
       0x9d37d874ef96d91eull, 0x4f0642a71d05d0cfull},
      {"glow without reflections",
       [&] {
         TkaToolBarEx* t = ToolBar(3);
         t->SetShowReflection(false);
         t->Items()->GetItem(2)->Active = true;
         return t;
       },
       0xf5682e29a40c9891ull, 0xf67a495f66150b15ull},
      {"scroll arrows, the right one under the pointer",
       [&] {
         TkaToolBarEx* t = ToolBar(12);
         Send(t, WM_MOUSEMOVE, 314, 70);
         return t;
       },
       0x44f25eb5aa0a9935ull, 0xa26812f32120d42dull},
      {"a picture background",
       [&] {
         TkaToolBarEx* t = ToolBar(3);
         t->SetBGImageList(backgrounds);
         t->SetBGImageIndex(0);
         t->Items()->GetItem(1)->Active = true;
         return t;
       },
       0x004b60f945942137ull, 0xfc0ee9f600b43bf2ull},
      {"partly outside its form",
       [&] {
         TkaToolBarEx* t = ToolBar(5);
         t->SetBounds(-60, 150, 320, 80);
         t->Items()->GetItem(0)->Active = true;
         t->Items()->GetItem(4)->Active = true;
         return t;
       },
       0x7c548d26ba82154dull, 0xbc4b27004f0be14full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkaToolBarEx* t = c.make();
    png_test::Surface whole(t->Width(), t->Height());
    t->PaintTo(whole.canvas(), 0, 0);
    EXPECT_EQ(Checksum(whole), c.whole);
    png_test::Surface part(90, 40);
    t->PaintTo(part.canvas(), -70, -15);
    EXPECT_EQ(Checksum(part), c.part);
    t->Repaint();
    RECT piece{40, 20, 200, 70};
    InvalidateRect(t->Handle(), &piece, FALSE);
    UpdateWindow(t->Handle());
    png_test::Surface screen(t->Width(), t->Height());
    HDC dc = GetDC(t->Handle());
    BitBlt(screen.canvas()->Handle(), 0, 0, t->Width(), t->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(t->Handle(), dc);
    // The part of the window inside the form shows the whole picture's pixels.
    int differ = 0;
    for (int y = std::max(-t->Top(), 0); y < std::min(form->ClientHeight() - t->Top(), t->Height()); ++y)
      for (int x = std::max(-t->Left(), 0); x < std::min(form->ClientWidth() - t->Left(), t->Width()); ++x)
        differ += screen.at(x, y) != whole.at(x, y);
    EXPECT_EQ(differ, 0);
    delete t;
  }
}

// A toolbar higher than any bitmap, in the largest fonts, as a form file may make it: it paints
// the part showing, an item's transition plays over the rows that can show, its hint shows.
TEST_F(ToolBarTest, HugeToolBarPaintsAndPlaysWhereItCanShow) {
  auto* t = new TkaToolBarEx(form.get());
  t->SetColor(RGB(128, 128, 128));
  t->SetImages(Images(3));
  for (int i = 0; i < 3; ++i) {
    TkaToolBarExItem* item = t->Items()->Add();
    item->SetImageIndex(i);
    item->SetActiveImageIndex(3 + i);
    item->SetHint(L"Hint");
  }
  t->SetItemAnimation(animation);
  t->SetShowItemHints(true);
  t->Font()->SetHeight(-vcl::TFont::MaxHeight);
  t->HintFont()->SetHeight(-vcl::TFont::MaxHeight);
  // In a panel that reaches past the form's bottom; its size first, its window after.
  auto* panel = new ka_controls::TkaPanel(form.get());
  panel->SetBounds(0, 30, 320, 200);
  panel->SetParent(form.get());
  t->SetBounds(0, 0, 320, INT_MAX);
  t->SetParent(panel);
  Repaint();
  png_test::Surface painted(320, 200);
  const auto paint = [&] { t->Perform(WM_PAINT, reinterpret_cast<WPARAM>(painted.canvas()->Handle())); };
  paint();
  ASSERT_EQ(Lefts(t), (std::vector<int>{92, 144, 196}));
  EXPECT_EQ(painted.at(100, 20), ItemColour(0));
  EXPECT_EQ(painted.at(100, 150), kGrey);

  Send(t, WM_MOUSEMOVE, 100, 20);
  ka_controls::TkaLookTransition* transition = t->Items()->GetItem(0)->Transition();
  ASSERT_TRUE(transition->Animating());
  EXPECT_EQ(transition->SourceImage()->Height(), form->ClientHeight() - 30) << "the rows inside the panel and the form";
  TickToEnd(transition->AniIndex());
  HWND hint = t->HintWindow()->Handle();
  EXPECT_TRUE(IsWindowVisible(hint));
  RECT r;
  GetWindowRect(hint, &r);
  EXPECT_GE(r.bottom - r.top, vcl::TFont::MaxHeight);
  t->HintWindow()->Repaint();
  paint();
  EXPECT_EQ(painted.at(100, 20), ~ItemColour(0) & 0xFFFFFF);
  Send(t, WM_MOUSEMOVE, 2, 2);
  delete panel;
}

TEST_F(ToolBarTest, ManyToolBarsLeaveNoObjectsOrSlots) {
  TkaPngImageList* images = Images(3);
  const auto make = [&](bool Shown) {
    auto* t = new TkaToolBarEx(form.get());
    t->Items()->Add();
    if (Shown) {
      // Shown, with a hint and a transition under way when it goes.
      t->SetParent(form.get());
      t->SetImages(images);
      t->SetItemAnimation(animation);
      t->SetShowItemHints(true);
      t->Items()->GetItem(0)->SetImageIndex(0);
      t->Items()->GetItem(0)->SetHint(L"Hint");
      t->Repaint();
      const vcl::TRect& r = t->Items()->GetItem(0)->ItemRect;
      SendMessageW(t->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 2, r.Top + 2));
    }
    delete t;
  };
  ReserveWindowDCs();  // toolbars, hints and repaints hold window DCs at once
  make(true);          // what else the system keeps once made
  Pump(20);
  const int slots = FreeSlots();
  const DWORD gdi = GdiObjects(), user = UserObjects();
  for (int i = 0; i < 10000; ++i) make(i % 500 == 0);
  Pump(20);
  EXPECT_EQ(FreeSlots(), slots);
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

// The tool bar freed by its own handler during one of its messages: the message returns touching
// nothing that went.
TEST_F(ToolBarTest, FreedByItsOwnHandlerDuringAMessage) {
  struct Case {
    const char* name;
    std::function<void(TkaToolBarEx* T, std::function<void()> Free)> arm;
  } cases[] = {
      {"OnMouseEnterItem", [](TkaToolBarEx* T, auto Free) { T->OnMouseEnterItem = [Free](TkaToolBarExItem*) { Free(); }; }},
      {"OnMouseLeaveItem", [](TkaToolBarEx* T, auto Free) { T->OnMouseLeaveItem = [Free](TkaToolBarExItem*) { Free(); }; }},
      {"an item's OnClick",
       [](TkaToolBarEx* T, auto Free) { T->Items()->GetItem(0)->OnClick = [Free](vcl::TObject*) { Free(); }; }},
      {"OnMouseDown",
       [](TkaToolBarEx* T, auto Free) {
         T->OnMouseDown = [Free](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { Free(); };
       }},
      {"OnMouseLeave", [](TkaToolBarEx* T, auto Free) { T->OnMouseLeave = [Free](vcl::TObject*) { Free(); }; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TkaToolBarEx* t = ToolBar(3);
    const vcl::TFreeWatch gone(t);
    c.arm(t, [t] { delete t; });
    const vcl::TRect r = t->Items()->GetItem(0)->ItemRect;
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    const HWND window = t->Handle();
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    SendMessageW(window, vcl::CM_MOUSELEAVE, 0, 0);
    Pump(20);
    EXPECT_TRUE(gone.Gone());
    if (!gone.Gone()) delete t;
  }
}

}  // namespace
