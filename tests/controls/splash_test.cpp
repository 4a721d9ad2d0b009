// Layered splash form: what is pushed to the layered window (the PNG premultiplied, at the
// form's place and size), the fade steps, forms that get no image, design time, unhooking with a
// later subclasser, form files and a run of many splash components.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/ka_splash.h"
#include "core/ka_winapi.h"
#include "tests/common/controls_fixtures.h"
#include "tests/common/gui_resources.h"
#include "tests/controls/png_fixture.h"
#include "vcl/streaming.h"
#include "vcl/streams.h"

namespace {

using ka_controls::TkaLayeredSplashForm;
using ka_pngimagelist::TkaPngImageStorage;
using ka_pngimagelist::TkaPngStorageImageItem;
using controls_test::PumpUntil;

// Every push to a layered window, with a copy of the source pixels, then the real call.
struct TPush {
  // wnd, pos, size and the two blend fields are taken from the arguments of each call; pixels
  // stays empty when the source holds no DIB section.
  HWND wnd;
  POINT pos;
  SIZE size;
  int alpha;
  BYTE format;
  std::vector<uint32_t> pixels;
};
// Every push is recorded in order; the tests clear it right before the step they check.
std::vector<TPush> g_pushes;
// Holds the function that SetUp replaces with the spy; TearDown puts it back.
ka_winapi::TUpdateLayeredWindow g_real = nullptr;

BOOL WINAPI SpyUpdateLayeredWindow(HWND wnd, HDC dst, POINT* pos, SIZE* size, HDC src, POINT* src_pos, COLORREF key,
                                   ka_winapi::_BLENDFUNCTION* blend, DWORD flags) {
  TPush push{wnd, *pos, *size, blend->SourceConstantAlpha, blend->AlphaFormat, {}};
  DIBSECTION dib{};
  // Only a DIB section exposes its bits. GdiFlush makes pending drawing reach those bits before
  // size.cx × size.cy 32-bit pixels are copied.
  if (GetObjectW(GetCurrentObject(src, OBJ_BITMAP), sizeof dib, &dib) == sizeof dib) {
    GdiFlush();
    const auto* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
    push.pixels.assign(bits, bits + static_cast<size_t>(size->cx) * size->cy);
  }
  g_pushes.push_back(std::move(push));
  // The call is passed on so that the window really gets the image.
  return g_real(wnd, dst, pos, size, src, src_pos, key, blend, flags);
}

std::vector<int> Alphas() {
  std::vector<int> alphas;
  for (const TPush& p : g_pushes) alphas.push_back(p.alpha);
  return alphas;
}

// Alphas of a fade in steps of 17, leaving out the start and including the end. Since 255 = 15 ×
// 17, Steps(0, 255) is 17, 34 … 255 (15 values) and Steps(255, 0) is 238 … 0.
std::vector<int> Steps(int from, int to) {
  std::vector<int> steps;
  const int step = to > from ? 17 : -17;
  for (int a = from + step; step > 0 ? a <= to : a >= to; a += step) steps.push_back(a);
  return steps;
}

bool Layered(vcl::TCustomForm* form) {
  // HandleAllocated is checked first so the test never makes a window just by asking.
  return form->HandleAllocated() && (GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

// A form read from a form file that holds a storage and a splash component, as an application
// makes it; Loaded has run.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test needs the UpdateLayeredWindow pointer to be set, because it is replaced with the
    // spy.
    ASSERT_NE(ka_winapi::UpdateLayeredWindow, nullptr);
    vcl::RegisterClasses({TkaPngImageStorage::StaticClass(), TkaLayeredSplashForm::StaticClass()});
    g_real = ka_winapi::UpdateLayeredWindow;
    ka_winapi::UpdateLayeredWindow = SpyUpdateLayeredWindow;
    g_pushes.clear();
    controls_test::FailOnException();
  }
  void TearDown() override {
    // The form is freed before the real function is put back, so pushes made while it is destroyed
    // still go through the spy.
    form_.reset();
    ka_winapi::UpdateLayeredWindow = g_real;
  }

  // Writes a form with the PNG (none: an empty storage) and the switches, and reads it back.
  TkaLayeredSplashForm* Load(const ka_pngimage::TkaPngImage* png, int index = 0, bool show = false,
                             bool hide = false) {
    vcl::TMemoryStream file;
    {
      vcl::TForm written(nullptr);
      written.SetName(L"SplashForm");
      written.SetBounds(40, 30, 200, 150);
      auto* storage = new TkaPngImageStorage(&written);
      storage->SetName(L"Pictures");
      if (png) static_cast<TkaPngStorageImageItem*>(storage->PngImages()->Add())->SetPngImage(
          const_cast<ka_pngimage::TkaPngImage*>(png));
      auto* splash = new TkaLayeredSplashForm(&written);
      splash->SetName(L"Splash");
      splash->SetPngImageStorage(storage);
      splash->SetPngImageIndex(index);
      splash->SetOnShowAnimation(show);
      splash->SetOnHideAnimation(hide);
      vcl::WriteComponent(&file, &written);
    }
    // Nothing was pushed before the form was read back; the pushes come only from the splash read
    // from the stream.
    EXPECT_TRUE(g_pushes.empty()) << "a splash made in code pushes nothing";
    file.SetPosition(0);
    form_ = std::make_unique<vcl::TForm>(nullptr);
    vcl::ReadComponent(&file, form_.get());
    // dynamic_cast gives null when Splash is missing or of another class.
    return dynamic_cast<TkaLayeredSplashForm*>(form_->FindComponent(L"Splash"));
  }

  std::unique_ptr<vcl::TForm> form_;
};

TEST_F(SplashTest, PushesThePngPremultipliedAtTheFormsPlace) {
  // Every colour type; those without alpha bring their own transparency or are opaque.
  for (const png_test::PngCase& c : png_test::AllPngCases()) {
    SCOPED_TRACE(c.name);
    g_pushes.clear();
    TkaLayeredSplashForm* splash = Load(png_test::MakePng(c).get());
    ASSERT_NE(splash, nullptr);
    // The form loses its border, takes the picture's size of kPixels × 1, becomes layered and
    // receives exactly one push at its own place (40, 30), with constant alpha 255 and per-pixel
    // alpha.
    EXPECT_EQ(form_->BorderStyle(), vcl::bsNone);
    EXPECT_EQ(form_->Width(), png_test::kPixels);
    EXPECT_EQ(form_->Height(), 1);
    EXPECT_TRUE(Layered(form_.get()));
    ASSERT_EQ(g_pushes.size(), 1u);
    const TPush& push = g_pushes[0];
    EXPECT_EQ(push.wnd, form_->Handle());
    EXPECT_EQ(push.pos.x, 40);
    EXPECT_EQ(push.pos.y, 30);
    EXPECT_EQ(push.alpha, 255);
    EXPECT_EQ(push.format, AC_SRC_ALPHA);
    ASSERT_EQ(push.pixels.size(), size_t(png_test::kPixels));
    for (int x = 0; x < png_test::kPixels; ++x) {
      const uint32_t a = c.alpha[x];
      uint32_t expected = a << 24;
      // Each colour channel is premultiplied as channel × alpha / 255 and truncated. For example,
      // 128 at alpha 128 gives 16384 / 255 = 64. Alpha goes in the top byte.
      for (int shift : {0, 8, 16}) expected |= ((c.colour[x] >> shift & 0xFF) * a / 255) << shift;
      EXPECT_EQ(push.pixels[x], expected) << "pixel " << x;
    }
  }
}

TEST_F(SplashTest, LargePngWithoutAlphaIsOpaque) {
  auto png = png_test::SolidPng(300, 200, 0x336699);
  Load(png.get());
  EXPECT_EQ(form_->Width(), 300);
  EXPECT_EQ(form_->Height(), 200);
  ASSERT_EQ(g_pushes.size(), 1u);
  // Without alpha, every pixel gets alpha 255, so the channels stay as they are and every pixel is
  // 0xFF336699.
  for (uint32_t p : g_pushes[0].pixels) ASSERT_EQ(p, 0xFF336699u);
}

TEST_F(SplashTest, FadesInOnShowAndOutOnHide) {
  auto png = png_test::SolidPng(20, 10, 0x808080, 128);
  Load(png.get(), 0, true, true);
  g_pushes.clear();
  form_->Show();
  // Shown at nothing first; the rise comes with the timer, after the show was handled.
  ASSERT_FALSE(g_pushes.empty());
  // Showing pushes alpha 0 at once. The 15 steps follow from the timer, for 16 pushes in all: 0,
  // 17 … 255.
  EXPECT_EQ(g_pushes[0].alpha, 0);
  EXPECT_TRUE(IsWindowVisible(form_->Handle()));
  ASSERT_TRUE(PumpUntil([] { return g_pushes.size() >= 16; }));
  std::vector<int> expected{0};
  for (int a : Steps(0, 255)) expected.push_back(a);
  EXPECT_EQ(Alphas(), expected);

  g_pushes.clear();
  form_->Hide();
  // Hiding runs its steps before Hide returns, and the window is already invisible afterwards.
  EXPECT_EQ(Alphas(), Steps(255, 0)) << "faded before the window went";
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  g_pushes.clear();
  form_->Hide();
  EXPECT_TRUE(g_pushes.empty()) << "a hidden form does not fade again";
}

TEST_F(SplashTest, WithoutSwitchesShowAndHideAreImmediate) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  Load(png.get());
  g_pushes.clear();
  form_->Show();
  controls_test::Pump(30);
  form_->Hide();
  // Without the switches, the push made at load is the only one.
  EXPECT_TRUE(g_pushes.empty());
}

