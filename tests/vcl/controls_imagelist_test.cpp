// Image lists over comctl32: adding, inserting, deleting, drawing enabled and greyed, resizing.
#include <gtest/gtest.h>

#include "tests/common/controls_fixtures.h"
#include "vcl/imglist.h"

namespace {

using namespace controls_test;
using vcl::Rect;

// A strip of count 16 x 16 images on fuchsia: image i holds a square (2..13) of colors[i].
std::unique_ptr<vcl::TBitmap> Strip(std::initializer_list<vcl::TColor> colors) {
  auto strip = std::make_unique<vcl::TBitmap>(16 * static_cast<int>(colors.size()), 16);
  vcl::TCanvas* c = strip->Canvas();
  c->Brush()->SetColor(vcl::clFuchsia);
  c->FillRect(Rect(0, 0, strip->Width(), 16));
  int x = 0;
  for (vcl::TColor color : colors) {
    c->Brush()->SetColor(color);
    c->FillRect(Rect(x + 2, 2, x + 14, 14));
    x += 16;
  }
  return strip;
}

// What image index looks like drawn (enabled or not) at (0, 0) of a white 20 x 20 picture.
std::unique_ptr<Picture> Drawn(vcl::TCustomImageList& list, int index, bool enabled) {
  auto picture = std::make_unique<Picture>(20, 20);
  PatBlt(picture->dc(), 0, 0, 20, 20, WHITENESS);
  vcl::TCanvas canvas;
  canvas.SetHandle(picture->dc());
  list.Draw(&canvas, 0, 0, index, enabled);
  canvas.SetHandle(nullptr);
  return picture;
}

TEST(ImageList, DrawsEnabledAndGreyedEntries) {
  vcl::TImageList list(nullptr);
  EXPECT_EQ(list.AddMasked(Strip({vcl::clRed, vcl::clBlue}).get(), vcl::clFuchsia), 0);
  ASSERT_EQ(list.Count(), 2);

  auto enabled = Drawn(list, 1, true);
  EXPECT_EQ(enabled->at(5, 5), Rgb(vcl::clBlue));
  EXPECT_EQ(enabled->at(0, 0), Rgb(vcl::clWhite));  // the mask colour stays transparent

  auto greyed = Drawn(list, 1, false);
  EXPECT_EQ(greyed->at(5, 5), Rgb(vcl::clBtnShadow));
  EXPECT_EQ(greyed->at(14, 8), Rgb(vcl::clBtnHighlight));  // the highlight shows one pixel out
  EXPECT_EQ(greyed->at(0, 0), Rgb(vcl::clWhite));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_NE(greyed->at(x, y), Rgb(vcl::clBlue)) << x << "," << y;
}

TEST(ImageList, InsertDeleteClearAndResize) {
  vcl::TImageList list(nullptr);
  int changes = 0;
  list.OnChange = [&](vcl::TObject*) { ++changes; };
  list.AddMasked(Strip({vcl::clRed, vcl::clBlue}).get(), vcl::clFuchsia);
  list.Insert(1, Strip({vcl::clLime}).get(), nullptr);
  ASSERT_EQ(list.Count(), 3);
  const vcl::TColor order[] = {vcl::clRed, vcl::clLime, vcl::clBlue};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Drawn(list, i, true)->at(8, 8), Rgb(order[i])) << i;

  vcl::TBitmap copy;
  EXPECT_TRUE(list.GetBitmap(2, &copy));
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(copy.Canvas()->Pixel(8, 8), vcl::clBlue);
  EXPECT_FALSE(list.GetBitmap(3, &copy));

  list.Delete(0);
  EXPECT_EQ(Drawn(list, 0, true)->at(8, 8), Rgb(vcl::clLime));
  EXPECT_THROW(list.Delete(2), vcl::EInvalidOperation);
  EXPECT_THROW(list.Insert(-1, Strip({vcl::clRed}).get(), nullptr), vcl::EInvalidOperation);
  EXPECT_EQ(Drawn(list, 7, true)->at(8, 8), Rgb(vcl::clWhite));  // an index with no image draws nothing

  list.SetWidth(24);  // a new size drops the images
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Width(), 24);
  list.AddMasked(Strip({vcl::clRed}).get(), vcl::clFuchsia);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(changes, 6);
}

// A list that keeps its own pictures draws them in DoDraw, which Draw reaches.
class OwnDrawList : public vcl::TCustomImageList {
 public:
  using vcl::TCustomImageList::TCustomImageList;
  std::vector<std::pair<int, bool>> calls;

 protected:
  void DoDraw(int index, vcl::TCanvas* canvas, int x, int y, uint32_t style, bool enabled) override {
    calls.emplace_back(index, enabled);
    EXPECT_EQ(style, static_cast<uint32_t>(ILD_NORMAL));
    canvas->Brush()->SetColor(vcl::clTeal);
    canvas->FillRect(Rect(x, y, x + Width(), y + Height()));
  }
};

TEST(ImageList, DrawGoesThroughTheOverridableDoDraw) {
  OwnDrawList list(nullptr);
  list.Add(Strip({vcl::clRed}).get(), nullptr);
  EXPECT_EQ(Drawn(list, 0, false)->at(3, 3), Rgb(vcl::clTeal));
  Drawn(list, 0, true);
  Drawn(list, 1, true);  // out of range: DoDraw is not asked
  EXPECT_EQ(list.calls, (std::vector<std::pair<int, bool>>{{0, false}, {0, true}}));
}

}  // namespace
