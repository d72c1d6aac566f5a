// The parameter handler driven as a host drives it: the value is stored in
// the parameter, then Nubrik::OnParamChange runs under the plug-in mutex.
#include "gui/IGraphics.h"
#include "plugin/Nubrik.h"
#include "tests/support/NubrikStandInLayout.h"
#include "tests/plugin/BandMirror.h"
#include "tests/plugin/NubrikTestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Records what the host hears: parameter changes and latency changes.
class ObservedNubrik : public Nubrik
{
public:
  // Builds the plug-in from a default IPlugInstanceInfo. Everything else is inherited except the
  // two overrides below.
  ObservedNubrik() : Nubrik(IPlugInstanceInfo()) {}

  // Only logs the index and normalized value; the base version is not called. The log mutex exists
  // because the worker thread can call SetLatency while the test thread reads the logs.
  void InformHostOfParamChange(int idx, double normalized) override
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    mInformed.emplace_back(idx, normalized);
  }
  // Logs the value first, then forwards it so GetLatency reports the new latency. The scoped block
  // releases the log lock before the base call.
  void SetLatency(int samples) override
  {
    {
      std::lock_guard<std::mutex> lock(mLogMutex);
      mLatencies.push_back(samples);
    }
    Nubrik::SetLatency(samples);
  }

  // Returns a copy taken under the lock, so the caller can iterate without holding it while
  // another thread appends.
  std::vector<std::pair<int, double>> Informed()
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    return mInformed;
  }
  std::vector<int> Latencies()
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    return mLatencies;
  }
  // Clears only the host-change log. Latencies keep accumulating for the object's lifetime, which
  // the latency tests rely on when they expect exactly {3070, 3093}.
  void ClearLog()
  {
    std::lock_guard<std::mutex> lock(mLogMutex);
    mInformed.clear();
  }

private:
  std::mutex mLogMutex;
  std::vector<std::pair<int, double>> mInformed;
  std::vector<int> mLatencies;
};

class ParamChange : public ::testing::Test
{
protected:
  ObservedNubrik p;

  void SetUp() override { BindEveryParameter(p); }
  void Set(int idx, double value) { SetFromHost(p, idx, value); }
  void SetBand(int band, EParams field, double value) { Set(BandParam(field, band), value); }
  // Feeds nFrames of silence through all four input pointers, which alias one zeroed buffer.
  // Processing runs under the plug-in mutex, as a host block would; the outputs are discarded.
  void Render(int nFrames)
  {
    std::vector<double> in(static_cast<size_t>(nFrames), 0.0), o0(in), o1(in);
    double* ins[4] = {in.data(), in.data(), in.data(), in.data()};
    double* outs[2] = {o0.data(), o1.data()};
    WDL_MutexLock lock(&p.GetMutex());
    p.ProcessDoubleReplacing(ins, outs, nFrames);
  }
  // Plants 0.5 as a marker in every band's peak reading. A band re-set through SetParams clears it
  // to 0, so a 0 afterwards shows which bands were re-set.
  void SetAllBandPeaks(double v)
  {
    for (CDynamicEQBand& b : p.mBands)
      b.gainComputer.peak = v;
  }
};

// One field, the value written to it through the host, and the value the plug-in's band mirror
// should hold after rounding.
struct RoundingCase
{
  EParams field;
  double written;
  double mirror;
};

class BandFieldRounding : public ::testing::TestWithParam<RoundingCase>
{
};
}  // namespace

TEST_P(BandFieldRounding, MirrorHoldsValueRoundedToTheFieldStep)
{
  const RoundingCase c = GetParam();
  NubrikTestHost h;
  h.SetBand(4, c.field, c.written);
  // Band 4 is used for every case. The host path stores the value and then runs the handler, which
  // fills the mirror.
  EXPECT_EQ(BandMirror(*h.plug, 4, c.field), c.mirror);
}

