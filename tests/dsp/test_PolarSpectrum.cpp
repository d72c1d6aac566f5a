/*
 * Checks RectToPolar and PolarToRect, which map interleaved (re, im) pairs to (magnitude, atan2
 * phase) and back; offsets and counts are in doubles, so 8 means four pairs.
 */
#include "dsp/PolarSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(PolarSpectrum, RoundTripsThroughMagnitudeAndPhase)
{
  const std::vector<double> rect = {3.0, 4.0, -1.0, 0.0, 0.0, -2.0, -1.0, -1.0};
  std::vector<double> polar(8);
  RectToPolar(rect.data(), 0, polar.data(), 0, 8);
  EXPECT_DOUBLE_EQ(polar[0], 5.0);
  EXPECT_DOUBLE_EQ(polar[1], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(polar[2], 1.0);
  EXPECT_DOUBLE_EQ(polar[3], std::atan2(0.0, -1.0));
  EXPECT_DOUBLE_EQ(polar[6], std::sqrt(2.0));

  std::vector<double> back(8);
  PolarToRect(polar.data(), 0, back.data(), 0, 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_NEAR(back[i], rect[i], 1e-15);
}

// Same array, destination above the source: every pair is read before it is overwritten.
TEST(PolarSpectrum, InPlaceShiftedUpReadsEveryPairFirst)
{
  std::vector<double> data = {3.0, 4.0, 6.0, 8.0, 0.0, 1.0, 9.0, 9.0};
  // Three pairs move from offset 0 to 2 in one array; the third one's phase is atan2(1, 0) = pi /
  // 2.
  RectToPolar(data.data(), 0, data.data(), 2, 6);
  EXPECT_DOUBLE_EQ(data[2], 5.0);
  EXPECT_DOUBLE_EQ(data[4], 10.0);
  EXPECT_DOUBLE_EQ(data[6], 1.0);
  EXPECT_DOUBLE_EQ(data[7], std::atan2(1.0, 0.0));

  std::vector<double> down = {9.0, 9.0, 3.0, 4.0, 6.0, 8.0};
  // Downward shift: destination below the source.
  RectToPolar(down.data(), 2, down.data(), 0, 4);
  EXPECT_DOUBLE_EQ(down[0], 5.0);
  EXPECT_DOUBLE_EQ(down[2], 10.0);
}
