// A render thread against a parameter thread, as a host drives the plug-in:
// blocks under the plug-in mutex on one side; parameter changes through the
// handler (band set-up, oversampling, analyser rebuilds), resets and analyser
// steps on the others.
#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/NubrikHostThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

TEST(RenderThreads, RenderingSurvivesConcurrentSetUp)
{
  auto plug = std::make_unique<Nubrik>(IPlugInstanceInfo());
  Nubrik& p = *plug;
  SetFromHost(p, kSidechainSpectrum, 1);
  for (int b = 0; b < kNumBands; ++b)
  {
    SetFromHost(p, BandParam(kFilter_Active, b), 2);
    SetFromHost(p, BandParam(kFilter_Threshold, b), -30.0);
  }

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::atomic<bool> finite{true};

  std::thread render([&] {
    RenderSineUntil(p, stop, 512, 0.05, [&](const double* outL, const double* outR, int n) {
      for (int i = 0; i < n; ++i)
        if (!std::isfinite(outL[i]) || !std::isfinite(outR[i]))
          finite.store(false);
      blocks.fetch_add(1);
    });
  });

  std::thread editor([&] {
    while (!stop.load())
    {
      p.RunAnalyzers();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  const int osModes[] = {1, 2, 0};
  for (int round = 0; round < 6; ++round)
  {
    SetFromHost(p, kos_mode, osModes[round % 3]);
    for (int b = 0; b < kNumBands; ++b)
    {
      SetFromHost(p, BandParam(kFilter_Freq, b), 100.0 * (b + 1) * (round + 1));
      SetFromHost(p, BandParam(kFilter_ExtSC, b), (b + round) % 4);
    }
    // Handler paths that rebuild what the render and editor threads use.
    SetFromHost(p, kHiResAnalyzer, round % 2);
    SetFromHost(p, kAnalyzerMode, round % 3);
    SetFromHost(p, kAnalyzerSpeed, round == 4 ? 9999.0 : 500.0 * (round + 1));
    SetFromHost(p, kLoudnessMatchMode, round % 3);
    SetFromHost(p, kMainMeterMode, round % 5);
    SetFromHost(p, BandParam(kFilter_Solo, round), 1);
    SetFromHost(p, BandParam(kFilter_Threshold, round), -10.0 - round);
    SetFromHost(p, kMix, 100.0 - 10.0 * round);
    SetFromHost(p, kMainChannelMode, round % 6);
    SetFromHost(p, kMonitor, round % 2);
    SetFromHost(p, kHold, round == 3 ? 1 : 0);
    {
      WDL_MutexLock lock(&p.GetMutex());
      p.SetSampleRate(round % 2 ? 48000.0 : 44100.0);
    }
    p.Reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Let a few blocks run on the final state before stopping.
  const int seen = blocks.load();
  while (blocks.load() < seen + 4)
    std::this_thread::yield();
  stop.store(true);
  render.join();
  editor.join();

  EXPECT_TRUE(finite.load());
  EXPECT_GT(blocks.load(), 4);
  // The editor's worker publishes the final latency (factor 1 after round 5).
  EXPECT_EQ(p.mLatency, p.GetResamplerLatency());
}