// Continuous fields round to the nearest step: 1000.0006 becomes 1000.001 and -3.456 becomes
// -3.46. The enumerated Type, Source and ExtSC truncate instead: 1.9 becomes 1, 3.7 becomes 3 and
// 2.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Fields, BandFieldRounding,
    ::testing::Values(RoundingCase{kFilter_Freq, 1000.0004, 1000.0}, RoundingCase{kFilter_Freq, 1000.0006, 1000.001},
                      RoundingCase{kFilter_Q, 1.2344, 1.234}, RoundingCase{kFilter_Q, 1.2346, 1.235},
                      RoundingCase{kFilter_Gain, 3.454, 3.45}, RoundingCase{kFilter_Gain, -3.456, -3.46},
                      RoundingCase{kFilter_Threshold, -20.04, -20.0}, RoundingCase{kFilter_Threshold, -20.06, -20.1},
                      RoundingCase{kFilter_Ratio, 2.3449, 2.34}, RoundingCase{kFilter_Ratio, 2.3451, 2.35},
                      RoundingCase{kFilter_Attack, 12.34, 12.3}, RoundingCase{kFilter_Release, 55.56, 55.6},
                      RoundingCase{kFilter_MaxGR, -6.04, -6.0}, RoundingCase{kFilter_Type, 1.9, 1.0},
                      RoundingCase{kFilter_Source, 3.7, 3.0}, RoundingCase{kFilter_ExtSC, 2.5, 2.0}));

TEST_F(ParamChange, ValueBelowTheStepChangesNothingButTheTailStillRuns)
{
  // Band 4 starts at 1000 Hz. A band's SetParams clears its meter readings,
  // which shows whether the band was re-set.
  SetAllBandPeaks(0.5);
  // The due flag is cleared so the next check can show that the handler's closing steps set it
  // even when the value changed nothing.
  p.mMeterUpdateDue.store(false);
  // 1000.0004 rounds to 1000.0, the value band index 3 already holds. The band is therefore not
  // re-set, every peak stays at 0.5, and the re-entry guard is back to false on return.
  SetBand(3, kFilter_Freq, 1000.0004);
  EXPECT_EQ(p.mBandFreq[3], 1000.0);
  EXPECT_TRUE(p.mMeterUpdateDue.load());
  EXPECT_FALSE(p.mInParamChange);
  for (const CDynamicEQBand& b : p.mBands)
    EXPECT_EQ(b.gainComputer.peak, 0.5);

  // A real change re-sets that band only.
  SetBand(3, kFilter_Freq, 1200.0);
  EXPECT_EQ(p.mBandFreq[3], 1200.0);
  for (int b = 0; b < kNumBands; ++b)
    EXPECT_EQ(p.mBands[b].gainComputer.peak, b == 3 ? 0.0 : 0.5) << b;
}

TEST_F(ParamChange, ActiveTypeAndSourceResetTheMetersOfAllSixBands)
{
  // Each of these fields re-sets all six bands' meters when one band changes, so the reset is
  // checked on every band, not just band 1.
  struct Case
  {
    EParams field;
    double value;
  } cases[] = {{kFilter_Active, 0.0}, {kFilter_Type, 2.0}, {kFilter_Source, 3.0}};
  for (const Case& c : cases)
  {
    SetAllBandPeaks(0.5);
    SetBand(1, c.field, c.value);
    for (int b = 0; b < kNumBands; ++b)
      EXPECT_EQ(p.mBands[b].gainComputer.peak, 0.0) << "field " << c.field << " band " << b;
  }
  // Type and Source resent unchanged leave the readings; Active always resets.
  SetAllBandPeaks(0.5);
  // The loop above already left Type at 2 and Source at 3 on band 1. Sending them again is
  // therefore no change, and band 4's 0.5 survives.
  SetBand(1, kFilter_Type, 2.0);
  SetBand(1, kFilter_Source, 3.0);
  EXPECT_EQ(p.mBands[4].gainComputer.peak, 0.5);
  SetBand(1, kFilter_Active, 0.0);
  EXPECT_EQ(p.mBands[4].gainComputer.peak, 0.0);
}

TEST_F(ParamChange, ActiveIsStoredAsCurrentAndLastMode)
{
  // Active is written to both the current and the last mode, so a later restore of the last mode
  // yields the same value.
  SetBand(2, kFilter_Active, 2.0);
  EXPECT_EQ(p.mBandActive[2], 2);
  EXPECT_EQ(p.mBandLastActive[2], 2);
  SetBand(2, kFilter_Active, 0.0);
  EXPECT_EQ(p.mBandActive[2], 0);
  EXPECT_EQ(p.mBandLastActive[2], 0);
}

