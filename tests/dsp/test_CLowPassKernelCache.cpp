#include "dsp/CLowPassKernelCache.h"
#include "dsp/CRealFFTPlanPool.h"
#include "dsp/CResampler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Distinct keys through the phase (a key field that does not change the
// design), all cheap 31-tap kernels.
CLowPassKernel* Get(CLowPassKernelCache& cache, int phase)
{
  return cache.GetKernel(phase, nullptr, 0.5, 34.0, 64.08);
}
}  // namespace

TEST(CLowPassKernelCache, EqualKeysShareOneKernel)
{
  CLowPassKernelCache cache;
  CLowPassKernel* a = Get(cache, 0);
  CLowPassKernel* b = Get(cache, 0);
  CLowPassKernel* c = cache.GetKernel(0, nullptr, 0.5, 45.0, 64.08);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(cache.RefCount(a), 2);
  EXPECT_EQ(cache.Count(), 2);
  cache.Release(a);
  cache.Release(b);
  EXPECT_EQ(cache.RefCount(a), 0);
  EXPECT_TRUE(cache.Contains(a));  // stays cached
}

TEST(CLowPassKernelCache, FullCacheEvictsLeastRecentlyUsedFreeKernel)
{
  CLowPassKernelCache cache;
  std::vector<CLowPassKernel*> k;
  for (int i = 0; i < CLowPassKernelCache::kMaxEntries; ++i)
    k.push_back(Get(cache, i));
  // k[0] stays in use; every other one is released.
  for (int i = 1; i < CLowPassKernelCache::kMaxEntries; ++i)
    cache.Release(k[size_t(i)]);
  // A hit moves k[1] to the front, so k[2] is the oldest free entry.
  EXPECT_EQ(Get(cache, 1), k[1]);
  cache.Release(k[1]);

  CLowPassKernel* fresh = Get(cache, 1000);
  EXPECT_EQ(cache.Count(), CLowPassKernelCache::kMaxEntries);
  EXPECT_TRUE(cache.Contains(fresh));
  EXPECT_TRUE(cache.Contains(k[0]));   // in use: kept
  EXPECT_TRUE(cache.Contains(k[1]));   // recently used: kept
  EXPECT_FALSE(cache.Contains(k[2]));  // evicted
  EXPECT_EQ(cache.RefCount(k[0]), 1);
}

TEST(CLowPassKernelCache, GrowsOnlyWhenEveryKernelIsInUse)
{
  CLowPassKernelCache cache;
  std::vector<CLowPassKernel*> k;
  for (int i = 0; i < CLowPassKernelCache::kMaxEntries; ++i)
    k.push_back(Get(cache, i));
  CLowPassKernel* extra = Get(cache, 500);
  EXPECT_EQ(cache.Count(), CLowPassKernelCache::kMaxEntries + 1);
  for (CLowPassKernel* p : k)
    EXPECT_TRUE(cache.Contains(p));
  EXPECT_TRUE(cache.Contains(extra));
}

TEST(CLowPassKernelCache, ResamplersShareKernelsAndReleaseThem)
{
  CLowPassKernelCache& cache = CLowPassKernelCache::Shared();
  auto a = std::make_unique<CResampler>(1024, 0, true, 48000.0, 192000.0, 0.5, 64.08);
  const CLowPassKernel* sharp = a->Stage(0).Kernel();
  const CLowPassKernel* wide = a->Stage(1).Kernel();
  const int sharpBefore = cache.RefCount(sharp);
  const int wideBefore = cache.RefCount(wide);
  ASSERT_GE(sharpBefore, 1);

  // The down-sampler of the same settings uses the same two kernels.
  auto b = std::make_unique<CResampler>(4096, 0, true, 192000.0, 48000.0, 0.5, 64.08);
  EXPECT_EQ(b->Stage(1).Kernel(), sharp);
  EXPECT_EQ(b->Stage(0).Kernel(), wide);
  EXPECT_EQ(cache.RefCount(sharp), sharpBefore + 1);
  EXPECT_EQ(cache.RefCount(wide), wideBefore + 1);

  const int freePlans = CRealFFTPlanPool::Shared().FreeCount(12);
  b.reset();
  a.reset();
  EXPECT_EQ(cache.RefCount(sharp), sharpBefore - 1);
  EXPECT_EQ(cache.RefCount(wide), wideBefore - 1);
  EXPECT_TRUE(cache.Contains(sharp));
  // Both sharp stages gave their 4096-point plans back.
  EXPECT_EQ(CRealFFTPlanPool::Shared().FreeCount(12), freePlans + 2);
}