TEST_F(SplashTest, HidingAFormNeverShownDoesNotFade) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  Load(png.get(), 0, false, true);
  g_pushes.clear();
  // WM_SHOWWINDOW with FALSE tells a form that was never shown to hide, and this alone must not
  // start a fade-out.
  SendMessageW(form_->Handle(), WM_SHOWWINDOW, FALSE, 0);
  EXPECT_TRUE(g_pushes.empty());
}

TEST_F(SplashTest, AnyTimerMessageRunsTheFadeIn) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  Load(png.get());
  g_pushes.clear();
  // The timer id is 7, an arbitrary value, yet the whole fade-in still runs inside the
  // SendMessageW call, even though OnShowAnimation is off.
  SendMessageW(form_->Handle(), WM_TIMER, 7, 0);
  EXPECT_EQ(Alphas(), Steps(0, 255));
}

TEST_F(SplashTest, WithoutAnImageTheFormStaysAnOrdinaryWindow) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  struct Case {
    const char* name;
    const ka_pngimage::TkaPngImage* png;
    int index;
  };
  const ka_pngimage::TkaPngImage empty;
  // These four cases leave the form with no picture: no item, an index past the end, -1, and an
  // empty PNG. In each one the form keeps the width of 200 it has in the file.
  for (const Case& c : {Case{"no item", nullptr, 0}, Case{"index past the end", png.get(), 1},
                        Case{"index -1", png.get(), -1}, Case{"empty PNG", &empty, 0}}) {
    SCOPED_TRACE(c.name);
    g_pushes.clear();
    Load(c.png, c.index, true, true);
    form_->Show();
    controls_test::Pump(30);
    EXPECT_TRUE(g_pushes.empty());
    // Not layered: a layered window never pushed would be invisible yet take the pointer.
    EXPECT_FALSE(Layered(form_.get()));
    EXPECT_TRUE(IsWindowVisible(form_->Handle()));
    EXPECT_EQ(form_->Width(), 200);
    form_->Hide();
  }
}

