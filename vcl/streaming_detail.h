// Shared by the source files of the streaming unit only.
#pragma once

#include <tuple>

namespace vcl {

namespace detail {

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

}  // namespace detail

}  // namespace vcl
