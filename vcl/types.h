// The platform's point and rectangle types. They have the layout of Win32 POINT and RECT, so a
// pointer to one may be handed to a Win32 function through AsRECT/AsPOINT.
#pragma once

#include <windows.h>

#include <cstdint>

namespace vcl {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Right and Bottom are exclusive; nothing normalises a rectangle.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};

// Width cx and height cy.
using TSize = SIZE;

static_assert(sizeof(TPoint) == sizeof(POINT) && sizeof(TRect) == sizeof(RECT));

inline TPoint Point(int32_t x, int32_t y) { return {x, y}; }
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {left, top, right, bottom};
}
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}

inline RECT* AsRECT(TRect* r) { return reinterpret_cast<RECT*>(r); }
inline const RECT* AsRECT(const TRect* r) { return reinterpret_cast<const RECT*>(r); }
inline POINT* AsPOINT(TPoint* p) { return reinterpret_cast<POINT*>(p); }
inline const POINT* AsPOINT(const TPoint* p) { return reinterpret_cast<const POINT*>(p); }

}  // namespace vcl
