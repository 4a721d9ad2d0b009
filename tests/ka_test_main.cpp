// main of every test program: COM for WIC, the package's start-up, then the tests.
#include <gtest/gtest.h>
#include <malloc.h>
#include <objbase.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "packages/ka_package.h"

#ifdef KA_CHECKED
// The checked build's programs fill what C++ frees with 0xDD and keep it from reuse until the
// newest 64 MiB of frees push it out: code that touches an object after it was freed (a control
// after a wait, say) reads the pattern, and a virtual call through it faults, instead of passing
// silently on memory that still looks alive. The heap's own bookkeeping would overwrite the
// start of a freed block at once, which is why blocks wait here before they are given back.
namespace {

constexpr size_t kHeld = 1 << 16;        // blocks
constexpr size_t kHeldBytes = 64 << 20;  // bytes
struct Quarantine {
  void* block[kHeld];
  size_t size[kHeld];
  size_t first, count, bytes;
};
Quarantine held;  // zero-initialised, never destroyed: frees after main still land here
SRWLOCK held_lock = SRWLOCK_INIT;

void Hold(void* p) {
  const size_t size = _msize(p);
  std::memset(p, 0xDD, size);
  void* out[8];
  int n_out = 0;
  AcquireSRWLockExclusive(&held_lock);
  while (held.count > 0 && (held.count == kHeld || held.bytes + size > kHeldBytes) && n_out < 8) {
    out[n_out++] = held.block[held.first];
    held.bytes -= held.size[held.first];
    held.first = (held.first + 1) % kHeld;
    --held.count;
  }
  const bool fits = held.count < kHeld && held.bytes + size <= kHeldBytes;
  if (fits) {
    const size_t at = (held.first + held.count) % kHeld;
    held.block[at] = p;
    held.size[at] = size;
    held.bytes += size;
    ++held.count;
  }
  ReleaseSRWLockExclusive(&held_lock);
  for (int i = 0; i < n_out; ++i) std::free(out[i]);
  if (!fits) std::free(p);
}

}  // namespace

void operator delete(void* p) noexcept {
  if (p) Hold(p);
}
void operator delete[](void* p) noexcept {
  if (p) Hold(p);
}
void operator delete(void* p, std::size_t) noexcept {
  if (p) Hold(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  if (p) Hold(p);
}
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ka_package::Initialize();
  const int rc = RUN_ALL_TESTS();
  ka_package::Finalize();
  CoUninitialize();
  return rc;
}
