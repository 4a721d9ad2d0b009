// The platform properties, events and values the designer writes for the classes this system
// has: a form holding all of them reads and writes back unchanged, in the platform's order, and
// each does what it does on the platform.
#include <gtest/gtest.h>

#include <vector>

#include "vcl/buttons.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/imglist.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"
#include "tests/vcl/formfile_text.h"
#include "vcl/streaming.h"

namespace {

using namespace vcl;

using formfile_text::ReadText;
using formfile_text::WriteText;

// Registers one do-nothing handler under each name that the event lines of kEveryProperty use, so
// the reader can turn a name such as KeyDown into a method of the right signature. OnKeyUp =
// KeyDown reuses the TKeyEvent entry, since both events share that signature. Writing then puts
// the same registered name back.
void OfferHandlers(TComponent& root) {
  root.RegisterMethod(L"Notify", TNotifyEvent([](TObject*) {}));
  root.RegisterMethod(L"KeyDown", TKeyEvent([](TObject*, uint16_t&, TShiftState) {}));
  root.RegisterMethod(L"KeyPress", TKeyPressEvent([](TObject*, wchar_t&) {}));
  root.RegisterMethod(L"DragOver", TDragOverEvent([](TObject*, TObject*, int, int, TDragState, bool&) {}));
  root.RegisterMethod(L"MouseWheel", TMouseWheelEvent([](TObject*, TShiftState, int, TPoint, bool&) {}));
  root.RegisterMethod(L"ContextPopup", TContextPopupEvent([](TObject*, TPoint, bool&) {}));
}

// Every property of the list set to a value other than its default, as the designer writes them:
// in the platform's order, which is the order this system writes them in, the graphic controls of a
// container before its windowed ones. (Edits and lists also write their window colour and tab
// stop, which the designer leaves out.)
const wchar_t kEveryProperty[] =
    L"object Form1: TForm\r\n"
    L"  Left = 100\r\n"
    L"  Top = 80\r\n"
    L"  Width = 430\r\n"
    L"  Height = 330\r\n"
    L"  HelpContext = 7\r\n"
    L"  HorzScrollBar.Visible = False\r\n"
    L"  VertScrollBar.Increment = 16\r\n"
    L"  ActiveControl = Edit1\r\n"
    L"  AlphaBlend = True\r\n"
    L"  AlphaBlendValue = 200\r\n"
    L"  Anchors = [akLeft, akTop, akRight]\r\n"
    L"  BorderIcons = [biSystemMenu, biMinimize]\r\n"
    L"  Caption = 'Every property'\r\n"
    L"  Color = clBtnFace\r\n"
    L"  TransparentColor = True\r\n"
    L"  TransparentColorValue = clFuchsia\r\n"
    L"  Ctl3D = False\r\n"
    L"  DefaultMonitor = dmPrimary\r\n"
    L"  Font.Charset = DEFAULT_CHARSET\r\n"
    L"  Font.Color = clWindowText\r\n"
    L"  Font.Height = -11\r\n"
    L"  Font.Name = 'Tahoma'\r\n"
    L"  Font.Style = []\r\n"
    L"  KeyPreview = True\r\n"
    L"  OldCreateOrder = False\r\n"
    L"  PopupMenu = PopupMenu1\r\n"
    L"  PopupMode = pmAuto\r\n"
    L"  ScreenSnap = True\r\n"
    L"  SnapBuffer = 12\r\n"
    L"  OnKeyDown = KeyDown\r\n"
    L"  OnKeyPress = KeyPress\r\n"
    L"  OnKeyUp = KeyDown\r\n"
    L"  PixelsPerInch = %d\r\n"
    L"  TextHeight = 13\r\n"
    L"  object PaintBox1: TPaintBox\r\n"
    L"    Left = 310\r\n"
    L"    Top = 170\r\n"
    L"    Width = 50\r\n"
    L"    Height = 30\r\n"
    L"    PopupMenu = PopupMenu1\r\n"
    L"    OnContextPopup = ContextPopup\r\n"
    L"    OnMouseEnter = Notify\r\n"
    L"    OnMouseLeave = Notify\r\n"
    L"  end\r\n"
    L"  object Label1: TLabel\r\n"
    L"    AlignWithMargins = True\r\n"
    L"    Left = 8\r\n"
    L"    Top = 200\r\n"
    L"    Width = 40\r\n"
    L"    Height = 13\r\n"
    L"    Margins.Right = 9\r\n"
    L"    Margins.Bottom = 0\r\n"
    L"    AutoSize = False\r\n"
    L"    Caption = 'Label1'\r\n"
    L"    Font.Charset = DEFAULT_CHARSET\r\n"
    L"    Font.Color = clWindowText\r\n"
    L"    Font.Height = -11\r\n"
    L"    Font.Name = 'Tahoma'\r\n"
    L"    Font.Style = []\r\n"
    L"    Font.Quality = fqClearType\r\n"
    L"    ParentBiDiMode = False\r\n"
    L"    ParentFont = False\r\n"
    L"  end\r\n"
    L"  object SpeedButton1: TSpeedButton\r\n"
    L"    Left = 90\r\n"
    L"    Top = 220\r\n"
    L"    Width = 23\r\n"
    L"    Height = 22\r\n"
    L"    ImageIndex = 1\r\n"
    L"    ImageName = 'save'\r\n"
    L"    Images = ImageList1\r\n"
    L"    ParentBiDiMode = False\r\n"
    L"  end\r\n"
    L"  object Panel1: TPanel\r\n"
    L"    AlignWithMargins = True\r\n"
    L"    Left = 5\r\n"
    L"    Top = 8\r\n"
    L"    Width = 400\r\n"
    L"    Height = 50\r\n"
    L"    HelpContext = 3\r\n"
    L"    Margins.Left = 5\r\n"
    L"    Margins.Top = 8\r\n"
    L"    BevelEdges = [beLeft, beBottom]\r\n"
    L"    BevelKind = bkFlat\r\n"
    L"    BevelOuter = bvNone\r\n"
    L"    Caption = 'Panel1'\r\n"
    L"    Color = clBtnFace\r\n"
    L"    DoubleBuffered = True\r\n"
    L"    FullRepaint = False\r\n"
    L"    ParentBackground = False\r\n"
    L"    ParentColor = False\r\n"
    L"    ParentDoubleBuffered = False\r\n"
    L"    ShowCaption = False\r\n"
    L"    TabOrder = 0\r\n"
    L"    StyleElements = [seFont, seBorder]\r\n"
    L"  end\r\n"
    L"  object Edit1: TEdit\r\n"
    L"    Left = 8\r\n"
    L"    Top = 70\r\n"
    L"    Width = 121\r\n"
    L"    Height = 21\r\n"
    L"    HelpContext = 4\r\n"
    L"    AutoSize = False\r\n"
    L"    BevelKind = bkSoft\r\n"
    L"    BorderStyle = bsNone\r\n"
    L"    Color = clWindow\r\n"
    L"    ParentColor = False\r\n"
    L"    PasswordChar = '*'\r\n"
    L"    PopupMenu = PopupMenu1\r\n"
    L"    TabOrder = 1\r\n"
    L"    TabStop = True\r\n"
    L"    Text = 'secret'\r\n"
    L"    OnKeyDown = KeyDown\r\n"
    L"    OnKeyPress = KeyPress\r\n"
    L"  end\r\n"
    L"  object Edit2: TEdit\r\n"
    L"    Left = 136\r\n"
    L"    Top = 70\r\n"
    L"    Width = 60\r\n"
    L"    Height = 21\r\n"
    L"    AutoSize = False\r\n"
    L"    Color = clWindow\r\n"
    L"    ParentColor = False\r\n"
    L"    PasswordChar = #9679\r\n"
    L"    TabOrder = 2\r\n"
    L"    TabStop = True\r\n"
    L"  end\r\n"
    L"  object Edit3: TEdit\r\n"
    L"    Left = 200\r\n"
    L"    Top = 70\r\n"
    L"    Width = 60\r\n"
    L"    Height = 21\r\n"
    L"    AutoSize = False\r\n"
    L"    Color = clWindow\r\n"
    L"    ParentColor = False\r\n"
    L"    PasswordChar = 'a'\r\n"
    L"    TabOrder = 3\r\n"
    L"    TabStop = True\r\n"
    L"  end\r\n"
    L"  object Memo1: TMemo\r\n"
    L"    Left = 8\r\n"
    L"    Top = 100\r\n"
    L"    Width = 185\r\n"
    L"    Height = 89\r\n"
    L"    BevelInner = bvSpace\r\n"
    L"    BevelKind = bkTile\r\n"
    L"    BevelOuter = bvRaised\r\n"
    L"    BorderStyle = bsNone\r\n"
    L"    Color = clWindow\r\n"
    L"    DragCursor = crHandPoint\r\n"
    L"    ParentColor = False\r\n"
    L"    PopupMenu = PopupMenu1\r\n"
    L"    TabOrder = 4\r\n"
    L"    TabStop = True\r\n"
    L"    OnKeyDown = KeyDown\r\n"
    L"    OnKeyUp = KeyDown\r\n"
    L"  end\r\n"
    L"  object ListBox1: TListBox\r\n"
    L"    Left = 200\r\n"
    L"    Top = 100\r\n"
    L"    Width = 100\r\n"
    L"    Height = 64\r\n"
    L"    HelpContext = 5\r\n"
    L"    Style = lbOwnerDrawFixed\r\n"
    L"    Color = clWindow\r\n"
    L"    IntegralHeight = True\r\n"
    L"    ItemHeight = 20\r\n"
    L"    Items.Strings = (\r\n"
    L"      'a'\r\n"
    L"      'b')\r\n"
    L"    ParentColor = False\r\n"
    L"    Sorted = True\r\n"
    L"    TabOrder = 5\r\n"
    L"    TabStop = True\r\n"
    L"    OnDragOver = DragOver\r\n"
    L"    OnKeyDown = KeyDown\r\n"
    L"  end\r\n"
    L"  object ComboBox1: TComboBox\r\n"
    L"    Left = 200\r\n"
    L"    Top = 170\r\n"
    L"    Width = 100\r\n"
    L"    Height = 21\r\n"
    L"    Color = clWindow\r\n"
    L"    ParentColor = False\r\n"
    L"    PopupMenu = PopupMenu1\r\n"
    L"    TabOrder = 6\r\n"
    L"    TabStop = True\r\n"
    L"    OnKeyPress = KeyPress\r\n"
    L"  end\r\n"
    L"  object ScrollBox1: TScrollBox\r\n"
    L"    Left = 310\r\n"
    L"    Top = 100\r\n"
    L"    Width = 100\r\n"
    L"    Height = 60\r\n"
    L"    HorzScrollBar.Visible = False\r\n"
    L"    VertScrollBar.Tracking = True\r\n"
    L"    BevelEdges = [beTop]\r\n"
    L"    BevelInner = bvLowered\r\n"
    L"    BevelOuter = bvSpace\r\n"
    L"    BevelKind = bkFlat\r\n"
    L"    TabOrder = 7\r\n"
    L"    OnMouseWheel = MouseWheel\r\n"
    L"  end\r\n"
    L"  object BitBtn1: TBitBtn\r\n"
    L"    Left = 8\r\n"
    L"    Top = 220\r\n"
    L"    Width = 75\r\n"
    L"    Height = 25\r\n"
    L"    HelpContext = 6\r\n"
    L"    Caption = 'Open'\r\n"
    L"    TabOrder = 8\r\n"
    L"    TabStop = True\r\n"
    L"    ImageIndex = 0\r\n"
    L"    ImageName = 'open'\r\n"
    L"    Images = ImageList1\r\n"
    L"    ParentBiDiMode = False\r\n"
    L"  end\r\n"
    L"  object ImageList1: TImageList\r\n"
    L"    Left = 16\r\n"
    L"    Top = 264\r\n"
    L"  end\r\n"
    L"  object PopupMenu1: TPopupMenu\r\n"
    L"    Left = 48\r\n"
    L"    Top = 264\r\n"
    L"    object Item1: TMenuItem\r\n"
    L"      AutoCheck = True\r\n"
    L"      Caption = 'Check'\r\n"
    L"      Hint = 'Turns it on'\r\n"
    L"    end\r\n"
    L"  end\r\n"
    L"end\r\n";

// Reads the whole list into a form, writes it back and compares the two texts exactly, so any
// dropped value, changed spelling or moved line fails the first check. The later checks confirm
// that a few of the values were really applied and not only passed through as text.
TEST(DesignerProperties, EveryPropertyOfTheListReadsAndWritesBackUnchangedInThePlatformsOrder) {
  // The form writes the screen's own PixelsPerInch, so the expected text takes that value through
  // the %d and matches exactly on a machine of any resolution.
  const String text = Format(kEveryProperty, Screen->PixelsPerInch());
  TForm form(nullptr);
  // The handlers must be registered before ReadText, because the event lines are resolved by name
  // while the text is read.
  OfferHandlers(form);
  ReadText(text, &form);
  EXPECT_EQ(WriteText(&form), text);

  // ActiveControl = Edit1 comes before Edit1 is declared in the text, so this checks that the
  // forward reference ended up pointing at the component read later.
  EXPECT_EQ(form.ActiveControl(), form.FindComponent(L"Edit1"));
  EXPECT_EQ(form.BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  EXPECT_EQ(form.TransparentColorValue(), clFuchsia);
  // #9679 is a decimal character code: 9679 = 0x25CF, so the edit holds that single wide character
  // and not the digits.
  EXPECT_EQ(static_cast<TEdit*>(form.FindComponent(L"Edit2"))->PasswordChar(), L'\x25CF');
  EXPECT_EQ(static_cast<TEdit*>(form.FindComponent(L"Edit3"))->PasswordChar(), L'a');
  auto* list = static_cast<TListBox*>(form.FindComponent(L"ListBox1"));
  EXPECT_TRUE(list->Sorted());
  auto* speed = static_cast<TSpeedButton*>(form.FindComponent(L"SpeedButton1"));
  EXPECT_EQ(speed->Images(), form.FindComponent(L"ImageList1"));
  EXPECT_EQ(static_cast<TLabel*>(form.FindComponent(L"Label1"))->Font()->Quality(), fqClearType);
  auto* scroll_box = static_cast<TScrollBox*>(form.FindComponent(L"ScrollBox1"));
  // HorzScrollBar.Visible = False is a nested property, and here it is checked on a child scroll
  // box as well as written for the form.
  EXPECT_FALSE(scroll_box->HorzScrollBar()->Visible());

  // Shown, a list box of integral height is cut to whole lines.
  form.Show();
  // Lets the showing, sizing and window creation that Show queued finish before the window style
  // and size are read.
  Application->ProcessMessages();
  // A clear LBS_NOINTEGRALHEIGHT bit means the list box window was created with integral height.
  EXPECT_EQ(GetWindowLongW(list->Handle(), GWL_STYLE) & LBS_NOINTEGRALHEIGHT, 0);
  // ItemHeight is 20, so the client area must hold whole lines only, e.g. 40 or 60 pixels, never a
  // part line.
  EXPECT_EQ(list->ClientHeight() % 20, 0);
}

// Each value is put into a one-line form text. read holds the character expected after reading, or
// 0 where the reader must refuse the value. '''' is a quoted apostrophe written doubled, and bare
// 42 is a character code (42 is '*'). Two characters, an empty quote, 65536 (one past the 16-bit
// range), -1 and an identifier are all refused.
TEST(DesignerProperties, PasswordCharactersAsTheDesignerWritesThemAndRefusals) {
  struct Case {
    const wchar_t* value;
    wchar_t read;  // 0: refused
  } cases[] = {{L"'*'", L'*'}, {L"'a'", L'a'}, {L"#9679", L'\x25CF'}, {L"''''", L'\''}, {L"42", L'*'},
               {L"'ab'", 0},   {L"''", 0},      {L"65536", 0},        {L"-1", 0},         {L"Star", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    TEdit edit(nullptr);
    // A fresh edit is used for each case, so a value from an earlier case cannot hide a refusal.
    const String text = String(L"object Edit1: TEdit\r\n  PasswordChar = ") + c.value + L"\r\nend\r\n";
    if (!c.read) {
      // A refused value raises EReadError, and the edit keeps its default 0 rather than a partly
      // read character.
      EXPECT_THROW(ReadText(text, &edit), EReadError);
      EXPECT_EQ(edit.PasswordChar(), 0);
      continue;
    }
    ReadText(text, &edit);
    EXPECT_EQ(edit.PasswordChar(), c.read);
  }
}

// The edit gets its text and password character before its window is made. The window must then
// report the character and carry ES_PASSWORD, while Text() still returns the unmasked string.
// Clearing the character afterwards must reach the window that already exists.
TEST(DesignerProperties, APasswordCharacterMasksTheText) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetText(L"secret");
  edit->SetPasswordChar(L'*');
  HWND window = edit->Handle();
  EXPECT_EQ(SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD, 0);
  EXPECT_EQ(edit->Text(), L"secret");
  edit->SetPasswordChar(0);
  EXPECT_EQ(SendMessageW(window, EM_GETPASSWORDCHAR, 0, 0), 0);
}

// present lists the style bits that must all be set, and absent those that must all be clear. The
// cases show that the minimise and maximise boxes need biSystemMenu, that bsDialog drops both
// boxes even when asked, that bsToolWindow drops maximise, and that bsNone drops even the system
// menu.
TEST(DesignerProperties, BorderIconsDecideTheCaptionButtons) {
  struct Case {
    TFormBorderStyle border;
    TBorderIcons icons;
    DWORD present, absent;
  } cases[] = {
      {bsSizeable, {biSystemMenu, biMinimize, biMaximize}, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
      {bsSizeable, {}, 0, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
      {bsSizeable, {biMinimize, biMaximize}, 0, WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
      {bsSingle, {biSystemMenu}, WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
      {bsDialog, {biSystemMenu, biMinimize, biMaximize}, WS_SYSMENU, WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
      {bsToolWindow, {biSystemMenu, biMaximize}, WS_SYSMENU, WS_MAXIMIZEBOX},
      {bsNone, {biSystemMenu}, 0, WS_SYSMENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.border << " " << c.icons.Bits());
    TForm form(nullptr);
    form.SetBorderStyle(c.border);
    form.SetBorderIcons(c.icons);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_STYLE));
    EXPECT_EQ(style & c.present, c.present);
    EXPECT_EQ(style & c.absent, 0u);
    // The window's system menu must exist exactly when WS_SYSMENU is set, so the style and the
    // menu agree.
    EXPECT_EQ(GetSystemMenu(form.Handle(), FALSE) != nullptr, (style & WS_SYSMENU) != 0);
  }
  // The help button shows only without minimise and maximise buttons.
  TForm dialog(nullptr);
  // bsDialog is chosen because it is the border, among the cases, that has no minimise or maximise
  // boxes, which is when biHelp can take effect.
  dialog.SetBorderStyle(bsDialog);
  dialog.SetBorderIcons({biSystemMenu, biHelp});
  EXPECT_NE(GetWindowLongW(dialog.Handle(), GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
}

// Key messages are sent straight to the edit's window. 'A' arrives as key 65 and VK_F2 as 113. The
// first round, with KeyPreview off, must reach only the edit's handlers. With it on, the form's
// handler runs before the edit's for both key down and key press. F2 is set to 0 by the form, so
// no "edit down 113" follows.
TEST(DesignerProperties, KeyPreviewShowsTheFormTheKeysBeforeTheFocusedControl) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  std::vector<String> seen;
  form.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
    seen.push_back(L"form down " + std::to_wstring(key));
    if (key == VK_F2) key = 0;  // taken: the edit never sees it
  };
  form.OnKeyPress = [&](TObject*, wchar_t& key) { seen.push_back(L"form press " + String(1, key)); };
  edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back(L"edit down " + std::to_wstring(key)); };
  edit->OnKeyPress = [&](TObject*, wchar_t& key) { seen.push_back(L"edit press " + String(1, key)); };
  HWND window = edit->Handle();
  SendMessageW(window, WM_KEYDOWN, 'A', 0);
  SendMessageW(window, WM_CHAR, 'a', 0);
  EXPECT_EQ(seen, (std::vector<String>{L"edit down 65", L"edit press a"}));  // not without KeyPreview
  seen.clear();
  form.SetKeyPreview(true);
  SendMessageW(window, WM_KEYDOWN, 'A', 0);
  SendMessageW(window, WM_CHAR, 'a', 0);
  SendMessageW(window, WM_KEYDOWN, VK_F2, 0);
  EXPECT_EQ(seen, (std::vector<String>{L"form down 65", L"edit down 65", L"form press a", L"edit press a",
                                       L"form down 113"}));
}

TEST(DesignerProperties, TheActiveControlOfAFormFileHasTheFocusOnceShown) {
  TForm form(nullptr);
  // Edit1 has the lower TabOrder and would take the focus by tab order, so focus landing on Edit2
  // shows that ActiveControl from the text decided it.
  ReadText(L"object Form1: TForm\r\n  ActiveControl = Edit2\r\n"
           L"  object Edit1: TEdit\r\n    TabOrder = 0\r\n  end\r\n"
           L"  object Edit2: TEdit\r\n    Top = 30\r\n    TabOrder = 1\r\n  end\r\nend\r\n",
           &form);
  auto* second = static_cast<TEdit*>(form.FindComponent(L"Edit2"));
  // Stops the test here if Edit2 was not created, before the pointer is used below.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(form.ActiveControl(), second);
  form.Show();
  Application->ProcessMessages();
  // Both the window focus and the control's own Focused() are checked, after the messages of Show
  // have been processed.
  EXPECT_EQ(GetFocus(), second->Handle());
  EXPECT_TRUE(second->Focused());
}

// A new form starts without WS_EX_LAYERED. The values are set before the flags that switch them
// on, and the window is recreated so that the new window must carry the layered attributes.
TEST(DesignerProperties, AlphaBlendAndTransparentColorMakeALayeredWindow) {
  TForm form(nullptr);
  HWND window = form.Handle();
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  form.SetTransparentColorValue(clFuchsia);
  form.SetTransparentColor(true);
  form.SetAlphaBlendValue(100);
  form.SetAlphaBlend(true);
  form.RecreateWnd();  // the attributes come back with a new window
  window = form.Handle();
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, &alpha, &flags));
  // clFuchsia as a COLORREF, with red and blue full and no green.
  EXPECT_EQ(key, RGB(255, 0, 255));
  EXPECT_EQ(alpha, 100);
  // Both flags must be set together, since transparency and alpha blending are on at once.
  EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY | LWA_ALPHA));
  form.SetAlphaBlend(false);
  form.SetTransparentColor(false);
  // The same handle is used as after RecreateWnd, so turning both properties off must clear the
  // layered style on the live window, without a new one.
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

// A 16x16 icon file of 32-bit pixels, all of one colour.
std::vector<uint8_t> IconFile() {
  std::vector<uint8_t> file;
  // Appends v one byte at a time, lowest byte first, so put(22, 4) gives the bytes 22, 0, 0, 0.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) file.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  // 40 header bytes, plus 16 * 16 pixels of 4 bytes (1024), plus 16 mask rows of 4 bytes (64),
  // gives 1128.
  const uint32_t image_size = 40 + 16 * 16 * 4 + 16 * 4;
  put(0, 2), put(1, 2), put(1, 2);                                // ICONDIR
  // The ICONDIR is 6 bytes and this single entry is 1+1+1+1+2+2+4+4 = 16 bytes, so the image
  // starts at offset 6 + 16 = 22, the last value put here.
  put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2), put(image_size, 4), put(22, 4);
  put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);      // BITMAPINFOHEADER, twice as high
  // The fields written so far take 4+4+4+2+2 = 16 bytes, and these six zero words fill the header
  // out to its 40 bytes.
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int i = 0; i < 16 * 16; ++i) put(0xFF2080C0u, 4);          // colour
  // Each mask row holds 16 bits, padded to 4 bytes, and all of them are written as zero.
  for (int i = 0; i < 16; ++i) put(0, 4);                          // mask
  return file;
}

