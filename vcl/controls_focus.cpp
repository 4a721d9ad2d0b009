// TWinControl focus and tab order: the form that holds the focus is reached through IFormFocus.
#include <algorithm>

#include "vcl/change.h"
#include "vcl/controls_dragdock.h"
#include "vcl/controls_form_links.h"
#include "vcl/controls_wincontrol.h"
#include "vcl/free_watch.h"

namespace vcl {

// Only a top-most parent that is a form counts, so a control on no form gives nullptr.
IFormFocus* ParentFormFocus(TControl* Control) {
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  return dynamic_cast<IFormFocus*>(Control);
}

// The control needs a form, and it and every parent up the chain must be visible and enabled.
bool TWinControl::CanFocus() {
  if (!ParentFormFocus(this)) return false;
  for (TWinControl* c = this; c; c = c->Parent()) {
    if (!c->Visible() || !c->Enabled()) return false;
  }
  return true;
}

// Without a handle this is false; asking does not create one.
bool TWinControl::Focused() { return handle_ && GetFocus() == handle_; }

void TWinControl::SetFocus() {
  if (IFormFocus* form = ParentFormFocus(this)) {
    form->FocusControl(this);
  } else if (parent_window_) {
    ::SetFocus(Handle());
  } else {
    throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
  }
}

// The position in the parent's tab list, or -1 with no parent or when the control is not listed.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->tab_list_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->tab_list_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The value is clamped to the list once this control is removed: with 3 others, 7 places it last
  // and -2 places it first.
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (!vcl::Change(tab_stop_, Value)) return;
  if (handle_) {
    LONG style = GetWindowLongW(handle_, GWL_STYLE);
    SetWindowLongW(handle_, GWL_STYLE, Value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
  Perform(CM_TABSTOPCHANGED);
}

// The order is depth-first: each control is followed by its own tab list.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : tab_list_) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), CurControl);
  // An unknown current control starts the search from an end, so the first step reaches the first
  // control going forward (from count-1 it wraps to 0) and the last going back.
  int start = found == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  int i = start;
  do {
    i = GoForward ? (i + 1) % count : (i + count - 1) % count;
    TWinControl* c = list[i];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // Tab stops are checked across all descendants; without that check, only direct children count.
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  IFormFocus* form = ParentFormFocus(this);
  if (!form) return;
  // The first tab stop that can take the focus, else any control that can.
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) form->SetActiveControl(c);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::WMSetFocus(TMessage& Message) {
  DefaultHandler(Message);
  // The default handling runs first, then the form learns which control holds the focus.
  if (IFormFocus* form = ParentFormFocus(this)) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMKeyDown(TMessage& Message) {
  // Esc cancels a drag under way before anything else sees the key.
  if (Message.WParam == VK_ESCAPE && DragControl()) return CancelDrag();
  if (!DoKeyDown(Message)) return;
  if (Message.Msg == WM_SYSKEYDOWN) return DefaultHandler(Message);
  // Tab without Ctrl moves through the whole form, backwards with Shift, starting from the form's
  // active control when it has one.
  if (Message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
    if (IFormFocus* form = ParentFormFocus(this)) {
      form->FormControl()->SelectNext(form->ActiveControl() ? form->ActiveControl() : this, GetKeyState(VK_SHIFT) >= 0, true);
      return;
    }
  }
  // Enter and Esc go to the form's default and cancel buttons, whose click may free this control.
  if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
    IFormFocus* form = ParentFormFocus(this);
    const TFreeWatch self(this);
    if (form && form->FormControl()->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
    if (self.Gone()) return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMSysChar(TMessage& Message) {
  if (IFormFocus* form = ParentFormFocus(this)) {
    // An accelerator's click may free this control.
    const TFreeWatch self(this);
    if (form->FormControl()->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0 || self.Gone()) return;
  }
  DefaultHandler(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }

}  // namespace vcl
