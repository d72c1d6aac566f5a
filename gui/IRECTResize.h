#pragma once

#include "gui/IRECT.h"

#include <cstdint>

class IResize;

// How one coordinate of a control's layout follows the GUI scale.
enum IRECTResizeMode
{
  kRectKeep = 0,          // unchanged at every scale
  kRectAnchorRight = 1,   // measured from the reference GUI's right edge
  kRectAnchorBottom = 2,  // measured from the reference GUI's bottom edge
  kRectScale = 3          // times the scale of its direction
};

// One anchored coordinate: a value and its IRECTResizeMode.
struct IRECTp
{
  int32_t mValue = 0;
  int32_t mMode = kRectKeep;

  constexpr IRECTp() = default;
  constexpr IRECTp(int32_t value, int32_t mode) : mValue(value), mMode(mode) {}
};

// The same record for the edge set (variant 1).
struct IRECTp1 : IRECTp
{
  using IRECTp::IRECTp;
};

// The scalable layout of a control. Variant 0 uses left, top, width and
// height; variant 1 the four edges; any other variant gives the empty
// rectangle. All zero for a control that never scales.
struct IRECTResize
{
  IRECTp L, T, W, H;
  IRECTp1 L1, T1, R1, B1;
  int32_t mVariant = 0;

  constexpr IRECTResize() = default;
  // Variant 0.
  constexpr IRECTResize(IRECTp l, IRECTp t, IRECTp w, IRECTp h) : L(l), T(t), W(w), H(h) {}
  // Variant 1.
  static constexpr IRECTResize FromEdges(IRECTp1 l, IRECTp1 t, IRECTp1 r, IRECTp1 b)
  {
    IRECTResize res;
    res.L1 = l;
    res.T1 = t;
    res.R1 = r;
    res.B1 = b;
    res.mVariant = 1;
    return res;
  }

  // The rectangle at r's reference size and scale. Every coordinate is
  // truncated on its own, so a right edge is trunc(L s) + trunc(W s).
  IRECT GetResizedRECT(const IResize* r) const;
};
