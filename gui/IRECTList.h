#pragma once

#include "gui/IRECT.h"

// A short list of rectangles that keeps them apart: a rectangle added near
// one already there (within kGap pixels, so that the areas the view draws,
// a pixel wider and taller, never overlap) is merged with it into their
// bounding box, and so on until none is near another. A wide control can
// still be met by two of them: each pass is clipped to its own rectangle.
// Past kMaxRects rectangles the list becomes their bounding box alone.
// Fixed storage: adding never allocates.
class IRECTList
{
public:
  static constexpr int kMaxRects = 32;
  static constexpr int kGap = 3;

  void Clear() { mSize = 0; }
  int Size() const { return mSize; }
  const IRECT& Get(int i) const { return mRects[i]; }
  const IRECT* begin() const { return mRects; }
  const IRECT* end() const { return mRects + mSize; }

  // An empty rectangle adds nothing.
  void Add(IRECT r)
  {
    if (r.Empty())
      return;
    for (int i = 0; i < mSize;)
    {
      if (Near(mRects[i], r))
      {
        r = r.Union(mRects[i]);
        mRects[i] = mRects[--mSize];
        i = 0;
      }
      else
      {
        ++i;
      }
    }
    if (mSize == kMaxRects)
    {
      for (int i = 0; i < mSize; ++i)
        r = r.Union(mRects[i]);
      mSize = 0;
    }
    mRects[mSize++] = r;
  }

  IRECT Bounds() const
  {
    IRECT u;
    for (const IRECT& r : *this)
      u = u.Union(r);
    return u;
  }

private:
  static bool Near(const IRECT& a, const IRECT& b)
  {
    return a.L - kGap < b.R && b.L < a.R + kGap && a.T - kGap < b.B && b.T < a.B + kGap;
  }

  IRECT mRects[kMaxRects];
  int mSize = 0;
};
