// The page viewer on a shown form: pages made and freed along with items, the current page after
// every deletion (exactly one shown), switches as transitions, design-time deletions and the form
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "controls/ka_pageviewer.h"
#include "controls/ka_panel.h"
#include "tests/controls/panel_fixture.h"
#include "vcl/streaming.h"

namespace {

using container_test::ContainerTest;
using container_test::RecordingDesigner;
using ka_controls::TkaPageViewer;
using ka_controls::TkaPageViewerPage;

// Records the designer's Modified calls.
class PageViewerTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    viewer = new TkaPageViewer(form.get());
    viewer->SetParent(form.get());
    viewer->SetBounds(0, 0, 200, 150);
    viewer->OnChangePage = [this](vcl::TObject*) { ++changes; };
  }
  // Clears the designer before the base teardown, because the design-time test gives the form a
  // RecordingDesigner that lives on its stack and is gone once the test body returns.
  void TearDown() override {
    form->SetDesigner(nullptr);
    ContainerTest::TearDown();
  }
  // Count pages, page Current shown, coloured apart.
  std::vector<TkaPageViewerPage*> Pages(int Count, int Current) {
    // The colour RGB(40 * i, 0, 255 - 40 * i) gives each page its own picture: page 0 is (0, 0,
    // 255), page 1 is (40, 0, 215) and page 2 is (80, 0, 175). Each page is the one made along
    // with its new item. The count is reset after SetPageIndex, so tests see only the switches
    // they make.
    std::vector<TkaPageViewerPage*> pages;
    for (int i = 0; i < Count; ++i) {
      pages.push_back(viewer->Pages()->Add()->Page());
      pages.back()->SetColor(RGB(40 * i, 0, 255 - 40 * i));
    }
    viewer->SetPageIndex(Current);
    changes = 0;
    return pages;
  }
  // Indexes of the visible pages among those given.
  static std::vector<int> Shown(const std::vector<TkaPageViewerPage*>& Pages) {
    std::vector<int> shown;
    for (size_t i = 0; i < Pages.size(); ++i)
      if (Pages[i] && Pages[i]->Visible()) shown.push_back(static_cast<int>(i));
    return shown;
  }
  TkaPageViewer* viewer = nullptr;
  int changes = 0;
};

// Names 1 and 3 are taken on the form, so the first page takes 2. The second takes 4, because 1, 2
// and 3 are then all in use.
TEST_F(PageViewerTest, PagesTakeTheLowestFreeNumberOnTheForm) {
  vcl::TComponent* one = new vcl::TComponent(form.get());
  one->SetName(L"kaPageViewerPage1");
  vcl::TComponent* three = new vcl::TComponent(form.get());
  three->SetName(L"kaPageViewerPage3");
  EXPECT_EQ(viewer->Pages()->Add()->Page()->Name(), L"kaPageViewerPage2");
  EXPECT_EQ(viewer->Pages()->Add()->Page()->Name(), L"kaPageViewerPage4");
  EXPECT_EQ(viewer->Pages()->Items(0)->Collection(), viewer->Pages());
  EXPECT_EQ(viewer->ActivePage()->Owner(), form.get());
}

// At run time the new page is shown through a transition, then activated again: a second
// transition plays between two equal pictures, and the page changed once.
TEST_F(PageViewerTest, AddingAPageIsOneSwitchAndTwoTransitions) {
  Pages(2, 0);
  viewer->SetAnimation(animation);
  std::vector<bool> equal_pictures;
  // Assigning OnStart replaces any earlier handler, so the start is counted here as well.
  animation->OnStart = [&](vcl::TObject*) {
    ++started;
    const ka_bitmap::TkaBitmap *from = animation->SourceImage(), *to = animation->DestImage();
    // Compares every pixel of source and destination in the colour bits only; the mask drops the
    // top byte.
    equal_pictures.push_back(std::equal(from->Bits(), from->Bits() + from->Width() * from->Height(), to->Bits(),
                                        [](auto a, auto b) { return (a & 0xFFFFFFu) == (b & 0xFFFFFFu); }));
  };
  TkaPageViewerPage* page = viewer->Pages()->Add()->Page();
  EXPECT_EQ(viewer->PageIndex(), 2);
  EXPECT_EQ(viewer->ActivePage(), page);
  EXPECT_EQ(changes, 1);
  // The first transition goes from page 0 to the new page, so its pictures differ. The second
  // activates the new page again, so it plays between equal pictures.
  EXPECT_EQ(equal_pictures, (std::vector<bool>{false, true}));
  EXPECT_EQ(finished, 2);
  // Out of range: nothing at all.
  viewer->SetPageIndex(viewer->Pages()->Count());
  viewer->SetPageIndex(-1);
  EXPECT_EQ(started, 2);
  // The same page again plays between equal images.
  viewer->SetPageIndex(2);
  EXPECT_EQ(started, 3);
  EXPECT_EQ(changes, 1);
}

