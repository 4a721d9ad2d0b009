// Hooks on a control's messages: WindowProc replaced and chained, and the window's own procedure
// replaced through GWLP_WNDPROC with an object instance; both unhook cleanly. A control or form
// freed by a handler of one of its own messages: the message returns touching nothing that went
// (the checked build reports any write to freed memory).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/controls_fixtures.h"
#include "vcl/extctrls.h"
#include "vcl/free_watch.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using namespace controls_test;

constexpr UINT kProbe = WM_APP + 11;

// A form that answers kProbe with 1 and counts what reaches its handlers.
class ProbeForm : public vcl::TForm {
 public:
  ProbeForm() : vcl::TForm(nullptr) {}
  int probes = 0;
  int visible_changes = 0;

 protected:
  void Dispatch(vcl::TMessage& m) override {
    if (m.Msg == kProbe) {
      ++probes;
      m.Result = 1;
      return;
    }
    if (m.Msg == vcl::CM_VISIBLECHANGED) ++visible_changes;
    vcl::TForm::Dispatch(m);
  }
};

// A WindowProc hook that notes each message and passes it on to the one it replaced.
struct MethodHook {
  vcl::TControl* control;
  std::string name;
  std::vector<std::string>* trace;
  vcl::TWndMethod old;

  void Install() {
    old = control->WindowProc;
    control->WindowProc = [this](vcl::TMessage& m) {
      if (m.Msg == kProbe || m.Msg == vcl::CM_VISIBLECHANGED) trace->push_back(name);
      old(m);
      if (m.Msg == kProbe) m.Result *= 10;
    };
  }
  void Remove() { control->WindowProc = old; }
};

TEST(WindowProc, ChainsThroughPerformAndTheWindowAndUnhooks) {
  ProbeForm form;
  std::vector<std::string> trace;
  MethodHook first{&form, "first", &trace, {}}, second{&form, "second", &trace, {}};
  first.Install();
  second.Install();

  EXPECT_EQ(form.Perform(kProbe), 100);
  EXPECT_EQ(SendMessageW(form.Handle(), kProbe, 0, 0), 100);  // window messages take the same road
  form.Show();                                                   // CM_VISIBLECHANGED goes through the hooks too
  EXPECT_EQ(trace, (std::vector<std::string>{"second", "first", "second", "first", "second", "first"}));
  EXPECT_EQ(form.probes, 2);
  EXPECT_EQ(form.visible_changes, 1);

  second.Remove();
  EXPECT_EQ(form.Perform(kProbe), 10);
  first.Remove();
  EXPECT_EQ(form.Perform(kProbe), 1);
  EXPECT_EQ(trace.size(), 7u);
}

// A hook replaced while it runs, by itself or by a handler of the message it passes on (as a
// transition freezing the form hooks it during its show), keeps its own captures until it returns.
// Each hook's captures fit in the method's own storage, where a replacement would land.
TEST(WindowProc, AHookReplacedWhileItRunsKeepsItsCapturesUntilItReturns) {
  struct Chain {
    vcl::TControl* control;
    bool by_itself;
    vcl::TWndMethod form_method, passes_to, replacement;
  };
  for (bool by_itself : {true, false}) {
    SCOPED_TRACE(by_itself ? "by itself" : "by a handler of its message");
    ProbeForm form;
    int first = 0, second = 0;
    Chain chain{&form, by_itself, form.WindowProc, {}, {}};
    Chain* c = &chain;
    chain.replacement = [c, &second](vcl::TMessage& m) {
      ++second;
      c->form_method(m);
    };
    chain.passes_to = by_itself ? chain.form_method : [c](vcl::TMessage& m) {
      c->control->WindowProc = c->replacement;
      c->form_method(m);
    };
    form.WindowProc = [c, &first](vcl::TMessage& m) {
      if (c->by_itself) c->control->WindowProc = c->replacement;
      c->passes_to(m);
      ++first;
    };
    EXPECT_EQ(form.Perform(kProbe), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(form.Perform(kProbe), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(form.probes, 2);
  }
}

// Replaces the form window's procedure like the animated form does: chains with CallWindowProc
// and takes itself out on WM_DESTROY.
class WindowHook {
 public:
  explicit WindowHook(HWND wnd) : wnd_(wnd) {
    instance_ = vcl::MakeObjectInstance([this](vcl::TMessage& m) { Proc(m); });
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(instance_)));
  }
  ~WindowHook() { Unhook(); }
  void Unhook() {
    if (!instance_) return;
    if (IsWindow(wnd_) && GetWindowLongPtrW(wnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(instance_))
      SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    vcl::FreeObjectInstance(instance_);
    instance_ = nullptr;
  }
  int probes = 0;
  bool saw_destroy = false;

 private:
  void Proc(vcl::TMessage& m) {
    if (m.Msg == kProbe) ++probes;
    WNDPROC previous = previous_;
    if (m.Msg == WM_DESTROY) {
      saw_destroy = true;
      SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    }
    m.Result = CallWindowProcW(previous, wnd_, m.Msg, m.WParam, m.LParam);
    if (m.Msg == kProbe) m.Result += 5;
  }
  HWND wnd_;
  void* instance_ = nullptr;
  WNDPROC previous_ = nullptr;
};

TEST(WindowProc, ObjectInstanceSubclassOfAFormChainsAndLeavesOnDestroy) {
  ProbeForm form;
  HWND wnd = form.Handle();
  {
    WindowHook hook(wnd);
    EXPECT_EQ(SendMessageW(wnd, kProbe, 0, 0), 6);
    EXPECT_EQ(form.Perform(kProbe), 1);  // Perform bypasses the window's procedure
    EXPECT_EQ(hook.probes, 1);
    EXPECT_EQ(form.probes, 2);
  }
  EXPECT_EQ(SendMessageW(wnd, kProbe, 0, 0), 1);

  WindowHook hook(wnd);
  form.SetBorderStyle(vcl::bsDialog);  // recreates the window: the hook leaves with the old one
  EXPECT_TRUE(hook.saw_destroy);
  hook.Unhook();
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(SendMessageW(form.Handle(), kProbe, 0, 0), 1);
}

}  // namespace

