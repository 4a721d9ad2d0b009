// What controls ask of the forms unit above them: the form a control stands on, that form's focus,
// and the screen's cursors.
#pragma once

#include <windows.h>

#include "vcl/controls_types.h"

namespace vcl {

// The form a control stands on (its top-most parent, when that is a form). Defined by the forms
// unit.
TCustomForm* GetParentForm(TControl* Control);

// What a control asks of the form that holds it. TCustomForm implements it, so that controls reach
// their form without depending on the forms unit above them.
class IFormFocus {
 public:
  virtual TWinControl* FormControl() = 0;
  virtual TWinControl* ActiveControl() const = 0;
  virtual void SetActiveControl(TWinControl* Control) = 0;
  virtual void FocusControl(TWinControl* Control) = 0;
  // Forgets Control (and what it contains) as the active or focused control.
  virtual void DefocusControl(TWinControl* Control, bool Removing) = 0;
  // Called when a control of the form receives the focus.
  virtual void SetFocusedControl(TWinControl* Control) = 0;
  // Whether the form sees its controls' keys before them.
  virtual bool KeyPreview() const = 0;

 protected:
  ~IFormFocus() = default;
};
// The focus side of the form Control stands on, nullptr when it stands on none.
IFormFocus* ParentFormFocus(TControl* Control);

// The application-wide cursor and the cursor handles, as the screen keeps them. The forms unit
// sets ScreenCursors while its screen exists.
class IScreenCursors {
 public:
  // crDefault lets each control show its own.
  virtual TCursor Cursor() const = 0;
  virtual HCURSOR Cursors(TCursor Index) = 0;

 protected:
  ~IScreenCursors() = default;
};
extern IScreenCursors* ScreenCursors;

}  // namespace vcl
