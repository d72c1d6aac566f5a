/*
 * Builds a 3 × 265 table of signed bytes on the first call to Entry, holding it in a
 * function-local static. Each family's rows are filled by rounding a straight line between each
 * pair of neighbouring anchor rows. Entry clamps the index into the table before reading it.
 */
#include "dsp/CKernelDesignTable.h"

#include <array>
#include <cmath>

namespace
{
struct Anchor
{
  int32_t index;
  int8_t value[3];  // wide, medium, narrow
};

// Measured rows; the rows between are interpolated linearly, which keeps the
// window power and length smooth in the attenuation.
const Anchor kAnchors[] = {
  {0, {-127, -113, -15}}, {10, {-91, -82, -17}}, {23, {44, 13, 6}},  {25, {57, 28, 9}},
  {50, {52, 49, 27}},     {100, {6, -13, 59}},   {264, {40, 72, -98}},
};

using Table = std::array<std::array<int8_t, CKernelDesignTable::kSize>, 3>;

Table MakeTable()
{
  Table t{};
  const int32_t count = int32_t(sizeof(kAnchors) / sizeof(kAnchors[0]));
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t a = 0; a + 1 < count; ++a)
    {
      const Anchor& lo = kAnchors[a];
      const Anchor& hi = kAnchors[a + 1];
      for (int32_t i = lo.index; i <= hi.index; ++i)
      {
        const double u = double(i - lo.index) / double(hi.index - lo.index);
        const double v = lo.value[f] + u * (hi.value[f] - lo.value[f]);
        // std::lround rounds halves away from zero, so wide row 24, halfway between 44 and 57, is
        // 50.5 and becomes 51.
        t[f][i] = int8_t(std::lround(v));
      }
    }
  return t;
}
}  // namespace

int8_t CKernelDesignTable::Entry(EFamily family, int32_t index)
{
  static const Table table = MakeTable();
  // An index below 0 reads row 0, and one of kSize or more reads row 264.
  if (index < 0)
    index = 0;
  if (index >= kSize)
    index = kSize - 1;
  return table[family][index];
}
