// The gallery under a real display: every page's main action plays to its end without error, and
// closing the gallery leaves no GDI or USER object behind, nor the custom style on.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demo/controls_page.h"
#include "demo/design_page.h"
#include "demo/forms_page.h"
#include "demo/gallery_form.h"
#include "demo/transitions_page.h"
#include "effects/ka_effect.h"
#include "vcl/buttons.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"
#include "vcl/stylehooks.h"
#include "vcl/themes.h"
#include "tests/common/gui_resources.h"

namespace {

using demo::TGalleryForm;

class Gallery : public testing::Test {
 protected:
  static void SetUpTestSuite() { demo::RegisterGalleryClasses(); }
  void SetUp() override {
    gallery.reset(new TGalleryForm(nullptr));
    gallery->Show();
  }
  // The gallery's page of class T.
  template <class T>
  T* PageOf() const {
    for (int i = 0; i < gallery->PageCount(); ++i)
      if (auto* page = dynamic_cast<T*>(gallery->Page(i))) {
        page->UseShortestTimes();
        return page;
      }
    return nullptr;
  }
  std::unique_ptr<TGalleryForm> gallery;
};

// The first round lets the system and the library make what they keep for the whole process (the
// display's objects for the first window shown, the engine's shared buffers); the second must
// give back everything it made.
TEST_F(Gallery, PlaysEveryPageAndLeavesNoObjectsBehind) {
  DWORD gdi = 0, user = 0;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      ReserveWindowDCs();  // the pages' windows and paints hold window DCs at once
      gdi = GdiObjects();
      user = UserObjects();
      SetUp();
    }
    ASSERT_GE(gallery->PageCount(), 2);
    for (int i = 0; i < gallery->PageCount(); ++i) {
      SCOPED_TRACE(gallery->PageName(i));
      gallery->SelectPage(i);
      EXPECT_EQ(gallery->PageIndex(), i);
      gallery->Page(i)->UseShortestTimes();
      EXPECT_NO_THROW(gallery->Page(i)->PlayMainAction());
    }
    // The gallery closes with the custom style switched on: the style goes with it.
    gallery->SelectPage(0);
    PageOf<demo::TTransitionsPage>()->SetCustomStyle(true);
    EXPECT_TRUE(vcl::TStyleManager::IsCustomStyleActive());
    gallery.reset();
    vcl::Application->ProcessMessages();
    EXPECT_FALSE(vcl::TStyleManager::IsCustomStyleActive());
    EXPECT_EQ(vcl::TStyleManager::Engine()->HookCount(), 0);
  }
  EXPECT_EQ(GdiObjects(), gdi);
  EXPECT_EQ(UserObjects(), user);
}

// The entries the page treats apart (the random selection, the bitmap transition with each mask)
// and an effect of each kind play on the stage and leave the stage's other page showing. (Every
// effect itself is the engine's tests' business.)
TEST_F(Gallery, TransitionsPagePlaysEachKindOfEntry) {
  auto* page = PageOf<demo::TTransitionsPage>();
  ASSERT_NE(page, nullptr);
  auto* effects = dynamic_cast<vcl::TListBox*>(page->FindComponent(L"Effects"));
  auto* masks = dynamic_cast<vcl::TComboBox*>(page->FindComponent(L"MaskBox"));
  auto* morning = dynamic_cast<vcl::TControl*>(page->FindComponent(L"MorningPage"));
  auto* picture = dynamic_cast<ka_image::TkaImage*>(page->FindComponent(L"Picture"));
  ASSERT_TRUE(effects && masks && morning && picture);
  EXPECT_EQ(effects->Items()->Count(), 62);
  // The first entry that starts with Prefix.
  auto entry = [&](const vcl::String& Prefix) {
    for (int i = 0; i < effects->Items()->Count(); ++i)
      if (effects->Items()->Strings(i).starts_with(Prefix)) return i;
    return -1;
  };
  struct Play {
    vcl::String prefix;
    int mask;
  };
  const Play plays[] = {{ka_effect::SRandomSelection, 0}, {ka_effect::SFade, 0}, {ka_effect::SSlide, 0},
                        {ka_effect::SManual, 0},          {ka_effect::SBitmap, 0}, {ka_effect::SBitmap, 1},
                        {ka_effect::SBitmap, 2},          {ka_effect::SBitmap, 3}};
  for (const Play& play : plays) {
    SCOPED_TRACE(play.prefix + L" mask " + vcl::IntToStr(play.mask));
    const int index = entry(play.prefix);
    ASSERT_GE(index, 0);
    page->SelectEffect(index);
    masks->SetItemIndex(play.mask);
    const bool before = morning->Visible();
    const int scene = picture->ImageIndex();
    page->PlayMainAction();
    EXPECT_NE(morning->Visible(), before);
    EXPECT_EQ(picture->ImageIndex(), 1 - scene);
  }
}

