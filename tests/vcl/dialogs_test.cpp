// The common dialogs: answered through the test hook (OK and Cancel), and one real system dialog
// opened and closed on the display.
#include <gtest/gtest.h>

#include "tests/vcl/stdctrls_fixture.h"
#include "vcl/dialogs.h"

namespace {

using namespace stdctrls_test;

// Removes the hook when a test ends, also when it fails.
struct HookScope {
  explicit HookScope(vcl::TDialogHook hook) { vcl::SetDialogHook(std::move(hook)); }
  ~HookScope() { vcl::SetDialogHook(nullptr); }
};

TEST(Dialogs, HookAnswersEachDialogWithOkOrCancel) {
  vcl::TOpenDialog open(nullptr);
  open.SetFilter(L"PNG image|*.png");
  open.SetDefaultExt(L"png");
  vcl::TSaveDialog save(nullptr);
  save.SetFileName(L"before.png");
  vcl::TColorDialog color(nullptr);
  color.SetColor(vcl::clRed);
  std::vector<vcl::TCommonDialog*> seen;
  bool confirm = true;
  HookScope hook([&](vcl::TCommonDialog* dialog) {
    seen.push_back(dialog);
    if (!confirm) return false;
    if (auto* files = dynamic_cast<vcl::TOpenDialog*>(dialog)) {
      EXPECT_EQ(files->DefaultExt(), dialog == &open ? L"png" : L"");
      files->SetFileName(L"C:\\chosen.png");
    }
    if (auto* colors = dynamic_cast<vcl::TColorDialog*>(dialog)) {
      EXPECT_EQ(colors->Color(), vcl::clRed) << "the hook sees the dialog's settings";
      colors->SetColor(vcl::clLime);
    }
    return true;
  });
  EXPECT_TRUE(open.Execute());
  EXPECT_TRUE(save.Execute());
  EXPECT_TRUE(color.Execute());
  EXPECT_EQ(open.FileName(), L"C:\\chosen.png");
  EXPECT_EQ(save.FileName(), L"C:\\chosen.png");
  EXPECT_EQ(color.Color(), vcl::clLime);
  EXPECT_EQ(seen, (std::vector<vcl::TCommonDialog*>{&open, &save, &color}));
  confirm = false;
  save.SetFileName(L"kept.png");
  color.SetColor(vcl::clNavy);
  EXPECT_FALSE(save.Execute());
  EXPECT_FALSE(color.Execute());
  EXPECT_EQ(save.FileName(), L"kept.png") << "Cancel leaves the settings as they were";
  EXPECT_EQ(color.Color(), vcl::clNavy);
}

TEST(Dialogs, OptionsBecomeTheSystemFlags) {
  vcl::TOpenDialog dialog(nullptr);
  EXPECT_EQ(dialog.Flags(), static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING));
  dialog.SetOptions({vcl::ofOverwritePrompt, vcl::ofFileMustExist, vcl::ofAllowMultiSelect, vcl::ofOldStyleDialog});
  EXPECT_EQ(dialog.Flags(), static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT));
}

// Takes the first visible window of the system dialog class.
BOOL CALLBACK TakeDialogWindow(HWND wnd, LPARAM param) {
  wchar_t name[16]{};
  GetClassNameW(wnd, name, 16);
  if (wcscmp(name, L"#32770") != 0 || !IsWindowVisible(wnd)) return TRUE;
  *reinterpret_cast<HWND*>(param) = wnd;
  return FALSE;
}

// The dialog window of this thread whose class is the system dialog class, if one shows.
HWND FindThreadDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeDialogWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// What the timer saw of the system dialog, and the command it answers with.
struct Answer {
  WPARAM command = IDCANCEL;
  HWND dialog = nullptr;
  vcl::String title;
  int ticks = 0;
} answer;

// Answers the system dialog once it shows (or gives up after a few seconds, which then fails).
void CALLBACK AnswerDialogTimer(HWND, UINT, UINT_PTR, DWORD) {
  ++answer.ticks;
  if (HWND dialog = FindThreadDialog()) {
    if (answer.dialog == dialog) return;  // answered, not yet gone
    answer.dialog = dialog;
    wchar_t title[64]{};
    GetWindowTextW(dialog, title, 64);
    answer.title = title;
    PostMessageW(dialog, WM_COMMAND, answer.command, 0);
  } else if (answer.ticks > 300) {
    // No dialog after 15 s: end whatever modal loop runs so the test can fail instead of hang.
    PostMessageW(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
  }
}

// Executes the dialog, answering the system dialog with Command (IDOK or IDCANCEL).
bool ExecuteAnswering(vcl::TCommonDialog& dialog, WPARAM command) {
  answer = Answer{};
  answer.command = command;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerDialogTimer);
  const bool confirmed = dialog.Execute();
  KillTimer(nullptr, timer);
  return confirmed;
}

TEST(Dialogs, RealSystemDialogsOpenAndAnswer) {
  vcl::TOpenDialog open(nullptr);
  open.SetFilter(L"PNG image|*.png");
  open.SetTitle(L"Pick one");
  open.SetFileName(L"kept.png");
  EXPECT_FALSE(ExecuteAnswering(open, IDCANCEL));
  ASSERT_NE(answer.dialog, nullptr) << "the system dialog showed";
  EXPECT_EQ(answer.title, L"Pick one");
  EXPECT_FALSE(IsWindow(answer.dialog));
  EXPECT_EQ(open.FileName(), L"kept.png") << "Cancel leaves the name as it was";

  // OK on a typed name without extension: the folder and DefaultExt complete it.
  wchar_t temp[MAX_PATH]{};
  GetTempPathW(MAX_PATH, temp);
  vcl::TSaveDialog save(nullptr);
  save.SetFilter(L"PNG image|*.png|All files|*.*");
  save.SetDefaultExt(L"png");
  save.SetInitialDir(temp);
  save.SetFileName(L"kaleidra-answer");
  ASSERT_TRUE(ExecuteAnswering(save, IDOK));
  vcl::String folder = temp;
  if (folder.back() != L'\\') folder += L'\\';
  EXPECT_TRUE(vcl::SameText(save.FileName(), folder + L"kaleidra-answer.png")) << save.FileName();
  ASSERT_EQ(save.Files()->Count(), 1);
  EXPECT_EQ(save.Files()->Strings(0), save.FileName());
  EXPECT_EQ(save.FilterIndex(), 1);

  // OK keeps the colour it opened with; the custom colours come back, one line per slot.
  vcl::TColorDialog color(nullptr);
  color.SetColor(vcl::clRed);
  color.CustomColors()->SetCommaText(L"ColorC=00FF00,ColorZ=123456,Colorb=0000FF,junk");
  ASSERT_TRUE(ExecuteAnswering(color, IDOK));
  EXPECT_EQ(color.Color(), vcl::clRed);
  ASSERT_EQ(color.CustomColors()->Count(), 16);
  EXPECT_EQ(color.CustomColors()->Strings(0), L"ColorA=FFFFFF") << "slots not named are white";
  EXPECT_EQ(color.CustomColors()->Strings(1), L"ColorB=0000FF") << "the letter in either case";
  EXPECT_EQ(color.CustomColors()->Strings(2), L"ColorC=00FF00");
}

}  // namespace
