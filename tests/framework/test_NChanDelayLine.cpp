/*
 * Checks NChanDelayLine against a reference delay: each output is its input shifted by the delay
 * time, with silence before. The output must match no matter how the signal is split into blocks.
 * Also covered: calls with null outputs that only store samples, SetDelayTime clearing the ring,
 * and zero or negative delays.
 */
#include "framework/NChanDelayLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Reference: output[s] = input[s - delay], silence before the start.
std::vector<double> Delayed(const std::vector<double>& x, int delay)
{
  // A delay of 2 turns {1, 2, 3} into {0, 0, 1}.
  std::vector<double> y(x.size(), 0.0);
  for (size_t s = 0; s < x.size(); ++s)
    if (static_cast<int>(s) >= delay)
      y[s] = x[s - delay];
  return y;
}
}

TEST(NChanDelayLine, DelayOfThree)
{
  NChanDelayLine d(1, 1);
  d.SetDelayTime(3);
  double in[5] = {1, 2, 3, 4, 5};
  double out[5] = {};
  double* ins[1] = {in};
  double* outs[1] = {out};
  d.ProcessBlock(ins, outs, 5);
  EXPECT_EQ(std::vector<double>(out, out + 5), (std::vector<double>{0, 0, 0, 1, 2}));
}

TEST(NChanDelayLine, DelaysAcrossBlocksOfAnySize)
{
  // Delay 17 is longer than the largest block of 16, so the ring must carry samples across several
  // calls. The spare inputs hold 7s that must not appear in either output.
  for (int delay : {1, 2, 5, 17})
    for (int block : {1, 3, 16})
    {
      NChanDelayLine d(4, 2);
      d.SetDelayTime(delay);
      const int total = 48;
      std::vector<double> x0(total), x1(total), y0, y1;
      for (int s = 0; s < total; ++s)
      {
        x0[s] = s + 1;
        x1[s] = -(s + 1);
      }
      std::vector<double> spare(total, 7.0);
      for (int start = 0; start < total; start += block)
      {
        // The final block may be short; here 48 splits evenly for every block size tried.
        const int n = std::min(block, total - start);
        double o0[16], o1[16];
        double* ins[4] = {x0.data() + start, x1.data() + start, spare.data(), spare.data()};
        double* outs[2] = {o0, o1};
        d.ProcessBlock(ins, outs, n);
        y0.insert(y0.end(), o0, o0 + n);
        y1.insert(y1.end(), o1, o1 + n);
      }
      EXPECT_EQ(y0, Delayed(x0, delay)) << delay << "/" << block;
      EXPECT_EQ(y1, Delayed(x1, delay));
    }
}

TEST(NChanDelayLine, StoreOnlyFeedsTheRingAndResizeClears)
{
  NChanDelayLine d(2, 2);
  d.SetDelayTime(2);
  double a[2] = {5, 6}, b[2] = {7, 8};
  double* ins[2] = {a, b};
  d.ProcessBlock(ins, nullptr, 2);  // store only
  double o0[2], o1[2];
  double* outs[2] = {o0, o1};
  double z[2] = {0, 0};
  double* zs[2] = {z, z};
  // Zero input now reads back the samples stored by the null-output call two frames late: o0[0] is
  // 5 and o1[1] is 8.
  d.ProcessBlock(zs, outs, 2);
  EXPECT_EQ(o0[0], 5.0);
  EXPECT_EQ(o1[1], 8.0);
  d.ProcessBlock(ins, nullptr, 1);
  // Even a repeated delay time resets the write position and zeroes the whole buffer.
  d.SetDelayTime(2);
  EXPECT_EQ(d.GetWriteAddr(), 0u);
  for (int i = 0; i < d.GetBufferSize(); ++i)
    EXPECT_EQ(d.GetBuffer()[i], 0.0);
}

TEST(NChanDelayLine, ZeroDelayLeavesOutputsAlone)
{
  NChanDelayLine d(1, 1);
  // With a delay of 0 the outputs are not written, so out keeps its 9s. A negative time is stored
  // as 0.
  d.SetDelayTime(0);
  double in[2] = {1, 2}, out[2] = {9, 9};
  double* ins[1] = {in};
  double* outs[1] = {out};
  d.ProcessBlock(ins, outs, 2);
  EXPECT_EQ(out[0], 9.0);
  d.SetDelayTime(-4);
  EXPECT_EQ(d.GetDelayTime(), 0u);
}
