// The standard controls over the system's classes: their notifications arrive at the control's own
// handlers, once, for code and for real input.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

namespace {

using namespace stdctrls_test;

using EditTest = FormTest;

// Counts OnChange over the text's life: a SetText before the window exists fires at once, building
// the window from the stored text does not fire again, the same text twice is no change, and a
// typed character counts like a change from code.
TEST_F(EditTest, OnChangeFiresOnceForCodeAndForTyping) {
  auto* edit = Place<vcl::TEdit>(form.get(), vcl::Rect(10, 10, 150, 31));
  int changes = 0;
  edit->OnChange = [&](vcl::TObject*) { ++changes; };
  edit->SetText(L"before");  // no window yet
  EXPECT_EQ(changes, 1);
  ShowForm();
  EXPECT_EQ(edit->Text(), L"before");
  EXPECT_EQ(changes, 1) << "creating the window is no change";
  edit->SetText(L"after");
  EXPECT_EQ(changes, 2);
  edit->SetText(L"after");
  EXPECT_EQ(changes, 2) << "the same text again";
  edit->SetFocus();
  edit->SelectAll();
  // With all the text selected, the typed character replaces it, so the text becomes exactly "x".
  // WM_CHAR sent straight to the window takes the path of real input rather than SetText.
  SendMessageW(edit->Handle(), WM_CHAR, L'x', 0);
  EXPECT_EQ(edit->Text(), L"x");
  EXPECT_EQ(changes, 3);
}

// Lines added before the window exists end up in its text, each one followed by CRLF, the last one
// included.
TEST_F(EditTest, MemoLinesReadAndWriteTheText) {
  auto* memo = Place<vcl::TMemo>(form.get(), vcl::Rect(10, 10, 200, 110));
  memo->Lines()->Add(L"one");
  memo->Lines()->Add(L"two");
  ShowForm();
  EXPECT_EQ(memo->Text(), L"one\r\ntwo\r\n");
  // Inserting before "two" and then deleting "one" leaves middle and two, which the two reads
  // below check in order.
  memo->Lines()->Insert(1, L"middle");
  memo->Lines()->Delete(0);
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(0), L"middle");
  EXPECT_EQ(memo->Lines()->Strings(1), L"two");
  // A lone CR and a lone LF each end a line, so this text splits into a, b and c.
  memo->SetText(L"a\rb\nc");
  EXPECT_EQ(memo->Lines()->Count(), 3);
  // With three lines, index 3 is one past the end and raises rather than giving an empty string.
  EXPECT_THROW(memo->Lines()->Strings(3), vcl::EStringListError);
  // Recreating the window carries the lines over to the new window.
  memo->RecreateWnd();
  EXPECT_EQ(memo->Lines()->Strings(2), L"c");
}

using ListTest = FormTest;

// Items and selections set before any window exists reach the windows when they are made, and they
// survive a window being recreated.
TEST_F(ListTest, ItemsAndSelectionOutliveTheWindow) {
  auto* list = Place<vcl::TListBox>(form.get(), vcl::Rect(10, 10, 150, 110));
  auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Rect(160, 10, 300, 31));
  for (vcl::TStrings* items : {list->Items(), combo->Items()}) items->SetCommaText(L"alpha,beta,gamma");
  list->SetItemIndex(1);
  combo->SetItemIndex(2);
  ShowForm();
  // The count is asked of the list box window itself, so it shows the items were handed to the
  // system and not only kept in the list.
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), L"gamma");
  list->Items()->SetStrings(1, L"BETA");
  EXPECT_EQ(list->ItemIndex(), 1) << "renaming the selected line keeps it selected";
  list->RecreateWnd();
  combo->RecreateWnd();
  ShowForm();
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(combo->ItemIndex(), 2);
  // Sixteen wide characters hold "BETA" and its terminator. The text is read from the recreated
  // window, so the rename reached it.
  wchar_t text[16]{};
  SendMessageW(list->Handle(), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"BETA");
  list->SetItemIndex(7);
  EXPECT_EQ(list->ItemIndex(), -1) << "an index out of range selects nothing";
  // Deleting index 5 from three lines raises instead of doing nothing.
  EXPECT_THROW(list->Items()->Delete(5), vcl::EStringListError);
}

TEST_F(ListTest, ListStyleComboTextSelectsTheLine) {
  auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Rect(10, 10, 150, 31));
  combo->SetStyle(vcl::csDropDownList);
  combo->Items()->SetCommaText(L"150,200,250");
  int changes = 0;
  combo->OnChange = [&](vcl::TObject*) { ++changes; };
  ShowForm();
  combo->SetText(L"200");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), L"200");
  combo->SetText(L"999");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(changes, 0) << "selection by code is no user change";
}