TEST_F(ParamChange, SoloThroughTheParameterIsExclusiveAndTheHostIsTold)
{
  // Band 5 is soloed first so that soloing band 2 must clear it. The log is cleared in between so
  // only what the second solo reports is checked.
  SetBand(5, kFilter_Solo, 1.0);
  p.ClearLog();
  SetBand(2, kFilter_Solo, 1.0);
  EXPECT_EQ(p.mBandSolo[2], 1);
  for (int k = 0; k < kNumBands; ++k)
  {
    if (k == 2)
      continue;
    EXPECT_EQ(p.mBandSolo[k], 0) << k;
    EXPECT_EQ(p.GetParam(BandParam(kFilter_Solo, k))->Value(), 0.0) << k;
  }
  const auto informed = p.Informed();
  bool toldBand5 = false;
  for (const auto& [idx, normalized] : informed)
  {
    // The host set band 2's solo itself and must not be told about it again. Band 5's cleared solo
    // must be reported with normalized value 0.
    EXPECT_NE(idx, BandParam(kFilter_Solo, 2)) << "the host set this one itself";
    if (idx == BandParam(kFilter_Solo, 5))
      toldBand5 = normalized == 0.0;
  }
  EXPECT_TRUE(toldBand5);

  // Turning a solo off leaves the others and tells the host nothing.
  p.ClearLog();
  SetBand(2, kFilter_Solo, 0.0);
  EXPECT_EQ(p.mBandSolo[2], 0);
  EXPECT_TRUE(p.Informed().empty());
}

TEST_F(ParamChange, ThresholdDragInTheEditorMakesTheBandDynamic)
{
  // Band 0 starts Static (1) and band 1 Off (0), so the drag below is checked from both starting
  // modes.
  SetBand(0, kFilter_Active, 1.0);
  SetBand(1, kFilter_Active, 0.0);
  p.ClearLog();

  // From the host: the band stays Static and the host hears nothing back.
  SetBand(0, kFilter_Threshold, -20.0);
  EXPECT_EQ(p.mBandThreshold[0], -20.0);
  EXPECT_EQ(p.mBandActive[0], 1);
  EXPECT_TRUE(p.Informed().empty());

  // With the mouse down in the editor: Static and Off bands both turn Dynamic.
  p.GetGUI()->mMouseDown = true;
  for (int band : {0, 1})
  {
    p.ClearLog();
    SetBand(band, kFilter_Threshold, -30.0);
    EXPECT_EQ(p.mBandActive[band], 2) << band;
    EXPECT_EQ(p.mBandLastActive[band], 2) << band;
    EXPECT_EQ(p.GetParam(BandParam(kFilter_Active, band))->Value(), 2.0);
    const auto informed = p.Informed();
    ASSERT_EQ(informed.size(), 1u);
    EXPECT_EQ(informed[0].first, BandParam(kFilter_Active, band));
    EXPECT_EQ(informed[0].second, 1.0);  // 2 of 0..2
  }
  // An unchanged threshold does nothing, even with the mouse down.
  SetBand(2, kFilter_Active, 1.0);
  p.ClearLog();
  SetBand(2, kFilter_Threshold, 0.04);  // 0.0 after rounding: the start value
  EXPECT_EQ(p.mBandActive[2], 1);
  EXPECT_TRUE(p.Informed().empty());
  p.GetGUI()->mMouseDown = false;
}

TEST_F(ParamChange, NestedCallChangesNothing)
{
  {
    // With mInParamChange already set, the handler returns before reading the parameter. The
    // mirror keeps band 0's 50 Hz default rather than 777. The flag is cleared again before the
    // lock is released.
    WDL_MutexLock lock(&p.GetMutex());
    p.GetParam(BandParam(kFilter_Freq, 0))->Set(777.0);
    p.mInParamChange = true;
    p.OnParamChange(BandParam(kFilter_Freq, 0));
    EXPECT_EQ(p.mBandFreq[0], 50.0);
    p.mInParamChange = false;
  }
}

TEST_F(ParamChange, UnlistedIdRunsOnlyTheTail)
{
  // 200 and -3 lie outside the parameter table, so only the shared closing steps run. They
  // recompute the latency (0 with oversampling off) and set the meter-update flag.
  p.mLatency = 12345;  // stale on purpose
  p.mMeterUpdateDue.store(false);
  {
    WDL_MutexLock lock(&p.GetMutex());
    p.OnParamChange(200);
    p.OnParamChange(-3);
  }
  EXPECT_EQ(p.mLatency, 0);
  EXPECT_TRUE(p.mMeterUpdateDue.load());
}