// ---- Freed by a handler of its own message -----------------------------------------------------

namespace freed_in_own_message_test {

using namespace controls_test;

// A shown form with an edit, a button, a windowed and a windowless control, and a popup menu.
struct Stage {
  vcl::TForm* form;
  vcl::TEdit* edit;
  vcl::TButton* button;
  Block* panel;
  Swatch* graphic;
  vcl::TPopupMenu* menu;
  vcl::TMenuItem* item;

  Stage() {
    form = BorderlessForm(vcl::Bounds(200, 200, 300, 200)).release();
    edit = Place<vcl::TEdit>(form, vcl::Rect(10, 10, 110, 30));
    button = Place<vcl::TButton>(form, vcl::Rect(10, 40, 110, 70));
    panel = new Block(form, vcl::clBlue, vcl::Rect(150, 10, 250, 90));
    graphic = new Swatch(form, vcl::clRed, vcl::Rect(150, 100, 250, 180));
    menu = new vcl::TPopupMenu(form);
    item = new vcl::TMenuItem(form);
    item->SetCaption(L"Item");
    menu->Items()->Add(item);
    form->Show();
    Pump(50);
  }
};

// Frees Doomed from a timer while a menu is up, then closes the menu.
class FreeWhileMenuIsUp {
 public:
  explicit FreeWhileMenuIsUp(vcl::TComponent* Doomed) : timer_(nullptr) {
    timer_.SetInterval(10);
    timer_.SetOnTimer([this, Doomed](vcl::TObject*) {
      if (!vcl::PopupListWindow() || !IsWindowVisible(FindWindowW(L"#32768", nullptr))) return;
      timer_.SetEnabled(false);
      delete Doomed;
      EndMenu();
    });
  }

 private:
  vcl::TTimer timer_;
};

// A point of Control in its parent's client area.
LPARAM Point(vcl::TControl* Control) { return vcl::PointToLParam({Control->Left() + 5, Control->Top() + 5}); }

void RightClick(HWND Window, LPARAM At) {
  SendMessageW(Window, WM_RBUTTONDOWN, MK_RBUTTON, At);
  SendMessageW(Window, WM_RBUTTONUP, 0, At);
}

void Click(HWND Window, LPARAM At) {
  SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, At);
  SendMessageW(Window, WM_LBUTTONUP, 0, At);
}

struct Case {
  const char* name;
  // What goes: a control of the stage or the form.
  std::function<vcl::TComponent*(Stage&)> doomed;
  // Sets up the handler that frees Doomed and sends the message it runs in.
  std::function<void(Stage&, vcl::TComponent* Doomed)> run;
};

