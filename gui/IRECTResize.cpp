#include "gui/IRECTResize.h"

#include "gui/IResize.h"

namespace
{
// One value: scaled, measured from the reference edge of its own anchor
// mode, or kept. The other direction's anchor leaves it as it is.
int32_t Follow(const IRECTp& p, int anchorMode, int32_t refSize, double scale)
{
  if (p.mMode == kRectScale)
    return static_cast<int32_t>(p.mValue * scale);
  if (p.mMode == anchorMode)
    return static_cast<int32_t>((p.mValue + refSize) * scale);
  return p.mValue;
}

int32_t Horizontal(const IRECTp& p, const IResize& r)
{
  return Follow(p, kRectAnchorRight, r.mRefWidth, r.mScaleX);
}

int32_t Vertical(const IRECTp& p, const IResize& r)
{
  return Follow(p, kRectAnchorBottom, r.mRefHeight, r.mScaleY);
}
}  // namespace

IRECT IRECTResize::GetResizedRECT(const IResize* r) const
{
  if (!r)
    return IRECT();
  switch (mVariant)
  {
    case 0:
    {
      // An anchored width or height is taken from its own value, as an
      // anchored edge would be; no control lays itself out that way.
      const int32_t l = Horizontal(L, *r);
      const int32_t t = Vertical(T, *r);
      return IRECT(l, t, l + Horizontal(W, *r), t + Vertical(H, *r));
    }
    case 1:
      return IRECT(Horizontal(L1, *r), Vertical(T1, *r), Horizontal(R1, *r), Vertical(B1, *r));
    default:
      return IRECT();
  }
}
