/*
 * Checks IParam's defaults, each Init* kind, how the display precision comes from the step, and
 * the normalized mapping under power, log and breakpoint shapes. Further cases cover clamping in
 * Set, and the display texts, labels and host display strings. Display wraps GetDisplayForHost
 * with a 32-byte buffer.
 */
#include "framework/IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
std::string Display(const IParam& p, double v, bool normalized, bool withText)
{
  char out[32];
  p.GetDisplayForHost(v, normalized, out, withText);
  return out;
}
}

TEST(IParam, ConstructorValues)
{
  IParam p;
  EXPECT_EQ(p.Type(), IParam::kTypeNone);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetShape(), 1.0);
  EXPECT_TRUE(p.GetCanAutomate());
  EXPECT_TRUE(p.GetInPresetSubset());
  EXPECT_FALSE(p.GetIsMeta());
  EXPECT_STREQ(p.GetNameForHost(), "");
  EXPECT_EQ(p.GetNDisplayTexts(), 0);
}

TEST(IParam, InitRangesAndKinds)
{
  IParam e1;
  e1.InitEnum("One", 0, 1);
  // An enum of n values spans 0..n-1, but even a single value gets a maximum of 1.
  EXPECT_EQ(e1.GetMax(), 1.0);  // a single value still spans 0..1
  IParam e4;
  e4.InitEnum("Four", 2, 4, "", "grp");
  EXPECT_EQ(e4.Type(), IParam::kTypeEnum);
  EXPECT_EQ(e4.GetMax(), 3.0);
  EXPECT_EQ(e4.Value(), 2.0);
  EXPECT_STREQ(e4.GetParamGroupForHost(), "grp");

  IParam i;
  // A maximum below the minimum becomes minimum + 1, so 5 with a minimum of 10 gives 11. The
  // default of 50 is kept as given.
  i.InitInt("Int", 50, 10, 5, "ms");
  EXPECT_EQ(i.GetMin(), 10.0);
  EXPECT_EQ(i.GetMax(), 11.0);
  EXPECT_EQ(i.Value(), 50.0);  // the default is not clamped

  IParam d;
  d.InitDouble("Gain", 0.0, -48.0, -50.0, 0.5, "dB", "", 0.0);
  // For doubles, a maximum below the minimum becomes minimum + step: -48 + 0.5 = -47.5.
  EXPECT_EQ(d.GetMax(), -47.5);
  EXPECT_EQ(d.GetShape(), 1.0);  // shape 0 is not taken

  IParam b;
  b.InitBool("Bypass", true);
  EXPECT_EQ(b.Type(), IParam::kTypeBool);
  EXPECT_STREQ(b.GetDisplayText(0), "off");
  EXPECT_STREQ(b.GetDisplayText(1), "on");
  // A second InitBool replaces the two texts rather than adding to them.
  b.InitBool("Again", false);  // display texts are cleared first
  EXPECT_EQ(b.GetNDisplayTexts(), 2);

  IParam k;
  k.InitEnum("Kind", 0, 3);
  k.InitDouble("Kind", 0, 0, 10, 0.25);
  // InitDouble on an enum keeps kTypeEnum, although it does apply the new range and step.
  EXPECT_EQ(k.Type(), IParam::kTypeEnum);  // the kind is set only once
}

TEST(IParam, DisplayPrecisionFollowsTheStep)
{
  const struct
  {
    double step;
    int decimals;
  } cases[] = {{0.001, 3}, {0.5, 1}, {1.0, 0}, {0.01, 2}, {0.1, 1}, {0.3, 1},
               {0.25, 2}, {10.0, 0}, {1e-9, 6}, {0.0000001, 6}};
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("x", 0, 0, 100, c.step);
    // The decimal count comes from the step: 0.3 gives 1, 0.25 gives 2, and any step finer than
    // 1e-6 is capped at 6.
    EXPECT_EQ(p.GetPrecision(), c.decimals) << c.step;
  }
}

