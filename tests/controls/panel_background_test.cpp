// The background rules on a 32-bit surface: where the copies of a picture land for each rule,
// the colour fill whenever there is no picture to draw, and the banded tiling giving exactly the
// pixels of drawing every copy.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <memory>

#include "controls/ka_background.h"
#include "controls/ka_imagelist.h"
#include "core/ka_styles.h"
#include "tests/common/controls_fixtures.h"
#include "vcl/graphics.h"

namespace {

using ka_controls::PaintBackground;
using ka_controls::TkaBGDrawType;

constexpr vcl::TColor kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0),
                      kYellow = RGB(255, 255, 0);

// A top-down 32-bit surface whose pixels read as 0x00RRGGBB.
class Surface {
 public:
  Surface(int Width, int Height) {
    bitmap_.SetPixelFormat(vcl::pf32bit);
    bitmap_.SetSize(Width, Height);
  }
  vcl::TCanvas* Canvas() { return bitmap_.Canvas(); }
  uint32_t At(int X, int Y) {
    GdiFlush();
    return static_cast<uint32_t*>(bitmap_.ScanLine(Y))[X] & 0xFFFFFF;
  }
  // A ground that differs at every pixel, so that transparent parts of a picture show.
  void Gradient() {
    GdiFlush();
    for (int y = 0; y < bitmap_.Height(); ++y)
      for (int x = 0; x < bitmap_.Width(); ++x)
        static_cast<uint32_t*>(bitmap_.ScanLine(y))[x] = static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                                                           static_cast<uint32_t>((y * 5) & 0xFF) << 8 | 0x40;
  }
  // The first differing pixel as "x,y", empty when both are alike.
  std::string Diff(Surface& Other) {
    for (int y = 0; y < bitmap_.Height(); ++y)
      for (int x = 0; x < bitmap_.Width(); ++x)
        if (At(x, y) != Other.At(x, y)) return std::to_string(x) + "," + std::to_string(y);
    return {};
  }

 private:
  vcl::TBitmap bitmap_;
};

// A bitmap picture filled by Fill(canvas).
std::unique_ptr<vcl::TBitmap> MakeBitmap(int Width, int Height, const std::function<void(vcl::TCanvas*)>& Fill) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->SetSize(Width, Height);
  Fill(bitmap->Canvas());
  return bitmap;
}

void FillRect(vcl::TCanvas* C, vcl::TColor Color, vcl::TRect R) {
  C->Brush()->SetColor(Color);
  C->FillRect(R);
}

// A list of one item holding Graphic.
std::unique_ptr<ka_imagelist::TkaImageList> ListOf(vcl::TGraphic* Graphic) {
  auto list = std::make_unique<ka_imagelist::TkaImageList>(nullptr);
  list->Images()->Add()->Picture()->SetGraphic(Graphic);
  return list;
}

// A graphic that reports itself not empty but has no size.
class SizelessGraphic : public vcl::TGraphic {
  VCL_CLASS(SizelessGraphic, vcl::TGraphic)
 public:
  bool Empty() const override { return false; }
  int32_t Width() const override { return 0; }
  int32_t Height() const override { return 0; }
  void SetWidth(int32_t) override {}
  void SetHeight(int32_t) override {}
  void Draw(vcl::TCanvas*, const vcl::TRect&) override { ++draws; }
  void Assign(vcl::TPersistent*) override {}
  void LoadFromStream(vcl::TStream*) override {}
  void SaveToStream(vcl::TStream*) override {}
  static inline int draws = 0;
};

TEST(PanelBackground, TileLaysCopiesFromTheCornerInColumnsAndRows) {
  struct Case {
    int size;
    std::vector<int> origins;  // of the copies within 150 pixels
  };
  for (const Case& c : {Case{64, {0, 64, 128}}, Case{50, {0, 50, 100}}}) {
    SCOPED_TRACE(c.size);
    // Red corner pixel, blue elsewhere.
    auto bitmap = MakeBitmap(c.size, c.size, [&](vcl::TCanvas* C) {
      FillRect(C, kBlue, vcl::Rect(0, 0, c.size, c.size));
      FillRect(C, kRed, vcl::Rect(0, 0, 1, 1));
    });
    auto list = ListOf(bitmap.get());
    Surface surface(150, 150);
    PaintBackground(surface.Canvas(), list.get(), 0, ka_controls::kaBGTile, kGreen, 150, 150);
    for (int y : c.origins)
      for (int x : c.origins) {
        EXPECT_EQ(surface.At(x, y), 0xFF0000u) << x << "," << y;
        EXPECT_EQ(surface.At(x + 1, y + 1), 0x0000FFu) << x << "," << y;
      }
    EXPECT_EQ(surface.At(149, 149), 0x0000FFu);
  }
}

