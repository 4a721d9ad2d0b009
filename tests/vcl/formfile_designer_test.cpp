// Form files as the platform's designer writes them: names for integer values, the values the
// designer keeps in every form, forms designed at another screen resolution, and clear refusals
// of what this system does not do.
#include <gtest/gtest.h>

#include <memory>

#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "tests/vcl/formfile_text.h"
#include "vcl/streaming.h"

namespace {

using namespace vcl;

using formfile_text::ReadText;
using formfile_text::WriteText;

// Each case reads one property into a new label and checks both the value read and the line
// written back.
TEST(DesignerFormFile, CharsetAndCursorNamesReadAndWrittenByName) {
  struct Case {
    const wchar_t* property;
    const wchar_t* name;  // as read
    int32_t value;
    // nullptr means the name read is written back unchanged; the other cases show normalising: a
    // lowercase name is written in its listed spelling, a number that has a name is written as
    // that name, and a value with no name stays a number.
    const wchar_t* written = nullptr;  // nullptr: as read
  } cases[] = {
      {L"Font.Charset", L"ANSI_CHARSET", 0},          {L"Font.Charset", L"DEFAULT_CHARSET", 1},
      {L"Font.Charset", L"SYMBOL_CHARSET", 2},        {L"Font.Charset", L"MAC_CHARSET", 77},
      {L"Font.Charset", L"SHIFTJIS_CHARSET", 128},    {L"Font.Charset", L"HANGEUL_CHARSET", 129},
      {L"Font.Charset", L"JOHAB_CHARSET", 130},       {L"Font.Charset", L"GB2312_CHARSET", 134},
      {L"Font.Charset", L"CHINESEBIG5_CHARSET", 136}, {L"Font.Charset", L"GREEK_CHARSET", 161},
      {L"Font.Charset", L"TURKISH_CHARSET", 162},     {L"Font.Charset", L"HEBREW_CHARSET", 177},
      {L"Font.Charset", L"ARABIC_CHARSET", 178},      {L"Font.Charset", L"BALTIC_CHARSET", 186},
      {L"Font.Charset", L"RUSSIAN_CHARSET", 204},     {L"Font.Charset", L"THAI_CHARSET", 222},
      {L"Font.Charset", L"EASTEUROPE_CHARSET", 238},  {L"Font.Charset", L"OEM_CHARSET", 255},
      {L"Font.Charset", L"hangul_charset", 129, L"HANGEUL_CHARSET"},
      {L"Font.Charset", L"VIETNAMESE_CHARSET", 163, L"163"},
      {L"Font.Charset", L"204", 204, L"RUSSIAN_CHARSET"},
      {L"Font.Charset", L"100", 100, L"100"},
      {L"Cursor", L"crArrow", -2},      {L"Cursor", L"crCross", -3},     {L"Cursor", L"crIBeam", -4},
      {L"Cursor", L"crSizeNESW", -6},   {L"Cursor", L"crSizeNS", -7},    {L"Cursor", L"crSizeNWSE", -8},
      {L"Cursor", L"crSizeWE", -9},     {L"Cursor", L"crUpArrow", -10},  {L"Cursor", L"crHourGlass", -11},
      {L"Cursor", L"crDrag", -12},      {L"Cursor", L"crNoDrop", -13},   {L"Cursor", L"crHSplit", -14},
      {L"Cursor", L"crVSplit", -15},    {L"Cursor", L"crMultiDrag", -16}, {L"Cursor", L"crSQLWait", -17},
      {L"Cursor", L"crNo", -18},        {L"Cursor", L"crAppStart", -19}, {L"Cursor", L"crHelp", -20},
      {L"Cursor", L"crHandPoint", -21}, {L"Cursor", L"crSizeAll", -22},  {L"Cursor", L"crNone", -1},
      {L"Cursor", L"crSize", -22, L"crSizeAll"},
      {L"Cursor", L"-21", -21, L"crHandPoint"},
      {L"Cursor", L"5", 5, L"5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    TLabel label(nullptr);
    ReadText(String(L"object Label1: TLabel\r\n  ParentFont = False\r\n  ") + c.property + L" = " + c.name + L"\r\nend\r\n",
             &label);
    // Picks the getter that matches the property under test.
    EXPECT_EQ(String(c.property) == L"Cursor" ? label.Cursor() : label.Font()->Charset(), c.value);
    // The expected line uses the two-space indent of a property of the top object.
    const String line = String(L"  ") + c.property + L" = " + (c.written ? c.written : c.name) + L"\r\n";
    EXPECT_NE(WriteText(&label).find(line), String::npos) << ToUtf8(WriteText(&label));
  }
  // The default cursor is not written; names that are none are refused.
  TLabel label(nullptr);
  // crDefault is the default cursor, so nothing about the cursor appears in the written text.
  ReadText(L"object Label1: TLabel\r\n  Cursor = crDefault\r\nend\r\n", &label);
  EXPECT_EQ(WriteText(&label).find(L"Cursor"), String::npos);
  // Unknown names and a charset of 256 are refused with EReadError, while 100 and 255 above are
  // read.
  for (const wchar_t* bad : {L"  Cursor = crNoSuch\r\n", L"  Font.Charset = NO_CHARSET\r\n", L"  Font.Charset = 256\r\n"})
    EXPECT_THROW(ReadText(String(L"object Label1: TLabel\r\n") + bad + L"end\r\n", &label), EReadError) << ToUtf8(bad);
}

// A form as the designer writes it, in the order this library writes it back.
const wchar_t kDesignedForm[] =
    L"object Form1: TForm\r\n"
    L"  Left = 100\r\n"
    L"  Top = 80\r\n"
    L"  Width = 320\r\n"
    L"  Height = 240\r\n"
    L"  Caption = 'Designed'\r\n"
    L"  Color = clBtnFace\r\n"
    L"  Font.Charset = DEFAULT_CHARSET\r\n"
    L"  Font.Color = clWindowText\r\n"
    L"  Font.Height = -11\r\n"
    L"  Font.Name = 'Tahoma'\r\n"
    L"  Font.Style = []\r\n"
    L"  OldCreateOrder = False\r\n"
    L"  PixelsPerInch = %d\r\n"
    L"  TextHeight = 13\r\n"
    L"  object Panel1: TPanel\r\n"
    L"    Left = 8\r\n"
    L"    Top = 8\r\n"
    L"    Width = 185\r\n"
    L"    Height = 41\r\n"
    L"    Cursor = crHandPoint\r\n"
    L"    Anchors = [akLeft, akTop, akRight]\r\n"
    L"    Caption = 'Panel1'\r\n"
    L"    Color = clBtnFace\r\n"
    L"    ParentColor = False\r\n"
    L"    TabOrder = 0\r\n"
    L"    ExplicitLeft = 4\r\n"
    L"    ExplicitTop = 6\r\n"
    L"    ExplicitWidth = 180\r\n"
    L"    ExplicitHeight = 40\r\n"
    L"    IsControl = True\r\n"
    L"    DesignSize = (\r\n"
    L"      185\r\n"
    L"      41)\r\n"
    L"  end\r\n"
    L"  object OpenDialog1: TOpenDialog\r\n"
    L"    Left = 16\r\n"
    L"    Top = 64\r\n"
    L"  end\r\n"
    L"  object Timer1: TTimer\r\n"
    L"    Enabled = False\r\n"
    L"    Interval = 250\r\n"
    L"    Left = 48\r\n"
    L"    Top = 64\r\n"
    L"  end\r\n"
    L"end\r\n";

TEST(DesignerFormFile, DesignerValuesAreKeptAndWrittenBackUnchanged) {
  // Filling in the screen's own resolution means nothing is scaled on reading, so the text must
  // come back exactly.
  const String text = Format(kDesignedForm, Screen->PixelsPerInch());
  TForm form(nullptr);
  ReadText(text, &form);
  // Showing makes the form create its windows and lay out before writing, so the round trip also
  // checks that this changes none of the written values.
  form.Show();
  Application->ProcessMessages();
  form.Hide();  // shown, it would write Visible = True
  EXPECT_EQ(WriteText(&form), text);
  // Besides surviving the round trip, the values must have been read into their properties.
  auto* timer = static_cast<TTimer*>(form.FindComponent(L"Timer1"));
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 250u);
  EXPECT_EQ(static_cast<TControl*>(form.FindComponent(L"Panel1"))->Cursor(), crHandPoint);
  EXPECT_FALSE(form.OldCreateOrder());
  EXPECT_EQ(form.PixelsPerInch(), Screen->PixelsPerInch());

  // A form made in code writes none of them.
  TForm fresh(nullptr);
  // "Explicit" matches every Explicit line at once.
  for (const wchar_t* absent : {L"PixelsPerInch", L"TextHeight", L"OldCreateOrder", L"Scaled", L"Explicit"})
    EXPECT_EQ(WriteText(&fresh).find(absent), String::npos) << ToUtf8(absent);
}

TEST(DesignerFormFile, AFormDesignedAtAnotherResolutionIsScaledWhenScaled) {
  const int m = Screen->PixelsPerInch();
  // With m at 96, d is 96 * 5 / 4 = 120.
  const int d = m * 5 / 4;  // 120 on a 96-pixel screen
  // The %s inside the text survives this first Format as the argument String(L"%s"), so the second
  // Format below inserts either nothing or a Scaled = False line.
  const String text = Format(
      L"object Form1: TForm\r\n  Left = 30\r\n  Top = 40\r\n  ClientWidth = 500\r\n  ClientHeight = 301\r\n"
      L"  Font.Height = -15\r\n  PixelsPerInch = %d\r\n  TextHeight = 18\r\n%s"
      L"  object Panel1: TPanel\r\n    Left = 10\r\n    Top = 13\r\n    Width = 201\r\n    Height = 101\r\n"
      L"    Font.Height = -20\r\n    ParentFont = False\r\n"
      L"    object Button1: TButton\r\n      Left = 7\r\n      Top = 5\r\n      Width = 75\r\n      Height = 25\r\n    end\r\n"
      L"  end\r\n"
      L"  object Shape1: TShape\r\n    Left = 250\r\n    Top = 150\r\n    Width = 33\r\n    Height = 17\r\n"
      L"    Anchors = [akRight, akBottom]\r\n  end\r\nend\r\n",
      d, String(L"%s"));
  for (bool scaled : {true, false}) {
    SCOPED_TRACE(scaled);
    TForm form(nullptr);
    ReadText(Format(text, scaled ? String() : String(L"  Scaled = False\r\n")), &form);
    form.Show();
    Application->ProcessMessages();
    // s scales a position or font height from the design resolution to the screen's: at 96 over
    // 120, 500 becomes 400 and -15 becomes -12.
    const auto s = [&](int v) { return scaled ? MulDiv(v, m, d) : v; };
    // Edges are scaled, so a control keeps touching what it touched.
    const auto size = [&](int pos, int extent) { return scaled ? MulDiv(pos + extent, m, d) - MulDiv(pos, m, d) : extent; };
    // The form's own position is not scaled.
    EXPECT_EQ(form.Left(), 30);
    EXPECT_EQ(form.Top(), 40);
    EXPECT_EQ(form.ClientWidth(), s(500));
    EXPECT_EQ(form.ClientHeight(), s(301));
    EXPECT_EQ(form.Font()->Height(), s(-15));
    auto* panel = static_cast<TControl*>(form.FindComponent(L"Panel1"));
    auto* button = static_cast<TControl*>(form.FindComponent(L"Button1"));
    auto* shape = static_cast<TControl*>(form.FindComponent(L"Shape1"));
    ASSERT_TRUE(panel && button && shape);
    // size scales both edges and subtracts: at 96 over 120 the panel's left edge 10 becomes 8 and
    // its right edge 211 becomes 169, giving width 161.
    EXPECT_EQ(panel->BoundsRect(), Bounds(s(10), s(13), size(10, 201), size(13, 101)));
    EXPECT_EQ(panel->Font()->Height(), s(-20));
    EXPECT_EQ(button->BoundsRect(), Bounds(s(7), s(5), size(7, 75), size(5, 25)));
    EXPECT_EQ(button->Font()->Height(), s(-20));  // the panel's
    // Anchored to the right and bottom: stays where the scaled form puts it, not moved twice.
    EXPECT_EQ(shape->BoundsRect(), Bounds(s(250), s(150), size(250, 33), size(150, 17)));
    // The form takes the screen's resolution once scaled, so that writing it keeps it right.
    EXPECT_EQ(form.PixelsPerInch(), scaled ? m : d);
    const String written = WriteText(&form);
    // The written value follows the property: m after scaling, d when the form was not scaled.
    EXPECT_NE(written.find(Format(L"  PixelsPerInch = %d\r\n", scaled ? m : d)), String::npos) << ToUtf8(written);
  }
}

// Margins, constraints and padding are lengths of the design resolution as much as bounds are.
TEST(DesignerFormFile, MarginsAnchorsAndConstraintsAreScaledWithTheForm) {
  // 144 scales to 96 by two thirds: on such a screen s(600) is 400, s(12) is 8, s(9) is 6, s(6) is
  // 4 and s(3) is 2.
  const int m = Screen->PixelsPerInch(), d = 144;
  const auto s = [&](int v) { return MulDiv(v, m, d); };
  TForm form(nullptr);
  ReadText(L"object Form1: TForm\r\n  Left = 30\r\n  Top = 40\r\n  ClientWidth = 600\r\n  ClientHeight = 450\r\n"
           L"  Constraints.MinWidth = 450\r\n  Padding.Left = 6\r\n  Scaled = True\r\n  PixelsPerInch = 144\r\n"
           L"  object Panel1: TPanel\r\n    AlignWithMargins = True\r\n    Left = 18\r\n    Top = 9\r\n"
           L"    Width = 579\r\n    Height = 60\r\n    Margins.Left = 12\r\n    Margins.Top = 9\r\n"
           L"    Align = alTop\r\n  end\r\n"
           L"  object Button1: TButton\r\n    Left = 300\r\n    Top = 200\r\n    Width = 90\r\n    Height = 30\r\n"
           L"    Anchors = [akRight, akBottom]\r\n    Constraints.MaxHeight = 45\r\n    Constraints.MinWidth = 90\r\n"
           L"  end\r\nend\r\n",
           &form);
  form.Show();
  Application->ProcessMessages();
  EXPECT_EQ(form.ClientWidth(), s(600));
  EXPECT_EQ(form.Constraints()->MinWidth(), s(450));
  EXPECT_EQ(form.Padding()->Left(), s(6));
  auto* panel = static_cast<TControl*>(form.FindComponent(L"Panel1"));
  auto* button = static_cast<TControl*>(form.FindComponent(L"Button1"));
  ASSERT_TRUE(panel && button);
  const TMargins* margins = panel->Margins();
  EXPECT_EQ(margins->Left(), s(12));
  EXPECT_EQ(margins->Top(), s(9));
  // The right and bottom margins are not in the file, yet they are expected at s(3), so their
  // value of 3 is treated as a design-resolution length too.
  EXPECT_EQ(margins->Right(), s(3));
  EXPECT_EQ(margins->Bottom(), s(3));
  // Aligned inside the scaled padding with the scaled margins.
  EXPECT_EQ(panel->BoundsRect(), Bounds(s(6) + s(12), s(9), s(600) - s(6) - s(12) - s(3), s(69) - s(9)));
  EXPECT_EQ(button->Constraints()->MinWidth(), s(90));
  EXPECT_EQ(button->Constraints()->MaxHeight(), s(45));
  // The button's right edge 390 and bottom edge 230 are scaled separately from its left and top:
  // at 96 the width is 260 - 200 = 60 and the height 153 - 133 = 20.
  EXPECT_EQ(button->BoundsRect(), Bounds(s(300), s(200), s(390) - s(300), s(230) - s(200)));
  // Anchored at the scaled distance from the right and bottom edges.
  form.SetClientWidth(form.ClientWidth() + 30);
  form.SetClientHeight(form.ClientHeight() + 20);
  // Growing the client by 30 and 20 moves the right- and bottom-anchored button by exactly those
  // amounts and keeps its size.
  EXPECT_EQ(button->BoundsRect(), Bounds(s(300) + 30, s(200) + 20, s(390) - s(300), s(230) - s(200)));
}

// A resolution set from code follows the reader's rule: below the least a form is designed at it is
// refused, and the form keeps reading files at the resolution it had.
TEST(DesignerFormFile, AResolutionTheReaderRefusesIsRefusedFromCodeToo) {
  // Covers zero, negative values, INT32_MIN, and the values just below the minimum.
  for (int32_t bad : {0, -96, 1, TCustomForm::MinPixelsPerInch - 1, INT32_MIN}) {
    SCOPED_TRACE(bad);
    TForm form(nullptr);
    // The setter and the reader apply the same lower limit but raise different exception types.
    EXPECT_THROW(form.SetPixelsPerInch(bad), EInvalidOperation);
    EXPECT_THROW(ReadText(Format(L"object Form1: TForm\r\n  PixelsPerInch = %d\r\nend\r\n", bad), &form), EReadError);
    // After each refusal the same form must still read a valid file normally, without scaling.
    ReadText(L"object Form1: TForm\r\n  ClientWidth = 200\r\n  Font.Height = -11\r\nend\r\n", &form);
    EXPECT_EQ(form.ClientWidth(), 200);
    EXPECT_EQ(form.Font()->Height(), -11);
    // The refused resolution was not kept, so none is written.
    EXPECT_EQ(WriteText(&form).find(L"PixelsPerInch"), String::npos);
  }
  TForm form(nullptr);
  // The minimum itself is accepted.
  form.SetPixelsPerInch(TCustomForm::MinPixelsPerInch);
  EXPECT_EQ(form.PixelsPerInch(), TCustomForm::MinPixelsPerInch);
}

// A label measures its caption in its font when it loads: heights the system would take seconds
// to measure are clamped, from form files as from code.
TEST(DesignerFormFile, FontHeightsAreClampedToWhatTheSystemMeasuresQuickly) {
  struct Case {
    const wchar_t* value;
    int32_t height;
  } cases[] = {{L"65536", TFont::MaxHeight}, {L"-32769", -TFont::MaxHeight}, {L"-2147483648", -TFont::MaxHeight},
               {L"-4096", -4096}, {L"-11", -11}};
  // -4096 and -11 pass unchanged, while values out to INT32_MIN are clamped to the limit with
  // their sign kept.
  for (const Case& c : cases) {
    TForm form(nullptr);
    ReadText(String(L"object Form1: TForm\r\n  object Label1: TLabel\r\n    Caption = 'Big'\r\n    Font.Height = ") + c.value +
                 L"\r\n  end\r\nend\r\n",
             &form);
    EXPECT_EQ(static_cast<TLabel*>(form.FindComponent(L"Label1"))->Font()->Height(), c.height) << ToUtf8(c.value);
  }
  TFont font;
  // A positive size beyond the limit gives the clamped height with a negative sign, since size and
  // height have opposite signs here.
  font.SetSize(100000);
  EXPECT_EQ(font.Height(), -TFont::MaxHeight);
}

TEST(DesignerFormFile, InheritanceFramesAndMissingClassesAreRefusedClearly) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  } cases[] = {
      {L"inherited Form1: TForm1\r\n  Caption = 'x'\r\nend\r\n", L"Line 1: 'inherited' found: form inheritance is not supported"},
      {L"object Form1: TForm\r\n  Caption = 'x'\r\n  inherited Panel1: TPanel\r\n  end\r\nend\r\n",
       L"Line 3: 'inherited' found: form inheritance is not supported"},
      {L"object Form1: TForm\r\n\r\n  inline Frame11: TFrame1\r\n    Left = 8\r\n  end\r\nend\r\n",
       L"Line 3: 'inline' found: frames are not supported"},
      {L"object Form1: TForm\r\n  object CheckBox1: TCheckBox\r\n  end\r\nend\r\n", L"Line 2: Class TCheckBox not found"},
      {L"object Form1: TForm\r\n  PixelsPerInch = 0\r\nend\r\n", L"out of range"},
      {L"object Form1: TForm\r\n  Caption = 'x'\r\n  Menu = MainMenu1\r\nend\r\n",
       L"Error reading Form1.Menu (line 3): Main menus (TMainMenu) are not supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    TForm form(nullptr);
    try {
      ReadText(c.text, &form);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      // Only part of each message is compared, mostly the line number and the reason.
      EXPECT_NE(e.Message().find(c.message), String::npos) << ToUtf8(e.Message());
    }
    // A refused file must leave no component on the form, even when the error comes after earlier
    // lines were read.
    EXPECT_EQ(form.ComponentCount(), 0);
  }
}

}  // namespace