// Loads the icon into one form, writes it, reads that text into a second form and writes again.
// The second text must equal the first, so Icon.Data survives a full round trip. The last check
// confirms that the loaded icon is the one the window shows as its big caption icon.
TEST(DesignerProperties, TheIconIsReadWrittenAndShownOnTheCaption) {
  const std::vector<uint8_t> ico = IconFile();
  TMemoryStream data;
  data.WriteBuffer(ico.data(), static_cast<int32_t>(ico.size()));
  // Writing left the stream's position at its end, so it is moved back to the start; otherwise
  // LoadFromStream would find nothing to read.
  data.SetPosition(0);
  TForm first(nullptr);
  first.SetName(L"Form1");
  first.Icon()->LoadFromStream(&data);
  const String text = WriteText(&first);
  EXPECT_NE(text.find(L"  Icon.Data = {"), String::npos);
  TForm second(nullptr);
  ReadText(text, &second);
  ASSERT_FALSE(second.Icon()->Empty());
  EXPECT_EQ(second.Icon()->Width(), 16);
  EXPECT_EQ(WriteText(&second), text);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(second.Handle(), WM_GETICON, ICON_BIG, 0)), second.Icon()->Handle());
}

TEST(DesignerProperties, ScreenSnapSticksTheFormToTheWorkAreaEdges) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  TForm form(nullptr);
  form.HandleNeeded();
  // With ScreenSnap still off, a form placed 6 and 9 pixels inside the work area stays exactly
  // where it was put.
  form.SetBounds(work.left + 6, work.top + 9, 200, 150);
  EXPECT_EQ(form.BoundsRect(), Bounds(work.left + 6, work.top + 9, 200, 150));  // off: where it was put
  form.SetScreenSnap(true);
  // Each case places a 200 x 150 form and gives where it must end up. The first case is 7 and 8
  // pixels from the top-left corner and snaps to it. The second is 30 and 40 pixels away, beyond
  // the buffer, and stays where it was put. The third leaves 5 pixels to the right and bottom
  // edges (right - 205 + 200) and snaps flush to them.
  struct Case {
    int x, y;
    TPoint snapped;
  } cases[] = {{work.left + 7, work.top + 8, {work.left, work.top}},
               {work.left + 30, work.top + 40, {work.left + 30, work.top + 40}},  // beyond the buffer
               {work.right - 205, work.bottom - 155, {work.right - 200, work.bottom - 150}}};
  for (const Case& c : cases) {
    form.SetBounds(c.x, c.y, 200, 150);
    EXPECT_EQ(form.BoundsRect(), Bounds(c.snapped.X, c.snapped.Y, 200, 150)) << c.x << "," << c.y;
  }
}

