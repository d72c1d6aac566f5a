#include "dsp/CLowPassKernelCache.h"
#include "dsp/CRealFFTPlanPool.h"
#include "dsp/CResampler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A kernel's key. The cache is asked about a kernel by its key, never by its
// address: once evicted, a kernel's memory may already hold a new one.
struct Key
{
  int32_t phase = 0;
  const double* table = nullptr;
  double normFreq = 0.5;
  double transBandPct = 34.0;
  double attenDb = 64.08;
};

// Distinct keys through the phase (a key field that does not change the
// design), all cheap 31-tap kernels.
Key Phase(int phase)
{
  Key k;
  k.phase = phase;
  return k;
}

Key KeyOf(const CLowPassKernel* kernel)
{
  return Key{kernel->phase, kernel->table, kernel->normFreq, kernel->transBandPct, kernel->attenDb};
}

CLowPassKernel* Get(CLowPassKernelCache& cache, const Key& k)
{
  return cache.GetKernel(k.phase, k.table, k.normFreq, k.transBandPct, k.attenDb);
}

CLowPassKernel* Get(CLowPassKernelCache& cache, int phase)
{
  return Get(cache, Phase(phase));
}

int32_t Refs(const CLowPassKernelCache& cache, const Key& k)
{
  return cache.RefCount(k.phase, k.table, k.normFreq, k.transBandPct, k.attenDb);
}

bool Cached(const CLowPassKernelCache& cache, const Key& k)
{
  return cache.Contains(k.phase, k.table, k.normFreq, k.transBandPct, k.attenDb);
}
}  // namespace

TEST(CLowPassKernelCache, EqualKeysShareOneKernel)
{
  CLowPassKernelCache cache;
  Key wide = Phase(0);
  wide.transBandPct = 45.0;
  CLowPassKernel* a = Get(cache, 0);
  CLowPassKernel* b = Get(cache, 0);
  CLowPassKernel* c = Get(cache, wide);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(Refs(cache, Phase(0)), 2);
  EXPECT_EQ(Refs(cache, wide), 1);
  EXPECT_EQ(cache.Count(), 2);
  cache.Release(a);
  cache.Release(b);
  EXPECT_EQ(Refs(cache, Phase(0)), 0);
  EXPECT_TRUE(Cached(cache, Phase(0)));  // stays cached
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

  Get(cache, 1000);
  EXPECT_EQ(cache.Count(), CLowPassKernelCache::kMaxEntries);
  EXPECT_EQ(Refs(cache, Phase(1000)), 1);
  EXPECT_EQ(Refs(cache, Phase(0)), 1);    // in use: kept
  EXPECT_TRUE(Cached(cache, Phase(1)));   // recently used: kept
  EXPECT_FALSE(Cached(cache, Phase(2)));  // evicted
  for (int i = 3; i < CLowPassKernelCache::kMaxEntries; ++i)
    EXPECT_TRUE(Cached(cache, Phase(i))) << i;
}

TEST(CLowPassKernelCache, GrowsOnlyWhenEveryKernelIsInUse)
{
  CLowPassKernelCache cache;
  for (int i = 0; i < CLowPassKernelCache::kMaxEntries; ++i)
    Get(cache, i);
  Get(cache, 500);
  EXPECT_EQ(cache.Count(), CLowPassKernelCache::kMaxEntries + 1);
  for (int i = 0; i < CLowPassKernelCache::kMaxEntries; ++i)
    EXPECT_EQ(Refs(cache, Phase(i)), 1) << i;
  EXPECT_EQ(Refs(cache, Phase(500)), 1);
}

TEST(CLowPassKernelCache, ResamplersShareKernelsAndReleaseThem)
{
  CLowPassKernelCache& cache = CLowPassKernelCache::Shared();
  auto a = std::make_unique<CResampler>(1024, 0, true, 48000.0, 192000.0, 0.5, 64.08);
  const CLowPassKernel* sharp = a->Stage(0).Kernel();
  const CLowPassKernel* wide = a->Stage(1).Kernel();
  const Key sharpKey = KeyOf(sharp);
  const Key wideKey = KeyOf(wide);
  const int sharpBefore = Refs(cache, sharpKey);
  const int wideBefore = Refs(cache, wideKey);
  ASSERT_GE(sharpBefore, 1);

  // The down-sampler of the same settings uses the same two kernels.
  auto b = std::make_unique<CResampler>(4096, 0, true, 192000.0, 48000.0, 0.5, 64.08);
  EXPECT_EQ(b->Stage(1).Kernel(), sharp);
  EXPECT_EQ(b->Stage(0).Kernel(), wide);
  EXPECT_EQ(Refs(cache, sharpKey), sharpBefore + 1);
  EXPECT_EQ(Refs(cache, wideKey), wideBefore + 1);

  const int freePlans = CRealFFTPlanPool::Shared().FreeCount(12);
  b.reset();
  a.reset();
  EXPECT_EQ(Refs(cache, sharpKey), sharpBefore - 1);
  EXPECT_EQ(Refs(cache, wideKey), wideBefore - 1);
  EXPECT_TRUE(Cached(cache, sharpKey));
  // Both sharp stages gave their 4096-point plans back.
  EXPECT_EQ(CRealFFTPlanPool::Shared().FreeCount(12), freePlans + 2);
}