// A page added or inserted at run time comes in through the transition: its picture before is the
// page shown until then.
TEST_F(PageViewerTest, NewPageAtRunTimePlaysFromThePageShownBefore) {
  auto pages = Pages(2, 0);
  pages[0]->SetColor(RGB(255, 0, 0));
  viewer->SetAnimation(animation);
  std::vector<uint32_t> before, after;
  auto middle = [](const ka_bitmap::TkaBitmap* b) {
    // Reads the centre pixel in colour bits only; for a 200 x 150 image that is pixel 75 * 200 +
    // 100.
    return b->Bits()[(b->Height() / 2) * b->Width() + b->Width() / 2] & 0xFFFFFFu;
  };
  animation->OnStart = [&](vcl::TObject*) {
    before.push_back(middle(animation->SourceImage()));
    after.push_back(middle(animation->DestImage()));
  };
  for (const auto& change : std::vector<std::function<void()>>{[&] { viewer->Pages()->Add(); },
                                                                [&] { viewer->Pages()->Insert(1); }}) {
    before.clear();
    after.clear();
    // Entry 0 of the recorded pictures comes from this activation, which plays a transition even
    // on the page already active, as the test above shows for the same index. Entry 1 is the
    // change's first transition, from the red page to the new one.
    viewer->SetActivePage(pages[0]);
    change();
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[1], 0xFF0000u);
    EXPECT_NE(after[1], 0xFF0000u);
  }
}

TEST_F(PageViewerTest, InsertedPageBecomesTheOnlyOneShown) {
  // Three pages, the last current; inserting at 1 shifts the old current page to index 3. The
  // vector is given the same insert so that its indexes match the viewer's.
  auto pages = Pages(3, 2);
  TkaPageViewerPage* inserted = viewer->Pages()->Insert(1)->Page();
  pages.insert(pages.begin() + 1, inserted);
  EXPECT_EQ(viewer->PageIndex(), 1);
  EXPECT_EQ(viewer->ActivePage(), inserted);
  EXPECT_EQ(Shown(pages), std::vector<int>{1});
  // Back to the page that was current: it is now one further on.
  viewer->SetActivePage(pages[3]);
  EXPECT_EQ(viewer->PageIndex(), 3);
  EXPECT_EQ(Shown(pages), std::vector<int>{3});
}

TEST_F(PageViewerTest, SwitchEndsInTheNewPagesLookWithItsControls) {
  auto pages = Pages(2, 0);
  pages[0]->SetColor(RGB(255, 0, 0));
  pages[1]->SetColor(RGB(0, 0, 255));
  auto* child = new ka_controls::TkaPanel(form.get());
  child->SetParent(pages[1]);
  child->SetBounds(10, 10, 30, 30);
  child->SetColor(RGB(0, 255, 0));
  viewer->SetAnimation(animation);
  viewer->SetPageIndex(1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Shown(pages), std::vector<int>{1});
  EXPECT_EQ(PixelWhenPainted(viewer, 150, 100, 0x0000FF), 0x0000FFu);
  EXPECT_EQ(PixelWhenPainted(viewer, 20, 20, 0x00FF00), 0x00FF00u);
}

