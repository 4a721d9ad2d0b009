// The checked build's test programs fill what C++ frees (ka_test_main.cpp): an object read after
// it was freed shows the fill instead of the values it had, and one written after it was freed
// ends the program, so use after free shows in the tests.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/common/checked_heap.h"

#ifdef KA_CHECKED
TEST(CheckedHeap, AnObjectReadAfterItWasFreedShowsTheFill) {
  struct Object {
    virtual ~Object() = default;
    uint32_t value = 0x12345678;
  };
  auto* object = new Object;
  const volatile uint32_t* value = &object->value;
  const volatile uintptr_t* table = reinterpret_cast<const volatile uintptr_t*>(object);
  delete object;
  EXPECT_EQ(*value, 0xDDDDDDDDu);
  EXPECT_EQ(*table, static_cast<uintptr_t>(0xDDDDDDDDDDDDDDDDull)) << "a virtual call would go through this";
}

TEST(CheckedHeap, ABlockWrittenAfterItWasFreedIsReportedWithItsSize) {
  auto write_after_free = [] {
    auto* block = new uint8_t[200];
    volatile uint8_t* byte = block + 150;
    delete[] block;
    *byte = 1;
    checked_heap::ReleaseHeldBlocks();
  };
  EXPECT_DEATH(write_after_free(), "a freed block of \\d+ bytes was written after it was freed \\(byte 150 is 0x01");
  // Blocks left as they were go back without a word.
  delete[] new uint8_t[200];
  checked_heap::ReleaseHeldBlocks();
}
#endif
