// The animated image on a shown form: each picture change a transition seen on the window that
// ends in the new picture, for each placement and background rule; the saved picture; the
// picture list index; references that go with their components.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ka_image.h"
#include "effects/ka_effect.h"
#include "tests/controls/panel_fixture.h"
#include "vcl/streaming.h"

namespace {

using container_test::ContainerTest;
using container_test::Pump;
using ka_image::TkaImage;

// A bitmap of Width x Height in one colour with a black 2 x 2 corner (so placement shows).
void Solid(vcl::TPicture* Picture, int Width, int Height, vcl::TColor Color) {
  vcl::TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  bitmap.Canvas()->Brush()->SetColor(Color);
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, Width, Height));
  bitmap.Canvas()->Brush()->SetColor(RGB(0, 0, 0));
  bitmap.Canvas()->FillRect(vcl::Rect(0, 0, 2, 2));
  Picture->SetBitmap(&bitmap);
}

// An even fade that, at each frame it computes, notes what the window shows at one point: the
// frame before it.
struct Watch {
  static inline HWND window = nullptr;
  static inline POINT point{};
  static inline std::vector<uint32_t> seen;
  static const wchar_t* Effect() {
    static const wchar_t* const name = [] {
      const wchar_t* n = L"Image test watched fade";
      ka_effect::RegisterProc(
          n, ka_effect::pkFade,
          ka_effect::ToProc([](ka_effect::PkaMatrixFade Matrix, int32_t Width, int32_t Height, uint8_t Percent) {
            std::fill_n(Matrix, Width * Height, static_cast<uint8_t>(MulDiv(Percent, 255, 100)));
            if (!window) return;
            HDC dc = GetDC(window);
            const COLORREF c = GetPixel(dc, point.x, point.y);
            ReleaseDC(window, dc);
            seen.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
          }));
      return n;
    }();
    return name;
  }
};

class ImageTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    form->SetColor(RGB(200, 200, 200));
    image = new TkaImage(form.get());
    image->SetBounds(10, 10, 100, 80);
    image->SetParent(form.get());
    Pump(20);
  }
  void TearDown() override {
    Watch::window = nullptr;
    ContainerTest::TearDown();
  }
  // The image's area of the form as the screen shows it.
  std::vector<uint32_t> Shown() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 80; y += 3)
      for (int x = 0; x < 100; x += 3) pixels.push_back(Pixel(form.get(), 10 + x, 10 + y));
    return pixels;
  }
  TkaImage* image = nullptr;
};

TEST_F(ImageTest, APictureChangePlaysFramesOnTheWindowAndEndsInTheNewPicture) {
  animation->SetEffect(Watch::Effect());
  animation->SetTime(200);
  image->SetStretch(true);
  image->SetAnimation(animation);
  Solid(image->Picture(), 20, 20, RGB(255, 0, 0));
  Watch::window = form->Handle();
  Watch::point = {60, 50};
  Watch::seen.clear();
  Solid(image->Picture(), 20, 20, RGB(0, 0, 255));
  EXPECT_EQ(started, 2);
  EXPECT_EQ(finished, 2);
  // Some frame showed the old red turning into the new blue.
  bool blended = false;
  for (uint32_t p : Watch::seen) blended |= (p >> 16) > 40 && (p & 0xFF) > 40 && ((p >> 8) & 0xFF) < 40;
  std::string seen;
  for (uint32_t p : Watch::seen) seen += std::to_string(p) + " ";
  EXPECT_TRUE(blended) << seen;
  EXPECT_EQ(Pixel(form.get(), 60, 50), 0x0000FFu);
  EXPECT_FALSE(image->Animating());
}

TEST_F(ImageTest, EveryPlacementEndsInTheImagesOwnLook) {
  struct Case {
    const char* what;
    bool stretch, center, transparent;
    int width, height;  // of the pictures
  };
  const Case cases[] = {
      {"top-left, smaller", false, false, false, 40, 30},  {"top-left, covering", false, false, false, 120, 90},
      {"centred, smaller", false, true, false, 40, 30},    {"centred, larger", false, true, false, 130, 100},
      {"stretched", true, false, false, 40, 30},           {"stretched, transparent", true, false, true, 40, 30},
      {"transparent, smaller", false, false, true, 40, 30}};
  image->SetAnimation(animation);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image->SetStretch(c.stretch);
    image->SetCenter(c.center);
    image->SetTransparent(c.transparent);
    started = finished = 0;
    Solid(image->Picture(), c.width, c.height, RGB(255, 0, 0));
    Solid(image->Picture(), c.width, c.height, RGB(0, 0, 255));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(finished, 2);
    const std::vector<uint32_t> last_frame = Shown();
    form->Repaint();
    Pump(30);
    EXPECT_EQ(last_frame, Shown());
  }
}

