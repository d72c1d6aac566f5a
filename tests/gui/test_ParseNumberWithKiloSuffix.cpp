#include "gui/ParseNumberWithKiloSuffix.h"

#include <gtest/gtest.h>

namespace
{
TEST(ParseNumberWithKiloSuffix, TheKiloLetterIsTheDecimalPointOfThousands)
{
  struct Case
  {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.5k", 1500.0},   {"2K", 2000.0},   {"-3k2", -3200.0},  {"12", 12.0},
      {"abc", 0.0},       {"", 0.0},        {"k", 0.0},         {"0.25k", 250.0},
      {"+4k", 4000.0},    {"12.5", 12.5},   {"3K5", 3500.0},    {" 7", 7.0},
      {"1.5kHz", 1500.0},  // "1.5.Hz": the number before the second point
      {"1k5k", 1500.0},    // only the first k is the point
      {"2K5k", 2000.0},    // a lower-case k goes first: "2K5." reads 2
      {"Kk1", 0.0},        // "K.1": no leading number
      {"-0.5", -0.5},     {"7 volts", 7.0},
  };
  for (const Case& k : cases)
    EXPECT_DOUBLE_EQ(ParseNumberWithKiloSuffix(k.text), k.value) << '"' << k.text << '"';
  EXPECT_EQ(ParseNumberWithKiloSuffix(nullptr), 0.0);
}
}  // namespace