TEST(PanelBackground, StripRulesStretchOneSideAndRepeatTheOther) {
  // 40 x 20: left half red, right half green.
  auto bitmap = MakeBitmap(40, 20, [](vcl::TCanvas* C) {
    FillRect(C, kRed, vcl::Rect(0, 0, 20, 20));
    FillRect(C, kGreen, vcl::Rect(20, 0, 40, 20));
  });
  auto list = ListOf(bitmap.get());
  {
    Surface surface(150, 150);
    PaintBackground(surface.Canvas(), list.get(), 0, ka_controls::kaBGHorzStretch, kBlue, 150, 150);
    // Strips 40 wide at x = 0, 40, 80, 120, each the full height.
    for (int x : {0, 40, 80, 120}) {
      EXPECT_EQ(surface.At(x + 5, 0), 0xFF0000u) << x;
      EXPECT_EQ(surface.At(x + 25, 149), 0x00FF00u) << x;
    }
  }
  {
    Surface surface(150, 150);
    PaintBackground(surface.Canvas(), list.get(), 0, ka_controls::kaBGVertStretch, kBlue, 150, 150);
    // One strip 150 wide and 20 high, repeated down to row 140.
    for (int y : {0, 20, 140}) {
      EXPECT_EQ(surface.At(70, y), 0xFF0000u) << y;
      EXPECT_EQ(surface.At(80, y + 9), 0x00FF00u) << y;
    }
  }
  {
    Surface surface(150, 150);
    PaintBackground(surface.Canvas(), list.get(), 0, ka_controls::kaBGStretch, kBlue, 150, 150);
    EXPECT_EQ(surface.At(74, 149), 0xFF0000u);
    EXPECT_EQ(surface.At(76, 0), 0x00FF00u);
  }
}

TEST(PanelBackground, WithoutAPictureToDrawTheFaceIsFilled) {
  auto bitmap = MakeBitmap(8, 8, [](vcl::TCanvas* C) { FillRect(C, kRed, vcl::Rect(0, 0, 8, 8)); });
  auto list = ListOf(bitmap.get());
  list->Images()->Add();  // item 1: no graphic
  list->Images()->Add()->Picture()->Bitmap();  // item 2: an empty bitmap
  SizelessGraphic sizeless;
  list->Images()->Add()->Picture()->SetGraphic(&sizeless);  // item 3: not empty, but no size
  ka_imagelist::TkaImageList empty(nullptr);
  struct Case {
    const char* what;
    ka_imagelist::TkaImageList* list;
    int index;
  };
  for (const Case& c : {Case{"index -1", list.get(), -1}, Case{"index = count", list.get(), 4},
                        Case{"no list", nullptr, 0}, Case{"list without pictures", &empty, 0},
                        Case{"no graphic", list.get(), 1}, Case{"empty bitmap", list.get(), 2},
                        Case{"picture of size 0", list.get(), 3}}) {
    SCOPED_TRACE(c.what);
    for (TkaBGDrawType rule : {ka_controls::kaBGTile, ka_controls::kaBGStretch, ka_controls::kaBGVertStretch,
                               ka_controls::kaBGHorzStretch}) {
      Surface surface(20, 20);
      PaintBackground(surface.Canvas(), c.list, c.index, rule, kYellow, 20, 20);
      EXPECT_EQ(surface.At(0, 0), controls_test::Rgb(ka_utils::GetStyleColor(kYellow)));
      EXPECT_EQ(surface.At(19, 19), 0xFFFF00u);
    }
  }
  EXPECT_EQ(SizelessGraphic::draws, 0);
  // A face without area draws nothing and divides by nothing.
  Surface surface(4, 4);
  PaintBackground(surface.Canvas(), list.get(), 0, ka_controls::kaBGTile, kYellow, 0, 0);
  EXPECT_EQ(surface.At(0, 0), 0xFFFFFFu);
}

// Many small copies are laid in bands: the pixels must be those of drawing each copy, also for
// pictures with a transparent colour or an alpha channel drawn over a ground that shows through.
TEST(PanelBackground, BandedTilingGivesThePixelsOfDrawingEveryCopy) {
  auto checker = [](int size) {
    return MakeBitmap(size, size, [size](vcl::TCanvas* C) {
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) C->SetPixel(x, y, RGB(x * 15, y * 15, (x + y) % 3 ? 200 : 0));
    });
  };
  auto keyed = checker(16);
  keyed->SetTransparent(true);  // the bottom-left pixel's colour is transparent
  auto alpha = std::make_unique<vcl::TBitmap>();
  alpha->SetPixelFormat(vcl::pf32bit);
  alpha->SetSize(7, 5);
  GdiFlush();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      static_cast<uint32_t*>(alpha->ScanLine(y))[x] = static_cast<uint32_t>(x * 36) << 24 | 0x00A02010u * (y % 2);
  alpha->SetAlphaFormat(vcl::afDefined);
  struct Case {
    const char* what;
    vcl::TGraphic* graphic;
  };
  auto one = checker(1);
  auto sixteen = checker(16);
  for (const Case& c : {Case{"1 x 1", one.get()}, Case{"16 x 16", sixteen.get()},
                        Case{"transparent colour", keyed.get()}, Case{"alpha channel", alpha.get()}}) {
    SCOPED_TRACE(c.what);
    vcl::TPicture picture;
    picture.SetGraphic(c.graphic);
    Surface banded(203, 157), direct(203, 157);
    banded.Gradient();
    direct.Gradient();
    ka_controls::PaintTile(banded.Canvas(), &picture, 203, 157);
    for (int a = 0; a <= 203 / picture.Width(); ++a)
      for (int b = 0; b <= 157 / picture.Height(); ++b)
        direct.Canvas()->Draw(a * picture.Width(), b * picture.Height(), picture.Graphic());
    EXPECT_EQ(banded.Diff(direct), "");
  }
}