TEST(IParam, FromNormalizedRoundsIntegerKindsFromZeroAndLimitsOnlyTheMaximum)
{
  IParam e;
  e.InitEnum("e", 0, 3);
  // Enum 0..2 (three values): 0.74 * 2 = 1.48 rounds to 1, and 0.76 * 2 = 1.52 rounds to 2.
  EXPECT_EQ(e.FromNormalized(0.74), 1.0);
  EXPECT_EQ(e.FromNormalized(0.76), 2.0);
  EXPECT_EQ(e.FromNormalized(1.7), 2.0);   // position limited first
  EXPECT_EQ(e.FromNormalized(-0.5), 0.0);

  // Range 1..4 with step 3: multiples of 3 counted from 0, not from 1.
  IParam i;
  i.InitInt("i", 1, 1, 4);
  // The int kind stays, but the step becomes 3.
  i.InitDouble("i", 1, 1, 4, 3.0);  // still an int, now with step 3
  const struct
  {
    double n;
    double expected;
  } cases[] = {{0.0, 0.0}, {0.1, 0.0}, {0.2, 3.0}, {1.0, 3.0}};
  for (const auto& c : cases)
  {
    const double v = 1.0 + 3.0 * c.n;
    const double ref = std::fmin(std::floor(v / 3.0 + 0.5) * 3.0, 4.0);
    EXPECT_EQ(ref, c.expected);
    // Trace for n = 0.2: v = 1.6, floor(1.6 / 3 + 0.5) * 3 = 3. For n = 0 the result is 0, because
    // only the maximum of 4 caps the rounding.
    EXPECT_EQ(i.FromNormalized(c.n), c.expected) << c.n;  // 0 lies below the minimum
  }

  IParam d;
  d.InitDouble("d", 0, 0, 10, 1.0);
  // Doubles are scaled only: 0.333 * 10 = 3.33.
  EXPECT_DOUBLE_EQ(d.FromNormalized(0.333), 3.33);  // doubles are not rounded
}

TEST(IParam, ShapedMappingAndItsInverse)
{
  IParam p;
  p.InitDouble("Freq", 1000, 10, 20000, 0.001);
  p.SetLogShape();
  const double shape = std::log10(20000.0) - std::log10(10.0);
  // SetLogShape sets the exponent to log10(max) - log10(min), which is about 3.301 for 10..20000.
  // FromNormalized then gives min + range * n^shape.
  EXPECT_DOUBLE_EQ(p.GetShape(), shape);
  for (double n : {0.0, 0.1, 0.25, 0.5, 0.9, 1.0})
  {
    const double v = 10.0 + 19990.0 * std::pow(n, shape);
    EXPECT_DOUBLE_EQ(p.FromNormalized(n), v);
    EXPECT_NEAR(p.ToNormalized(v), n, 1e-12);
  }
  EXPECT_EQ(p.ToNormalized(50000), 1.0);
  // ToNormalized clamps the result to 0..1.
  EXPECT_EQ(p.ToNormalized(-5), 0.0);
  // The drag mapping does not limit the position.
  EXPECT_DOUBLE_EQ(p.GetNonNormalized(1.1), 10.0 + 19990.0 * std::pow(1.1, shape));
  // FromNormalized clamps 1.1 to 1 and so returns the maximum.
  EXPECT_EQ(p.FromNormalized(1.1), 20000.0);
}

TEST(IParam, SetClampsButNeverRounds)
{
  IParam e;
  e.InitEnum("e", 0, 4);
  e.Set(2.6);
  // Set clamps to 0..3 but keeps fractions, and a NaN leaves the value unchanged.
  EXPECT_EQ(e.Value(), 2.6);
  e.Set(9);
  EXPECT_EQ(e.Value(), 3.0);
  e.Set(-1);
  EXPECT_EQ(e.Value(), 0.0);
  e.Set(NAN);
  EXPECT_EQ(e.Value(), 0.0);  // refused
  e.SetNormalized(NAN);
  EXPECT_EQ(e.Value(), 0.0);
  e.SetNormalized(0.5);
  // 0.5 * 3 = 1.5, and floor(1.5 + 0.5) gives 2.
  EXPECT_EQ(e.Value(), 2.0);  // floor(1.5 + 0.5)
  EXPECT_DOUBLE_EQ(e.GetNormalized(), 2.0 / 3.0);
}

TEST(IParam, CustomShapeInterpolatesBetweenBreakpoints)
{
  IParam p;
  p.InitDouble("c", 0, 0, 100, 0.1);
  const ValPair pts[] = {{0.0, 0.0}, {10.0, 0.5}, {100.0, 1.0}};
  // Breakpoints are (value, position) pairs joined linearly. 0.25 lies halfway between positions 0
  // and 0.5, giving value 5, and 0.75 gives 55.
  p.SetCustomShape(pts, 3);
  EXPECT_DOUBLE_EQ(p.FromNormalized(0.25), 5.0);
  EXPECT_DOUBLE_EQ(p.FromNormalized(0.75), 55.0);
  EXPECT_DOUBLE_EQ(p.ToNormalized(55.0), 0.75);
  EXPECT_DOUBLE_EQ(p.ToNormalized(5.0), 0.25);
  const ValPair one[] = {{42.0, 0.3}};
  p.SetCustomShape(one, 1);
  // A single breakpoint maps every position to its value, and every value to its position.
  EXPECT_EQ(p.FromNormalized(0.9), 42.0);
  EXPECT_EQ(p.ToNormalized(80.0), 0.3);
}