// The saved picture decides the background of both images: what lies under the image when it did
// not cover the control, else the parent's colour.
TEST_F(ImageTest, TheSavedPictureChoosesTheBackground) {
  new controls_test::Swatch(form.get(), RGB(0, 255, 0), vcl::Rect(60, 50, 110, 90));
  image->BringToFront();
  image->SetAnimation(animation);
  struct Case {
    const char* what;
    int saved_width, saved_height;
    uint32_t beside_new_picture;
  };
  for (const Case& c : {Case{"narrower", 99, 80, 0x00FF00u}, Case{"shorter", 100, 79, 0x00FF00u},
                        Case{"covering", 100, 80, 0xC8C8C8u}}) {
    SCOPED_TRACE(c.what);
    Solid(image->Picture(), c.saved_width, c.saved_height, RGB(255, 0, 0));
    ASSERT_EQ(image->SavedPicture()->Width(), c.saved_width);
    Solid(image->Picture(), 30, 20, RGB(0, 0, 255));
    // The last frame, before anything repaints.
    EXPECT_EQ(Pixel(form.get(), 90, 80), c.beside_new_picture);
    EXPECT_EQ(Pixel(form.get(), 20, 20), 0x0000FFu);
  }
}

TEST_F(ImageTest, WhatPlaysNothingKeepsTheSavedPicture) {
  Solid(image->Picture(), 20, 20, RGB(255, 0, 0));
  EXPECT_EQ(image->SavedPicture()->Graphic(), nullptr) << "nothing played without an animation";
  image->SetAnimation(animation);
  Solid(image->Picture(), 20, 20, RGB(0, 255, 0));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(image->SavedPicture()->Width(), 20);
  // An empty picture, AutoSize and design time play nothing.
  image->Picture()->SetGraphic(nullptr);
  image->SetAutoSize(true);
  Solid(image->Picture(), 30, 30, RGB(0, 0, 255));
  image->SetAutoSize(false);
  image->SetDesigning(true);
  Solid(image->Picture(), 40, 40, RGB(0, 0, 255));
  image->SetDesigning(false);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(image->SavedPicture()->Width(), 20);
  // Without a parent nothing plays and nothing breaks.
  image->SetParent(nullptr);
  Solid(image->Picture(), 50, 50, RGB(0, 255, 0));
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(image->Animating());
}

// A transition that raises leaves nothing behind: the image plays the next change, and the
// animation holds none of the image's freed bitmaps.
TEST_F(ImageTest, ATransitionThatRaisesLeavesTheImageReadyForTheNext) {
  image->SetAnimation(animation);
  animation->OnStart = [](vcl::TObject*) { throw vcl::Exception(L"refused"); };
  EXPECT_THROW(Solid(image->Picture(), 20, 20, RGB(255, 0, 0)), vcl::Exception);
  EXPECT_FALSE(image->Animating());
  EXPECT_EQ(animation->SourceImage(), nullptr);
  EXPECT_EQ(animation->DestImage(), nullptr);
  EXPECT_EQ(image->SavedPicture()->Graphic(), nullptr);
  animation->OnStart = [this](vcl::TObject*) { ++started; };
  Solid(image->Picture(), 20, 20, RGB(0, 0, 255));
  EXPECT_EQ(started, 1);
  EXPECT_EQ(image->SavedPicture()->Width(), 20);
}

