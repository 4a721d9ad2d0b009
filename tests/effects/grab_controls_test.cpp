// Capture of the system's own controls: edits, memos, list and combo boxes, the list view with its
// header, the tree view and the extended combo box, bordered and borderless, look as on screen,
// frames included; under a custom style bordered lists take the style's frame line; children
// scrolled out of a scroll box keep their visible part at its place.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/effects/grab_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
#include "vcl/styleengine.h"
#include "vcl/themes.h"

namespace {

using namespace grab_test;

class BorderlessListView : public vcl::TListView {
 public:
  using vcl::TListView::TListView;

 protected:
  void CreateParams(vcl::TCreateParams& Params) override {
    vcl::TListView::CreateParams(Params);
    Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  }
};

class SystemControls : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    form = MakeForm(vcl::Bounds(60, 60, 320, 200));
    report = Place<vcl::TListView>(form.get(), vcl::Bounds(5, 5, 150, 90));
    report->SetViewStyle(vcl::vsReport);
    AddColumn(report->Handle(), L"Name", 100);
    AddItem(report->Handle(), 0, L"first");
    AddItem(report->Handle(), 1, L"second");
    tree = Place<vcl::TTreeView>(form.get(), vcl::Bounds(160, 5, 150, 90));
    HTREEITEM root = AddNode(tree->Handle(), TVI_ROOT, L"root");
    AddNode(tree->Handle(), root, L"leaf");
    TreeView_Expand(tree->Handle(), root, TVE_EXPAND);
    auto* icons = Place<BorderlessListView>(form.get(), vcl::Bounds(160, 145, 150, 50));
    AddItem(icons->Handle(), 0, L"icon");
    Place<vcl::TComboBoxEx>(form.get(), vcl::Bounds(5, 110, 150, 24));
    edit = Place<vcl::TEdit>(form.get(), vcl::Bounds(5, 140, 70, 22));
    edit->SetText(L"edit");
    memo = Place<vcl::TMemo>(form.get(), vcl::Bounds(80, 140, 75, 55));
    memo->Lines()->Add(L"memo");
    list = Place<vcl::TListBox>(form.get(), vcl::Bounds(160, 100, 75, 40));
    list->Items()->Add(L"one");
    list->Items()->Add(L"two");
    auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Bounds(240, 100, 75, 24));
    combo->Items()->Add(L"combo");
    combo->SetItemIndex(0);
    ShowAndPaint(form.get());
    SetFocus(nullptr);
    controls_test::Pump(20);
  }
  void TearDown() override { vcl::TStyleManager::SetStyle(nullptr); }

  std::unique_ptr<vcl::TForm> form;
  vcl::TListView* report = nullptr;
  vcl::TTreeView* tree = nullptr;
  vcl::TEdit* edit = nullptr;
  vcl::TMemo* memo = nullptr;
  vcl::TListBox* list = nullptr;
};

TEST_F(SystemControls, LookAsOnScreen) {
  auto screen = ScreenPicture(vcl::Bounds(60, 60, 320, 200));
  EXPECT_EQ(Capture(form.get(), Rect(0, 0, 320, 200))->Diff(*screen), "");
  EXPECT_NE(ListView_GetHeader(report->Handle()), nullptr);
}

TEST_F(SystemControls, UnderAStyleBorderedListsTakeTheStylesFrameLine) {
  vcl::TCustomStyle style;
  style.BorderColor = vcl::clRed;
  vcl::TStyleManager::SetStyle(&style);
  for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*>{report, tree, list, edit, memo}) {
    SCOPED_TRACE(c->ClassName());
    auto picture = Capture(c, Rect(0, 0, c->Width(), c->Height()));
    std::vector<uint32_t> top_and_bottom;
    for (int i = 0; i < c->Width(); ++i)
      top_and_bottom.insert(top_and_bottom.end(), {picture->at(i, 0), picture->at(i, c->Height() - 1)});
    EXPECT_EQ(top_and_bottom, std::vector<uint32_t>(2 * c->Width(), Rgb(vcl::clRed)));
  }
}

// A borderless scroll box scrolled by some pixels: its children keep exactly their visible parts.
TEST(CaptureOfScrollBox, ChildrenScrolledOutKeepTheirVisiblePartInPlace) {
  controls_test::FailOnException();
  auto form = MakeForm(vcl::Bounds(60, 60, 200, 150));
  auto* box = Place<vcl::TScrollBox>(form.get(), vcl::Bounds(10, 10, 180, 130));
  box->SetBorderStyle(vcl::bsNone);
  box->SetAutoScroll(false);
  box->SetColor(vcl::clSilver);
  new Marked(box, vcl::clRed, vcl::Bounds(5, 5, 60, 50));
  new Marked(box, vcl::clLime, vcl::Bounds(100, 60, 100, 90), true, true);
  box->ScrollBy(-12, -9);
  ShowAndPaint(form.get());
  auto screen = ScreenPicture(vcl::Bounds(60, 60, 200, 150));
  auto captured = Capture(form.get(), Rect(0, 0, 200, 150));
  EXPECT_EQ(captured->Diff(*screen), "");
  EXPECT_EQ(captured->at(10, 10), Rgb(vcl::clRed));  // the red child's scrolled-out corner is gone
}

}  // namespace