// Each rule draws only what the canvas's clip box holds: a face painted piece by piece, over a
// ground that shows through, has the pixels of the face painted at once.
TEST(PanelBackground, AFacePaintedInPiecesIsTheFacePaintedWhole) {
  auto opaque = MakeBitmap(16, 12, [](vcl::TCanvas* C) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) C->SetPixel(x, y, RGB(x * 15, y * 20, (x + y) % 3 ? 200 : 0));
  });
  auto keyed = MakeBitmap(9, 7, [](vcl::TCanvas* C) {
    FillRect(C, kRed, vcl::Rect(0, 0, 9, 7));
    FillRect(C, kBlue, vcl::Rect(0, 3, 4, 7));  // the bottom-left colour: transparent
  });
  keyed->SetTransparent(true);
  const int splits_x[] = {0, 37, 150, 203}, splits_y[] = {0, 61, 157};
  for (vcl::TBitmap* graphic : {opaque.get(), keyed.get()}) {
    auto list = ListOf(graphic);
    for (TkaBGDrawType rule : {ka_controls::kaBGTile, ka_controls::kaBGStretch, ka_controls::kaBGVertStretch,
                               ka_controls::kaBGHorzStretch}) {
      SCOPED_TRACE(std::to_string(graphic->Width()) + " wide, rule " + std::to_string(rule));
      Surface whole(203, 157), pieces(203, 157);
      whole.Gradient();
      pieces.Gradient();
      PaintBackground(whole.Canvas(), list.get(), 0, rule, kYellow, 203, 157);
      for (int i = 0; i + 1 < 4; ++i)
        for (int j = 0; j + 1 < 3; ++j) {
          const HDC dc = pieces.Canvas()->Handle();
          const int saved = SaveDC(dc);
          IntersectClipRect(dc, splits_x[i], splits_y[j], splits_x[i + 1], splits_y[j + 1]);
          PaintBackground(pieces.Canvas(), list.get(), 0, rule, kYellow, 203, 157);
          RestoreDC(dc, saved);
        }
      EXPECT_EQ(pieces.Diff(whole), "");
    }
  }
}

// Faces no bitmap could cover, wider or higher than the system draws: each rule paints the part
// showing, a stretched side from the picture's first column or row.
TEST(PanelBackground, HugeFacesPaintThePartShowing) {
  // 40 x 20: left half red, right half green.
  auto bitmap = MakeBitmap(40, 20, [](vcl::TCanvas* C) {
    FillRect(C, kRed, vcl::Rect(0, 0, 20, 20));
    FillRect(C, kGreen, vcl::Rect(20, 0, 40, 20));
  });
  auto list = ListOf(bitmap.get());
  struct Case {
    TkaBGDrawType rule;
    bool repeats_across;  // the picture's columns come back every 40 pixels
  };
  for (const Case& c : {Case{ka_controls::kaBGTile, true}, Case{ka_controls::kaBGStretch, false},
                        Case{ka_controls::kaBGVertStretch, false}, Case{ka_controls::kaBGHorzStretch, true}}) {
    for (const auto& [width, height] : {std::pair{INT_MAX, 150}, std::pair{150, INT_MAX}, std::pair{INT_MAX, INT_MAX}}) {
      SCOPED_TRACE("rule " + std::to_string(c.rule) + ", " + std::to_string(width) + " x " + std::to_string(height));
      Surface surface(90, 30);
      PaintBackground(surface.Canvas(), list.get(), 0, c.rule, kBlue, width, height);
      for (int x : {0, 19, 20, 39, 40, 59, 60, 74, 75, 89}) {
        // The picture's column there: repeated, or stretched over the whole width.
        const int64_t column = c.repeats_across ? x % 40 : int64_t{x} * 40 / width;
        for (int y : {0, 29}) EXPECT_EQ(surface.At(x, y), column >= 20 ? 0x00FF00u : 0xFF0000u) << x << "," << y;
      }
    }
  }
}

}  // namespace
