// main of every test program: COM for WIC, the package's start-up, then the tests.
#include <gtest/gtest.h>
#include <malloc.h>
#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "packages/ka_package.h"
#include "tests/common/checked_heap.h"

#ifdef KA_CHECKED
// The checked build's programs fill what C++ frees with 0xDD and keep it from reuse until the
// newest 64 MiB of frees push it out: code that touches an object after it was freed (a control
// after a wait, say) reads the pattern, and a virtual call through it faults, instead of passing
// silently on memory that still looks alive. The heap's own bookkeeping would overwrite the
// start of a freed block at once, which is why blocks wait here before they are given back.
// A write after free changes the fill: the blocks a test freed are checked when it ends, each
// block when it is given back and every block still held when the tests end; a changed one ends
// the program, naming the block's size.
namespace {

constexpr unsigned char kFill = 0xDD;
constexpr size_t kHeld = 1 << 16;        // blocks
constexpr size_t kHeldBytes = 64 << 20;  // bytes
struct Quarantine {
  void* block[kHeld];
  size_t size[kHeld];
  size_t first, count, bytes;
  uint64_t pushes;  // blocks ever held
};
Quarantine held;  // zero-initialised, never destroyed: frees after main still land here
SRWLOCK held_lock = SRWLOCK_INIT;

// Ends the program: the tests' results mean nothing once freed memory was written. Where tells
// which test freed and wrote it, or was running when it showed.
[[noreturn]] void ReportWrittenBlock(size_t Size, size_t Offset, unsigned char Byte, const char* Where,
                                     const testing::TestInfo* Test) {
  std::fflush(stdout);
  std::fprintf(stderr, "checked heap: a freed block of %zu bytes was written after it was freed (byte %zu is 0x%02X)",
               Size, Offset, Byte);
  if (Test) std::fprintf(stderr, ", %s %s.%s", Where, Test->test_suite_name(), Test->name());
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
  std::_Exit(3);
}

void Check(const void* Block, size_t Size, const char* Where, const testing::TestInfo* Test) {
  const auto* bytes = static_cast<const unsigned char*>(Block);
  for (size_t i = 0; i < Size; ++i)
    if (bytes[i] != kFill) ReportWrittenBlock(Size, i, bytes[i], Where, Test);
}

void CheckAndFree(void* Block, size_t Size) {
  Check(Block, Size, "found while running", testing::UnitTest::GetInstance()->current_test_info());
  std::free(Block);
}

void Hold(void* p) {
  const size_t size = _msize(p);
  std::memset(p, kFill, size);
  void* out[8];
  size_t out_size[8];
  int n_out = 0;
  AcquireSRWLockExclusive(&held_lock);
  while (held.count > 0 && (held.count == kHeld || held.bytes + size > kHeldBytes) && n_out < 8) {
    out[n_out] = held.block[held.first];
    out_size[n_out++] = held.size[held.first];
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
    ++held.pushes;
  }
  ReleaseSRWLockExclusive(&held_lock);
  for (int i = 0; i < n_out; ++i) CheckAndFree(out[i], out_size[i]);
  if (!fits) std::free(p);
}

// Checks, when each test ends, the blocks it freed that are still held.
class WrittenBlockCheck : public testing::EmptyTestEventListener {
  uint64_t start_ = 0;

  void OnTestStart(const testing::TestInfo&) override {
    AcquireSRWLockExclusive(&held_lock);
    start_ = held.pushes;
    ReleaseSRWLockExclusive(&held_lock);
  }
  void OnTestEnd(const testing::TestInfo& Test) override {
    AcquireSRWLockExclusive(&held_lock);
    const size_t freed = static_cast<size_t>(std::min<uint64_t>(held.pushes - start_, held.count));
    for (size_t i = held.count - freed; i < held.count; ++i) {
      const size_t at = (held.first + i) % kHeld;
      Check(held.block[at], held.size[at], "freed and written in", &Test);
    }
    ReleaseSRWLockExclusive(&held_lock);
  }
};

}  // namespace

namespace checked_heap {

void ReleaseHeldBlocks() {
  AcquireSRWLockExclusive(&held_lock);
  while (held.count > 0) {
    CheckAndFree(held.block[held.first], held.size[held.first]);
    held.bytes -= held.size[held.first];
    held.first = (held.first + 1) % kHeld;
    --held.count;
  }
  ReleaseSRWLockExclusive(&held_lock);
}

}  // namespace checked_heap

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
#ifdef KA_CHECKED
  testing::UnitTest::GetInstance()->listeners().Append(new WrittenBlockCheck);
#endif
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ka_package::Initialize();
  const int rc = RUN_ALL_TESTS();
  ka_package::Finalize();
  CoUninitialize();
#ifdef KA_CHECKED
  checked_heap::ReleaseHeldBlocks();
#endif
  return rc;
}
