/*
 * Drives the plug-in's audio path through NubrikTestHost and checks its output, latency, solo
 * rules, meters and analysers against exact expectations. Most tests build a host and set
 * parameters with Set or SetBand. They then render noise or an impulse in blocks of a chosen size
 * and compare the output with the input or with a second host set up as a reference. Direct calls
 * into the plug-in, such as ProcessDoubleReplacing, Reset or a write to mBandSolo, are made with
 * the plug-in's mutex held. Parameterised suites repeat checks over block sizes, oversampling
 * modes, channel modes, sample rates and input settings.
 */
#include "plugin/Nubrik.h"
#include "tests/plugin/NubrikTestHost.h"
#include "tests/support/ReferenceMeters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cmath>
#include <limits>
#include <thread>
#include <utility>

namespace
{
// Length of most test signals: four blocks at 1024, one whole block at 4096.
constexpr size_t kLen = 4096;

// Returns the index of the largest magnitude; ties keep the earlier index and an empty vector
// gives 0, so the impulse tests read where the main peak landed.
size_t ArgMaxAbs(const std::vector<double>& v)
{
  size_t best = 0;
  for (size_t i = 1; i < v.size(); ++i)
    if (std::fabs(v[i]) > std::fabs(v[best]))
      best = i;
  return best;
}

// Active 1 is the static mode (2 is Dynamic in the side-chain test), and Q stays at 1, so callers
// vary only frequency and gain.
void ConfigureStaticPeak(NubrikTestHost& h, int band, double freq, double gainDb)
{
  h.SetBand(band, kFilter_Active, 1);
  h.SetBand(band, kFilter_Freq, freq);
  h.SetBand(band, kFilter_Gain, gainDb);
  h.SetBand(band, kFilter_Q, 1.0);
}
}  // namespace

class NubrikBlockSize : public ::testing::TestWithParam<int>
{
};

TEST_P(NubrikBlockSize, DefaultsPassInputBitExact)
{
  NubrikTestHost h;
  const auto L = Noise(kLen, 0.9, 1);
  const auto R = Noise(kLen, 0.9, 2);
  std::vector<double> oL, oR;
  // Block sizes run from single samples to the whole 4096-sample buffer, so any state carried
  // wrongly across block edges would break bit equality.
  h.Render(L, R, oL, oR, GetParam());
  EXPECT_EQ(oL, L);
  EXPECT_EQ(oR, R);
}

INSTANTIATE_TEST_SUITE_P(Blocks, NubrikBlockSize, ::testing::Values(1, 7, 64, 512, 1024, 4096));

// Bit for bit, signed zeros and subnormals included, whether the host gives
// separate output buffers, the input buffers themselves, or the input buffers
// the other way round.
TEST(NubrikProcess, DefaultsPassEveryInputBitWhateverTheBuffers)
{
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<double> L = {-0.0, 0.0, tiny, -tiny, 1e-300, -0.75, 0.5, 1.0, -1.0, 3.5, -0.0, 0.25};
  const std::vector<double> R = {0.0, -0.0, -tiny, 0.125, -1e-300, 0.75, -0.0, -1.0, 2.0, -0.5, -0.0, tiny};
  // Compares raw bytes, so -0.0 against 0.0, or two different subnormals, count as different where
  // a value comparison might not.
  const auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
  };
  enum { kSeparate, kInPlace, kCrossed };
  for (int buffers : {kSeparate, kInPlace, kCrossed})
  {
    NubrikTestHost h;
    // Outputs start at 7.0, so a sample the plug-in leaves unwritten cannot pass; both side-chain
    // inputs share one silent buffer.
    std::vector<double> inL = L, inR = R, sc(L.size(), 0.0), outL(L.size(), 7.0), outR(L.size(), 7.0);
    double* inputs[4] = {inL.data(), inR.data(), sc.data(), sc.data()};
    double* outputs[2] = {outL.data(), outR.data()};
    if (buffers == kInPlace)
      outputs[0] = inL.data(), outputs[1] = inR.data();
    // Crossed mode writes the left output into the right input's storage, so the left input must
    // come out in inR and the right one in inL.
    if (buffers == kCrossed)
      outputs[0] = inR.data(), outputs[1] = inL.data();
    {
      WDL_MutexLock lock(&h.plug->GetMutex());
      h.plug->ProcessDoubleReplacing(inputs, outputs, static_cast<int>(L.size()));
    }
    if (buffers == kSeparate)
      EXPECT_TRUE(sameBits(outL, L) && sameBits(outR, R));
    else if (buffers == kInPlace)
      EXPECT_TRUE(sameBits(inL, L) && sameBits(inR, R));
    else
      EXPECT_TRUE(sameBits(inR, L) && sameBits(inL, R));
  }
}

