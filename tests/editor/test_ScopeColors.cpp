/*
 * Checks the scope's fixed colour table filled by FillScopeColors, and the frequency palette
 * colour returned by FrequencyPaletteColor.
 */
#include "editor/ScopeColors.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ScopeColors, TableHoldsTheDrawingColoursByNumber)
{
  IColor c[kScopeNumColors];
  FillScopeColors(c);
  EXPECT_EQ(c[0], IColor(255, 151, 151, 151));
  EXPECT_EQ(c[2], IColor(128, 19, 19, 19));
  EXPECT_EQ(c[8], IColor(255, 205, 146, 3));
  EXPECT_EQ(c[14], IColor(223, 255, 170, 170));
  EXPECT_EQ(c[23], IColor(255, 240, 235, 245));
  EXPECT_EQ(c[24], IColor(255, 240, 100, 100));
  EXPECT_EQ(c[36], IColor(64, 58, 63, 68));
  EXPECT_EQ(c[46], IColor(64, 255, 255, 127));
  EXPECT_EQ(c[50], IColor(64, 1, 207, 247));
}

TEST(ScopeColors, PaletteRunsFromRedAtTenHertzToPurpleAtTwentyTwoKilohertz)
{
  // t = 7 ln(f / 10) / ln 2200 places f between palette entries k = floor t
  // and k + 1; the components are truncated.
  const auto at = [](double t) { return 10.0 * std::pow(2200.0, t / 7.0); };
  struct Case
  {
    double freq;
    IColor color;
  };
  // Frequencies at or below 10 Hz all take the first entry, and those at or above 22 kHz the last,
  // so the palette is clamped at both ends.
  const Case cases[] = {
      {0.0, IColor(255, 231, 33, 75)},      {5.0, IColor(255, 231, 33, 75)},
      {10.0, IColor(255, 231, 33, 75)},     {at(0.25), IColor(255, 233, 52, 68)},
      {at(6.1), IColor(255, 56, 55, 141)},  {22000.0, IColor(255, 135, 45, 138)},
      {1e6, IColor(255, 135, 45, 138)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrequencyPaletteColor(c.freq), c.color) << c.freq;
}