TEST(DesignerProperties, AFormScrollsToControlsBeyondItsClientAreaUnlessItsScrollBarIsHidden) {
  // The panel ends at 400 + 50 = 450, past the client height of 150, so the vertical bar appears
  // only when it is allowed. The panel's right edge, 10 + 50 = 60, is inside 200, so there is
  // never a horizontal bar.
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible);
    TForm form(nullptr);
    form.SetClientWidth(200);
    form.SetClientHeight(150);
    form.VertScrollBar()->SetVisible(visible);
    auto* far_below = new TPanel(&form);
    far_below->SetBounds(10, 400, 50, 50);
    far_below->SetParent(&form);
    form.Show();
    Application->ProcessMessages();
    EXPECT_EQ((GetWindowLongW(form.Handle(), GWL_STYLE) & WS_VSCROLL) != 0, visible);
    EXPECT_EQ(GetWindowLongW(form.Handle(), GWL_STYLE) & WS_HSCROLL, 0);  // nothing beyond the right edge
  }
}

// With no border and AutoSize off, the whole 100 x 30 bounds are client area before any bevel,
// which makes the starting width 100.
TEST(DesignerProperties, BevelsTakeTheirWidthFromTheClientArea) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  edit->SetBorderStyle(bsNone);
  edit->SetAutoSize(false);
  edit->SetBounds(0, 0, 100, 30);
  edit->HandleNeeded();
  EXPECT_EQ(edit->ClientWidth(), 100);
  edit->SetBevelKind(bkFlat);  // raised inner and lowered outer edges: 2 pixels on each side
  // 100 - 2 - 2 = 96 wide and 30 - 2 - 2 = 26 high, as bkFlat takes 2 pixels from each of the four
  // default edges.
  EXPECT_EQ(edit->ClientWidth(), 96);
  EXPECT_EQ(edit->ClientHeight(), 26);
  // With only the left edge beveled, the width loses 2 (100 - 2 = 98) and the height loses
  // nothing.
  edit->SetBevelEdges({beLeft});
  EXPECT_EQ(edit->ClientWidth(), 98);
  EXPECT_EQ(edit->ClientHeight(), 30);
}