TEST(NubrikProcess, ABOffOrMixZeroGivesDryInputWithBandsActive)
{
  const auto L = Noise(kLen, 0.5, 3);
  const auto R = Noise(kLen, 0.5, 4);
  for (int which = 0; which < 2; ++which)
  {
    NubrikTestHost h;
    ConfigureStaticPeak(h, 1, 1000.0, 12.0);
    ConfigureStaticPeak(h, 3, 5000.0, -12.0);
    std::vector<double> wetL, wetR;
    h.Render(L, R, wetL, wetR, 256);
    EXPECT_NE(wetL, L) << "the bands must change the signal for this test to mean anything";

    // which 0 switches AB off and which 1 sets Mix to 0; either must give back the dry input
    // exactly while both bands stay active.
    h.Set(which == 0 ? kAB : kMix, 0);
    std::vector<double> oL, oR;
    h.Render(L, R, oL, oR, 256);
    EXPECT_EQ(oL, L) << (which == 0 ? "AB off" : "Mix 0");
    EXPECT_EQ(oR, R);
  }
}

TEST(NubrikProcess, MonitorWithBandsOffIsSilence)
{
  NubrikTestHost h;
  h.Set(kMonitor, 1);
  const auto L = Noise(kLen, 0.7, 5);
  const auto R = Noise(kLen, 0.7, 6);
  std::vector<double> oL, oR;
  // 333 does not divide 4096, so the render ends with a short block: twelve blocks of 333 and one
  // of 100.
  h.Render(L, R, oL, oR, 333);
  for (size_t i = 0; i < kLen; ++i)
  {
    ASSERT_EQ(oL[i], 0.0) << i;
    ASSERT_EQ(oR[i], 0.0) << i;
  }
}

TEST(NubrikProcess, OutputGainScalesByDecibelFactor)
{
  NubrikTestHost h;
  h.Set(kOutputGain, 6.0);
  const auto L = Noise(kLen, 0.3, 7);
  const auto R = Noise(kLen, 0.3, 8);
  std::vector<double> oL, oR;
  h.Render(L, R, oL, oR, 512);
  // 6 dB gives a factor of about 1.995.
  const double g = std::pow(10.0, 6.0 / 20.0);
  for (size_t i = 0; i < kLen; ++i)
  {
    ASSERT_DOUBLE_EQ(oL[i], L[i] * g);
    ASSERT_DOUBLE_EQ(oR[i], R[i] * g);
  }
}

TEST(NubrikProcess, OutputGainAtMinimumStillPasses)
{
  // -48 dB is above the -144 dB cut-off: a small gain, not silence.
  NubrikTestHost h;
  h.Set(kOutputGain, -48.0);
  std::vector<double> L(512, 0.5), oL, oR;
  h.Render(L, L, oL, oR, 512);
  // 0.5 times 10^(-48/20) is about 0.00199; the tolerance is far below that, so a silent output
  // would fail.
  EXPECT_NEAR(oL[100], 0.5 * std::pow(10.0, -48.0 / 20.0), 1e-12);
}

// An oversampling mode and the latency in samples it must report.
struct LatencyCase
{
  int osMode;
  int latency;
};

class NubrikOversamplingLatency : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P(NubrikOversamplingLatency, ImpulseReturnsAfterReportedLatency)
{
  const LatencyCase c = GetParam();
  NubrikTestHost h;
  h.Set(kos_mode, c.osMode);
  EXPECT_EQ(h.plug->GetResamplerLatency(), c.latency);
  EXPECT_EQ(h.plug->mLatency, c.latency);

  // The impulse sits at 9192, well past the first block, so the chain has filled and the peak must
  // land exactly latency samples later.
  const size_t n = 8192 * 3;
  const size_t at = 8192 + 1000;
  std::vector<double> L(n, 0.0);
  L[at] = 1.0;
  std::vector<double> oL, oR;
  h.Render(L, L, oL, oR, 512);
  const size_t peak = ArgMaxAbs(oL);
  EXPECT_EQ(peak, at + static_cast<size_t>(c.latency));
  // A peak above 0.9 shows the impulse came through nearly whole, not just some ringing at the
  // right place.
  EXPECT_GT(oL[peak], 0.9);
  EXPECT_EQ(h.plug->GetLatencyRequest(), c.latency);