TEST_F(SplashTest, OwnersThatAreNoForm) {
  TkaPngImageStorage other(nullptr);
  // An owner that is not a form makes the constructor throw, and the splash is not left among the
  // owner's components. With no owner, Form() is null.
  EXPECT_THROW(new TkaLayeredSplashForm(&other), vcl::EInvalidCast);
  EXPECT_EQ(other.ComponentCount(), 0);
  TkaLayeredSplashForm lone(nullptr);
  EXPECT_EQ(lone.Form(), nullptr);
}

TEST_F(SplashTest, AtDesignTimeOnlyTheBorderChanges) {
  struct Marker {
    vcl::TWndMethod below;
    // Marker only passes messages on. Its type lets target<Marker>() tell whether the procedure
    // set here is still the installed one.
    void operator()(vcl::TMessage& m) const { below(m); }
  };
  vcl::TForm form(nullptr);
  form.SetDesigning(true);
  form.WindowProc = Marker{form.WindowProc};
  auto* storage = new TkaPngImageStorage(&form);
  auto png = png_test::SolidPng(20, 10, 0x808080);
  static_cast<TkaPngStorageImageItem*>(storage->PngImages()->Add())->SetPngImage(png.get());
  auto* splash = new TkaLayeredSplashForm(&form);
  EXPECT_EQ(form.BorderStyle(), vcl::bsNone);
  EXPECT_FALSE(form.AutoScroll());
  EXPECT_NE(form.WindowProc.target<Marker>(), nullptr) << "the window procedure stays";
  splash->SetPngImageStorage(storage);
  splash->SetPngImageIndex(0);
  // Loaded is called by hand because this splash was not read from a stream.
  static_cast<vcl::TComponent*>(splash)->Loaded();
  EXPECT_TRUE(g_pushes.empty());
  EXPECT_FALSE(Layered(&form));
  // The width of a new default form shows that the design-time form was not resized to the 20×10
  // picture.
  EXPECT_EQ(form.Width(), vcl::TForm(nullptr).Width()) << "the size stays";
}