TEST(DesignerProperties, SortedListsAndAutoCheckedMenuItems) {
  TForm form(nullptr);
  auto* list = new TListBox(&form);
  list->SetParent(&form);
  // Items are added unsorted and pear is selected; turning Sorted on must reorder the items and
  // keep the selection on pear.
  list->Items()->SetCommaText(L"pear,Apple,fig");
  list->SetItemIndex(0);
  list->SetSorted(true);
  EXPECT_EQ(list->Items()->CommaText(), L"Apple,fig,pear");
  EXPECT_EQ(list->ItemIndex(), 2);  // the selected line moved with the sort
  // Add on a sorted list inserts in order and returns the new index: banana falls between Apple
  // and fig, at 1.
  EXPECT_EQ(list->Items()->Add(L"banana"), 1);
  EXPECT_EQ(list->Items()->CommaText(), L"Apple,banana,fig,pear");

  TMenuItem item(nullptr);
  item.SetAutoCheck(true);
  bool checked_at_click = false;
  item.OnClick = [&](TObject*) { checked_at_click = item.Checked(); };
  // AutoCheck toggles Checked before OnClick runs, so the handler already sees true. A second
  // click toggles it back to false.
  item.Click();
  EXPECT_TRUE(checked_at_click);
  item.Click();
  EXPECT_FALSE(item.Checked());
}

}  // namespace