TEST_F(ParamChange, OversamplingRebuildsAtTheNewRateAndResetsMeters)
{
  SetAllBandPeaks(0.5);
  // Mode 1 gives 2x oversampling and a latency of 3070 samples. Bands and display bands are
  // rebuilt at 88200 Hz and their meters cleared. The pre and side-chain analysers and both delta
  // delay lines are set to the latency; the post analyser is not delayed.
  Set(kos_mode, 1);
  EXPECT_EQ(p.mOversampling, 2);
  EXPECT_EQ(p.mLatency, 3070);
  for (int b = 0; b < kNumBands; ++b)
  {
    EXPECT_EQ(p.mBands[b].sampleRate, 2 * 44100.0);
    EXPECT_EQ(p.mDisplayBands[b].sampleRate, 2 * 44100.0);
    EXPECT_EQ(p.mBands[b].gainComputer.peak, 0.0);
  }
  EXPECT_EQ(p.mPreAnalyzer->GetDelay(), 3070);
  EXPECT_EQ(p.mSideChainAnalyzer->GetDelay(), 3070);
  EXPECT_EQ(p.mPostAnalyzer->GetDelay(), 0);
  EXPECT_EQ(p.mDeltaDelay[0].length, 3070);
  EXPECT_EQ(p.mDeltaDelay[1].length, 3070);

  // The same mode again rebuilds nothing.
  SetAllBandPeaks(0.5);
  // Sending the same mode again rebuilds nothing, so the planted 0.5 survives.
  Set(kos_mode, 1);
  EXPECT_EQ(p.mBands[0].gainComputer.peak, 0.5);
}

TEST_F(ParamChange, LoudnessMatcherTakesTheLatencyOfThePreviousMode)
{
  // The matcher's delay is the latency the previous mode left behind. 0→1 gives 0, 1→2 gives mode
  // 1's 3070, and 2→0 gives mode 2's 3093.
  Set(kLoudnessMatchMode, 1);
  EXPECT_EQ(p.mLoudnessMatch.GetMode(), 1);
  EXPECT_EQ(p.mLoudnessMatch.GetDelay(), 0);
  Set(kos_mode, 1);
  EXPECT_EQ(p.mLoudnessMatch.GetDelay(), 0);
  Set(kos_mode, 2);
  EXPECT_EQ(p.mLoudnessMatch.GetDelay(), 3070);
  Set(kos_mode, 0);
  EXPECT_EQ(p.mLoudnessMatch.GetDelay(), 3093);
  // Its own parameter re-initialises it with the current latency.
  Set(kos_mode, 1);
  // Setting the matcher's own parameter re-initialises it with the latency in force, 3070 at mode
  // 1.
  Set(kLoudnessMatchMode, 2);
  EXPECT_EQ(p.mLoudnessMatch.GetMode(), 2);
  EXPECT_EQ(p.mLoudnessMatch.GetDelay(), 3070);
}

TEST_F(ParamChange, ImmediateHostsHearEachLatencyOnceAtOnce)
{
  // Without the worker only the handler can report.
  p.GetGUI()->StopWorkerThread();
  // For each of these host names the handler reports the latency itself at once. The repeated mode
  // 2 and the unrelated Mix change must add no report, leaving exactly two entries.
  for (const char* host : {"logic", "presonus studio one", "fruity loops", "waveform", "sadie"})
  {
    ObservedNubrik q;
    // The worker is stopped on each instance, so any report can only have come from the handler.
    q.GetGUI()->StopWorkerThread();
    q.SetHost(host, 0);
    auto set = [&q](int idx, double v) { SetFromHost(q, idx, v); };
    set(kos_mode, 1);
    EXPECT_EQ(q.GetLatency(), 3070) << host;
    set(kos_mode, 2);
    set(kos_mode, 2);
    set(kMix, 50.0);
    EXPECT_EQ(q.GetLatency(), 3093) << host;
    EXPECT_EQ(q.Latencies(), (std::vector<int>{3070, 3093})) << host;
  }
}

