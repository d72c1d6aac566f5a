#include "dsp/CDelayLine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(CDelayLine, DelaysByLengthAndPassesThroughAtZero)
{
  CDelayLine d;
  d.Init(8);
  EXPECT_EQ(d.Process(7.0), 7.0);  // length 0: unchanged
  d.SetLength(3);
  std::vector<double> out;
  for (double x : {1.0, 2.0, 3.0, 4.0, 5.0})
    out.push_back(d.Process(x));
  EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 1, 2}));
}

TEST(CDelayLine, LengthIsLimitedToCapacity)
{
  CDelayLine d;
  d.Init(4);
  d.SetLength(100);
  EXPECT_EQ(d.length, 4);
  d.SetLength(-1);
  EXPECT_EQ(d.length, 0);
}

TEST(CDelayLine, ShorteningKeepsIndexInsideBuffer)
{
  CDelayLine d;
  d.Init(16);
  d.SetLength(10);
  for (int i = 0; i < 8; ++i)
    d.Process(i);
  d.SetLength(4);  // index 8 now lies past the new length
  for (int i = 0; i < 20; ++i)
  {
    d.Process(i);
    ASSERT_GE(d.index, 0);
    ASSERT_LT(d.index, d.length);
  }
}

// A cleared line (by Clear or by Init at the same capacity) delays silence
// first at any length, also one longer than those used before.
TEST(CDelayLine, ClearedLineHoldsNoEarlierSampleAtAnyLength)
{
  const std::vector<std::pair<const char*, void (*)(CDelayLine&)>> clears = {
      {"Clear", [](CDelayLine& d) { d.Clear(); }},
      {"Init at the same capacity", [](CDelayLine& d) { d.Init(16); }},
  };
  for (const auto& [name, clear] : clears)
  {
    CDelayLine d;
    d.Init(16);
    d.SetLength(12);
    for (int i = 1; i <= 30; ++i)
      d.Process(i);
    d.SetLength(3);
    for (int i = 1; i <= 5; ++i)
      d.Process(i);
    clear(d);
    d.SetLength(16);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(d.Process(100.0 + i), 0.0) << name << ", sample " << i;
    EXPECT_EQ(d.Process(0.0), 100.0) << name;
  }
}