TEST(IParam, DisplayForHost)
{
  IParam e;
  e.InitEnum("Mode", 0, 5);
  e.SetDisplayText(2, "two");
  EXPECT_EQ(Display(e, 2.6, false, true), "two");  // lookup truncates
  EXPECT_EQ(Display(e, 2.6, false, false), "3");   // "%d" rounds
  EXPECT_EQ(Display(e, 3.0, false, true), "3");    // no text for 3
  // The normalized 0.5 maps to 2.0 on 0..4, and 2.0 has the text "two".
  EXPECT_EQ(Display(e, 0.5, true, true), "two");   // 0.5 maps to 2.0

  IParam neg;
  neg.InitDouble("Thr", 4.5, -60, 60, 0.1);
  neg.SetNegateDisplay(true);
  // Negation changes only the shown text, not the stored 4.5.
  EXPECT_EQ(Display(neg, 4.5, false, true), "-4.5");

  IParam r;
  r.InitDouble("Q", 0, 0, 100, 0.001);
  // The step of 0.001 gives 3 decimals, so 1.23456 is shown as 1.235.
  EXPECT_EQ(Display(r, 1.23456, false, true), "1.235");

  IParam big;
  big.InitDouble("big", 0, 0, 1e300, 1e-6);
  char small[8];
  big.GetDisplayForHost(1e300, false, small, true);  // cut, never overflows
  EXPECT_EQ(std::string(small).size(), 7u);
  IParam bigInt;
  bigInt.InitDouble("bigInt", 0, 0, 1e300, 1.0);
  char out[32];
  bigInt.GetDisplayForHost(1e20, false, out, true);
  // A step of 1 gives 0 decimals, and the value is printed as all its digits rather than in
  // exponent form.
  EXPECT_STREQ(out, "100000000000000000000");
}

TEST(IParam, TextsAndLookups)
{
  IParam p;
  p.InitEnum("Source", 1, 3, "unit");
  p.SetDisplayText(0, "Internal");
  p.SetDisplayText(1, "on");
  p.SetDisplayText(1, "shadowed");
  int v = -1;
  EXPECT_TRUE(p.MapDisplayText("on", &v));
  EXPECT_EQ(v, 1);
  EXPECT_FALSE(p.MapDisplayText("On", &v));  // case-sensitive
  // Value 1 now has two entries. Lookups in both directions stop at the first entry that matches.
  EXPECT_STREQ(p.GetDisplayText(1), "on");    // first entry first
  // The unit label is hidden while the current value has a text.
  EXPECT_STREQ(p.GetLabelForHost(), "");      // value 1 has a text
  p.Set(2);
  EXPECT_STREQ(p.GetLabelForHost(), "unit");
  // The index counts entries in the order they were added, so index 2 is the third entry,
  // "shadowed", with value 1.
  EXPECT_STREQ(p.GetDisplayTextAtIdx(2, &v), "shadowed");
  EXPECT_EQ(v, 1);
  v = 77;
  EXPECT_STREQ(p.GetDisplayTextAtIdx(3, &v), "");
  EXPECT_STREQ(p.GetDisplayTextAtIdx(-1, &v), "");
  // Out-of-range indices return "" and leave the value output untouched.
  EXPECT_EQ(v, 77);
}

TEST(IParam, LongTextsAreCutTo31Characters)
{
  const std::string longText(100, 'x');
  IParam p;
  // The name, the label and the group are all passed the 100-character text.
  p.InitDouble(longText.c_str(), 0, 0, 1, 0.1, longText.c_str(), longText.c_str());
  p.SetDisplayText(0, longText.c_str());
  const std::string cut(31, 'x');
  EXPECT_EQ(p.GetNameForHost(), cut);
  EXPECT_EQ(p.GetLabel(), cut);
  EXPECT_EQ(p.GetParamGroupForHost(), cut);
  EXPECT_EQ(p.GetDisplayText(0), cut);
  IParam n;
  n.InitEnum(nullptr, 0, 2, nullptr, nullptr);
  // Null strings give empty texts.
  EXPECT_STREQ(n.GetNameForHost(), "");
}

TEST(IParam, DBToAmp)
{
  IParam p;
  p.InitDouble("g", -6.0, -48, 48, 0.01);
  // 10^(-6 / 20) is about 0.501.
  EXPECT_NEAR(p.DBToAmp(), std::pow(10.0, -6.0 / 20.0), 1e-12);
}