TEST_F(ParamChange, OtherHostsHearTheLatencyThroughTheWorkerAfterABlock)
{
  // Polls up to 400 × 5 ms = 2 s for the worker to report. The EXPECT that follows decides the
  // result either way.
  auto waitFor = [this](int latency) {
    for (int i = 0; i < 400 && p.GetLatency() != latency; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  Set(kos_mode, 1);
  // For a host not in the list above, the latency is not reported from the handler. It stays 0
  // until a block has been processed and the worker has picked it up.
  EXPECT_EQ(p.GetLatency(), 0) << "no block processed yet";
  Render(256);
  waitFor(3070);
  EXPECT_EQ(p.GetLatency(), 3070);
  Set(kos_mode, 2);
  Render(256);
  waitFor(3093);
  EXPECT_EQ(p.GetLatency(), 3093);
  // Let the worker run a few more periods: nothing further is reported.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(p.Latencies(), (std::vector<int>{3070, 3093}));
}

TEST_F(ParamChange, ViewParametersSetTheScopeView)
{
  // FScale sets the width of the frequency view and FOffset its position. 5 % at offset 0 gives
  // 10–28 Hz, 50/50 gives 62–4820 Hz, and 100 % gives the full 10–30000 Hz whatever the offset.
  Set(kFScale, 5.0);
  Set(kFOffset, 0.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMin, 10.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMax, 28.0);
  Set(kFScale, 50.0);
  Set(kFOffset, 50.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMin, 62.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMax, 4820.0);
  Set(kFScale, 100.0);
  Set(kFOffset, 30.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMin, 10.0);
  EXPECT_EQ(p.mScopeView.mViewFreqMax, 30000.0);

  struct Level
  {
    double gscale, lo, hi;
  } levels[] = {{100, -96, 0}, {50, -72, -24}, {1, -51, -45}};
  for (const Level& l : levels)
  {
    Set(kGScale, l.gscale);
    EXPECT_DOUBLE_EQ(p.mScopeView.mLevelRange[0], l.lo) << l.gscale;
    EXPECT_DOUBLE_EQ(p.mScopeView.mLevelRange[1], l.hi) << l.gscale;
  }
}

TEST_F(ParamChange, EQScaleMovesTheEQRangeOnlyWhileUnlinked)
{
  Set(kGScale, 100.0);
  // EQ linking is on by default. While linked, EQ Scale is stored but the gain range stays at
  // GScale's -60 from the 100 % set above.
  ASSERT_EQ(p.mLinkEQ, 1);
  Set(kEQScale, 50.0);
  EXPECT_EQ(p.mEQScale, 50.0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[0], -60.0) << "linked: EQ Scale moves nothing";

  Set(kLinkEQ, 0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[0], -30.0) << "unlinking applies the EQ Scale";
  struct Eq
  {
    double scale, lo, hi;
  } eqs[] = {{100, -60, 36}, {50, -30, 18}, {1, -3.75, 2.25}};
  for (const Eq& e : eqs)
  {
    Set(kEQScale, e.scale);
    EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[0], e.lo) << e.scale;
    EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[1], e.hi) << e.scale;
  }

  // Linked again, the EQ range follows GScale.
  Set(kLinkEQ, 1);
  // Once linked again, GScale 50 produces the same -30..18 range that EQ Scale 50 gave while
  // unlinked.
  Set(kGScale, 50.0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[0], -30.0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mGainRange[1], 18.0);
}

TEST_F(ParamChange, DBOffsetIsKeptInWholeDecibelsAndNegatedForTheScope)
{
  // The host value is floored to whole decibels, so 2.5 becomes 2 and -0.5 becomes -1. The scope
  // takes the negated offset, shifting the default -96..0 level range to -98..-2.
  Set(kDBOffset, 2.5);
  EXPECT_EQ(p.mDBOffset, 2.0);
  EXPECT_EQ(p.mScopeView.mDbOffset, -2.0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mLevelRange[0], -98.0);
  EXPECT_DOUBLE_EQ(p.mScopeView.mLevelRange[1], -2.0);
  Set(kDBOffset, -0.5);
  EXPECT_EQ(p.mDBOffset, -1.0);

  // The scope's drag keeps tenths: 0 + (100 / -100) * -2.5 = 2.5 dB.
  {
    WDL_MutexLock lock(&p.GetMutex());
    p.GetParam(kDBOffset)->Set(0.0);
    // The drag is applied with the parameter first reset to 0, so the result comes only from the
    // -2.5 pan. Unlike the host path, it keeps the tenth.
    p.PanGainBy(-2.5);
  }
  EXPECT_EQ(p.mDBOffset, 2.5);
  EXPECT_NEAR(p.GetParam(kDBOffset)->Value(), 2.5, 1e-9);  // through the control, normalised
}

