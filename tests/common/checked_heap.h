// The checked build's test programs hold back what C++ frees, filled with a pattern
// (tests/ka_test_main.cpp).
#pragma once

#ifdef KA_CHECKED
namespace checked_heap {

// Gives every held block back to the heap, each checked first: a block whose fill changed was
// written after it was freed, and the program ends naming the block's size.
void ReleaseHeldBlocks();

}  // namespace checked_heap
#endif
