// The common core of a property setter.
#pragma once

namespace vcl {

// Field takes Value; true when that changed it, so that the setter repaints or recomputes only
// then: if (vcl::Change(FSpacing, Value)) Repaint();
template <class T, class V>
bool Change(T& Field, const V& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace vcl