TEST_F(ParamChange, AnalyserSpeedAtMaximumSwitchesToTheAverageCurve)
{
  // The 9999 maximum switches from the smoothed curve to the average curve. 2500.7 is stored as
  // 2500, and the post analyser's fall time is that value in seconds, 2.5.
  Set(kAnalyzerSpeed, 9999.0);
  EXPECT_EQ(p.mShowAverageSpectrum, 1);
  EXPECT_EQ(p.mShowSmoothedSpectrum, 0);
  Set(kAnalyzerSpeed, 2500.7);
  EXPECT_EQ(p.mAnalyzerSpeed, 2500.0);
  EXPECT_EQ(p.mShowAverageSpectrum, 0);
  EXPECT_EQ(p.mShowSmoothedSpectrum, 1);
  EXPECT_EQ(p.mPostAnalyzer->GetFallTime(), 2.5);
}

TEST_F(ParamChange, HighResolutionRebuildsAnalysersWithTheLatencyDelay)
{
  // Oversampling is set first so the rebuilt analysers take the 3070-sample latency. The speed is
  // set so its fall time can be seen re-applied after the rebuild.
  Set(kos_mode, 1);
  Set(kAnalyzerSpeed, 2000.0);
  Set(kHiResAnalyzer, 1);
  for (CSpectrumAnalyzer* a : {p.mPreAnalyzer, p.mSideChainAnalyzer, p.mPostAnalyzer})
  {
    // High resolution gives a 32768-point FFT with 16384 bins, half its length. Low resolution
    // gives 8192 and 4096. The editor's spectrum and bin copies must follow the new pre analyser.
    EXPECT_EQ(a->GetNumBins(), 16384);
    EXPECT_EQ(a->GetFFTLength(), 32768);
    EXPECT_EQ(a->GetFallTime(), 2.0) << "the speed is applied again";
  }
  EXPECT_EQ(p.mPreAnalyzer->GetDelay(), 3070);
  EXPECT_EQ(p.mSideChainAnalyzer->GetDelay(), 3070);
  EXPECT_EQ(p.mPostAnalyzer->GetDelay(), 0);
  EXPECT_EQ(p.mPreSpectra.count, p.mPreAnalyzer->GetSpectrumSet().count);
  EXPECT_EQ(p.mPreBins.max, p.mPreAnalyzer->GetBinSet().max);

  Set(kHiResAnalyzer, 0);
  EXPECT_EQ(p.mPreAnalyzer->GetNumBins(), 4096);
  EXPECT_EQ(p.mPreAnalyzer->GetFFTLength(), 8192);
}

TEST_F(ParamChange, GlobalMirrorsAndMeterModes)
{
  Set(kGUIScale, 4);
  EXPECT_EQ(p.mGUIScaleIdx, 4);
  Set(kMainMeterMode, 2);
  EXPECT_EQ(p.mMainMeterMode, 2);
  Set(kAnalyzerMode, 1);
  EXPECT_EQ(p.mAnalyzerMode, 1);
  Set(kShowCurveLeft, 1);
  EXPECT_EQ(p.mShowCurveLeft, 1);
  EXPECT_EQ(p.mShowCurveAll, 1) << "without Shift only the pressed curve changes";
  Set(kAB, 0);
  EXPECT_EQ(p.mAB, 0);
}

namespace
{
// Makes a band Static at the given frequency and gain through the host path. The band keeps its
// default type.
void StaticPeak(NubrikTestHost& h, int band, double freq, double gainDb)
{
  h.SetBand(band, kFilter_Active, 1);
  h.SetBand(band, kFilter_Freq, freq);
  h.SetBand(band, kFilter_Gain, gainDb);
}

// RMS of v from index from to the end. from must be below v.size(), or the division is by zero.
double Rms(const std::vector<double>& v, size_t from)
{
  double s = 0.0;
  for (size_t i = from; i < v.size(); ++i)
    s += v[i] * v[i];
  return std::sqrt(s / static_cast<double>(v.size() - from));
}
}  // namespace