TEST_F(SplashTest, DestroyingItKeepsALaterSubclasserWorking) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  TkaLayeredSplashForm* splash = Load(png.get());
  int seen = 0;
  vcl::TWndMethod below = form_->WindowProc;
  // This hook is installed after the splash, so it sits in front of the splash's procedure.
  form_->WindowProc = [&](vcl::TMessage& m) {
    if (m.Msg == WM_APP) ++seen;
    below(m);
  };
  delete splash;
  form_->Perform(WM_APP);
  EXPECT_EQ(seen, 1) << "the later hook stays in place";
  g_pushes.clear();
  form_->Perform(WM_TIMER, 1, 0);
  // Once the splash is deleted, its procedure stays in the chain but no longer fades on WM_TIMER;
  // other messages such as the caption change still get through.
  EXPECT_TRUE(g_pushes.empty()) << "the splash's procedure only passes messages on";
  form_->SetCaption(L"still handled");
  EXPECT_EQ(form_->Caption(), L"still handled");
  // Unhooked last, the splash gives the form its own procedure back.
  form_->WindowProc = below;
  form_->Perform(WM_APP);
  EXPECT_EQ(seen, 1);
}

TEST_F(SplashTest, DestroyedAtTheHeadItPutsThePreviousProcedureBack) {
  auto png = png_test::SolidPng(20, 10, 0x808080);
  TkaLayeredSplashForm* splash = Load(png.get());
  // Here no hook follows the splash, so deleting it puts the earlier procedure back and WM_TIMER
  // pushes nothing.
  delete splash;
  g_pushes.clear();
  form_->Perform(WM_TIMER, 1, 0);
  EXPECT_TRUE(g_pushes.empty());
}

TEST_F(SplashTest, FormFileKeepsTheSettings) {
  auto png = png_test::SolidPng(4, 3, 0x102030);
  TkaLayeredSplashForm* splash = Load(png.get(), 0, true, false);
  EXPECT_TRUE(splash->OnShowAnimation());
  EXPECT_FALSE(splash->OnHideAnimation());
  EXPECT_EQ(splash->PngImageIndex(), 0);
  ASSERT_NE(splash->PngImageStorage(), nullptr);
  EXPECT_EQ(splash->PngImageStorage()->Name(), L"Pictures");
  // A removed storage is forgotten; the image pushed stays.
  delete splash->PngImageStorage();
  EXPECT_EQ(splash->PngImageStorage(), nullptr);
  // The buffer keeps the 4-wide picture that was pushed even after its storage is gone.
  EXPECT_EQ(splash->Buffer()->Width(), 4);
}

TEST_F(SplashTest, ManySplashComponentsLeaveNoObjects) {
  auto png = png_test::SolidPng(16, 16, 0x808080, 200);
  Load(png.get());
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  auto* storage = dynamic_cast<TkaPngImageStorage*>(form_->FindComponent(L"Pictures"));
  for (int i = 0; i < 10000; ++i) {
    // Each splash is owned by the loaded form. Every 100th one runs Loaded, and the object counts
    // must not grow.
    auto* splash = new TkaLayeredSplashForm(form_.get());
    splash->SetPngImageStorage(storage);
    splash->SetPngImageIndex(0);
    if (i % 100 == 0) static_cast<vcl::TComponent*>(splash)->Loaded();
    delete splash;
  }
  // Sending WM_APP makes the form run its window procedure after all the splashes are gone.
  form_->Perform(WM_APP);
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

}  // namespace