const Case kCases[] = {
    {"the form's Release", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent*) {
       s.form->Release();
       vcl::Application->ProcessMessages();
     }},
    {"the form closed with caFree", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent*) {
       s.form->OnClose = [](vcl::TObject*, vcl::TCloseAction& Action) { Action = vcl::caFree; };
       SendMessageW(s.form->Handle(), WM_CLOSE, 0, 0);
       vcl::Application->ProcessMessages();
     }},
    {"a windowed control freed while its context menu is up", [](Stage& s) { return s.panel; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->SetPopupMenu(s.menu);
       FreeWhileMenuIsUp timer(Doomed);
       RightClick(s.panel->Handle(), vcl::PointToLParam({5, 5}));
     }},
    {"the form freed while a windowed control's context menu is up", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->SetPopupMenu(s.menu);
       FreeWhileMenuIsUp timer(Doomed);
       RightClick(s.panel->Handle(), vcl::PointToLParam({5, 5}));
     }},
    {"the form freed while a windowless control's context menu is up", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.graphic->SetPopupMenu(s.menu);
       FreeWhileMenuIsUp timer(Doomed);
       RightClick(s.form->Handle(), Point(s.graphic));
     }},
    {"a control freed by its OnContextPopup", [](Stage& s) { return s.panel; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->SetPopupMenu(s.menu);
       s.panel->OnContextPopup = [Doomed](vcl::TObject*, vcl::TPoint, bool&) { delete Doomed; };
       RightClick(s.panel->Handle(), vcl::PointToLParam({5, 5}));
     }},
    {"the focused edit freed by a menu short cut", [](Stage& s) { return s.edit; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.form->SetPopupMenu(s.menu);
       s.item->SetShortCut(vcl::ShortCut(VK_F5, {}));
       s.item->OnClick = [Doomed](vcl::TObject*) { delete Doomed; };
       s.edit->SetFocus();
       SendMessageW(s.edit->Handle(), WM_KEYDOWN, VK_F5, 0);
     }},
    {"an edit freed by its OnKeyDown", [](Stage& s) { return s.edit; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.edit->OnKeyDown = [Doomed](vcl::TObject*, uint16_t&, vcl::TShiftState) { delete Doomed; };
       SendMessageW(s.edit->Handle(), WM_KEYDOWN, 'A', 0);
     }},
    {"an edit freed by its OnKeyPress", [](Stage& s) { return s.edit; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.edit->OnKeyPress = [Doomed](vcl::TObject*, wchar_t&) { delete Doomed; };
       SendMessageW(s.edit->Handle(), WM_CHAR, 'a', 0);
     }},
    {"an edit freed by its OnKeyUp", [](Stage& s) { return s.edit; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.edit->OnKeyUp = [Doomed](vcl::TObject*, uint16_t&, vcl::TShiftState) { delete Doomed; };
       SendMessageW(s.edit->Handle(), WM_KEYUP, 'A', 0);
     }},
    {"a button freed by its OnClick", [](Stage& s) { return s.button; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.button->OnClick = [Doomed](vcl::TObject*) { delete Doomed; };
       Click(s.button->Handle(), vcl::PointToLParam({5, 5}));
     }},
    {"a windowless control freed by its OnClick", [](Stage& s) { return s.graphic; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.graphic->OnClick = [Doomed](vcl::TObject*) { delete Doomed; };
       Click(s.form->Handle(), Point(s.graphic));
     }},
    {"a windowed control freed by its OnMouseDown", [](Stage& s) { return s.panel; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->OnMouseDown = [Doomed](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
         delete Doomed;
       };
       Click(s.panel->Handle(), vcl::PointToLParam({5, 5}));
     }},
    {"the form freed by a control's OnMouseUp", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.graphic->OnMouseUp = [Doomed](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
         delete Doomed;
       };
       Click(s.form->Handle(), Point(s.graphic));
     }},
    {"the form freed by its OnClose", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.form->OnClose = [Doomed](vcl::TObject*, vcl::TCloseAction&) { delete Doomed; };
       SendMessageW(s.form->Handle(), WM_CLOSE, 0, 0);
     }},
    {"an aligned control freed by its OnResize", [](Stage& s) { return s.panel; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->SetAlign(vcl::alTop);
       s.panel->OnResize = [Doomed](vcl::TObject*) { delete Doomed; };
       SetWindowPos(s.form->Handle(), nullptr, 0, 0, 310, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
    {"the form freed by an aligned control's OnResize", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.panel->SetAlign(vcl::alTop);
       s.panel->OnResize = [Doomed](vcl::TObject*) { delete Doomed; };
       SetWindowPos(s.form->Handle(), nullptr, 0, 0, 310, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
    {"the form freed by its OnResize", [](Stage& s) { return s.form; },
     [](Stage& s, vcl::TComponent* Doomed) {
       s.form->OnResize = [Doomed](vcl::TObject*) { delete Doomed; };
       SetWindowPos(s.form->Handle(), nullptr, 0, 0, 310, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     }},
};

TEST(FreedInOwnMessage, TheMessageReturnsTouchingNothingThatWent) {
  FailOnException();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    vcl::TComponent* doomed = c.doomed(stage);
    const vcl::TFreeWatch form(stage.form), gone(doomed);
    c.run(stage, doomed);
    Pump(30);
    EXPECT_TRUE(gone.Gone());
    if (form.Gone()) continue;
    // What is left still answers and paints.
    stage.form->Repaint();
    stage.form->SetWidth(stage.form->Width() + 1);
    Pump(20);
    delete stage.form;
  }
}

}  // namespace freed_in_own_message_test