TEST(ParamChangeProcessing, MixBlendsDryAndWetLinearly)
{
  // Two hosts with the same boost render the same noise, one fully wet and one at 50 % Mix. Each
  // output sample must be the plain average of dry and wet to 1e-12, so dry and wet have to line
  // up sample for sample.
  const auto L = Noise(4096, 0.5, 21);
  const auto R = Noise(4096, 0.5, 22);
  std::vector<double> wetL, wetR, halfL, halfR;
  NubrikTestHost wet;
  StaticPeak(wet, 2, 1000.0, 12.0);
  wet.Render(L, R, wetL, wetR, 256);
  NubrikTestHost half;
  StaticPeak(half, 2, 1000.0, 12.0);
  half.Set(kMix, 50.0);
  half.Render(L, R, halfL, halfR, 256);
  for (size_t i = 0; i < L.size(); ++i)
  {
    ASSERT_NEAR(halfL[i], 0.5 * L[i] + 0.5 * wetL[i], 1e-12) << i;
    ASSERT_NEAR(halfR[i], 0.5 * R[i] + 0.5 * wetR[i], 1e-12) << i;
  }
}

TEST(ParamChangeProcessing, LoudnessMatchBringsABoostedOutputBackTowardsTheInput)
{
  // Two seconds of noise. Only the second half is measured, giving the matcher time to settle.
  const size_t n = 44100 * 2;
  const auto L = Noise(n, 0.1, 23);
  const auto R = Noise(n, 0.1, 24);
  std::vector<double> plainL, plainR, matchedL, matchedR;
  NubrikTestHost plain;
  StaticPeak(plain, 2, 1000.0, 12.0);
  // A broad Q of 0.3 makes the 12 dB boost raise the overall RMS. The ASSERT below checks it rises
  // above 1.5 times the input.
  plain.SetBand(2, kFilter_Q, 0.3);
  plain.Render(L, R, plainL, plainR, 512);
  NubrikTestHost matched;
  StaticPeak(matched, 2, 1000.0, 12.0);
  matched.SetBand(2, kFilter_Q, 0.3);
  matched.Set(kLoudnessMatchMode, 1);
  matched.Render(L, R, matchedL, matchedR, 512);

  const size_t tail = n / 2;
  const double in = Rms(L, tail);
  ASSERT_GT(Rms(plainL, tail), 1.5 * in) << "the boost must be audible for this test to mean anything";
  // The matched output's RMS error against the input must be under half the unmatched error.
  EXPECT_LT(std::fabs(Rms(matchedL, tail) - in), 0.5 * std::fabs(Rms(plainL, tail) - in));
}

TEST_F(ParamChange, HandlerSeesTheEditorsModifiers)
{
  // Turns on all five curve buttons. This relies on the five curve parameters being consecutive
  // from kShowCurveAll.
  for (int k = 0; k < 5; ++k)
    Set(kShowCurveAll + k, 1.0);

  // Shift held in the editor: a curve button shows only its own curve.
  p.GetGUI()->mMouseMod = IMouseMod(true, false, true, false, true);
  const Nubrik::EditorMouseMod mod = p.GetEditorMouseMod();
  EXPECT_TRUE(mod.mLeft);
  EXPECT_FALSE(mod.mRight);
  EXPECT_TRUE(mod.mShift);
  EXPECT_FALSE(mod.mControl);
  EXPECT_TRUE(mod.mOption);
  EXPECT_FALSE(mod.mWheel);

  // With Shift held, writing 0 to the Left button leaves Left as the only curve shown. Every other
  // curve, All included, is switched off.
  Set(kShowCurveLeft, 0.0);
  EXPECT_EQ(p.mShowCurveAll, 0);
  EXPECT_EQ(p.mShowCurveLeft, 1);
  EXPECT_EQ(p.mShowCurveRight, 0);
  EXPECT_EQ(p.mShowCurveMid, 0);
  EXPECT_EQ(p.mShowCurveSide, 0);
  p.GetGUI()->mMouseMod = IMouseMod();
}
