// The common dialogs over comdlg32, and the hook that answers them in tests.
#include "vcl/dialogs.h"

#include <commdlg.h>

#include <cwchar>
#include <cwctype>
#include <mutex>

#include "vcl/color_idents.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace {

// Guards the hook, which SetDialogHook and Execute may reach from different threads.
std::mutex hook_lock;
TDialogHook& DialogHook() {
  static TDialogHook hook;
  return hook;
}

// The window the dialog belongs to: the active window of this thread, if any.
HWND DialogOwner() { return GetActiveWindow(); }

// Room for the names of a multiple selection.
constexpr size_t kFileNameRoom = 0x10000;

}  // namespace

// Dialogs already inside Execute keep the copy of the hook they took.
void SetDialogHook(TDialogHook Hook) {
  std::lock_guard<std::mutex> guard(hook_lock);
  DialogHook() = std::move(Hook);
}

// The hook is copied under the lock and called outside it, so a hook that shows a window or calls
// SetDialogHook does not block on the mutex.
bool TCommonDialog::Execute() {
  TDialogHook hook;
  {
    std::lock_guard<std::mutex> guard(hook_lock);
    hook = DialogHook();
  }
  if (hook) return hook(this);
  return ShowSystemDialog(DialogOwner());
}

// ---- TOpenDialog ----------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

