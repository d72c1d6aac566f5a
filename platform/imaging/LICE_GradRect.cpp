/*
 * Fills a clipped block with per-channel linear ramps, working out each pixel's channels from its
 * offset to the unclipped top-left corner and blending them at full weight.
 */
#include "platform/imaging/LICE_GradRect.h"

#include "platform/imaging/LICE_Blend.h"

#include <algorithm>

namespace
{
unsigned ChannelByte(double v)
{
  // Negative values and NaN both fail the test and give 0.
  if (!(v > 0.0))
    return 0u;
  // Example: 0.5 gives 127.5 + 0.5, which becomes 128.
  return v >= 1.0 ? 255u : static_cast<unsigned>(v * 255.0 + 0.5);
}
}  // namespace

void LICE_GradRect(LICE_IBitmap* dest, int dstx, int dsty, int dstw, int dsth, float ir, float ig, float ib, float ia,
                   float drdx, float dgdx, float dbdx, float dadx, float drdy, float dgdy, float dbdy, float dady,
                   int mode)
{
  if (!dest || !dest->getBits())
    return;
  const LICE_Box box = dest->drawBox();
  // long long keeps dstx + dstw from overflowing int.
  const long long x0 = std::max<long long>(dstx, box.left);
  const long long y0 = std::max<long long>(dsty, box.top);
  const long long x1 = std::min<long long>(static_cast<long long>(dstx) + dstw, box.right);
  const long long y1 = std::min<long long>(static_cast<long long>(dsty) + dsth, box.bottom);
  for (long long y = y0; y < y1; ++y)
  {
    // The offset is measured from dsty, not from the clipped top, so clipping does not shift the
    // ramp.
    const double j = static_cast<double>(y - dsty);
    LICE_pixel* row = dest->getBits() + y * dest->getRowSpan();
    for (long long x = x0; x < x1; ++x)
    {
      const double i = static_cast<double>(x - dstx);
      const LICE_pixel p = LICE_RGBA(ChannelByte(ir + drdx * i + drdy * j), ChannelByte(ig + dgdx * i + dgdy * j),
                                     ChannelByte(ib + dbdx * i + dbdy * j), ChannelByte(ia + dadx * i + dady * j));
      // The weight is 256, so the gradient's own alpha is the only opacity, and it counts only
      // under LICE_BLIT_USE_ALPHA.
      LICE_BlendPixel(row + x, p, 256, mode);
    }
  }
}
