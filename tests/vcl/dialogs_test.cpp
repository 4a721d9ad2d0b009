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

HWND shown_dialog = nullptr;
int timer_ticks = 0;

// Closes the system dialog once it shows (or gives up after a few seconds, which then fails).
void CALLBACK CloseDialogTimer(HWND, UINT, UINT_PTR, DWORD) {
  ++timer_ticks;
  if (HWND dialog = FindThreadDialog()) {
    shown_dialog = dialog;
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  } else if (timer_ticks > 300) {
    // No dialog after 15 s: end whatever modal loop runs so the test can fail instead of hang.
    PostMessageW(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
  }
}

TEST(Dialogs, RealSystemDialogOpensAndIsClosed) {
  vcl::TOpenDialog dialog(nullptr);
  dialog.SetFilter(L"PNG image|*.png");
  dialog.SetTitle(L"Pick one");
  shown_dialog = nullptr;
  timer_ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseDialogTimer);
  const bool confirmed = dialog.Execute();
  KillTimer(nullptr, timer);
  EXPECT_FALSE(confirmed);
  EXPECT_NE(shown_dialog, nullptr) << "the system dialog showed";
  EXPECT_FALSE(IsWindow(shown_dialog));
}

}  // namespace
