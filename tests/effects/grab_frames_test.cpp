// Capture of bordered controls as the screen shows them, frame, scroll bars and client alike,
// with the custom style off and on: the system prints no frame here, so the capture paints it
// itself, and it paints the style's parts where the style paints them on screen.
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

constexpr int kFramesLeft = 20, kFramesTop = 20, kFramesWidth = 900, kFramesHeight = 700;
constexpr int kBordered = 6;  // the controls before the combo boxes

// How many pixels differ, and the first of them, as "N from x,y" (empty when none does).
std::string PixelsApart(const Picture& a, const Picture& b) {
  int count = 0;
  std::string first;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x)
      if (a.at(x, y) != b.at(x, y) && count++ == 0) first = std::to_string(x) + "," + std::to_string(y);
  return count ? std::to_string(count) + " from " + first : std::string();
}

// What the screen shows of the control's window once every paint due has been done.
std::unique_ptr<Picture> WindowOnScreen(vcl::TWinControl* c) {
  controls_test::Pump(20);
  RECT r{};
  GetWindowRect(c->Handle(), &r);
  return ScreenPicture(vcl::Rect(r.left, r.top, r.right, r.bottom));
}

std::unique_ptr<Picture> WindowCaptured(vcl::TWinControl* c) { return Capture(c, Rect(0, 0, c->Width(), c->Height())); }

class BorderedControls : public testing::Test {
 protected:
  void SetUp() override {
    controls_test::FailOnException();
    // Away from the form, so that no control shows a hover look.
    controls_test::MovePointer({kFramesLeft + kFramesWidth + 100, kFramesTop + kFramesHeight + 100});
    form = MakeForm(vcl::Bounds(kFramesLeft, kFramesTop, kFramesWidth, kFramesHeight));
    form->SetFormStyle(vcl::fsStayOnTop);
    auto* memo = Add(Place<vcl::TMemo>(form.get(), vcl::Bounds(10, 10, 180, 110)));
    memo->SetWordWrap(false);
    memo->SetScrollBars(vcl::ssBoth);
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"a rather long line of the memo, number " + std::to_wstring(i) + L"\r\n";
    memo->SetText(text);
    auto* list = Add(Place<vcl::TListBox>(form.get(), vcl::Bounds(200, 10, 150, 110)));
    for (int i = 0; i < 40; ++i) list->Items()->Add(L"item " + std::to_wstring(i));
    list->SetTopIndex(7);
    auto* view = Add(Place<vcl::TListView>(form.get(), vcl::Bounds(360, 10, 200, 120)));
    view->SetViewStyle(vcl::vsReport);
    AddColumn(view->Handle(), L"second", 120);
    AddColumn(view->Handle(), L"first", 110);
    for (int i = 0; i < 20; ++i) AddItem(view->Handle(), i, L"row");
    auto* tree = Add(Place<vcl::TTreeView>(form.get(), vcl::Bounds(570, 10, 160, 120)));
    for (int i = 0; i < 6; ++i) {
      HTREEITEM node = AddNode(tree->Handle(), TVI_ROOT, L"a node with a long caption");
      for (int j = 0; j < 3; ++j) AddNode(tree->Handle(), node, L"leaf");
      TreeView_Expand(tree->Handle(), node, TVE_EXPAND);
    }
    auto* box = Add(Place<vcl::TScrollBox>(form.get(), vcl::Bounds(10, 140, 180, 120)));
    box->SetColor(vcl::clSilver);
    new Marked(box, vcl::clRed, vcl::Bounds(20, 20, 250, 160));
    auto* edit = Add(Place<vcl::TEdit>(form.get(), vcl::Bounds(200, 140, 150, 24)));
    edit->SetText(L"edit");
    const vcl::TComboBoxStyle styles[] = {vcl::csDropDown, vcl::csSimple, vcl::csDropDownList, vcl::csOwnerDrawFixed,
                                          vcl::csOwnerDrawVariable};
    for (int i = 0; i < 5; ++i) {
      // Given its size as a drop-down combo box, which the system makes as high as its field.
      auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Bounds(360 + (i % 3) * 170, 150 + (i / 3) * 100, 150, 80));
      combo->SetStyle(styles[i]);
      for (int j = 0; j < 12; ++j) combo->Items()->Add(L"line " + std::to_wstring(j));
      combo->SetItemIndex(1);
      Add(combo);
    }
    button = Place<vcl::TButton>(form.get(), vcl::Bounds(10, 300, 60, 24));
    ShowAndPaint(form.get());
    button->SetFocus();  // no caret, and no line shown selected in a focused combo box
    controls_test::Pump(30);
  }
  void TearDown() override { vcl::TStyleManager::SetStyle(nullptr); }

  template <class T>
  T* Add(T* control) {
    controls.push_back(control);
    return control;
  }

  std::unique_ptr<vcl::TForm> form;
  std::vector<vcl::TWinControl*> controls;
  vcl::TButton* button = nullptr;
};

TEST_F(BorderedControls, CaptureEqualsTheScreenWithAndWithoutTheStyle) {
  std::vector<vcl::TWinControl*> rows = controls;
  rows.push_back(form.get());
  std::vector<std::unique_ptr<Picture>> plain;  // each row's screen without a style
  for (const vcl::TCustomStyle* style : {static_cast<const vcl::TCustomStyle*>(nullptr), &vcl::NightStyle()}) {
    PaintInStyle(form.get(), style);
    for (size_t i = 0; i < rows.size(); ++i) {
      vcl::TWinControl* c = rows[i];
      SCOPED_TRACE(vcl::ToUtf8(c->ClassName()) + " at " + std::to_string(c->Left()) + "," + std::to_string(c->Top()) +
                   (style ? " with the style" : " without a style"));
      auto screen = WindowOnScreen(c);
      EXPECT_EQ(PixelsApart(*WindowCaptured(c), *screen), "");
      if (!style) plain.push_back(std::move(screen));
      else EXPECT_NE(PixelsApart(*screen, *plain[i]), "") << "the style changes the control's look";
    }
  }
}

// A hidden form is captured too (an animated form's show transition): its controls keep their
// frames, scroll bars and the list view's header.
TEST_F(BorderedControls, OnAHiddenFormFramesAndBarsAreCapturedAlike) {
  const std::vector<vcl::TWinControl*> bordered(controls.begin(), controls.begin() + kBordered);
  std::vector<std::unique_ptr<Picture>> shown;
  for (vcl::TWinControl* c : bordered) shown.push_back(WindowCaptured(c));
  form->Hide();
  controls_test::Pump(20);
  for (size_t i = 0; i < bordered.size(); ++i)
    EXPECT_EQ(PixelsApart(*WindowCaptured(bordered[i]), *shown[i]), "") << vcl::ToUtf8(bordered[i]->ClassName());
}

}  // namespace
