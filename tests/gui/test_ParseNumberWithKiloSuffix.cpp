#include "gui/ParseNumberWithKiloSuffix.h"

#include <gtest/gtest.h>

namespace
{
TEST(ParseNumberWithKiloSuffix, TheKiloLetterIsTheDecimalPointOfThousandsAndTheUnitMayFollow)
{
  struct Case
  {
    const char* text;
    const char* unit;
    double value;
  };
  const Case cases[] = {
      // Plain decimals and the kilo letter.
      {"1.5k", "", 1500.0},  {"2K", "", 2000.0},    {"-3k2", "", -3200.0}, {"12", "", 12.0},
      {"0.25k", "", 250.0},  {"+4k", "", 4000.0},   {"12.5", "", 12.5},    {"3K5", "", 3500.0},
      {"k5", "", 500.0},     {"-0.5", "", -0.5},    {"1k", "", 1000.0},    {"1.k", "", 1000.0},
      {".5k", "", 500.0},    {"1k05", "", 1050.0},  {"+.5", "", 0.5},      {"1.5e3", "", 1500.0},
      {"1E-2", "", 0.01},    {"2.", "", 2.0},       {"007", "", 7.0},      {"-k5", "", -500.0},
      // The unit, in any case, straight or after one blank; the kilo letter
      // may lead it.
      {"12kHz", "Hz", 12000.0}, {"440 Hz", "Hz", 440.0},  {"1 kHz", "Hz", 1000.0},  {"1.5 kHz", "Hz", 1500.0},
      {"1k Hz", "Hz", 1000.0},  {"440HZ", "Hz", 440.0},   {"-3 dB", "dB", -3.0},    {"-24.5dB", "dB", -24.5},
      {"50%", "%", 50.0},       {"50 %", "%", 50.0},      {"1e3 Hz", "Hz", 1000.0}, {"12", "Hz", 12.0},
  };
  for (const Case& k : cases)
  {
    const std::optional<double> v = ParseNumberWithKiloSuffix(k.text, k.unit);
    ASSERT_TRUE(v.has_value()) << '"' << k.text << '"';
    EXPECT_DOUBLE_EQ(*v, k.value) << '"' << k.text << '"';
  }
}

TEST(ParseNumberWithKiloSuffix, ATextThatDoesNotReadWholeIsNoNumber)
{
  struct Case
  {
    const char* text;
    const char* unit;
  };
  const Case cases[] = {
      // Text after the number, or before it.
      {"1,5k", "Hz"}, {"5e3junk", "Hz"}, {"7 volts", ""}, {" 7", ""}, {"7 ", ""}, {"abc", ""}, {"", ""},
      {"1.5.2", ""}, {"--1", ""}, {"0x10", ""}, {"inf", ""}, {"nan", ""}, {"1e", ""}, {"1e+", ""},
      // An exponent and a kilo letter never mix.
      {"1k0e1", ""}, {"k5e1", ""}, {"2k5e-1", ""}, {"1e3k", ""}, {"1.5e1k", ""},
      // One kilo letter, a point or the letter, and some digits.
      {"k", ""}, {"-k", ""}, {"1k2k", ""}, {"1.5k5", ""}, {"Kk1", ""}, {"1k.5", ""}, {".", ""}, {"k.", ""},
      // Beyond the range of a double.
      {"1e400", ""}, {"-1e400", ""}, {"1e-400", ""},
      // A unit that is not the parameter's, the unit alone, more than one
      // blank, a blank inside the number.
      {"100 dB", "Hz"}, {"Hz", "Hz"}, {" Hz", "Hz"}, {"440  Hz", "Hz"}, {"1 k Hz", "Hz"}, {"1 k", "Hz"},
      {"1 k", ""}, {"1 5", ""}, {"- 3 dB", "dB"}, {"1kHzHz", "Hz"},
  };
  for (const Case& k : cases)
    EXPECT_FALSE(ParseNumberWithKiloSuffix(k.text, k.unit).has_value()) << '"' << k.text << "\" in " << k.unit;
}
}  // namespace
