// Capture of the system's own controls: the list view with its header, the tree view and the
// extended combo box, bordered and borderless, look as on screen inside the frames of bordered
// lists, which take the look's border or their own.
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

template <class T>
T* Place(vcl::TWinControl* parent, TRect bounds) {
  auto* c = new T(parent);
  c->SetBoundsRect(bounds);
  c->SetParent(parent);
  return c;
}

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
std::string DiffOutside(const Picture& a, const Picture& b, int width, int height, std::initializer_list<TRect> skip) {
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
    auto* icons = Place<BorderlessListView>(form.get(), vcl::Bounds(160, 110, 150, 80));
    AddItem(icons->Handle(), 0, L"icon");
    Place<vcl::TComboBoxEx>(form.get(), vcl::Bounds(5, 110, 150, 24));
    ShowAndPaint(form.get());
  }
  void TearDown() override { vcl::TStyleManager::SetStyle(nullptr); }

  std::unique_ptr<vcl::TForm> form;
  vcl::TListView* report = nullptr;
  vcl::TTreeView* tree = nullptr;
};

TEST_F(SystemControls, LookAsOnScreenInsideTheFramesOfBorderedLists) {
  auto screen = ScreenPicture(vcl::Bounds(60, 60, 320, 200));
  auto captured = Capture(form.get(), Rect(0, 0, 320, 200));
  const std::vector<TRect> a = Frame(report), b = Frame(tree);
  EXPECT_EQ(DiffOutside(*captured, *screen, 320, 200, {a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]}), "");
  EXPECT_NE(ListView_GetHeader(report->Handle()), nullptr);
}

// The frame of a bordered list: the look's border where one can be drawn, else the one the
// control's own PaintTo draws.
TEST_F(SystemControls, BorderedListsTakeTheLooksBorderOrTheirOwn) {
  if (ka_utils::CanDrawThemeBorder()) GTEST_SKIP() << "this system draws themed borders without a custom style";
  vcl::TWinControl* lists[] = {report, tree};
  for (vcl::TWinControl* list : lists) {
    SCOPED_TRACE(list->ClassName());
    auto captured = Capture(list, Rect(0, 0, 150, 90));
    Picture own(150, 90);
    list->PaintTo(own.dc(), 0, 0);
    for (int i = 0; i < 150; ++i) {
      ASSERT_EQ(captured->at(i, 0), own.at(i, 0)) << i;
      ASSERT_EQ(captured->at(i, 89), own.at(i, 89)) << i;
    }
  }
  vcl::TCustomStyle style;
  style.BorderColor = vcl::clRed;
  vcl::TStyleManager::SetStyle(&style);
  ASSERT_TRUE(ka_utils::CanDrawThemeBorder());
  for (vcl::TWinControl* list : lists) {
    SCOPED_TRACE(list->ClassName());
    auto captured = Capture(list, Rect(0, 0, 150, 90));
    for (vcl::TPoint p : {vcl::Point(0, 0), vcl::Point(75, 0), vcl::Point(149, 89), vcl::Point(0, 45)})
      EXPECT_EQ(captured->at(p.X, p.Y), Rgb(vcl::clRed)) << p.X << "," << p.Y;
  }
}

}  // namespace
