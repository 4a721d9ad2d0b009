// The notebook on a shown form: its pages through the string-list view (exactly one page shown,
// the current one, after every operation), switches as transitions, focus moving to the new
// page, hit testing and the form file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ka_notebook.h"
#include "controls/ka_panel.h"
#include "core/ka_bitmap.h"
#include "tests/common/gui_resources.h"
#include "tests/controls/panel_fixture.h"
#include "vcl/stdctrls.h"
#include "vcl/streaming.h"

namespace {

using container_test::ContainerTest;
using container_test::RecordingDesigner;
using ka_controls::TkaNoteBook;
using ka_controls::TkaPage;

class NotebookTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    notebook = new TkaNoteBook(form.get());
    notebook->SetParent(form.get());
    notebook->SetBounds(0, 0, 200, 150);
    notebook->OnPageChanged = [this](vcl::TObject*) { ++changes; };
  }
  // Pages A, B, C, page Current shown.
  void ThreePages(int Current) {
    notebook->Pages()->Clear();
    for (const wchar_t* caption : {L"A", L"B", L"C"}) notebook->Pages()->Add(caption);
    notebook->SetPageIndex(Current);
    changes = 0;
  }
  std::wstring Captions() const {
    std::wstring s;
    for (int i = 0; i < notebook->Pages()->Count(); ++i) s += notebook->Pages()->Strings(i);
    return s;
  }
  // The captions of the visible pages.
  std::wstring Shown() const {
    std::wstring s;
    for (int i = 0; i < notebook->PageCount(); ++i)
      if (notebook->GetPage(i)->Visible()) s += notebook->GetPage(i)->Caption();
    return s;
  }
  TkaNoteBook* notebook = nullptr;
  int changes = 0;
};

TEST_F(NotebookTest, NewNotebookShowsItsDefaultPage) {
  ASSERT_EQ(notebook->PageCount(), 1);
  EXPECT_EQ(notebook->Pages()->Strings(0), L"Default");
  EXPECT_EQ(notebook->PageIndex(), 0);
  EXPECT_TRUE(notebook->GetPage(0)->Visible());
  EXPECT_EQ(notebook->GetPage(0)->Align(), vcl::alClient);
  EXPECT_EQ(notebook->GetActivePage(), L"Default");
}