// Clicks a control without a window of its own as the mouse does, through its parent's window.
void ClickThroughParent(vcl::TControl* Control) {
  const HWND parent = Control->Parent()->Handle();
  const LPARAM at = MAKELPARAM(Control->Left() + Control->Width() / 2, Control->Top() + Control->Height() / 2);
  SendMessageW(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(parent, WM_LBUTTONUP, 0, at);
}

// The switch "custom style" puts the built-in style on every control of the stage that it paints
// while the page shows, so that the stage is styled on screen; it goes off when the page is left
// and comes back with it; a transition plays on the styled stage; the switch takes it off again.
TEST_F(Gallery, TransitionsPageSwitchesTheCustomStyle) {
  auto* page = PageOf<demo::TTransitionsPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Showing());
  auto* styleSwitch = dynamic_cast<vcl::TSpeedButton*>(page->FindComponent(L"StyleSwitch"));
  auto* bar = dynamic_cast<vcl::TScrollBar*>(page->FindComponent(L"TideBar"));
  auto* view = dynamic_cast<vcl::TWinControl*>(page->FindComponent(L"HoursView"));
  ASSERT_TRUE(styleSwitch && bar && view);
  std::vector<HWND> styled = {bar->Handle(), view->Handle(), ListView_GetHeader(view->Handle())};
  for (const wchar_t* name :
       {L"ForecastMemo", L"PlacesList", L"PlaceBox", L"WindBox", L"SkyBox", L"SeaBox", L"TideBox", L"PortBox"}) {
    auto* control = dynamic_cast<vcl::TWinControl*>(page->FindComponent(name));
    ASSERT_NE(control, nullptr) << vcl::ToUtf8(name);
    styled.push_back(control->Handle());
  }
  auto hooked = [&] {
    size_t count = 0;
    for (HWND window : styled) count += vcl::TStyleHook::IsHooked(window);
    return count;
  };

  ClickThroughParent(styleSwitch);
  EXPECT_TRUE(styleSwitch->Down());
  EXPECT_TRUE(vcl::TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(hooked(), styled.size());
  // The scroll bar's track, left of its thumb, shows the style's colour on screen.
  const vcl::TPoint track = bar->ClientToScreen({24, bar->Height() / 2});
  const COLORREF style_track = static_cast<COLORREF>(vcl::ColorToRGB(vcl::NightStyle().TrackColor));
  auto on_screen = [&] {
    HDC screen = GetDC(nullptr);
    const COLORREF pixel = GetPixel(screen, track.X, track.Y);
    ReleaseDC(nullptr, screen);
    return pixel;
  };
  for (int i = 0; i < 200 && on_screen() != style_track; ++i) {
    vcl::Application->ProcessMessages();
    Sleep(10);
  }
  EXPECT_EQ(on_screen(), style_track);

  gallery->SelectPage(1);
  EXPECT_FALSE(vcl::TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(vcl::TStyleManager::Engine()->HookCount(), 0);
  gallery->SelectPage(0);
  EXPECT_TRUE(vcl::TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(hooked(), styled.size());

  auto* morning = dynamic_cast<vcl::TControl*>(page->FindComponent(L"MorningPage"));
  ASSERT_NE(morning, nullptr);
  page->PlayMainAction();
  EXPECT_FALSE(morning->Visible());
  EXPECT_EQ(hooked(), styled.size());

  ClickThroughParent(styleSwitch);
  EXPECT_FALSE(styleSwitch->Down());
  EXPECT_FALSE(vcl::TStyleManager::IsCustomStyleActive());
  EXPECT_EQ(vcl::TStyleManager::Engine()->HookCount(), 0);
  EXPECT_EQ(hooked(), 0u);
}

// The page's handlers, named in its form file, reach the controls: the clicks on the picture
// button and the PNG button count, the check, the pages, the PNG panel's card and the toolbar's
// selection move on.
TEST_F(Gallery, ControlsPageAnswersItsControls) {
  auto* page = PageOf<demo::TControlsPage>();
  ASSERT_NE(page, nullptr);
  auto* check = dynamic_cast<ka_controls::TkaButtonLabel*>(page->FindComponent(L"CheckLabel"));
  auto* book = dynamic_cast<ka_controls::TkaNoteBook*>(page->FindComponent(L"Book"));
  auto* viewer = dynamic_cast<ka_controls::TkaPageViewer*>(page->FindComponent(L"Viewer"));
  auto* card = dynamic_cast<ka_controls::TkaPngImagePanel*>(page->FindComponent(L"PngPanel"));
  auto* toolbar = dynamic_cast<ka_controls::TkaToolBarEx*>(page->FindComponent(L"Toolbar"));
  ASSERT_TRUE(check && book && viewer && card && toolbar);
  EXPECT_EQ(viewer->PageIndex(), 0);
  const int item = toolbar->ItemIndex();
  page->PlayMainAction();
  EXPECT_EQ(page->Clicks(), 2);
  EXPECT_EQ(card->ImageIndex(), 4);
  EXPECT_EQ(toolbar->ItemIndex(), item + 1);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(book->PageIndex(), 1);
  EXPECT_EQ(viewer->PageIndex(), 1);
  EXPECT_TRUE(viewer->ActivePage()->Visible());
}

// The palette shows the library's eighteen components in their order, and each editor opened on
// the page comes up and goes again; the designer hears of the changes the editors make.
TEST_F(Gallery, DesignPageShowsThePaletteAndOpensEveryEditor) {
  auto* page = PageOf<demo::TDesignPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PaletteCount(), 18);
  auto* viewer = dynamic_cast<ka_controls::TkaPageViewer*>(page->FindComponent(L"ShowcaseViewer"));
  ASSERT_NE(viewer, nullptr);
  const int forms = vcl::Screen->FormCount();
  page->ViewerVerb(0);  // "New page"
  EXPECT_EQ(viewer->Pages()->Count(), 1);
  EXPECT_EQ(page->ModifiedCount(), 1);
  page->PlayMainAction();
  EXPECT_EQ(viewer->Pages()->Count(), 1);  // one more, one less
  EXPECT_GE(page->ModifiedCount(), 3);
  vcl::Application->ProcessMessages();
  EXPECT_EQ(vcl::Screen->FormCount(), forms);
}

// The shaped form shows in its mask's size and shape, and hides again.
TEST_F(Gallery, FormsPageShowsAndHidesTheShapedForm) {
  auto* page = PageOf<demo::TFormsPage>();
  ASSERT_NE(page, nullptr);
  page->ShowShaped();
  ASSERT_NE(page->Shaped(), nullptr);
  vcl::TForm* shaped = page->Shaped();
  EXPECT_TRUE(IsWindowVisible(shaped->Handle()));
  EXPECT_EQ(shaped->Width(), 360);
  EXPECT_EQ(shaped->Height(), 240);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(shaped->Handle(), region), ERROR);
  EXPECT_FALSE(PtInRegion(region, 2, 2));        // the corner is cut away
  EXPECT_TRUE(PtInRegion(region, 180, 150));     // the badge's middle stays
  DeleteObject(region);
  page->HideShaped();
  EXPECT_FALSE(IsWindowVisible(shaped->Handle()));
}

}  // namespace
