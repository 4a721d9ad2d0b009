// The common dialogs over comdlg32: open and save file names, and colours. Tests answer them
// through a process-wide hook in place of the system dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "vcl/classes.h"
#include "vcl/graphics.h"
#include "vcl/typinfo.h"

namespace vcl {

class TCommonDialog : public TComponent {
  VCL_CLASS(TCommonDialog, TComponent)
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  static void DefinePublished(TPropertyTable& t);
  // Shows the dialog modally; true when the user confirmed it.
  bool Execute();
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool Value) { ctl3d_ = Value; }

 protected:
  // Shows the system dialog owned by Owner.
  virtual bool ShowSystemDialog(HWND Owner) = 0;

 private:
  bool ctl3d_ = true;
};

// When set, Execute hands the dialog to the hook instead of showing the system dialog: the hook
// reads the dialog's settings, writes its result (FileName, Color, ...) and returns whether the
// dialog was confirmed. An empty hook shows the system dialogs again.
using TDialogHook = std::function<bool(TCommonDialog* Dialog)>;
void SetDialogHook(TDialogHook Hook);

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
VCL_ENUM(TOpenOption, L"ofReadOnly", L"ofOverwritePrompt", L"ofHideReadOnly", L"ofNoChangeDir", L"ofShowHelp",
         L"ofNoValidate", L"ofAllowMultiSelect", L"ofExtensionDifferent", L"ofPathMustExist", L"ofFileMustExist",
         L"ofCreatePrompt", L"ofShareAware", L"ofNoReadOnlyReturn", L"ofNoTestFileCreate", L"ofNoNetworkButton",
         L"ofNoLongNames", L"ofOldStyleDialog", L"ofNoDereferenceLinks", L"ofEnableIncludeNotify",
         L"ofEnableSizing", L"ofDontAddToRecent", L"ofForceShowHidden")
using TOpenOptions = Set<TOpenOption>;

class TOpenDialog : public TCommonDialog {
  VCL_CLASS(TOpenDialog, TCommonDialog)
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  static void DefinePublished(TPropertyTable& t);

  // Added to a typed name without an extension (without the dot: "png").
  const String& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(const String& Value) { default_ext_ = Value; }
  const String& FileName() const { return file_name_; }
  void SetFileName(const String& Value) { file_name_ = Value; }
  // Description and pattern pairs joined by '|': "PNG image|*.png|All files|*.*".
  const String& Filter() const { return filter_; }
  void SetFilter(const String& Value) { filter_ = Value; }
  // 1-based index of the filter shown first (and chosen).
  int FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int Value) { filter_index_ = Value; }
  const String& InitialDir() const { return initial_dir_; }
  void SetInitialDir(const String& Value) { initial_dir_ = Value; }
  const String& Title() const { return title_; }
  void SetTitle(const String& Value) { title_ = Value; }
  TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions Value) { options_ = Value; }
  // The chosen names (several with ofAllowMultiSelect).
  TStrings* Files() { return files_.get(); }
  // The OPENFILENAME flags of Options.
  DWORD Flags() const;

 protected:
  bool ShowSystemDialog(HWND Owner) override;
  // GetOpenFileNameW or GetSaveFileNameW.
  virtual BOOL RunDialog(OPENFILENAMEW& Params);

 private:
  String default_ext_, file_name_, filter_, initial_dir_, title_;
  int filter_index_ = 1;
  TOpenOptions options_{ofHideReadOnly, ofEnableSizing};
  std::unique_ptr<TStringList> files_;
};

class TSaveDialog : public TOpenDialog {
  VCL_CLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

 protected:
  BOOL RunDialog(OPENFILENAMEW& Params) override;
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
VCL_ENUM(TColorDialogOption, L"cdFullOpen", L"cdPreventFullOpen", L"cdShowHelp", L"cdSolidColor", L"cdAnyColor")
using TColorDialogOptions = Set<TColorDialogOption>;

class TColorDialog : public TCommonDialog {
  VCL_CLASS(TColorDialog, TCommonDialog)
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;
  static void DefinePublished(TPropertyTable& t);
  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TColorDialogOptions Options() const { return options_; }
  void SetOptions(TColorDialogOptions Value) { options_ = Value; }
  // The sixteen custom colours as "ColorA=RRGGBB" ... "ColorP=RRGGBB" (hexadecimal BGR as TColor).
  TStrings* CustomColors() { return custom_colors_.get(); }
  void SetCustomColors(TStrings* Value) { custom_colors_->Assign(Value); }

 protected:
  bool ShowSystemDialog(HWND Owner) override;

 private:
  TColor color_ = clBlack;
  TColorDialogOptions options_;
  std::unique_ptr<TStringList> custom_colors_;
};

}  // namespace vcl
