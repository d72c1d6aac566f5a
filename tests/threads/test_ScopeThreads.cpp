// The scope drawing and taking mouse events on the main thread while a render
// thread processes and a host thread changes bands, the view and the
// analysers' resolution and rate: what the scope reads of the plug-in it
// reads whole or from its own copies (run under ThreadSanitizer too).
#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/Nubrik.h"
#include "plugin/NubrikCommands.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/NubrikHostThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

TEST(ScopeThreads, TheScopeDrawsWhileTheHostChangesWhatItShows)
{
  auto plug = std::make_unique<Nubrik>(IPlugInstanceInfo());
  Nubrik& p = *plug;
  IGraphics* gui = p.GetGUI();
  ASSERT_NE(gui, nullptr);
  auto* scope = new IScope(&p, IRECT(98, 54, 962, 404), kCmdScope, 10.0, 30000.0, p.mSampleRate);
  p.Editor().mScopeControlIdx = gui->AttachControl(scope);
  p.Editor().WireScope(scope);
  gui->mHandleMouseOver = true;
  SetFromHost(p, kSidechainSpectrum, 1);
  SetFromHost(p, kShowPreFilterCurves, 1);
  for (int b = 0; b < kNumBands; ++b)
  {
    SetFromHost(p, BandParam(kFilter_Active, b), b % 2 ? 2 : 1);
    SetFromHost(p, BandParam(kFilter_Threshold, b), -30.0);
  }

  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread render([&] { RenderSineUntil(p, stop, 256, 0.07, [](const double*, const double*, int) {}); });

  std::thread hostThread([&] {
    // Until the main thread has drawn a good number of frames in between.
    for (int round = 0; round < 8 || frames.load() < 40; ++round)
    {
      for (int b = 0; b < kNumBands; ++b)
      {
        SetFromHost(p, BandParam(kFilter_Freq, b), 100.0 * (b + 1) * (round + 1));
        SetFromHost(p, BandParam(kFilter_Gain, b), -12.0 + 3.0 * round);
      }
      SetFromHost(p, kFScale, 100.0 - 10.0 * round);
      SetFromHost(p, kFOffset, 10.0 * round);
      SetFromHost(p, kGScale, 100.0 - 10.0 * round);
      SetFromHost(p, kDBOffset, -3.0 * round);
      SetFromHost(p, kEQScale, 100.0 - 10.0 * round);
      SetFromHost(p, kHiResAnalyzer, round % 2);
      SetFromHost(p, kSmoothSpectrumCurve, round % 8);
      SetFromHost(p, kSpectrogramMode, round % 3);
      {
        WDL_MutexLock lock(&p.GetMutex());
        p.SetSampleRate(round % 2 ? 48000.0 : 44100.0);
      }
      p.Reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    SetFromHost(p, kHiResAnalyzer, 1);
    {
      WDL_MutexLock lock(&p.GetMutex());
      p.SetSampleRate(48000.0);
    }
    p.Reset();
    stop.store(true);
  });

  for (int x = 120; !stop.load(); x = x < 900 ? x + 37 : 120, frames.fetch_add(1))
  {
    IMouseMod none;
    gui->OnMouseOver(x, 150 + x % 200, &none);
    scope->Draw(gui);
  }
  render.join();
  hostThread.join();

  EXPECT_GE(frames.load(), 40);
  // One more frame takes the final state.
  scope->Draw(gui);
  EXPECT_EQ(scope->mSampleRate, 48000.0);
  EXPECT_EQ(scope->mPreBins.count, 16384);
  EXPECT_EQ(scope->mBandFreq[0], p.mBandFreq[0]);
}