// The system makes a drop-down combo box as high as its field; turned simple, it takes the height
// it was given, so that its list shows.
TEST_F(ListTest, SimpleComboTakesTheHeightGivenToTheDropDownOne) {
  auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Rect(10, 10, 150, 31));
  ShowForm();
  // Asked for 80 pixels, the drop-down combo box keeps the height of its field, which is below 80.
  combo->SetBounds(10, 10, 140, 80);
  EXPECT_LT(combo->Height(), 80);
  // Turned simple, the combo box takes the 80 that was asked for, not the height it had as a
  // drop-down.
  combo->SetStyle(vcl::csSimple);
  EXPECT_EQ(combo->Height(), 80);
  // A round trip through the drop-down style must not lose the height that was asked for.
  combo->SetStyle(vcl::csDropDown);
  combo->SetStyle(vcl::csSimple);
  EXPECT_EQ(combo->Height(), 80);
}

TEST_F(ListTest, ClickingALineFiresOnClickOnce) {
  auto* list = Place<vcl::TListBox>(form.get(), vcl::Rect(10, 10, 150, 110));
  list->Items()->SetCommaText(L"alpha,beta,gamma");
  // index_at_click starts at -2, so a handler that never ran can be told apart from -1, which
  // means no selection.
  int clicks = 0, index_at_click = -2;
  list->OnClick = [&](vcl::TObject*) {
    ++clicks;
    index_at_click = list->ItemIndex();
  };
  ShowForm();
  const vcl::TRect line = list->ItemRect(1);
  EXPECT_EQ(ClicksOn(list, line.Left + 5, (line.Top + line.Bottom) / 2, clicks), 1);
  EXPECT_EQ(index_at_click, 1);
}

// An owner-drawn fixed combo box paints its selection field through OnDrawItem, with the state
// marking the edit field, and its height follows ItemHeight rather than the font.
TEST_F(ListTest, OwnerDrawnComboPaintsThroughOnDrawItem) {
  auto* combo = Place<vcl::TComboBox>(form.get(), vcl::Rect(10, 10, 150, 31));
  combo->SetStyle(vcl::csOwnerDrawFixed);
  combo->SetItemHeight(20);
  combo->Items()->SetCommaText(L"red,green");
  combo->SetItemIndex(0);
  std::vector<int> drawn;
  combo->OnDrawItem = [&](vcl::TWinControl* c, int index, const vcl::TRect& r, vcl::TOwnerDrawState state) {
    drawn.push_back(index);
    auto* canvas = static_cast<vcl::TComboBox*>(c)->Canvas();
    canvas->Brush()->SetColor(index == 0 ? vcl::clRed : vcl::clLime);
    canvas->FillRect(r);
    EXPECT_TRUE(state.Contains(vcl::odComboBoxEdit));
  };
  ShowForm();
  combo->Repaint();
  // Painting arrives through messages, so the test pumps until the handler has run at least once.
  ASSERT_TRUE(PumpUntil([&] { return !drawn.empty(); }));
  EXPECT_EQ(drawn.front(), 0);
  EXPECT_EQ(ScreenShot(combo)->at(8, combo->Height() / 2), Rgb(vcl::clRed));
  EXPECT_EQ(combo->Height(), 20 + 6) << "the selection field is ItemHeight high, inside its frame";
  // A larger font must not change the height that ItemHeight fixed.
  combo->Font()->SetHeight(-24);
  Pump(20);
  EXPECT_EQ(combo->Height(), 20 + 6) << "whatever the font";
}

// Covers two owner-drawn styles. Fixed lines are all ItemHeight 20 high and are never measured.
// Variable lines take the height OnMeasureItem gives, 10 + 5 * index, which is 10, 15 and 20.
TEST_F(ListTest, OwnerDrawnListBoxMeasuresAndPaintsItsLines) {
  const vcl::TColor colours[] = {vcl::clRed, vcl::clLime, vcl::clBlue};
  struct Case {
    vcl::TListBoxStyle style;
    int heights[3];
  } cases[] = {{vcl::lbOwnerDrawFixed, {20, 20, 20}}, {vcl::lbOwnerDrawVariable, {10, 15, 20}}};
  for (const Case& c : cases) {
    // Each case builds a fresh list and deletes it at the end of its pass, so the next case starts
    // with no lines and its own handlers.
    auto* list = Place<vcl::TListBox>(form.get(), vcl::Rect(10, 10, 150, 110));
    list->SetStyle(c.style);
    list->SetItemHeight(20);
    std::vector<int> measured;
    list->OnMeasureItem = [&](vcl::TWinControl*, int index, int& height) {
      measured.push_back(index);
      height = 10 + 5 * index;
    };
    list->OnDrawItem = [&](vcl::TWinControl* control, int index, const vcl::TRect& r, vcl::TOwnerDrawState) {
      auto* canvas = static_cast<vcl::TListBox*>(control)->Canvas();
      canvas->Brush()->SetColor(colours[index]);
      canvas->FillRect(r);
    };
    // Lines are measured as they are added (the form's window may exist already).
    list->Items()->SetCommaText(L"a,b,c");
    ShowForm();
    list->Repaint();
    Pump(30);
    const std::vector<int> expected_measured =
        c.style == vcl::lbOwnerDrawVariable ? std::vector<int>{0, 1, 2} : std::vector<int>{};
    EXPECT_EQ(measured, expected_measured) << "only variable lines are measured";
    const auto shot = ScreenShot(list);
    for (int i = 0; i < 3; ++i) {
      const vcl::TRect line = list->ItemRect(i);
      EXPECT_EQ(line.Bottom - line.Top, c.heights[i]) << "style " << c.style << " line " << i;
      // The point 20 pixels in and at the middle of each line falls inside that line's rectangle,
      // which the draw handler filled with the line's colour.
      EXPECT_EQ(shot->at(20, (line.Top + line.Bottom) / 2), Rgb(colours[i])) << "line " << i;
    }
    delete list;
  }
}

