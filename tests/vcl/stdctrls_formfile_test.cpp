// A form of every standard control class written to a form file, read back, shown and written
// again: the second text equals the first.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/buttons.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/streaming.h"

namespace {

using namespace stdctrls_test;

// The owner, which is always the form here, decides whose component the control is, while the
// parent may be a container such as the scroll box or group box.
template <class C>
C* Add(vcl::TWinControl* parent, vcl::TComponent* owner, const wchar_t* name, vcl::TRect bounds) {
  auto* c = new C(owner);
  c->SetName(name);
  c->SetBoundsRect(bounds);
  c->SetParent(parent);
  return c;
}

// Writes the whole component tree to memory and returns its bytes as text.
std::string FormText(vcl::TComponent* root) {
  vcl::TMemoryStream stream;
  vcl::WriteComponent(&stream, root);
  return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

TEST(StandardFormFile, EveryClassRoundTripsUnchanged) {
  std::string first;
  {
    vcl::TForm form(nullptr);
    form.SetName(L"Form1");
    form.SetBounds(150, 150, 420, 320);
    auto* edit = Add<vcl::TEdit>(&form, &form, L"Edit1", vcl::Rect(8, 8, 177, 29));
    edit->SetText(L"typed");
    edit->SetMaxLength(20);
    auto* memo = Add<vcl::TMemo>(&form, &form, L"Memo1", vcl::Rect(8, 36, 177, 90));
    memo->Lines()->SetCommaText(L"one,two");
    memo->SetScrollBars(vcl::ssVertical);
    auto* list = Add<vcl::TListBox>(&form, &form, L"ListBox1", vcl::Rect(8, 96, 177, 160));
    list->Items()->SetCommaText(L"a,b,c");
    list->SetItemHeight(13);
    auto* combo = Add<vcl::TComboBox>(&form, &form, L"ComboBox1", vcl::Rect(8, 168, 177, 190));
    combo->SetStyle(vcl::csOwnerDrawFixed);
    combo->Items()->SetCommaText(L"kaBGTile,kaBGStretch");
    // Index 1 selects "kaBGStretch", which must come back after reading as both ItemIndex and
    // Text.
    combo->SetItemIndex(1);
    auto* times = Add<vcl::TComboBox>(&form, &form, L"TimeBox", vcl::Rect(8, 292, 177, 313));
    times->SetStyle(vcl::csDropDownList);
    times->Items()->SetCommaText(L"150,200,250");
    times->SetItemIndex(2);
    // An editable combo box whose text is not one of its items.
    Add<vcl::TComboBox>(&form, &form, L"EditBox", vcl::Rect(192, 300, 300, 321))->SetText(L"typed");
    Add<vcl::TScrollBar>(&form, &form, L"ScrollBar1", vcl::Rect(8, 196, 177, 213))->SetPosition(30);
    auto* button = Add<vcl::TButton>(&form, &form, L"Button1", vcl::Rect(192, 8, 267, 33));
    button->SetCaption(L"&Add");
    button->SetModalResult(vcl::mrOk);
    button->SetDefault(true);
    auto* label = Add<vcl::TLabel>(&form, &form, L"Label1", vcl::Rect(192, 40, 250, 53));
    label->SetCaption(L"Color:");
    label->SetAlignment(vcl::taRightJustify);
    label->SetFocusControl(edit);
    auto* panel = Add<vcl::TPanel>(&form, &form, L"Panel1", vcl::Rect(192, 60, 400, 120));
    panel->SetBevelOuter(vcl::bvLowered);
    panel->SetBorderWidth(4);
    panel->SetCaption(L"");
    auto* box = Add<vcl::TScrollBox>(&form, &form, L"ScrollBox1", vcl::Rect(192, 126, 400, 170));
    Add<vcl::TShape>(box, &form, L"Shape1", vcl::Rect(0, 0, 56, 25))->Brush()->SetColor(vcl::clRed);
    auto* group = Add<vcl::TGroupBox>(&form, &form, L"GroupBox1", vcl::Rect(192, 176, 400, 300));
    group->SetCaption(L"Preview:");
    Add<vcl::TPaintBox>(group, &form, L"PaintBox1", vcl::Rect(8, 18, 100, 60));
    auto* image = Add<vcl::TImage>(group, &form, L"Image1", vcl::Rect(110, 18, 200, 60));
    image->SetStretch(true);
    image->Canvas()->Brush()->SetColor(vcl::clLime);
    // Drawing on the image's canvas gives Image1 a picture to store.
    image->Canvas()->FillRect(vcl::Rect(0, 0, 10, 10));
    auto* ok = Add<vcl::TBitBtn>(&form, &form, L"BitBtn1", vcl::Rect(8, 220, 89, 245));
    ok->SetCaption(L"OK");
    ok->SetModalResult(vcl::mrOk);
    ok->SetDefault(true);
    // Only the kind is set; after reading, the caption, modal result and Cancel must all come from
    // bkCancel.
    Add<vcl::TBitBtn>(&form, &form, L"BitBtn2", vcl::Rect(8, 250, 89, 275))->SetKind(vcl::bkCancel);
    auto* speed = Add<vcl::TSpeedButton>(&form, &form, L"SpeedButton1", vcl::Rect(100, 220, 160, 250));
    speed->SetCaption(L"Insert");
    speed->SetFlat(true);
    auto* open = new vcl::TOpenDialog(&form);
    open->SetName(L"OD");
    open->SetFilter(L"PNG image|*.png");
    open->SetDefaultExt(L"png");
    (new vcl::TSaveDialog(&form))->SetName(L"SD");
    (new vcl::TColorDialog(&form))->SetName(L"ColorDialog1");
    // Shown once, so that the file holds what the system makes of each control (a combo box's
    // height follows its font, and so the fonts installed), as the form read back will.
    form.Show();
    Pump(50);
    form.Hide();
    first = FormText(&form);
  }
  // Each class name must appear after ": " at the end of a line, with either line ending.
  for (const char* cls : {"TEdit", "TMemo", "TListBox", "TComboBox", "TScrollBar", "TButton", "TLabel", "TPanel",
                          "TScrollBox", "TShape", "TGroupBox", "TPaintBox", "TImage", "TBitBtn", "TSpeedButton",
                          "TOpenDialog", "TSaveDialog", "TColorDialog"})
    EXPECT_TRUE(first.find(std::string(": ") + cls + "\n") != std::string::npos ||
                first.find(std::string(": ") + cls + "\r\n") != std::string::npos)
        << cls;
  EXPECT_NE(first.find("Kind = bkCancel"), std::string::npos);
  // A caption that comes from the kind is not written, so the file holds only Kind.
  EXPECT_EQ(first.find("Caption = 'Cancel'"), std::string::npos) << "a kind's own caption is not stored";

  vcl::TMemoryStream stream;
  stream.Write(first.data(), static_cast<int64_t>(first.size()));
  stream.SetPosition(0);
  vcl::TForm form(nullptr);
  vcl::ReadComponent(&stream, &form);
  form.Show();
  Pump(50);
  // The reader fills in an existing form, just as the first form was filled in code.
  auto* combo = dynamic_cast<vcl::TComboBox*>(form.FindComponent(L"ComboBox1"));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), L"kaBGStretch");
  auto* label = dynamic_cast<vcl::TLabel*>(form.FindComponent(L"Label1"));
  ASSERT_NE(label, nullptr);
  // The FocusControl reference is resolved to the Edit1 that was read.
  EXPECT_EQ(label->FocusControl(), form.FindComponent(L"Edit1"));
  auto* cancel = dynamic_cast<vcl::TBitBtn*>(form.FindComponent(L"BitBtn2"));
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->Caption(), L"Cancel");
  EXPECT_EQ(cancel->ModalResult(), vcl::mrCancel);
  EXPECT_TRUE(cancel->Cancel());
  // Showing made the form Visible, which its file stores; hidden again, it is the form as read,
  // now with windows behind every control.
  form.Hide();
  // The second text must match the first byte for byte.
  EXPECT_EQ(FormText(&form), first);
}

}  // namespace
