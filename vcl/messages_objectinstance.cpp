// Window procedures bound to object methods: a few bytes of machine code per instance that put the
// method's record where the window handle was and jump to one shared procedure.
#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "vcl/messages.h"
#include "vcl/scope.h"
#include "vcl/sysutils.h"

namespace vcl {

void (*WndProcExceptionHandler)() = nullptr;

namespace {

struct MethodRecord {
  TWndMethod method;
};

LRESULT CALLBACK StdWndProc(HWND record, UINT msg, WPARAM wparam, LPARAM lparam) {
  TMessage message{msg, wparam, lparam, 0};
  try {
    reinterpret_cast<MethodRecord*>(record)->method(message);
  } catch (...) {
    if (WndProcExceptionHandler) WndProcExceptionHandler();
  }
  return message.Result;
}

constexpr size_t kSlotSize = 32;
constexpr size_t kBlockSize = 4096;

#if defined(_WIN64)
// mov rcx, record ; mov rax, StdWndProc ; jmp rax
void WriteThunk(uint8_t* code, MethodRecord* record) {
  const void* target = reinterpret_cast<const void*>(&StdWndProc);
  code[0] = 0x48; code[1] = 0xB9;
  std::memcpy(code + 2, &record, 8);
  code[10] = 0x48; code[11] = 0xB8;
  std::memcpy(code + 12, &target, 8);
  code[20] = 0xFF; code[21] = 0xE0;
}
MethodRecord* ThunkRecord(const uint8_t* code) {
  MethodRecord* record;
  std::memcpy(&record, code + 2, sizeof record);
  return record;
}
#else
// mov dword [esp+4], record ; mov eax, StdWndProc ; jmp eax   (stdcall: the handle is at esp+4)
void WriteThunk(uint8_t* code, MethodRecord* record) {
  const void* target = reinterpret_cast<const void*>(&StdWndProc);
  code[0] = 0xC7; code[1] = 0x44; code[2] = 0x24; code[3] = 0x04;
  std::memcpy(code + 4, &record, 4);
  code[8] = 0xB8;
  std::memcpy(code + 9, &target, 4);
  code[13] = 0xFF; code[14] = 0xE0;
}
MethodRecord* ThunkRecord(const uint8_t* code) {
  MethodRecord* record;
  std::memcpy(&record, code + 4, sizeof record);
  return record;
}
#endif

// Executable slots are kept for the process's life and reused; only the records are freed.
std::vector<uint8_t*>& FreeSlots() {
  static std::vector<uint8_t*> slots;
  return slots;
}

uint8_t* TakeSlot() {
  auto& slots = FreeSlots();
  if (slots.empty()) {
    auto* block = static_cast<uint8_t*>(
        VirtualAlloc(nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!block) throw EOutOfResources(L"Cannot allocate an object instance");
    for (size_t offset = kBlockSize; offset >= kSlotSize; offset -= kSlotSize)
      slots.push_back(block + offset - kSlotSize);
  }
  uint8_t* slot = slots.back();
  slots.pop_back();
  return slot;
}

}  // namespace

void* MakeObjectInstance(TWndMethod Method) {
  std::unique_ptr<MethodRecord> record(new MethodRecord{std::move(Method)});
  uint8_t* slot = TakeSlot();
  WriteThunk(slot, record.release());
  FlushInstructionCache(GetCurrentProcess(), slot, kSlotSize);
  return slot;
}

void FreeObjectInstance(void* ObjectInstance) {
  if (!ObjectInstance) return;
  auto* slot = static_cast<uint8_t*>(ObjectInstance);
  delete ThunkRecord(slot);
  std::memset(slot, 0xCC, kSlotSize);  // a stale call traps instead of running a freed method
  FreeSlots().push_back(slot);
}

namespace {

constexpr wchar_t kUtilWindowClass[] = L"TKaUtilWindow";

void RegisterUtilWindowClass() {
  WNDCLASSW existing;
  if (GetClassInfoW(GetModuleHandleW(nullptr), kUtilWindowClass, &existing)) return;
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kUtilWindowClass;
  if (!RegisterClassW(&wc)) throw EOutOfResources(L"Cannot register the utility window class");
}

}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
  RegisterUtilWindowClass();
  HWND wnd = CreateWindowExW(WS_EX_TOOLWINDOW, kUtilWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!wnd) throw EOutOfResources(L"Cannot create a utility window");
  if (!Method) {
    Method = [wnd](TMessage& m) { m.Result = DefWindowProcW(wnd, m.Msg, m.WParam, m.LParam); };
  }
  ScopeFail destroy([wnd] { DestroyWindow(wnd); });
  void* instance = MakeObjectInstance(std::move(Method));
  SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(instance));
  return wnd;
}

void DeallocateHWnd(HWND Wnd) {
  if (!Wnd) return;
  auto instance = SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
  DestroyWindow(Wnd);
  FreeObjectInstance(reinterpret_cast<void*>(instance));
}

}  // namespace vcl
