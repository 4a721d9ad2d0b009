// Import redirection on two DLLs of the tests' own: ka_hook_caller imports KaHookTargetValue
// (which returns 7) from ka_hook_target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/ka_winapi.h"

namespace {

using namespace ka_winapi;

using TValue = int (*)();

// Returns 42 rather than the target's 7, so each check can tell from a call's result alone whether
// the call was redirected.
int Replacement() { return 42; }

class WinApiHook : public testing::Test {
 protected:
  void SetUp() override {
    caller = LoadLibraryW(L"ka_hook_caller.dll");
    ASSERT_NE(caller, nullptr);
    callerValue = reinterpret_cast<TValue>(reinterpret_cast<void*>(GetProcAddress(caller, "KaHookCallerValue")));
    // KaHookCallerStub is called once and the pointer it returns is kept. The tests pass it to
    // HookAPICall as the original call, and they also call it as a TValue.
    callerStub = reinterpret_cast<void* (*)()>(reinterpret_cast<void*>(GetProcAddress(caller, "KaHookCallerStub")))();
    target = reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ka_hook_target.dll"), "KaHookTargetValue"));
    ASSERT_NE(target, nullptr);
  }
  void TearDown() override {
    // Runs even after a test has unhooked already. The first test shows that once saved is cleared
    // this does nothing, so a test that stops early still has its hook undone before the DLL is
    // freed.
    UnhookAPICall(callerStub, reinterpret_cast<void*>(&Replacement), saved);
    FreeLibrary(caller);
  }

  HMODULE caller = nullptr;
  TValue callerValue = nullptr;
  void* callerStub = nullptr;
  void* target = nullptr;
  // HookAPICall fills this with the original target and UnhookAPICall clears it; while it is
  // non-null a further hook does nothing.
  void* saved = nullptr;
};

TEST_F(WinApiHook, RedirectsTheImportOfEveryModuleAndRestoresIt) {
  ASSERT_EQ(callerValue(), 7);
  HookAPICall(L"ka_hook_target.dll", L"KaHookTargetValue", callerStub,
              reinterpret_cast<void*>(&Replacement), saved);
  EXPECT_EQ(saved, target);
  EXPECT_EQ(callerValue(), 42);
  EXPECT_EQ(reinterpret_cast<TValue>(callerStub)(), 42);

  // A second hook while SaveAPICall is set does nothing.
  void* const before = saved;
  // The replacement here is the original target. If this hook acted, callerValue would return 7
  // again and saved would change, so 42 and an unchanged saved prove it was skipped.
  HookAPICall(L"ka_hook_target.dll", L"KaHookTargetValue", callerStub, target, saved);
  EXPECT_EQ(saved, before);
  EXPECT_EQ(callerValue(), 42);

  UnhookAPICall(callerStub, reinterpret_cast<void*>(&Replacement), saved);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(callerValue(), 7);

  // Without SaveAPICall there is nothing to undo.
  UnhookAPICall(callerStub, reinterpret_cast<void*>(&Replacement), saved);
  EXPECT_EQ(callerValue(), 7);
}

TEST_F(WinApiHook, MissingExportRedirectsNothing) {
  HookAPICall(L"ka_hook_target.dll", L"NoSuchFunction", callerStub,
              reinterpret_cast<void*>(&Replacement), saved);
  // A missing export and a missing module both leave saved null and every call still reaching the
  // 7 of the original.
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(callerValue(), 7);
  EXPECT_EQ(reinterpret_cast<TValue>(callerStub)(), 7);
  HookAPICall(L"no_such_module.dll", L"KaHookTargetValue", callerStub,
              reinterpret_cast<void*>(&Replacement), saved);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(callerValue(), 7);
}

// An indirect jump whose slot is no import slot (as a hand-made stub has) is redirected too.
TEST_F(WinApiHook, RedirectsTheJumpOfTheOriginalCall) {
  auto* code = static_cast<uint8_t*>(
      VirtualAlloc(nullptr, 64, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
  ASSERT_NE(code, nullptr);
  // The slot sits 8 bytes into the block, just past the 6-byte jump written at bytes 0 to 5.
  void** slot = reinterpret_cast<void**>(code + 8);
  *slot = target;
#ifdef _WIN64
  const int32_t operand = 2;  // the slot lies 2 bytes after the 6-byte jump
#else
  // A 32-bit indirect jump takes the slot's absolute address instead of an offset; the cast keeps
  // 32 bits, which is the whole address in a 32-bit process.
  const int32_t operand = static_cast<int32_t>(reinterpret_cast<uintptr_t>(slot));
#endif
  code[0] = 0xFF;
  code[1] = 0x25;
  std::memcpy(code + 2, &operand, sizeof operand);
  // The bytes were written as data, so the instruction cache is flushed before the block runs as
  // code.
  FlushInstructionCache(GetCurrentProcess(), code, 64);
  const auto stub = reinterpret_cast<TValue>(code);
  ASSERT_EQ(stub(), 7);

  void* next = nullptr;
  // Patching through the hand-made stub also redirects the caller's import. next receives what
  // UnpatchAPI needs to put the original target back into the slot.
  EXPECT_TRUE(ka_winapi::detail::PatchAPI(L"ka_hook_target.dll", L"KaHookTargetValue", code, next,
                               reinterpret_cast<void*>(&Replacement)));
  EXPECT_EQ(stub(), 42);
  EXPECT_EQ(callerValue(), 42);
  ka_winapi::detail::UnpatchAPI(code, next, reinterpret_cast<void*>(&Replacement));
  EXPECT_EQ(*slot, target);
  EXPECT_EQ(stub(), 7);
  EXPECT_EQ(callerValue(), 7);
  VirtualFree(code, 0, MEM_RELEASE);
}

TEST(WinApiModules, ModuleListAndHeaders) {
  const ka_winapi::detail::TDAModule modules = ka_winapi::detail::GetModuleList();
  const auto self = std::find_if(modules.begin(), modules.end(), [](const ka_winapi::detail::TModule& m) {
    return m.handle == reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr));
  });
  ASSERT_NE(self, modules.end());
  EXPECT_EQ(self->fileName, L"core_tests.exe");
  EXPECT_TRUE(std::any_of(modules.begin(), modules.end(), [](const ka_winapi::detail::TModule& m) {
    return _wcsicmp(m.fileName.c_str(), L"kernel32.dll") == 0;
  }));

  EXPECT_NE(ka_winapi::detail::GetImageNtHeaders(self->handle), nullptr);
  int local = 0;
  // None of these is a module base: 0, 1, a stack variable, the vector object, and an address
  // inside the executable's image but 0x1000 bytes past its base. GetImageNtHeaders must return
  // null for each.
  const uintptr_t notImages[] = {0, 1, reinterpret_cast<uintptr_t>(&local),
                                 reinterpret_cast<uintptr_t>(&modules),
                                 self->handle + 0x1000};
  for (uintptr_t address : notImages) EXPECT_EQ(ka_winapi::detail::GetImageNtHeaders(address), nullptr);
}

}  // namespace