// A handler run during the blocking transition may free the image: the transition stops, draws
// nothing more on the freed control and keeps none of its images; the next one plays normally.
TEST_F(ImageTest, AnImageFreedDuringItsTransitionEndsIt) {
  static TkaImage* doomed = nullptr;
  const struct {
    const char* when;
    bool from_start;
  } cases[] = {{"from the start handler", true}, {"while frames play", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    doomed = new TkaImage(form.get());
    doomed->SetBounds(120, 10, 100, 80);
    doomed->SetParent(form.get());
    Solid(doomed->Picture(), 20, 20, RGB(255, 0, 0));
    doomed->SetAnimation(animation);
    animation->SetTime(2000);
    started = finished = 0;
    UINT_PTR timer = 0;
    if (c.from_start) {
      animation->OnStart = [](vcl::TObject*) { delete std::exchange(doomed, nullptr); };
    } else {
      animation->OnStart = [this](vcl::TObject*) { ++started; };
      timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { delete std::exchange(doomed, nullptr); });
    }
    const ULONGLONG start = GetTickCount64();
    Solid(doomed->Picture(), 20, 20, RGB(0, 0, 255));
    if (timer) KillTimer(nullptr, timer);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_LT(GetTickCount64() - start, 1500u) << "the transition ran on after the image was freed";
    EXPECT_EQ(animation->SourceImage(), nullptr);
    EXPECT_EQ(animation->DestImage(), nullptr);
  }
  animation->OnStart = [this](vcl::TObject*) { ++started; };
  animation->SetTime(100);
  image->SetAnimation(animation);
  Solid(image->Picture(), 20, 20, RGB(255, 0, 0));
  Solid(image->Picture(), 20, 20, RGB(0, 0, 255));
  EXPECT_EQ(finished, 3);  // the cancelled run's, then the image's two
  EXPECT_EQ(Pixel(form.get(), 20, 20), 0x0000FFu);
}

// An index read from a form file that the list read with it lacks names no picture; without a list
// (it may live on a module loaded later) the index read stays.
TEST_F(ImageTest, AnIndexReadIsCheckedAgainstTheListReadWithIt) {
  vcl::RegisterClasses({TkaImage::StaticClass(), ka_imagelist::TkaImageList::StaticClass()});
  struct Case {
    const char* what;
    bool with_list;
    int stored, loaded;
  };
  for (const Case& c : {Case{"in the list", true, 0, 0}, Case{"beyond the list", true, 5, -1},
                        Case{"without a list", false, 3, 3}}) {
    SCOPED_TRACE(c.what);
    vcl::TForm source(nullptr);
    source.SetName(L"Form1");
    auto* list = new ka_imagelist::TkaImageList(&source);
    list->SetName(L"List1");
    Solid(list->Images()->Add()->Picture(), 10, 10, RGB(255, 0, 0));
    auto* stored = new TkaImage(&source);
    stored->SetName(L"Image1");
    stored->SetParent(&source);
    if (c.with_list) stored->SetImages(list);
    vcl::TMemoryStream stream;
    vcl::WriteComponent(&stream, &source);
    vcl::TMemoryStream edited;
    ASSERT_TRUE(container_test::EditFormFile(stream, "ImageIndex = -1", "ImageIndex = " + std::to_string(c.stored),
                                             edited));
    vcl::TForm read(nullptr);
    vcl::ReadComponent(&edited, &read);
    auto* loaded = dynamic_cast<TkaImage*>(read.FindComponent(L"Image1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ImageIndex(), c.loaded);
  }
}

TEST_F(ImageTest, ImageIndexTakesACopyOfTheListsPictureOrBecomesNone) {
  ka_imagelist::TkaImageList list(nullptr);
  Solid(list.Images()->Add()->Picture(), 10, 10, RGB(255, 0, 0));
  Solid(list.Images()->Add()->Picture(), 12, 12, RGB(0, 255, 0));
  image->SetImageIndex(1);
  EXPECT_EQ(image->ImageIndex(), -1) << "no list";
  image->SetImages(&list);
  image->SetAnimation(animation);
  image->SetImageIndex(1);
  EXPECT_EQ(image->ImageIndex(), 1);
  EXPECT_EQ(image->Picture()->Width(), 12);
  EXPECT_EQ(started, 1);
  // The same index again plays nothing, even after the list's picture changed.
  Solid(list.Images()->Items(1)->Picture(), 14, 14, RGB(0, 0, 255));
  image->SetImageIndex(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(image->Picture()->Width(), 12);
  for (int bad : {2, -5}) {
    image->SetImageIndex(bad);
    EXPECT_EQ(image->ImageIndex(), -1) << bad;
    EXPECT_EQ(image->Picture()->Width(), 12);
  }
  image->SetImages(nullptr);
}

TEST_F(ImageTest, ReferencesGoWithTheirComponents) {
  auto* list = new ka_imagelist::TkaImageList(nullptr);
  auto* other = new ka_ani::TkaAnimation(nullptr);
  image->SetImages(list);
  image->SetAnimation(other);
  delete list;
  delete other;
  EXPECT_EQ(image->Images(), nullptr);
  EXPECT_EQ(image->Animation(), nullptr);
}

}  // namespace
