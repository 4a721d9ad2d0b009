// Hooks on a control's messages: WindowProc replaced and chained, and the window's own procedure
// replaced through GWLP_WNDPROC with an object instance; both unhook cleanly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/common/controls_fixtures.h"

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