DWORD TOpenDialog::Flags() const {
  static constexpr std::pair<TOpenOption, DWORD> flags[] = {
      {ofReadOnly, OFN_READONLY},
      {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
      {ofHideReadOnly, OFN_HIDEREADONLY},
      {ofNoChangeDir, OFN_NOCHANGEDIR},
      {ofShowHelp, OFN_SHOWHELP},
      {ofNoValidate, OFN_NOVALIDATE},
      {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
      {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
      {ofPathMustExist, OFN_PATHMUSTEXIST},
      {ofFileMustExist, OFN_FILEMUSTEXIST},
      {ofCreatePrompt, OFN_CREATEPROMPT},
      {ofShareAware, OFN_SHAREAWARE},
      {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
      {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
      {ofNoNetworkButton, OFN_NONETWORKBUTTON},
      {ofNoLongNames, OFN_NOLONGNAMES},
      {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
      {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
      {ofEnableSizing, OFN_ENABLESIZING},
      {ofDontAddToRecent, OFN_DONTADDTORECENT},
      {ofForceShowHidden, OFN_FORCESHOWHIDDEN}};
  // ofOldStyleDialog has no flag of its own; it only withholds OFN_EXPLORER.
  DWORD result = options_.Contains(ofOldStyleDialog) ? 0 : OFN_EXPLORER;
  for (const auto& [option, flag] : flags)
    if (options_.Contains(option)) result |= flag;
  return result;
}

BOOL TOpenDialog::RunDialog(OPENFILENAMEW& Params) { return GetOpenFileNameW(&Params); }

BOOL TSaveDialog::RunDialog(OPENFILENAMEW& Params) { return GetSaveFileNameW(&Params); }

// Builds the filter and name buffers, fills OPENFILENAMEW, and runs it through the virtual
// RunDialog, which shows the open or the save dialog. On confirmation it reads back the read-only
// state, the extension flag, the filter index and the chosen names.
bool TOpenDialog::ShowSystemDialog(HWND Owner) {
  // "a|b|c|d" becomes "a\0b\0c\0d\0\0".
  String filter = filter_;
  // The filter is edited in a copy, so filter_ keeps its '|' form for the next call.
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.append(2, L'\0');
  // The buffer starts as all nulls, so the copied name needs no terminator of its own.
  String names(kFileNameRoom, L'\0');
  // A name too long for the room is not offered (and cannot be returned) rather than cut.
  if (file_name_.size() < kFileNameRoom - 1) file_name_.copy(names.data(), file_name_.size());
  OPENFILENAMEW params{};
  params.lStructSize = sizeof params;
  params.hwndOwner = Owner;
  // Tests filter_, because the converted copy always holds at least the two added nulls.
  params.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  params.nFilterIndex = static_cast<DWORD>(filter_index_);
  params.lpstrFile = names.data();
  params.nMaxFile = static_cast<DWORD>(kFileNameRoom);
  params.lpstrInitialDir = initial_dir_.empty() ? nullptr : initial_dir_.c_str();
  params.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
  params.lpstrDefExt = default_ext_.empty() ? nullptr : default_ext_.c_str();
  params.Flags = Flags();
  // On cancel or failure, every field is left as it was.
  if (!RunDialog(params)) return false;
  options_.Exclude(ofReadOnly);
  if (params.Flags & OFN_READONLY) options_.Include(ofReadOnly);
  if (params.Flags & OFN_EXTENSIONDIFFERENT) options_.Include(ofExtensionDifferent);
  else options_.Exclude(ofExtensionDifferent);
  // The filter the user picked becomes the one shown first by the next Execute.
  filter_index_ = static_cast<int>(params.nFilterIndex);
  // One name, or (multiple selection) a folder followed by names, each ended by a null.
  files_->Clear();
  const wchar_t* p = names.c_str();
  const String first = p;
  p += first.size() + 1;
  // A single name is already a full path. With multiple selection the folder comes first, then the
  // names: "C:\dir\0a.txt\0b.txt\0\0" gives "C:\dir\a.txt" and "C:\dir\b.txt".
  if (!(options_.Contains(ofAllowMultiSelect)) || *p == L'\0') {
    files_->Add(first);
  } else {
    String folder = first;
    // A folder that already ends in a backslash, such as a drive root, gets no second one.
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (; *p; p += wcslen(p) + 1) files_->Add(folder + p);
  }
  // FileName becomes the first chosen name; Files holds at least one entry on both branches.
  file_name_ = files_->Strings(0);
  return true;
}

// ---- TColorDialog ---------------------------------------------------------------------------

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), custom_colors_(std::make_unique<TStringList>()) {}

TColorDialog::~TColorDialog() = default;

bool TColorDialog::ShowSystemDialog(HWND Owner) {
  // Custom colours not named in CustomColors are white.
  COLORREF custom[16];
  for (COLORREF& c : custom) c = 0xFFFFFF;
  for (int i = 0; i < custom_colors_->Count(); ++i) {
    const String line = custom_colors_->Strings(i);
    // Each line must read "Color", then a letter, then '=' and hex digits; "Color" is matched
    // without regard to case, and lines that do not fit are skipped.
    if (line.size() < 8 || !SameText(line.substr(0, 5), L"Color") || line[6] != L'=') continue;
    // The letters A to P give slots 0 to 15, in either case: "colorc=FF" gives slot 2.
    const int slot = std::towupper(line[5]) - L'A';
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(line.c_str() + 7, &end, 16);
    // The whole rest of the line must be hex; the value is cut to 24 bits and letters past P are
    // ignored.
    if (slot >= 0 && slot < 16 && end && *end == L'\0') custom[slot] = static_cast<COLORREF>(value & 0xFFFFFF);
  }
  static constexpr std::pair<TColorDialogOption, DWORD> flags[] = {{cdFullOpen, CC_FULLOPEN},
                                                                   {cdPreventFullOpen, CC_PREVENTFULLOPEN},
                                                                   {cdShowHelp, CC_SHOWHELP},
                                                                   {cdSolidColor, CC_SOLIDCOLOR},
                                                                   {cdAnyColor, CC_ANYCOLOR}};
  CHOOSECOLORW params{};
  params.lStructSize = sizeof params;
  params.hwndOwner = Owner;
  params.rgbResult = static_cast<COLORREF>(ColorToRGB(color_));
  params.lpCustColors = custom;
  // CC_RGBINIT makes the dialog start on rgbResult, which comes from ColorToRGB of the current
  // Color.
  params.Flags = CC_RGBINIT;
  for (const auto& [option, flag] : flags)
    if (options_.Contains(option)) params.Flags |= flag;
  if (!ChooseColorW(&params)) return false;
  color_ = static_cast<TColor>(params.rgbResult);
  custom_colors_->Clear();
  // All sixteen lines are rewritten, white slots included: slot 0 left white gives
  // "ColorA=FFFFFF".
  for (int i = 0; i < 16; ++i)
    custom_colors_->Add(String(L"Color") + static_cast<wchar_t>(L'A' + i) + L"=" +
                        Format(L"%.6X", static_cast<int>(custom[i])));
  return true;
}

// ---- Published properties -------------------------------------------------------------------

void TCommonDialog::DefinePublished(TPropertyTable& t) {
  // The default matches the initial value of ctl3d_.
  t.Property(L"Ctl3D", &TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D).Default(true);
}

void TOpenDialog::DefinePublished(TPropertyTable& t) {
  t.Property(L"DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
  t.Property(L"FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
  t.Property(L"Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
  // The defaults of FilterIndex and Options match the member initialisers in the header.
  t.Property(L"FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
  t.Property(L"InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
  t.Property(L"Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
      .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
  t.Property(L"Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

void TColorDialog::DefinePublished(TPropertyTable& t) {
  // Color is published with ColorTypeInfo() as its type and clBlack as default, which is the
  // initial value of color_.
  t.Property(L"Color", &TColorDialog::Color, &TColorDialog::SetColor).Type(ColorTypeInfo()).Default(clBlack);
  t.Property(L"CustomColors", &TColorDialog::CustomColors, &TColorDialog::SetCustomColors);
  t.Property(L"Options", &TColorDialog::Options, &TColorDialog::SetOptions).Default(TColorDialogOptions{});
}

}  // namespace vcl
