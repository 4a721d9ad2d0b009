// Preconditions of routines that neither clip nor check by design (kernels, blitters): in the
// checked build (KA_CHECKED defined) a broken one stops the program with the condition and its
// place; in every other build KA_ASSERT compiles to nothing.
#pragma once

#ifdef KA_CHECKED
#include <cstdio>
#include <cstdlib>

namespace ka_assert_detail {
[[noreturn]] inline void Fail(const char* Condition, const char* File, int Line) {
  std::fprintf(stderr, "%s:%d: precondition failed: %s\n", File, Line, Condition);
  std::fflush(stderr);
  std::abort();
}
}  // namespace ka_assert_detail

#define KA_ASSERT(condition) ((condition) ? (void)0 : ::ka_assert_detail::Fail(#condition, __FILE__, __LINE__))
#else
// The condition stays in the code unevaluated, so that what only it reads counts as used.
#define KA_ASSERT(condition) ((void)sizeof((condition) ? 1 : 0))
#endif
