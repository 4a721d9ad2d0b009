// Glyph buttons: the bitmap button's kinds and the speed button's clicks and groups, with real
// input; the paint box and the group box.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/buttons.h"

namespace {

using namespace stdctrls_test;

using GlyphButtonTest = FormTest;

TEST_F(GlyphButtonTest, SpeedButtonClickFiresOnce) {
  auto* speed = new vcl::TSpeedButton(form.get());
  speed->SetBounds(10, 10, 60, 25);
  speed->SetParent(form.get());
  speed->SetCaption(L"Insert");
  speed->SetFlat(true);
  int clicks = 0;
  speed->OnClick = [&](vcl::TObject*) { ++clicks; };
  ShowForm();
  EXPECT_EQ(ClicksOn(speed, 30, 12, clicks), 1);
  // The button has group index 0, so the click leaves Down false.
  EXPECT_FALSE(speed->Down()) << "a button of no group does not stay down";
}

TEST_F(GlyphButtonTest, SpeedButtonsOfAGroupReleaseEachOther) {
  vcl::TSpeedButton* buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i] = new vcl::TSpeedButton(form.get());
    buttons[i]->SetBounds(10 + 30 * i, 10, 25, 25);
    buttons[i]->SetParent(form.get());
    buttons[i]->SetGroupIndex(1);
  }
  // In group 1, setting one button down releases whichever button was down before.
  buttons[0]->SetDown(true);
  buttons[1]->SetDown(true);
  EXPECT_FALSE(buttons[0]->Down());
  EXPECT_TRUE(buttons[1]->Down());
  // Releasing the only button down is refused, as AllowAllUp is not set.
  buttons[1]->SetDown(false);
  EXPECT_TRUE(buttons[1]->Down()) << "without AllowAllUp one button stays down";
  ShowForm();
  ClickOn(buttons[2], 10, 10);
  // The click arrives as input messages, so the check waits on them instead of reading Down at
  // once.
  EXPECT_TRUE(PumpUntil([&] { return buttons[2]->Down(); }));
  EXPECT_FALSE(buttons[1]->Down());
}

TEST_F(GlyphButtonTest, BitBtnKindGivesCaptionResultAndKeys) {
  auto* cancel = new vcl::TBitBtn(form.get());
  cancel->SetParent(form.get());
  cancel->SetBounds(8, 160, 81, 25);
  // The kind sets caption, modal result, the Cancel flag and a two-image glyph, all checked below.
  cancel->SetKind(vcl::bkCancel);
  EXPECT_EQ(cancel->Caption(), L"Cancel");
  EXPECT_EQ(cancel->ModalResult(), vcl::mrCancel);
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_EQ(cancel->Glyph()->Width(), 2 * cancel->Glyph()->Height()) << "a glyph of two images";
  EXPECT_EQ(cancel->NumGlyphs(), 2);
  auto* ok = new vcl::TBitBtn(form.get());
  ok->SetParent(form.get());
  ok->SetBounds(8, 128, 81, 25);
  ok->SetKind(vcl::bkOK);
  EXPECT_EQ(ok->Kind(), vcl::bkOK);
  EXPECT_TRUE(ok->Default());
  ok->SetModalResult(vcl::mrYes);
  // Any modal result other than the kind's own turns the button custom.
  EXPECT_EQ(ok->Kind(), vcl::bkCustom) << "a changed modal result makes it a custom button";
  // mrOk is restored because the modal click below must return it.
  ok->SetModalResult(vcl::mrOk);
  auto* edit = new vcl::TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(100, 8, 100, 21);
  // Escape in the edit goes to the Cancel button, ending the modal loop with mrCancel.
  EXPECT_EQ(ShowModalPressing(*form, edit, VK_ESCAPE), vcl::mrCancel);
  int clicks = 0;
  ok->OnClick = [&](vcl::TObject*) { ++clicks; };
  EXPECT_EQ(ShowModalClicking(*form, ok, 40, 12), vcl::mrOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GlyphButtonTest, PaintBoxPaintsThroughOnPaint) {
  auto* box = new vcl::TPaintBox(form.get());
  box->SetParent(form.get());
  box->SetBounds(20, 20, 50, 40);
  int paints = 0;
  box->OnPaint = [&](vcl::TObject*) {
    ++paints;
    box->Canvas()->Brush()->SetColor(vcl::clRed);
    box->Canvas()->FillRect(vcl::Rect(0, 0, box->Width(), box->Height()));
  };
  ShowForm();
  Picture shot(200, 100);
  form->PaintTo(shot.dc(), 0, 0);
  EXPECT_GT(paints, 0);
  // (30,30) lies inside the box at 20..70 by 20..60; (10,10) lies outside it.
  EXPECT_EQ(shot.at(30, 30), Rgb(vcl::clRed));
  EXPECT_NE(shot.at(10, 10), Rgb(vcl::clRed));
}

TEST(GroupBox, ChildrenAlignBelowTheCaption) {
  vcl::TGroupBox group(nullptr);
  group.SetBounds(0, 0, 180, 100);
  group.SetCaption(L"Settings:");
  auto* child = new vcl::TPanel(&group);
  child->SetParent(&group);
  child->SetAlign(vcl::alClient);
  // The client-aligned child starts below the caption, one pixel in from the left, and ends one
  // pixel above the box's 100-pixel bottom.
  EXPECT_GT(child->Top(), 5);
  EXPECT_EQ(child->Left(), 1);
  EXPECT_EQ(child->Top() + child->Height(), 99);
}

}  // namespace