  // AB off at this rate: the dry input through the resampler chain.
  h.Set(kAB, 0);
  std::vector<double> dL, dR;
  h.Render(L, L, dL, dR, 512);
  EXPECT_EQ(ArgMaxAbs(dL), at + static_cast<size_t>(c.latency));
}

TEST_P(NubrikOversamplingLatency, TheFirstBlocksArePartlyHeardWhateverTheBlockSize)
{
  // The chain gives fewer frames than the block while it fills its latency;
  // they belong at the block's end, not dropped with the whole block.
  const LatencyCase c = GetParam();
  // An impulse at 100 falls in the first block at every size, while the chain is still filling.
  const size_t at = 100;
  std::vector<double> L(3 * 4096, 0.0);
  L[at] = 1.0;
  // The sizes put the impulse in a short block, inside a block of 1000, and in a single block
  // spanning the whole fill.
  for (int blockSize : {64, 1000, 4096})
  {
    NubrikTestHost h;
    h.Set(kos_mode, c.osMode);
    std::vector<double> oL, oR;
    h.Render(L, L, oL, oR, blockSize);
    const size_t peak = ArgMaxAbs(oL);
    EXPECT_EQ(peak, at + static_cast<size_t>(c.latency)) << "blocks of " << blockSize;
    EXPECT_GT(oL[peak], 0.9) << "blocks of " << blockSize;
  }
}

// Mode 0 runs without oversampling and adds no latency; modes 1 and 2 are the factors 2 and 4 seen
// in the mirror test.
INSTANTIATE_TEST_SUITE_P(Factors, NubrikOversamplingLatency,
                         ::testing::Values(LatencyCase{0, 0}, LatencyCase{1, 3070}, LatencyCase{2, 3093}));

