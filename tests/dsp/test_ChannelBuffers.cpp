/*
 * Checks the 2D channel-buffer helpers: Alloc2D(length, channels) builds per-channel arrays,
 * Clear2D zeroes them, Copy2D copies into the destination at an offset, and Free2D releases them,
 * each skipping null channels.
 */
#include "dsp/ChannelBuffers.h"

#include <gtest/gtest.h>

TEST(ChannelBuffers, AllocClearCopyAndFree)
{
  double** a = Alloc2D(5, 2);
  double** b = Alloc2D(8, 2);
  ASSERT_NE(a, nullptr);
  Clear2D(a, 5, 2);
  Clear2D(b, 8, 2);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 5; ++i)
      a[c][i] = 10 * c + i;

  // Offset 3 leaves the first three destination samples at zero and puts source sample i at 3 + i.
  Copy2D(a, b, 5, 2, 3);
  for (int c = 0; c < 2; ++c)
  {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(b[c][i], 0.0);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(b[c][3 + i], 10 * c + i);
  }
  Free2D(a, 2);
  Free2D(b, 2);
}

TEST(ChannelBuffers, NullAndEmptyArgumentsAreHarmless)
{
  double** none = Alloc2D(16, 0);
  ASSERT_NE(none, nullptr);
  Clear2D(none, 16, 0);
  Free2D(none, 0);

  double** p = Alloc2D(4, 3);
  delete[] p[1];
  p[1] = nullptr;
  Clear2D(p, 4, 3);
  double dst[4] = {1, 2, 3, 4};
  double* dsts[3] = {dst, nullptr, nullptr};
  Copy2D(p, dsts, 4, 3, 0); // p[1] and dsts[1], dsts[2] null: skipped
  EXPECT_EQ(dst[0], 0.0);
  Copy1D(nullptr, dst, 4, 0);
  Copy1D(dst, nullptr, 4, 0);
  Free2D(p, 3); // skips the null channel
  Free2D(nullptr, 3);
}
