#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle in GUI pixels, origin at the editor's top left, y downwards.
// L and T lie inside, R and B outside. (0, 0, 0, 0) is the empty rectangle,
// and only that one: a zero-width rectangle elsewhere is not "empty" by this
// test, though it contains no point.
struct IRECT
{
  int32_t L = 0;
  int32_t T = 0;
  int32_t R = 0;
  int32_t B = 0;

  constexpr IRECT() = default;
  constexpr IRECT(int32_t l, int32_t t, int32_t r, int32_t b) : L(l), T(t), R(r), B(b) {}

  constexpr bool Empty() const { return L == 0 && T == 0 && R == 0 && B == 0; }
  constexpr int32_t W() const { return R - L; }
  constexpr int32_t H() const { return B - T; }

  // The hit test of every control.
  constexpr bool Contains(int x, int y) const
  {
    return !Empty() && x >= L && x < R && y >= T && y < B;
  }

  // The far edges compare with >=, so a rectangle whose R equals the
  // other's L intersects it, but not the reverse. The redraw depends on the
  // order it asks in (invalid area first, control second).
  constexpr bool Intersects(const IRECT& other) const
  {
    return !Empty() && !other.Empty() && R >= other.L && L < other.R && B >= other.T &&
           T < other.B;
  }

  constexpr IRECT Intersect(const IRECT& other) const
  {
    if (!Intersects(other))
      return IRECT();
    return IRECT(std::max(L, other.L), std::max(T, other.T), std::min(R, other.R),
                 std::min(B, other.B));
  }

  // The bounding box; an empty side gives the other side unchanged.
  constexpr IRECT Union(const IRECT& other) const
  {
    if (Empty())
      return other;
    if (other.Empty())
      return *this;
    return IRECT(std::min(L, other.L), std::min(T, other.T), std::max(R, other.R),
                 std::max(B, other.B));
  }

  constexpr bool operator==(const IRECT& o) const
  {
    return L == o.L && T == o.T && R == o.R && B == o.B;
  }
  constexpr bool operator!=(const IRECT& o) const { return !(*this == o); }
};