// Every page operation leaves exactly the current page shown.
TEST_F(NotebookTest, PageOperationsKeepTheIndexOnTheShownPage) {
  struct Case {
    const char* what;
    int current;
    std::function<void(vcl::TStrings*)> op;
    std::wstring captions;
    int index;
  };
  const std::vector<Case> cases = {
      {"add", 1, [](vcl::TStrings* p) { p->Add(L"D"); }, L"ABCD", 3},
      {"insert before the current", 1, [](vcl::TStrings* p) { p->Insert(0, L"X"); }, L"XABC", 0},
      {"insert after the current", 0, [](vcl::TStrings* p) { p->Insert(2, L"X"); }, L"ABXC", 2},
      {"delete the current first", 0, [](vcl::TStrings* p) { p->Delete(0); }, L"BC", 0},
      {"delete an earlier page", 2, [](vcl::TStrings* p) { p->Delete(0); }, L"BC", 1},
      {"delete the current last", 2, [](vcl::TStrings* p) { p->Delete(2); }, L"AB", 1},
      {"delete a later page", 0, [](vcl::TStrings* p) { p->Delete(2); }, L"AB", 0},
      {"move forward", 0, [](vcl::TStrings* p) { p->Move(0, 2); }, L"BCA", 2},
      {"move back", 1, [](vcl::TStrings* p) { p->Move(1, 0); }, L"BAC", 0},
      {"move past the current", 2, [](vcl::TStrings* p) { p->Move(0, 1); }, L"BAC", 2},
      {"exchange", 0, [](vcl::TStrings* p) { p->Exchange(0, 2); }, L"CBA", 2},
      {"rename", 1, [](vcl::TStrings* p) { p->SetStrings(1, L"Q"); }, L"AQC", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreePages(c.current);
    TkaPage* current = notebook->GetPage(c.current);
    c.op(notebook->Pages());
    EXPECT_EQ(Captions(), c.captions);
    EXPECT_EQ(notebook->PageIndex(), c.index);
    EXPECT_EQ(Shown(), std::wstring(1, c.captions[c.index]));
    // Reordering moves pages, not only their captions.
    if (std::string(c.what).rfind("move", 0) == 0 || std::string(c.what) == "exchange") {
      EXPECT_EQ(notebook->GetPage(c.index), current);
    }
  }
}

TEST_F(NotebookTest, ClearAndAssignLeaveNoStalePage) {
  ThreePages(2);
  notebook->Pages()->Clear();
  EXPECT_EQ(notebook->PageIndex(), -1);
  EXPECT_EQ(notebook->GetActivePage(), L"");
  // A single caption assigned after Clear is shown.
  vcl::TStringList one;
  one.Add(L"Only");
  notebook->SetPages(&one);
  EXPECT_EQ(notebook->PageIndex(), 0);
  EXPECT_EQ(Shown(), L"Only");
  vcl::TStringList two;
  two.Add(L"x");
  two.Add(L"y");
  notebook->SetPages(&two);
  EXPECT_EQ(Captions(), L"xy");
  EXPECT_EQ(Shown(), L"y");
  EXPECT_THROW(notebook->Pages()->Delete(5), vcl::EListError);
  EXPECT_THROW(notebook->Pages()->Insert(3, L"z"), vcl::EListError);
  EXPECT_EQ(Captions(), L"xy");
}

TEST_F(NotebookTest, SwitchingByIndexAndNameFiresOnlyOnAChange) {
  ThreePages(0);
  notebook->SetPageIndex(0);
  EXPECT_EQ(changes, 0);
  notebook->SetActivePage(L"c");  // captions compare without case
  EXPECT_EQ(notebook->PageIndex(), 2);
  EXPECT_EQ(changes, 1);
  notebook->Pages()->SetStrings(0, L"C");
  notebook->SetActivePage(L"C");  // two pages share it: the first
  EXPECT_EQ(notebook->PageIndex(), 0);
  notebook->SetActivePage(L"none");
  notebook->SetPageIndex(5);
  EXPECT_EQ(notebook->PageIndex(), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(NotebookTest, EachSwitchIsATransitionEndingInTheNewPage) {
  ThreePages(0);
  notebook->GetPage(0)->SetColor(RGB(255, 0, 0));
  notebook->GetPage(1)->SetColor(RGB(0, 0, 255));
  new ka_controls::TkaPanel(form.get());  // a windowed control on the page
  auto* child = static_cast<ka_controls::TkaPanel*>(form->Components(form->ComponentCount() - 1));
  child->SetParent(notebook->GetPage(1));
  child->SetBounds(10, 10, 30, 30);
  child->SetColor(RGB(0, 255, 0));
  notebook->SetAnimation(animation);
  notebook->SetPageIndex(1);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(PixelWhenPainted(notebook, 100, 100, 0x0000FF), 0x0000FFu);
  EXPECT_EQ(PixelWhenPainted(notebook, 20, 20, 0x00FF00), 0x00FF00u);
  // Out of range: frozen and played, nothing switched.
  notebook->SetPageIndex(5);
  EXPECT_EQ(started, 2);
  EXPECT_EQ(notebook->PageIndex(), 1);
  // The current page deleted: one transition to its successor; an earlier page: none.
  notebook->GetPage(2)->SetColor(RGB(255, 255, 0));
  notebook->Pages()->Delete(1);
  EXPECT_EQ(started, 3);
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(PixelWhenPainted(notebook, 100, 100, 0xFFFF00), 0xFFFF00u);
  notebook->Pages()->Delete(0);
  EXPECT_EQ(started, 3);
  EXPECT_EQ(notebook->PageIndex(), 0);
  notebook->SetDesigning(true);
  notebook->Pages()->Add(L"D");
  notebook->SetPageIndex(0);
  EXPECT_EQ(started, 3);
  notebook->SetDesigning(false);
}

// A transition starts from the page as the screen shows it, a memo's frame and scroll bars
// included: its first frame, on screen as the transition starts, is the picture from before.
TEST_F(NotebookTest, ATransitionStartsFromThePageAsTheScreenShowedIt) {
  ThreePages(0);
  auto* memo = new vcl::TMemo(form.get());
  memo->SetBounds(10, 10, 160, 110);
  memo->SetParent(notebook->GetPage(0));
  memo->SetWordWrap(false);
  memo->SetScrollBars(vcl::ssBoth);
  std::wstring text;
  for (int i = 0; i < 30; ++i) text += L"a rather long line of the memo, number " + std::to_wstring(i) + L"\r\n";
  memo->SetText(text);
  controls_test::MovePointer({900, 700});  // away from the memo's bars
  SetFocus(nullptr);  // no caret, which the screen shows and a capture never does
  container_test::Pump(50);
  const auto before = controls_test::ScreenPictureOf(notebook->Handle());
  std::unique_ptr<controls_test::Picture> first_frame, source;
  animation->OnStart = [&](vcl::TObject*) {
    first_frame = controls_test::ScreenPictureOf(notebook->Handle());
    const ka_bitmap::TkaBitmap* image = animation->SourceImage();
    source = std::make_unique<controls_test::Picture>(image->Width(), image->Height());
    BitBlt(source->dc(), 0, 0, image->Width(), image->Height(), image->DC(), 0, 0, SRCCOPY);
  };
  notebook->SetAnimation(animation);
  notebook->SetPageIndex(1);
  ASSERT_TRUE(first_frame && source);
  EXPECT_EQ(first_frame->Diff(*before), "");
  EXPECT_EQ(source->Diff(*before), "");
}

TEST_F(NotebookTest, FocusMovesFromTheHiddenPageToTheNewOne) {
  ThreePages(0);
  auto* first = new container_test::Focusable(notebook->GetPage(0), RGB(255, 0, 0), vcl::Rect(5, 5, 50, 25));
  auto* second = new container_test::Focusable(notebook->GetPage(1), RGB(0, 0, 255), vcl::Rect(5, 5, 50, 25));
  form->SetActiveControl(first);
  notebook->SetPageIndex(1);
  EXPECT_EQ(form->ActiveControl(), second);
  // Tab reaches the shown page's controls only.
  form->SelectNext(second, true, true);
  EXPECT_NE(form->ActiveControl(), first);
}

// Records the designer's Modified calls.
TEST_F(NotebookTest, DesignTimeChangesReachTheDesignerWithoutTransitions) {
  RecordingDesigner designer;
  form->SetDesigner(&designer);
  notebook->SetAnimation(animation);
  notebook->SetDesigning(true);
  notebook->Pages()->Add(L"New page");
  EXPECT_EQ(designer.modified, 1);
  EXPECT_EQ(notebook->PageIndex(), 1);
  notebook->Pages()->Delete(1);
  EXPECT_EQ(designer.modified, 2);
  EXPECT_EQ(notebook->PageIndex(), 0);
  EXPECT_EQ(started, 0);
  notebook->SetDesigning(false);
  form->SetDesigner(nullptr);
}

// Notebooks made, switched and freed give back every window and GDI object.
TEST_F(NotebookTest, NotebooksLeaveNoWindowsOrGdiObjectsBehind) {
  auto cycle = [this] {
    auto* book = new TkaNoteBook(form.get());
    book->SetParent(form.get());
    for (const wchar_t* caption : {L"a", L"b", L"c"}) book->Pages()->Add(caption);
    new container_test::Focusable(book->GetPage(1), RGB(1, 2, 3), vcl::Rect(0, 0, 10, 10));
    for (int i = 0; i < 3; ++i) book->SetPageIndex(i);
    book->Repaint();
    book->Pages()->Delete(0);
    delete book;
  };
  cycle();
  ReserveWindowDCs();  // windows painted at once take window DCs the system keeps
  const DWORD gdi = GdiObjects();
  const DWORD user = UserObjects();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_LE(GdiObjects(), gdi + 2);
  EXPECT_LE(UserObjects(), user + 2);
}

TEST_F(NotebookTest, PagesLetTheMouseThroughOnlyAtRunTime) {
  HWND page = notebook->GetPage(0)->Handle();
  EXPECT_EQ(SendMessageW(page, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTTRANSPARENT);
  notebook->GetPage(0)->SetDesigning(true);
  EXPECT_NE(SendMessageW(page, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTTRANSPARENT);
}

// Pages holding controls survive a round trip through the form file; a stored index beyond the
// pages read leaves none current.
TEST_F(NotebookTest, FormFileKeepsPagesWithTheirControls) {
  vcl::RegisterClasses({TkaNoteBook::StaticClass(), ka_controls::TkaPanel::StaticClass()});
  ThreePages(1);
  notebook->SetName(L"Book");
  notebook->GetPage(2)->SetBGImageIndex(4);
  notebook->GetPage(2)->SetBGDrawType(ka_controls::kaBGVertStretch);
  auto* panel = new ka_controls::TkaPanel(form.get());
  panel->SetName(L"OnB");
  panel->SetParent(notebook->GetPage(1));
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, form.get());

  vcl::TForm copy(nullptr);
  stream.SetPosition(0);
  vcl::ReadComponent(&stream, &copy);
  auto* book = dynamic_cast<TkaNoteBook*>(copy.FindComponent(L"Book"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->PageCount(), 3);
  EXPECT_EQ(book->Pages()->Strings(2), L"C");
  EXPECT_EQ(book->GetPage(2)->BGImageIndex(), 4);
  EXPECT_EQ(book->GetPage(2)->BGDrawType(), ka_controls::kaBGVertStretch);
  EXPECT_EQ(book->PageIndex(), 1);
  EXPECT_TRUE(book->GetPage(1)->Visible());
  EXPECT_FALSE(book->GetPage(0)->Visible());
  auto* on_b = dynamic_cast<ka_controls::TkaPanel*>(copy.FindComponent(L"OnB"));
  ASSERT_NE(on_b, nullptr);
  EXPECT_EQ(on_b->Parent(), book->GetPage(1));
  EXPECT_TRUE(book->GetPage(0)->HandleAllocated());

  // A stored index beyond the pages read: none current, none shown.
  vcl::TMemoryStream edited;
  ASSERT_TRUE(container_test::EditFormFile(stream, "PageIndex = 1", "PageIndex = 7", edited));
  vcl::TForm beyond(nullptr);
  vcl::ReadComponent(&edited, &beyond);
  auto* none = dynamic_cast<TkaNoteBook*>(beyond.FindComponent(L"Book"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->PageIndex(), -1);
  EXPECT_EQ(none->GetActivePage(), L"");
  for (int i = 0; i < none->PageCount(); ++i) EXPECT_FALSE(none->GetPage(i)->Visible());

  // Page 0 is the default and not written: the loaded notebook shows page 0.
  notebook->SetPageIndex(0);
  vcl::TMemoryStream first;
  vcl::WriteComponent(&first, form.get());
  const std::string first_text(static_cast<const char*>(first.Memory()), static_cast<size_t>(first.Size()));
  EXPECT_EQ(first_text.find("PageIndex"), std::string::npos);
  first.SetPosition(0);
  vcl::TForm zero(nullptr);
  vcl::ReadComponent(&first, &zero);
  auto* loaded = dynamic_cast<TkaNoteBook*>(zero.FindComponent(L"Book"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->PageIndex(), 0);
  EXPECT_TRUE(loaded->GetPage(0)->Visible());
}

}  // namespace
