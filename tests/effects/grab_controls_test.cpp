// Capture of the system's own controls: edits, memos, list and combo boxes, the list view with its
// header, the tree view and the extended combo box, bordered and borderless, look as on screen
// inside the frames of bordered lists, which take the look's border or their own; children
// scrolled out of a scroll box keep their visible part at its place.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ka_utils.h"
#include "tests/effects/grab_fixtures.h"
#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"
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

void AddColumn(HWND list, const wchar_t* caption, int width) {
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<wchar_t*>(caption);
  column.cx = width;
  ListView_InsertColumn(list, 0, &column);
}

void AddItem(HWND list, int index, const wchar_t* caption) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(caption);
  ListView_InsertItem(list, &item);
}

HTREEITEM AddNode(HWND tree, HTREEITEM parent, const wchar_t* caption) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<wchar_t*>(caption);
  return TreeView_InsertItem(tree, &insert);
}

// The first pixel outside every rectangle of Skip where A and B differ, as "x,y".
std::string DiffOutside(const Picture& a, const Picture& b, int width, int height, const std::vector<TRect>& skip) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool skipped = std::any_of(skip.begin(), skip.end(), [&](TRect r) { return PtInRect(vcl::AsRECT(&r), {x, y}); });
      if (!skipped && a.at(x, y) != b.at(x, y)) return std::to_string(x) + "," + std::to_string(y);
    }
  return {};
}

// The two-pixel frame of a control's bounds, as four rectangles.
std::vector<TRect> Frame(vcl::TControl* c) {
  const TRect b = c->BoundsRect();
  return {Rect(b.Left, b.Top, b.Right, b.Top + 2), Rect(b.Left, b.Bottom - 2, b.Right, b.Bottom),
          Rect(b.Left, b.Top, b.Left + 2, b.Bottom), Rect(b.Right - 2, b.Top, b.Right, b.Bottom)};
}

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

TEST_F(SystemControls, LookAsOnScreenInsideTheFramesOfBorderedLists) {
  auto screen = ScreenPicture(vcl::Bounds(60, 60, 320, 200));
  auto captured = Capture(form.get(), Rect(0, 0, 320, 200));
  std::vector<TRect> frames;
  for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{report, tree, list, edit, memo}) {
    const std::vector<TRect> f = Frame(c);
    frames.insert(frames.end(), f.begin(), f.end());
  }
  EXPECT_EQ(DiffOutside(*captured, *screen, 320, 200, frames), "");
  EXPECT_NE(ListView_GetHeader(report->Handle()), nullptr);
}

// The frame of a bordered list: the look's border where one can be drawn (for edits and memos
// whenever themes are on), else the one the control's own PaintTo draws.
TEST_F(SystemControls, BorderedListsTakeTheLooksBorderOrTheirOwn) {
  if (ka_utils::CanDrawThemeBorder()) GTEST_SKIP() << "this system draws themed borders without a custom style";
  vcl::TWinControl* lists[] = {report, tree, list, edit, memo};
  auto frame_of = [](vcl::TWinControl* c) {
    auto picture = Capture(c, Rect(0, 0, c->Width(), c->Height()));
    std::vector<uint32_t> frame;
    for (int i = 0; i < c->Width(); ++i) frame.insert(frame.end(), {picture->at(i, 0), picture->at(i, c->Height() - 1)});
    return frame;
  };
  for (vcl::TWinControl* c : lists) {
    SCOPED_TRACE(c->ClassName());
    const bool edit_like = dynamic_cast<vcl::TCustomEdit*>(c) != nullptr;
    if (edit_like && ka_utils::IsThemeEnabled()) continue;  // the look's: checked with a custom style below
    Picture own(c->Width(), c->Height());
    c->PaintTo(own.dc(), 0, 0);
    std::vector<uint32_t> expected;
    for (int i = 0; i < c->Width(); ++i) expected.insert(expected.end(), {own.at(i, 0), own.at(i, c->Height() - 1)});
    EXPECT_EQ(frame_of(c), expected);
  }
  vcl::TCustomStyle style;
  style.BorderColor = vcl::clRed;
  vcl::TStyleManager::SetStyle(&style);
  ASSERT_TRUE(ka_utils::CanDrawThemeBorder());
  for (vcl::TWinControl* c : lists) {
    SCOPED_TRACE(c->ClassName());
    EXPECT_EQ(frame_of(c), std::vector<uint32_t>(2 * c->Width(), Rgb(vcl::clRed)));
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
