// What a scope does on its way out, however it leaves (the platform's try ... finally): a function
// run at the end, and variables put back to the values they had.
#pragma once

#include <tuple>
#include <utility>

namespace vcl {

// Runs Fn when the scope ends: vcl::ScopeExit done([&] { busy = false; });
template <class Fn>
class ScopeExit {
 public:
  explicit ScopeExit(Fn F) : fn_(std::move(F)) {}
  ~ScopeExit() { fn_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  Fn fn_;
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