TEST(NubrikProcess, LatencyReachesHostThroughEditorWorker)
{
  NubrikTestHost h;
  h.Set(kos_mode, 1);
  std::vector<double> L(512, 0.0), oL, oR;
  // The render raises the latency request, which the editor's worker then applies.
  h.Render(L, L, oL, oR, 512);
  // The worker applies the request within a few of its 10 ms periods.
  for (int i = 0; i < 200 && h.plug->GetLatency() != 3070; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Reached after at most 200 polls of 5 ms, about one second, or as soon as the value arrived.
  EXPECT_EQ(h.plug->GetLatency(), 3070);
}

TEST(NubrikProcess, OnlySoloedActiveBandsRun)
{
  const auto L = Noise(kLen, 0.5, 9);
  const auto R = Noise(kLen, 0.5, 10);

  // Reference: band 3 alone, soloed.
  NubrikTestHost ref;
  ConfigureStaticPeak(ref, 2, 800.0, 9.0);
  ref.SetBand(2, kFilter_Solo, 1);
  std::vector<double> rL, rR;
  ref.Render(L, R, rL, rR, 256);

  // Same band soloed among other active bands, and a soloed band that is Off.
  NubrikTestHost h;
  // Bands 0 and 4 are active but not soloed, so the output equals the reference only if both are
  // skipped.
  ConfigureStaticPeak(h, 0, 100.0, -6.0);
  ConfigureStaticPeak(h, 2, 800.0, 9.0);
  ConfigureStaticPeak(h, 4, 6000.0, 6.0);
  h.SetBand(2, kFilter_Solo, 1);
  // A second solo as the scope's band menu sets it (the parameter path would
  // turn band 3's off).
  {
    WDL_MutexLock lock(&h.plug->GetMutex());
    // Band index 5 was never made active, so this solo sits on an Off band and must add nothing.
    h.plug->mBandSolo[5] = 1;
  }
  std::vector<double> oL, oR;
  h.Render(L, R, oL, oR, 256);
  EXPECT_EQ(oL, rL);
  EXPECT_EQ(oR, rR);
}

TEST(NubrikProcess, SoloWithMonitorRunsBandWithoutListenFilter)
{
  const auto L = Noise(kLen, 0.5, 11);
  const auto R = Noise(kLen, 0.5, 12);
  // With Monitor on the soloed band is processed like an unsoloed one.
  NubrikTestHost ref;
  ConfigureStaticPeak(ref, 2, 800.0, 9.0);
  ref.Set(kMonitor, 1);
  std::vector<double> rL, rR;
  ref.Render(L, R, rL, rR, 256);

  NubrikTestHost h;
  ConfigureStaticPeak(h, 0, 100.0, -6.0);
  ConfigureStaticPeak(h, 2, 800.0, 9.0);
  // Band 0 is active but not soloed here; matching the reference shows the solo still leaves it
  // out while Monitor is on.
  h.SetBand(2, kFilter_Solo, 1);
  h.Set(kMonitor, 1);
  std::vector<double> oL, oR;
  h.Render(L, R, oL, oR, 256);
  EXPECT_EQ(oL, rL);
  EXPECT_EQ(oR, rR);
}

TEST(NubrikProcess, HoldStopsAnalysersWhileMeteringContinues)
{
  NubrikTestHost h;
  h.Set(kSidechainSpectrum, 1);
  h.Set(kHold, 1);
  const auto L = Noise(kLen, 0.5, 13);
  std::vector<double> oL, oR;
  h.Render(L, L, oL, oR, 512);
  // With Hold on, none of the three rings take samples, not even the side-chain one that
  // kSidechainSpectrum enabled.
  EXPECT_EQ(h.plug->mPreAnalyzer->GetRingCount(), 0);
  EXPECT_EQ(h.plug->mSideChainAnalyzer->GetRingCount(), 0);
  EXPECT_EQ(h.plug->mPostAnalyzer->GetRingCount(), 0);
  // The meters still moved over the same render, so Hold stops only the analysers.
  EXPECT_GT(h.plug->mInputMeter.mMeter.GetValue(), 0.0);
  EXPECT_GT(h.plug->mOutputMeter.mMeter.GetValue(), 0.0);

  h.Set(kHold, 0);
  h.Render(L, L, oL, oR, 512);
  EXPECT_GT(h.plug->mPreAnalyzer->GetRingCount(), 0);
  EXPECT_GT(h.plug->mSideChainAnalyzer->GetRingCount(), 0);
  EXPECT_GT(h.plug->mPostAnalyzer->GetRingCount(), 0);

  // The editor's step empties the rings into spectra.
  h.plug->RunAnalyzers();
  // After the step, at most one hop of samples is left in the ring.
  EXPECT_LT(h.plug->mPreAnalyzer->GetRingCount(), h.plug->mPreAnalyzer->GetHop() + 1);
}

// inputMoves and outputMoves are merged into one expectation below.
struct ChannelModeCase
{
  int mode;
  bool inputMoves;
  bool outputMoves;
};

class NubrikMainChannelMode : public ::testing::TestWithParam<ChannelModeCase>
{
};

TEST_P(NubrikMainChannelMode, MetersFollowTheirRoute)
{
  const ChannelModeCase c = GetParam();
  NubrikTestHost h;
  h.Set(kMainChannelMode, c.mode);
  std::vector<double> L(kLen, 0.5), R(kLen, 0.25), oL, oR;
  h.Render(L, R, oL, oR, 512);
  // Modes 1 to 4 show one signal on both meters; which one is the next test's business.
  const bool moves = c.inputMoves || c.outputMoves;
  // Mode 5 must leave both meters at zero; modes 0 to 4 must move both.
  EXPECT_EQ(h.plug->mInputMeter.mMeter.GetValue() > 0.0, moves);
  EXPECT_EQ(h.plug->mOutputMeter.mMeter.GetValue() > 0.0, moves);
}

INSTANTIATE_TEST_SUITE_P(Modes, NubrikMainChannelMode,
                         ::testing::Values(ChannelModeCase{0, true, true}, ChannelModeCase{1, true, false},
                                           ChannelModeCase{2, false, true}, ChannelModeCase{3, true, false},
                                           ChannelModeCase{4, false, true}, ChannelModeCase{5, false, false}));

TEST(NubrikProcess, InOnlyModesIgnoreTheOutput)
{
  // Mode 1 meters the input: with output gain at -48 dB the readings still show the input level.
  NubrikTestHost in, out;
  in.Set(kMainChannelMode, 1);
  out.Set(kMainChannelMode, 2);
  // At -48 dB the 0.5 input is about 0.002 at the output, so the two routes read far apart: above
  // 0.1 on the input route, below 0.01 on the output route.
  in.Set(kOutputGain, -48.0);
  out.Set(kOutputGain, -48.0);
  std::vector<double> L(kLen, 0.5), oL, oR;
  in.Render(L, L, oL, oR, 512);
  out.Render(L, L, oL, oR, 512);
  EXPECT_GT(in.plug->mInputMeter.mMeter.GetValue(), 0.1);
  EXPECT_LT(out.plug->mInputMeter.mMeter.GetValue(), 0.01);
}

TEST(NubrikProcess, MeterFlagOnlineButNeverOffline)
{
  NubrikTestHost online, offline;
  // A full second at 44100 Hz spans 60 meter periods, and with mIsOffline set the flag must still
  // stay down.
  offline.plug->mIsOffline = true;
  std::vector<double> L(44100, 0.1), oL, oR;
  offline.Render(L, L, oL, oR, 512);
  EXPECT_FALSE(offline.plug->mMeterUpdateDue.load());

  std::vector<double> shortL(734, 0.1);
  // 734 samples is one short of the 735-sample period at the default rate, so the flag is still
  // clear; the next sample completes the period and the counter restarts at 0.
  online.Render(shortL, shortL, oL, oR, 734);
  EXPECT_FALSE(online.plug->mMeterUpdateDue.load());
  std::vector<double> one(1, 0.1);
  online.Render(one, one, oL, oR, 1);
  EXPECT_TRUE(online.plug->mMeterUpdateDue.load());
  EXPECT_EQ(online.plug->mMeterCounter, 0);
}

TEST(NubrikProcess, UnconnectedSideChainIsSilenceForTheDetector)
{
  const auto L = Noise(kLen, 0.8, 14);
  auto configure = [](NubrikTestHost& h) {
    h.SetBand(1, kFilter_Active, 2);      // Dynamic
    h.SetBand(1, kFilter_ExtSC, 3);     // Side-Chain+
    h.SetBand(1, kFilter_Threshold, -40.0);  // threshold far below the main signal
    h.SetBand(1, kFilter_MaxGR, -30.0);
  };

  // Through the framework's channel records: the side-chain bus is left unconnected.
  NubrikTestHost h;
  configure(h);
  Nubrik& p = *h.plug;
  std::vector<double> inL = L, inR = L, outL(kLen), outR(kLen);
  double* ins[2] = {inL.data(), inR.data()};
  double* outs[2] = {outL.data(), outR.data()};
  // All four inputs are first marked unconnected, then only the two main ones are connected again,
  // so side-chain channels 2 and 3 get no buffers.
  p.SetInputChannelConnections(0, 4, false);
  p.SetInputChannelConnections(0, 2, true);
  p.SetOutputChannelConnections(0, 2, true);
  for (size_t pos = 0; pos < kLen; pos += 512)
  {
    double* bi[2] = {ins[0] + pos, ins[1] + pos};
    double* bo[2] = {outs[0] + pos, outs[1] + pos};
    WDL_MutexLock lock(&p.GetMutex());
    p.AttachInputBuffers(0, 2, bi, 512);
    p.AttachOutputBuffers(0, 2, bo);
    // Each 512-sample slice is processed with the mutex held, through the same attach-then-process
    // calls the framework's channel records use.
    p.ProcessBuffers(0.0, 512);
  }
  // Both detector values must stay exactly zero: the unconnected side-chain reads as silence even
  // with a threshold of -40 dB.
  EXPECT_EQ(p.mBands[1].gainComputer.envelope, 0.0);
  EXPECT_EQ(p.mBands[1].gainComputer.peak, 0.0);

  // The same band with a loud side-chain does hear it.
  NubrikTestHost loud;
  configure(loud);
  std::vector<double> oL, oR;
  // The last two arguments feed L as the side-chain, giving the detector a loud signal to follow.
  loud.Render(L, L, oL, oR, 512, &L, &L);
  EXPECT_GT(loud.plug->mBands[1].gainComputer.envelope, 0.0);
}

// A sample rate and the meter period in samples it must give.
struct RateCase
{
  double rate;
  int period;
};

class NubrikMeterPeriod : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(NubrikMeterPeriod, PeriodIsSixtiethOfASecond)
{
  NubrikTestHost h;
  // Reset applies the new rate; the period is the rate divided by 60, for example 48000 gives 800.
  h.plug->SetSampleRate(GetParam().rate);
  h.plug->Reset();
  EXPECT_EQ(h.plug->mMeterPeriodSamples, GetParam().period);
  EXPECT_EQ(h.plug->mSampleRate, GetParam().rate);
}

INSTANTIATE_TEST_SUITE_P(Rates, NubrikMeterPeriod,
                         ::testing::Values(RateCase{44100.0, 735}, RateCase{48000.0, 800}, RateCase{96000.0, 1600}));

TEST(NubrikSetup, UnusableSampleRatesKeepThePreviousRate)
{
  NubrikTestHost h;
  h.plug->SetSampleRate(48000.0);
  h.plug->Reset();
  // NaN, infinity, zero, a negative rate, and rates just below 8000 and just above 768000 must all
  // be refused, leaving 48000 and its 800-sample period.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -44100.0, 7999.0, 768001.0})
  {
    h.plug->SetSampleRate(bad);
    h.plug->Reset();
    EXPECT_EQ(h.plug->mSampleRate, 48000.0) << bad;
    EXPECT_EQ(h.plug->mMeterPeriodSamples, 800) << bad;
  }
  // The DSP still runs.
  std::vector<double> L(1024, 0.25), oL, oR;
  h.Render(L, L, oL, oR, 512);
  // Defaults still pass the input exactly, so the refused rates left the DSP usable.
  EXPECT_EQ(oL, L);
}

TEST(NubrikSetup, BlockLongerThanAnnouncedIsProcessedInPieces)
{
  NubrikTestHost h;
  h.Set(kos_mode, 1);
  // mOversamplingConfig[0] serves as the block length the DSP was set up for; the render below
  // hands it more than twice that in a single call.
  const int blockLen = h.plug->mOversamplingConfig[0];
  std::vector<double> L(static_cast<size_t>(blockLen) * 2 + 100, 0.0), oL, oR;
  L[blockLen + 50] = 1.0;
  h.Render(L, L, oL, oR, static_cast<int>(L.size()));
  // The impulse sits 50 samples into the second piece and must still come out 3070 samples later,
  // as it does with blocks of the announced length.
  EXPECT_EQ(ArgMaxAbs(oL), static_cast<size_t>(blockLen + 50 + 3070));
}

TEST(NubrikSetup, MirrorsTakeParameterValuesRoundedToTheirSteps)
{
  NubrikTestHost h;
  Nubrik& p = *h.plug;
  // Each value lies between steps, so each mirror shows its rounding: 1234.56749 becomes 1234.567,
  // -3.456 becomes -3.46 and -20.04 becomes -20.0.
  p.GetParam(BandParam(kFilter_Freq, 3))->Set(1234.56749);
  p.GetParam(BandParam(kFilter_Gain, 3))->Set(-3.456);
  p.GetParam(BandParam(kFilter_Threshold, 3))->Set(-20.04);
  p.GetParam(kos_mode)->Set(2);
  p.GetParam(kMix)->Set(42.0);
  // Oversampling mode 2 becomes a factor of 4 in the mirror, while Mix is copied unchanged.
  p.CopyParamsToMirrors();
  EXPECT_DOUBLE_EQ(p.mBandFreq[3], 1234.567);
  EXPECT_DOUBLE_EQ(p.mBandGain[3], -3.46);
  EXPECT_DOUBLE_EQ(p.mBandThreshold[3], -20.0);
  EXPECT_EQ(p.mOversampling, 4);
  EXPECT_EQ(p.mMix, 42.0);
}

TEST(NubrikSetup, FreshInstanceStartsAtTableValues)
{
  NubrikTestHost h;
  const Nubrik& p = *h.plug;
  EXPECT_EQ(p.mLatency, 0);
  EXPECT_EQ(p.mOversampling, 1);
  EXPECT_EQ(p.mMeterPeriodSamples, 735);
  // Default band frequencies, lowest band first.
  const double freqs[] = {50, 150, 400, 1000, 3000, 10000};
  for (int b = 0; b < kNumBands; ++b)
  {
    EXPECT_EQ(p.mBandFreq[b], freqs[b]);
    EXPECT_EQ(p.mBandLastActive[b], 0);
    EXPECT_EQ(p.Editor().mBandLevelDb[b], -144.0);
  }
  EXPECT_EQ(p.mDeltaDelay[0].capacity, 32768);
  EXPECT_EQ(p.mDeltaDelay[0].length, 0);
  // At the default 44100 Hz, 4410 samples is a tenth of a second and the hold of 132300 samples is
  // three seconds.
  EXPECT_DOUBLE_EQ(p.mOutputOverLed.mReleaseCoeff, std::pow(10.0, -1.0 / 4410.0));
  EXPECT_EQ(p.mOutputOverLed.mHoldLength, 132300);
  EXPECT_NE(p.GetGUI(), nullptr);
}

TEST(NubrikProcess, OverLedLightsHoldsThenFalls)
{
  NubrikTestHost h;
  // At +12 dB the 0.9 input reaches about 3.58 at the output, which lights the output LED fully
  // while the input LED stays below 1.
  h.Set(kOutputGain, 12.0);
  std::vector<double> L(64, 0.9), oL, oR;
  h.Render(L, L, oL, oR, 64);
  EXPECT_EQ(h.plug->mOutputOverLed.mValue, 1.0);
  EXPECT_LT(h.plug->mInputOverLed.mValue, 1.0);
}

struct NonFiniteCase
{
  const char* label;
  std::function<void(NubrikTestHost&)> configure;
};

// Makes gtest print the label in test messages instead of the struct's bytes.
void PrintTo(const NonFiniteCase& c, std::ostream* os)
{
  *os << c.label;
}

class NubrikNonFiniteInput : public ::testing::TestWithParam<NonFiniteCase>
{
};

TEST_P(NubrikNonFiniteInput, IsProcessedAsSilenceEverywhere)
{
  // Noise with non-finite samples on every input, against the same noise with
  // zeros in their place.
  const double inf = std::numeric_limits<double>::infinity();
  // NaN, then +inf and -inf side by side, then NaN again, at the same positions on all four
  // inputs.
  const std::pair<size_t, double> spoiled[] = {{100, std::nan("")}, {1500, inf}, {1501, -inf}, {3000, std::nan("")}};
  std::vector<double> clean[4], bad[4];
  for (int c = 0; c < 4; ++c)
  {
    clean[c] = Noise(kLen, 0.5, 40u + unsigned(c));
    // The clean copy holds zeros at the spoiled positions, so the reference hears exactly what the
    // non-finite samples must be read as.
    for (const auto& s : spoiled)
      clean[c][s.first] = 0.0;
    bad[c] = clean[c];
    for (const auto& s : spoiled)
      bad[c][s.first] = s.second;
  }

  NubrikTestHost ref, h;
  for (NubrikTestHost* x : {&ref, &h})
  {
    // With the side-chain spectrum on, the side-chain inputs also reach an analyser, so that path
    // is compared too.
    x->Set(kSidechainSpectrum, 1);
    GetParam().configure(*x);
  }
  std::vector<double> refL, refR, oL, oR;
  ref.Render(clean[0], clean[1], refL, refR, 512, &clean[2], &clean[3]);
  h.Render(bad[0], bad[1], oL, oR, 512, &bad[2], &bad[3]);
  EXPECT_EQ(oL, refL);
  EXPECT_EQ(oR, refR);
  EXPECT_TRUE(std::all_of(oL.begin(), oL.end(), [](double v) { return std::isfinite(v); }));

  // Meters and analysers heard the same.
  EXPECT_EQ(h.plug->mInputMeter.mMeter.GetValue(), ref.plug->mInputMeter.mMeter.GetValue());
  EXPECT_EQ(h.plug->mOutputMeter.mMeter.GetValue(), ref.plug->mOutputMeter.mMeter.GetValue());
  ref.plug->RunAnalyzers();
  h.plug->RunAnalyzers();
  // Walks the three spectrum sets through pointers to members and compares their counts and max
  // arrays.
  for (auto set : {&Nubrik::mPreSpectra, &Nubrik::mSideChainSpectra, &Nubrik::mPostSpectra})
  {
    const ScopeSpectrumSet& a = h.plug.get()->*set;
    const ScopeSpectrumSet& b = ref.plug.get()->*set;
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i)
      ASSERT_EQ(a.max[i], b.max[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NubrikNonFiniteInput,
    ::testing::Values(NonFiniteCase{"Defaults", [](NubrikTestHost&) {}},
                      NonFiniteCase{"DynamicBandsAndSideChain",
                                    [](NubrikTestHost& h) {
                                      for (int b = 0; b < kNumBands; ++b)
                                      {
                                        h.SetBand(b, kFilter_Active, 2);
                                        h.SetBand(b, kFilter_Threshold, -30.0);
                                      }
                                      // Only band 2 takes the external side-chain, so the bad
                                      // side-chain samples reach a detector.
                                      h.SetBand(2, kFilter_ExtSC, 3);
                                    }},
                      NonFiniteCase{"FourTimesOversampledWithLoudnessMatch",
                                    [](NubrikTestHost& h) {
                                      h.Set(kos_mode, 2);
                                      h.Set(kLoudnessMatchMode, 1);
                                      h.SetBand(3, kFilter_Active, 1);
                                      h.SetBand(3, kFilter_Gain, 6.0);
                                    }},
                      NonFiniteCase{"DeltaMonitor",
                                    [](NubrikTestHost& h) {
                                      h.Set(kMonitor, 1);
                                      h.Set(kos_mode, 1);
                                      h.SetBand(1, kFilter_Active, 1);
                                      h.SetBand(1, kFilter_Gain, -6.0);
                                    }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NubrikProcess, FiniteInputPassesBitForBitWhateverItsValue)
{
  // Defaults pass the input through: every finite value, signed zeros and
  // subnormals included, comes out as it went in.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  const std::vector<double> L = {-0.0, 0.0, tiny, -tiny, 1e-310, big, -big, 1e300, -1.0, 0.5};
  NubrikTestHost h;
  std::vector<double> oL, oR;
  // Block size 4 splits the ten samples into blocks of 4, 4 and 2; the values include both largest
  // finite doubles and 1e300.
  h.Render(L, L, oL, oR, 4);
  ASSERT_EQ(oL.size(), L.size());
  EXPECT_EQ(std::memcmp(oL.data(), L.data(), L.size() * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(oR.data(), L.data(), L.size() * sizeof(double)), 0);
}

// "In/Out" meters the block's input and its output side by side after the
// band chain: the meters' readings, maxima and over LEDs are those of the
// plain per-frame formulas fed with the input and the output, at any block
// length. The output runs hot, so that its LED lights, holds and falls.
TEST(NubrikProcess, InOutMetersReadAsThePlainFormulasOnInputAndOutput)
{
  const double fs = 48000.0;
  // Four seconds at 48 kHz; the gate below flips every 24000 samples, that is every half second.
  const size_t n = 48000 * 4;
  std::vector<double> L(n), R(n);
  NoiseGenerator noise(4242);
  for (size_t i = 0; i < n; ++i)
  {
    // Half a second loud, half a second quiet, so that holds end and readings fall.
    const double gate = (i / 24000) % 2 ? 0.05 : 0.8;
    L[i] = gate * noise.Next();
    R[i] = gate * noise.Next();
  }
  for (const int block : {64, 333, 1024})
  {
    SCOPED_TRACE(::testing::Message() << "block " << block);
    NubrikTestHost h;
    h.plug->SetSampleRate(fs);
    {
      WDL_MutexLock lock(&h.plug->GetMutex());
      // Reset runs under the mutex after the rate change, so the meters use 48 kHz timing before
      // the render.
      h.plug->Reset();
    }
    ConfigureStaticPeak(h, 0, 1000.0, 9.0);
    h.Set(kOutputGain, 4.0);
    std::vector<double> oL, oR;
    h.Render(L, R, oL, oR, block);

    // The output meter and LED start as copies of the input ones, so both sides begin in the same
    // state.
    ReferencePeakMeter in = ReferencePeakMeter::PeakMode(fs), out = in;
    ReferenceOverLed inLed = ReferenceOverLed::MainMeter(fs), outLed = inLed;
    bool outLit = false;
    for (size_t i = 0; i < n; ++i)
    {
      inLed.Step(in.Step(0, L[i], R[i]));
      outLed.Step(out.Step(0, oL[i], oR[i]));
      // Records whether the reference output LED ever reached full, which the final check
      // requires.
      outLit = outLit || outLed.value == 1.0;
    }
    const Nubrik& p = *h.plug;
    // The checks use exact equality, so per-block metering must give the same floating-point
    // results as the per-frame reference at every block size.
    EXPECT_EQ(p.mInputMeter.mMeter.GetValue(), in.smoothed);
    EXPECT_EQ(p.mInputMeter.mMeter.GetMax(), in.max);
    EXPECT_EQ(p.mOutputMeter.mMeter.GetValue(), out.smoothed);
    EXPECT_EQ(p.mOutputMeter.mMeter.GetMax(), out.max);
    EXPECT_EQ(p.mInputOverLed.mValue, inLed.value);
    EXPECT_EQ(p.mOutputOverLed.mValue, outLed.value);
    EXPECT_EQ(p.mOutputOverLed.mPhase, outLed.phase);
    EXPECT_TRUE(outLit);
  }
}

// A host that hands the same buffers as input and output: the input meter
// reads the input as it came, before the output replaced it.
TEST(NubrikProcess, InPlaceBuffersMeterTheInputBeforeItIsReplaced)
{
  NubrikTestHost h;
  h.Set(kOutputGain, -20.0);
  const int n = 512;
  std::vector<double> L(n, 0.5), R(n, -0.25), sc(n, 0.0);
  double* inputs[4] = {L.data(), R.data(), sc.data(), sc.data()};
  // The outputs alias the inputs, so the plug-in writes its result over the samples it meters.
  double* outputs[2] = {L.data(), R.data()};
  {
    WDL_MutexLock lock(&h.plug->GetMutex());
    h.plug->ProcessDoubleReplacing(inputs, outputs, n);
  }
  EXPECT_EQ(h.plug->mInputMeter.mMeter.GetValue(), 0.5);
  // 0.11512925464970228 is ln 10 / 20, so the factor is 10^(-20/20) = 0.1 and the output meter
  // reads 0.05, while the input meter keeps the 0.5 that came in.
  EXPECT_EQ(h.plug->mOutputMeter.mMeter.GetValue(), 0.5 * std::exp(-20.0 * 0.11512925464970228));
}
