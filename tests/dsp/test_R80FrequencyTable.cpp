/*
 * Checks the R80 frequency table from 1 at index 0 to 97500 at 399: rising, within 1.3 % of
 * 10^(k/80), and from index 80 on ten times the entry 80 before.
 */
#include "dsp/R80FrequencyTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(R80FrequencyTable, FiveDecadesOfRoundedPreferredNumbers)
{
  EXPECT_EQ(kR80FrequencyTable[0], 1.0);
  EXPECT_EQ(kR80FrequencyTable[80], 10.0);
  EXPECT_EQ(kR80FrequencyTable[346], 21200.0);
  EXPECT_EQ(kR80FrequencyTable[399], 97500.0);
  for (int k = 0; k < kR80FrequencyTableSize; ++k)
  {
    // Within the rounding of the series, and rising.
    const double ideal = std::pow(10.0, k / 80.0);
    ASSERT_LT(std::fabs(kR80FrequencyTable[k] / ideal - 1.0), 0.013) << k;
    if (k > 0)
    {
      ASSERT_GT(kR80FrequencyTable[k], kR80FrequencyTable[k - 1]) << k;
    }
    if (k >= 80)
    {
      // A relative tolerance lets 21200 match ten times 2120 despite binary rounding.
      ASSERT_NEAR(kR80FrequencyTable[k], 10.0 * kR80FrequencyTable[k - 80], 1e-9 * kR80FrequencyTable[k]) << k;
    }
  }
  // A few entries where rounding 10^(k/80) would give another value.
  EXPECT_EQ(kR80FrequencyTable[8], 1.25);  // 10^0.1 = 1.2589
  EXPECT_EQ(kR80FrequencyTable[40], 3.15); // 10^0.5 = 3.1623
  EXPECT_EQ(kR80FrequencyTable[47], 3.87); // 10^0.5875 = 3.8681
}