using ButtonTest = FormTest;

TEST_F(ButtonTest, ClickingFiresOnClickOnce) {
  auto* button = Place<vcl::TButton>(form.get(), vcl::Rect(10, 10, 85, 35));
  button->SetCaption(L"Go");
  int clicks = 0;
  button->OnClick = [&](vcl::TObject*) { ++clicks; };
  ShowForm();
  // The point 20,12 lies inside the 75 by 25 button.
  EXPECT_EQ(ClicksOn(button, 20, 12, clicks), 1);
}

// A button with a modal result ends ShowModal with that result, and its OnClick still fires once.
TEST_F(ButtonTest, ModalResultEndsShowModal) {
  auto* button = Place<vcl::TButton>(form.get(), vcl::Rect(10, 10, 85, 35));
  button->SetModalResult(vcl::mrOk);
  int clicks = 0;
  button->OnClick = [&](vcl::TObject*) { ++clicks; };
  EXPECT_EQ(ShowModalClicking(*form, button, 20, 12), vcl::mrOk);
  EXPECT_EQ(clicks, 1);
}

// With the focus in the edit, Enter presses the default button and Esc presses the cancel button.
// Each key ends the modal loop with that button's modal result.
TEST_F(ButtonTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  auto* ok = Place<vcl::TButton>(form.get(), vcl::Rect(10, 10, 85, 35));
  ok->SetDefault(true);
  ok->SetModalResult(vcl::mrOk);
  auto* cancel = Place<vcl::TButton>(form.get(), vcl::Rect(100, 10, 175, 35));
  cancel->SetCancel(true);
  cancel->SetModalResult(vcl::mrCancel);
  auto* edit = Place<vcl::TEdit>(form.get(), vcl::Rect(10, 50, 150, 71));
  for (auto [key, expected] : {std::pair{VK_RETURN, vcl::mrOk}, std::pair{VK_ESCAPE, vcl::mrCancel}})
    EXPECT_EQ(ShowModalPressing(*form, edit, key), expected) << "key " << key;
}

// Built on a plain form without the fixture. AutoSize works before any window exists, and the & in
// the caption marks N as the key that focuses FocusControl.
TEST(Label, AutoSizeFollowsTheCaptionAndTheAcceleratorFocuses) {
  vcl::TForm form(nullptr);
  form.SetBounds(150, 150, 300, 200);
  auto* edit = Place<vcl::TEdit>(&form, vcl::Rect(100, 10, 200, 31));
  auto* label = new vcl::TLabel(&form);
  label->SetParent(&form);
  label->SetCaption(L"&Name:");
  label->SetFocusControl(edit);
  const int short_width = label->Width();
  label->SetCaption(L"&Name of the thing:");
  EXPECT_GT(label->Width(), short_width);
  form.Show();
  Pump(30);
  // CM_DIALOGCHAR answers 0 for a key that no accelerator claims and 1 when one does. Lower-case n
  // matches the marked N.
  EXPECT_EQ(form.Perform(vcl::CM_DIALOGCHAR, L'x'), 0);
  EXPECT_EQ(form.Perform(vcl::CM_DIALOGCHAR, L'n'), 1);
  EXPECT_TRUE(edit->Focused());
  // Deleting the edit clears the label's link, so FocusControl does not keep pointing at a freed
  // control.
  delete edit;
  EXPECT_EQ(label->FocusControl(), nullptr) << "the freed control is forgotten";
}

