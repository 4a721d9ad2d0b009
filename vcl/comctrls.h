// Common controls over the system's window classes: list view, tree view and the extended combo
// box. Thin: the window and its look; items and columns are the window's own (its messages).
#pragma once

#include <windows.h>

#include "vcl/controls_wincontrol.h"

namespace vcl {

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// The names are listed in the same order as the enumerators.
VCL_ENUM(TViewStyle, L"vsIcon", L"vsSmallIcon", L"vsList", L"vsReport")

class TCustomListView : public TWinControl {
  VCL_CLASS(TCustomListView, TWinControl)
 public:
  explicit TCustomListView(TComponent* AOwner);
  TViewStyle ViewStyle() const { return view_style_; }
  // Takes effect at once on an existing window; otherwise it takes effect when the window is
  // created.
  void SetViewStyle(TViewStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  // The default view maps to LVS_ICON.
  TViewStyle view_style_ = vsIcon;
};

class TListView : public TCustomListView {
  VCL_CLASS(TListView, TCustomListView)
 public:
  // Adds nothing to TCustomListView.
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};

class TCustomTreeView : public TWinControl {
  VCL_CLASS(TCustomTreeView, TWinControl)
 public:
  explicit TCustomTreeView(TComponent* AOwner);

 protected:
  // Lines, root lines and expand buttons are always added; no property turns them off.
  void CreateParams(TCreateParams& Params) override;
};

class TTreeView : public TCustomTreeView {
  VCL_CLASS(TTreeView, TCustomTreeView)
 public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};

enum TComboBoxExStyle { csExDropDown, csExSimple, csExDropDownList };
// TCustomComboBoxEx::CreateParams indexes a style table by these values, so their order matters.
VCL_ENUM(TComboBoxExStyle, L"csExDropDown", L"csExSimple", L"csExDropDownList")

class TCustomComboBoxEx : public TWinControl {
  VCL_CLASS(TCustomComboBoxEx, TWinControl)
 public:
  explicit TCustomComboBoxEx(TComponent* AOwner);
  TComboBoxExStyle Style() const { return style_; }
  // Recreates the window only when the value actually changes.
  void SetStyle(TComboBoxExStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  // The default maps to CBS_DROPDOWN.
  TComboBoxExStyle style_ = csExDropDown;
};

class TComboBoxEx : public TCustomComboBoxEx {
  VCL_CLASS(TComboBoxEx, TCustomComboBoxEx)
 public:
  explicit TComboBoxEx(TComponent* AOwner) : TCustomComboBoxEx(AOwner) {}
};

}  // namespace vcl
