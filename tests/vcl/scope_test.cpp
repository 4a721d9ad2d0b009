// The scope guards: which run on which way out of a scope, and whose exception leaves it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "vcl/scope.h"

namespace {

struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(Scope, ExitRunsOnEveryWayOutFailOnlyWhenAnExceptionLeaves) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "left by an exception" : "left normally");
    int exits = 0, fails = 0, value = 1;
    try {
      vcl::ScopeExit exit([&] { ++exits; });
      vcl::ScopeFail fail([&] { ++fails; });
      vcl::Restorer restore(value);
      value = 2;
      if (throws) throw Fault("body");
    } catch (const Fault&) {
    }
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(fails, throws ? 1 : 0);
    EXPECT_EQ(value, 1);
  }
}

TEST(Scope, ACleanUpThatThrowsPassesItOnUnlessAnEarlierFaultIsLeaving) {
  for (const bool body_throws : {false, true}) {
    std::string caught;
    try {
      vcl::ScopeExit exit([] { throw Fault("clean-up"); });
      if (body_throws) throw Fault("body");
    } catch (const Fault& e) {
      caught = e.what();
    }
    EXPECT_EQ(caught, body_throws ? "body" : "clean-up");
  }
}

// A scope left normally inside a destructor that runs while an exception leaves another scope is
// still left normally: its undo does not run.
TEST(Scope, AScopeInADestructorRunDuringUnwindingEndsNormally) {
  bool undone = false;
  struct Unwound {
    bool& undone;
    ~Unwound() {
      vcl::ScopeFail undo([this] { undone = true; });
    }
  };
  try {
    Unwound unwound{undone};
    throw Fault("body");
  } catch (const Fault&) {
  }
  EXPECT_FALSE(undone);
}

}  // namespace