// Paints the whole form into a picture, first with the label opaque and then transparent. The
// point 100,20 is inside the label's 100 by 20 bounds but away from the one-letter caption, so it
// shows either the label's yellow or the form's blue.
TEST(Label, TransparentLetsTheParentThrough) {
  auto form = ShowColouredForm(vcl::clBlue, 200, 60);
  auto* label = new vcl::TLabel(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 100, 20);
  label->SetCaption(L"x");
  label->SetColor(vcl::clYellow);
  for (bool transparent : {false, true}) {
    label->SetTransparent(transparent);
    Picture shot(200, 60);
    form->PaintTo(shot.dc(), 0, 0);
    EXPECT_EQ(shot.at(10 + 90, 10 + 10), Rgb(transparent ? vcl::clBlue : vcl::clYellow)) << transparent;
  }
}

// A doubled && is a literal ampersand and marks nothing, a trailing & has no character to mark,
// matching ignores case, and an empty caption has no accelerator. In "a&&b&c" the escape is passed
// over and &c still marks c.
TEST(Accelerators, IsAccelFindsTheMarkedCharacter) {
  struct Case {
    wchar_t key;
    const wchar_t* caption;
    bool expected;
  } cases[] = {{L'a', L"&Add", true},  {L'A', L"&add", true},      {L'd', L"&Add", false},
               {L'e', L"Del&ete", true}, {L'b', L"a&&b", false},   {L'x', L"tail&", false},
               {L'c', L"a&&b&c", true},  {L'a', L"", false}};
  for (const Case& c : cases) EXPECT_EQ(vcl::IsAccel(c.key, c.caption), c.expected) << c.caption;
}

using ScrollTest = FormTest;

// The bar's notification is sent to its parent form with the bar's handle in lParam, and it has to
// come back to the bar as a position change.
TEST_F(ScrollTest, ScrollBarReportsThroughReflection) {
  auto* bar = Place<vcl::TScrollBar>(form.get(), vcl::Rect(10, 10, 200, 27));
  bar->SetParams(0, 0, 50);
  bar->SetLargeChange(10);
  int changes = 0;
  bar->OnChange = [&](vcl::TObject*) { ++changes; };
  ShowForm();
  // SB_PAGEDOWN from position 0 moves by the large change, to 10.
  SendMessageW(form->Handle(), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(bar->Position(), 10);
  EXPECT_EQ(changes, 1);
  // The system's own scroll position follows as well, not only the control's stored value.
  EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), 10);
  // 500 is past the maximum of 50, so the position is clamped to 50.
  bar->SetPosition(500);
  EXPECT_EQ(bar->Position(), 50);
  // SetParams takes position, minimum and maximum, and a minimum of 10 above a maximum of 5 is
  // refused.
  EXPECT_THROW(bar->SetParams(0, 10, 5), vcl::EInvalidOperation);
  EXPECT_EQ(bar->Max(), 50) << "a refused range changes nothing";
}

// A child at 300..340 inside a 100-high box makes the vertical range reach at least its bottom,
// 340, and turns on the window's vertical bar.
TEST_F(ScrollTest, ScrollBoxScrollsItsChildren) {
  auto* box = Place<vcl::TScrollBox>(form.get(), vcl::Rect(10, 10, 210, 110));
  auto* far_child = Place<vcl::TPanel>(box, vcl::Rect(20, 300, 120, 340));
  ShowForm();
  EXPECT_GE(box->VertScrollBar()->Range(), 340);
  EXPECT_TRUE(GetWindowLongW(box->Handle(), GWL_STYLE) & WS_VSCROLL);
  // Scrolling to the bottom moves each child up by the new position, so the far child's Top is 300
  // minus that position. Scrolling back to 0 restores 300.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  const int position = box->VertScrollBar()->Position();
  EXPECT_GT(position, 0);
  EXPECT_EQ(far_child->Top(), 300 - position);
  box->VertScrollBar()->SetPosition(0);
  EXPECT_EQ(far_child->Top(), 300);
}

// A client-aligned child fills the panel less its border and bevels. The expected inset of 6 on
// every side of the 200 by 100 panel is the border width of 4 plus 2 that the test expects from
// the bevels.
TEST(Panel, ChildrenAlignInsideBevelAndBorder) {
  vcl::TForm form(nullptr);
  form.SetBounds(150, 150, 300, 200);
  auto* panel = Place<vcl::TPanel>(&form, vcl::Rect(0, 0, 200, 100));
  panel->SetBorderWidth(4);
  panel->SetBevelInner(vcl::bvLowered);
  auto* child = Place<vcl::TPanel>(panel, vcl::Rect(0, 0, 10, 10));
  child->SetAlign(vcl::alClient);
  EXPECT_EQ(child->BoundsRect(), vcl::Rect(6, 6, 194, 94));
}

}  // namespace