// Freeing a page (or deleting its item) leaves the index on the page shown, and a neighbour
// shown when the current page went.
TEST_F(PageViewerTest, DeletionsKeepOnePageShownAndTheIndexOnIt) {
  struct Case {
    const char* what;
    int count, current;
    std::function<void(TkaPageViewer*, std::vector<TkaPageViewerPage*>&)> op;
    int index;              // expected PageIndex
    // Positions refer to the vector before the deletion; entries of freed pages are null.
    std::vector<int> shown;  // expected visible pages, by their first index
  };
  // Frees the page component itself; the viewer is then expected to drop the item (the count check
  // below).
  auto free_page = [](int i) {
    return [i](TkaPageViewer*, std::vector<TkaPageViewerPage*>& p) {
      delete p[i];
      p[i] = nullptr;
    };
  };
  auto delete_item = [](int i) {
    return [i](TkaPageViewer* v, std::vector<TkaPageViewerPage*>& p) {
      v->Pages()->Delete(i);
      // The entry is nulled so that Shown never reads the page again.
      p[i] = nullptr;
    };
  };
  // For example, "free the current middle page": with three pages and page 1 current, freeing it
  // leaves index 1, which now holds the old page 2, so {2} is shown.
  const std::vector<Case> cases = {
      {"free the current middle page", 3, 1, free_page(1), 1, {2}},
      {"free the current last page", 3, 2, free_page(2), 1, {1}},
      {"free the only page", 1, 0, free_page(0), -1, {}},
      {"free an earlier page", 3, 2, free_page(0), 1, {2}},
      {"free a later page", 3, 0, free_page(2), 0, {0}},
      {"delete the current item", 3, 1, delete_item(1), 1, {2}},
      {"delete the current last item", 3, 2, delete_item(2), 1, {1}},
      {"delete an earlier item", 3, 2, delete_item(0), 1, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the items, then frees any pages left on the form. A delete shifts the components
    // down, so i advances only when nothing was deleted.
    viewer->Pages()->Clear();
    for (int i = 0; i < form->ComponentCount();)
      if (auto* page = dynamic_cast<TkaPageViewerPage*>(form->Components(i))) delete page;
      else ++i;
    auto pages = Pages(c.count, c.current);
    c.op(viewer, pages);
    EXPECT_EQ(viewer->Pages()->Count(), c.count - 1);
    EXPECT_EQ(viewer->PageIndex(), c.index);
    EXPECT_EQ(Shown(pages), c.shown);
    // Index -1 has no item to compare with.
    if (c.index >= 0) {
      EXPECT_EQ(viewer->ActivePage(), viewer->Pages()->GetItem(c.index)->Page());
    }
  }
}

TEST_F(PageViewerTest, DeletingTheCurrentItemAtRunTimeIsOneTransition) {
  auto pages = Pages(3, 1);
  pages[2]->SetColor(RGB(0, 255, 0));
  viewer->SetAnimation(animation);
  // Deleting current item 1 of three switches to its successor, the green page, which then sits at
  // index 1.
  viewer->Pages()->Delete(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(viewer->PageIndex(), 1);
  EXPECT_EQ(PixelWhenPainted(viewer, 100, 100, 0x00FF00), 0x00FF00u);
  // An earlier item goes without a transition.
  viewer->Pages()->Delete(0);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(viewer->PageIndex(), 0);
}

// At design time each page added becomes the active one, and no transition plays even with an
// animation set.
TEST_F(PageViewerTest, DesignTimeItemsBringAndTakeTheirPages) {
  RecordingDesigner designer;
  form->SetDesigner(&designer);
  form->SetDesigning(true);
  viewer->SetAnimation(animation);
  std::vector<TkaPageViewerPage*> pages;
  for (int i = 0; i < 4; ++i) pages.push_back(viewer->Pages()->Add()->Page());
  ASSERT_NE(pages[3], nullptr);
  EXPECT_EQ(viewer->ActivePage(), pages[3]);
  EXPECT_EQ(started, 0);
  const int components = form->ComponentCount();
  // Two items deleted before the collection's update: both pages go.
  vcl::UpdateBlock(*viewer->Pages(), [&] {
    delete viewer->Pages()->GetItem(3);
    delete viewer->Pages()->GetItem(0);
  });
  EXPECT_EQ(form->ComponentCount(), components - 2);
  EXPECT_EQ(form->FindComponent(L"kaPageViewerPage1"), nullptr);
  EXPECT_EQ(form->FindComponent(L"kaPageViewerPage4"), nullptr);
  // The designer is told at least once; the two deletions may be reported together.
  EXPECT_GE(designer.modified, 1);
  ASSERT_EQ(viewer->Pages()->Count(), 2);
  EXPECT_GE(viewer->PageIndex(), 0);
  EXPECT_EQ(viewer->ActivePage(), viewer->Pages()->GetItem(viewer->PageIndex())->Page());
  // Freeing the active page (the component editor's delete) removes its item.
  delete viewer->ActivePage();
  EXPECT_EQ(viewer->Pages()->Count(), 1);
  EXPECT_EQ(viewer->PageIndex(), 0);
  EXPECT_TRUE(viewer->Pages()->GetItem(0)->Page()->Visible());
  EXPECT_EQ(started, 0);
}

TEST_F(PageViewerTest, PagesCoverTheViewerWhateverTheirAlignment) {
  auto pages = Pages(1, 0);
  // Alignment and bounds set on the page are overridden: it keeps the viewer's full area, and it
  // follows the viewer when the viewer is resized.
  pages[0]->SetAlign(vcl::alNone);
  pages[0]->SetBounds(5, 5, 20, 20);
  EXPECT_EQ(pages[0]->BoundsRect(), vcl::Rect(0, 0, 200, 150));
  viewer->SetBounds(0, 0, 260, 170);
  EXPECT_EQ(pages[0]->BoundsRect(), vcl::Rect(0, 0, 260, 170));
}

TEST_F(PageViewerTest, ItemAssignmentCopiesThePageReferenceOnly) {
  auto pages = Pages(2, 0);
  // Only the page reference is copied: item 0 now points at pages[1], while the index and change
  // count stay as they were.
  viewer->Pages()->GetItem(0)->Assign(viewer->Pages()->GetItem(1));
  EXPECT_EQ(viewer->Pages()->GetItem(0)->Page(), pages[1]);
  EXPECT_EQ(viewer->PageIndex(), 0);
  EXPECT_EQ(changes, 0);
  vcl::TStringList other;
  // An object that is not an item cannot be assigned.
  EXPECT_THROW(viewer->Pages()->GetItem(0)->Assign(&other), vcl::EConvertError);
  // Gives item 0 its own page back so the two items no longer share one.
  viewer->Pages()->GetItem(0)->SetPage(pages[0]);
}

TEST_F(PageViewerTest, FormFileKeepsItemsPagesAndTheActivePage) {
  // Registration lets ReadComponent create these classes by the names stored in the stream.
  vcl::RegisterClasses({TkaPageViewer::StaticClass(), TkaPageViewerPage::StaticClass(),
                        ka_controls::TkaPanel::StaticClass()});
  viewer->SetName(L"Viewer");
  auto pages = Pages(3, 1);
  auto* panel = new ka_controls::TkaPanel(form.get());
  panel->SetName(L"OnSecond");
  panel->SetParent(pages[1]);
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, form.get());
  stream.SetPosition(0);
  vcl::TForm copy(nullptr);
  vcl::ReadComponent(&stream, &copy);
  auto* loaded = dynamic_cast<TkaPageViewer*>(copy.FindComponent(L"Viewer"));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Pages()->Count(), 3);
  EXPECT_EQ(loaded->PageIndex(), 1);
  // The pages were named 1 to 3 in order of creation, so the second one, which was current, is
  // found as kaPageViewerPage2.
  EXPECT_EQ(loaded->ActivePage(), copy.FindComponent(L"kaPageViewerPage2"));
  for (int i = 0; i < 3; ++i) {
    TkaPageViewerPage* page = loaded->Pages()->GetItem(i)->Page();
    ASSERT_NE(page, nullptr);
    // Each loaded page points back at the viewer read with it, and only the stored current page is
    // visible.
    EXPECT_EQ(page->PageViewer, loaded);
    EXPECT_EQ(page->Visible(), i == 1);
  }
  EXPECT_EQ(dynamic_cast<vcl::TControl*>(copy.FindComponent(L"OnSecond"))->Parent(), loaded->ActivePage());
}

// With no pages the viewer's own colour shows; RGB(255, 255, 0) reads back as 0xFFFF00.
TEST_F(PageViewerTest, ViewerWithoutPagesPaintsItsColour) {
  viewer->SetColor(RGB(255, 255, 0));
  EXPECT_EQ(PixelWhenPainted(viewer, 100, 100, 0xFFFF00), 0xFFFF00u);
}

}  // namespace
