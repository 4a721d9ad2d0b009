// The checked build's test programs fill what C++ frees (ka_test_main.cpp): an object read after
// it was freed shows the fill instead of the values it had, so use after free shows in the tests.
#include <gtest/gtest.h>

#include <cstdint>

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
#endif
