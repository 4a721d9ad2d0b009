// What a scope does on its way out, however it leaves (the platform's try ... finally): a function
// run at the end, a function run only when an exception leaves, and variables put back to the
// values they had.
#pragma once

#include <exception>
#include <tuple>
#include <utility>

namespace vcl {

namespace detail {
// Runs Fn as a scope ends, when Always or when an exception is leaving it. A clean-up that throws
// as the scope ends normally passes its exception on; one that throws while an exception is
// already leaving is dropped, so that the first fault is the one reported.
template <class Fn, bool Always>
class ScopeGuard {
 public:
  explicit ScopeGuard(Fn F) : fn_(std::move(F)), exceptions_(std::uncaught_exceptions()) {}
  ~ScopeGuard() noexcept(false) {
    if (std::uncaught_exceptions() == exceptions_) {
      if constexpr (Always) fn_();
      return;
    }
    try {
      fn_();
    } catch (...) {
    }
  }
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;

 private:
  Fn fn_;
  int exceptions_;
};
}  // namespace detail

// Runs Fn when the scope ends: vcl::ScopeExit done([&] { busy = false; });
template <class Fn>
class ScopeExit : public detail::ScopeGuard<Fn, true> {
 public:
  explicit ScopeExit(Fn F) : detail::ScopeGuard<Fn, true>(std::move(F)) {}
};

// Runs Fn only when an exception leaves the scope, to undo what is half done:
// vcl::ScopeFail undo([&] { showing_ = !show; });
template <class Fn>
class ScopeFail : public detail::ScopeGuard<Fn, false> {
 public:
  explicit ScopeFail(Fn F) : detail::ScopeGuard<Fn, false>(std::move(F)) {}
};

// Puts the given variables back to the values they have now when the scope ends.
template <class... T>
class Restorer {
 public:
  explicit Restorer(T&... vars) : refs_(vars...), saved_(vars...) {}
  ~Restorer() { refs_ = saved_; }
  Restorer(const Restorer&) = delete;
  Restorer& operator=(const Restorer&) = delete;

 private:
  std::tuple<T&...> refs_;
  std::tuple<T...> saved_;
};

}  // namespace vcl
