// Object instances as window procedures: subclassing a real window through GWLP_WNDPROC, chaining
// to the previous procedure and unhooking in any order.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "vcl/messages.h"

namespace {

// A number in the WM_APP range is left for the program's own use, so no window procedure in the
// chain gives it a meaning of its own.
constexpr UINT kProbe = WM_APP + 7;

// A plain window that answers kProbe with wParam + 1.
LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Every chain below starts from this answer: wParam 4 comes back as 5, and each hook then
  // multiplies that.
  if (msg == kProbe) return static_cast<LRESULT>(wparam + 1);
  return DefWindowProcW(wnd, msg, wparam, lparam);
}

HWND MakePlainWindow() {
  // A window class name can be registered once per process, so later calls skip straight to
  // creating the window.
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KaObjectInstanceProbe";
    RegisterClassW(&wc);
    registered = true;
  }
  // The window is never shown; the tests reach it only through SendMessageW, which needs no
  // visibility.
  return CreateWindowExW(0, L"KaObjectInstanceProbe", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// A hook object: multiplies the answer of the procedure below it by its factor.
struct Hook {
  HWND wnd;
  int factor;
  std::vector<UINT>* seen;
  // The callable thunk from MakeObjectInstance, which stands in as the window procedure while this
  // hook is installed.
  void* instance = nullptr;
  WNDPROC previous = nullptr;

  void Install() {
    // The lambda captures this, so a Hook must stay at the same address from Install until Remove.
    instance = vcl::MakeObjectInstance([this](vcl::TMessage& m) { Handle(m); });
    // SetWindowLongPtrW returns the procedure it replaced, and that one becomes the next link of
    // the chain.
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(instance)));
  }
  void Handle(vcl::TMessage& m) {
    seen->push_back(m.Msg);
    m.Result = CallWindowProcW(previous, wnd, m.Msg, m.WParam, m.LParam);
    // Only the probe is scaled. With B over A, A turns 5 into 10 and B turns that 10 into 30.
    if (m.Msg == kProbe) m.Result *= factor;
  }
  // Unhooks when this hook is the current procedure (the top of the chain).
  bool Remove() {
    // A hook below the top has another hook's previous pointing at its instance, so restoring and
    // freeing it would leave that hook calling a freed thunk.
    if (GetWindowLongPtrW(wnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(instance)) return false;
    SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    // The instance is freed only after the window has its old procedure back, so the window never
    // points at freed memory.
    vcl::FreeObjectInstance(instance);
    instance = nullptr;
    return true;
  }
};

TEST(ObjectInstance, SubclassChainsAndUnhooksInReverseOrder) {
  HWND wnd = MakePlainWindow();
  ASSERT_NE(wnd, nullptr);
  std::vector<UINT> seenA, seenB;
  Hook a{wnd, 2, &seenA}, b{wnd, 3, &seenB};
  a.Install();
  EXPECT_EQ(SendMessageW(wnd, kProbe, 4, 0), 10);  // (4 + 1) * 2
  b.Install();
  EXPECT_EQ(SendMessageW(wnd, kProbe, 4, 0), 30);  // B over A over the window
  EXPECT_FALSE(a.Remove());                        // not on top: stays in the chain
  ASSERT_TRUE(b.Remove());
  EXPECT_EQ(SendMessageW(wnd, kProbe, 4, 0), 10);
  ASSERT_TRUE(a.Remove());
  EXPECT_EQ(SendMessageW(wnd, kProbe, 4, 0), 5);
  // Every message is recorded, not only probes: A saw the three sends made while it was hooked
  // (10, 30, 10) and B saw only the one made while it was on top.
  EXPECT_EQ(seenA.size(), 3u);
  EXPECT_EQ(seenB.size(), 1u);
  DestroyWindow(wnd);
}

TEST(ObjectInstance, ManyInstancesStayDistinctAndSlotsAreReused) {
  std::vector<void*> instances;
  std::vector<int> hits(300);
  for (int i = 0; i < 300; ++i)
    instances.push_back(vcl::MakeObjectInstance([&hits, i](vcl::TMessage& m) {
      ++hits[i];
      m.Result = i;
    }));
  // The loop samples indices 0, 37, 74 and so on up to 296: nine instances, each called exactly
  // once.
  for (int i = 0; i < 300; i += 37) {
    auto proc = reinterpret_cast<WNDPROC>(instances[i]);
    // The lambda never reads the window, so a null HWND is enough to call the thunk directly.
    EXPECT_EQ(CallWindowProcW(proc, nullptr, WM_NULL, 0, 0), i);
    EXPECT_EQ(hits[i], 1);
  }
  void* freed = instances[5];
  vcl::FreeObjectInstance(freed);
  void* again = vcl::MakeObjectInstance([](vcl::TMessage& m) { m.Result = -1; });
  // The next instance made takes the slot that was just freed.
  EXPECT_EQ(again, freed);
  EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(again), nullptr, WM_NULL, 0, 0), -1);
  // If the reuse check fails, this still makes the final loop free the new instance and not free
  // the old slot twice.
  instances[5] = again;
  for (void* p : instances) vcl::FreeObjectInstance(p);
}

TEST(ObjectInstance, ExceptionGoesToTheHandlerNotThroughTheSystem) {
  // A lambda with no captures can only use a static, which is why the counter is static.
  static int handled = 0;
  auto saved = vcl::WndProcExceptionHandler;
  vcl::WndProcExceptionHandler = [] {
    try {
      // A bare throw rethrows the exception now being handled, so the handler only works when it
      // is called from inside a catch.
      throw;
    } catch (const std::runtime_error&) {
      ++handled;
    }
  };
  HWND wnd = vcl::AllocateHWnd([](vcl::TMessage& m) {
    if (m.Msg == kProbe) throw std::runtime_error("boom");
  });
  // The exception stops at the handler, and the send returns 0 as if the message had gone
  // unanswered.
  EXPECT_EQ(SendMessageW(wnd, kProbe, 0, 0), 0);
  EXPECT_EQ(handled, 1);
  vcl::DeallocateHWnd(wnd);
  EXPECT_FALSE(IsWindow(wnd));
  // The saved handler is put back so later tests run with the default.
  vcl::WndProcExceptionHandler = saved;
}

}  // namespace
