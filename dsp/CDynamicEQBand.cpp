/*
 * Designs Butterworth cascades and banks of them, and runs one dynamic-EQ band per stereo sample.
 * Stages with bitwise-equal Q and pairs with bitwise-equal frequency copy an earlier design
 * instead of recomputing it. SetSampleRate resets the filters and must precede SetParams, which
 * derives the smoothing and all designs from sampleRate. Process turns a side-chain level into a
 * smoothed gain through gainComputer and applies it with audioFilter, in L/R or mid/side form.
 */
#include "dsp/CDynamicEQBand.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
// Bitwise equality: unlike ==, it tells −0 from +0 and matches a NaN with the same bits.
bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void CButterworthCascade::Design(int32_t type, int32_t orderIndex, double freqHz, double sampleRate)
{
  // orderIndex 0 to 7 gives orders 2 to 16, with order/2 stages of Q = 1/(2cos((2j +
  // 1)π/(2·order))); e.g. order 2 gives about 0.7071. Unused stages and unknown indices get
  // 0.7071.
  const int order = 2 * (orderIndex + 1);
  const bool known = orderIndex >= 0 && orderIndex <= 7;
  double q[8];
  for (int j = 0; j < 8; ++j)
    q[j] = known && j < order / 2 ? 1.0 / (2.0 * std::cos((2 * j + 1) * dspmath::kPi / (2 * order)))
                                  : 0.7071067811865476;
  for (int j = 0; j < 8; ++j)
  {
    // A stage with the Q of an earlier one shares its design.
    int same = 0;
    while (same < j && !SameBits(q[same], q[j]))
      ++same;
    // same is the first earlier stage with identical bits, or j when there is none.
    if (same < j)
      stage[j][0].CopyDesign(stage[same][0]);
    else
      stage[j][0].Design(type, freqHz, 0.0, q[j], sampleRate);
    // The two sections of each stage always share one design.
    stage[j][1].CopyDesign(stage[j][0]);
  }
}

void CButterworthCascade::Reset()
{
  for (auto& s : stage)
  {
    s[0].Reset();
    s[1].Reset();
  }
}

void CButterworthPair::Reset()
{
  highPass.Reset();
  lowPass.Reset();
}

void CButterworthBank::Setup(int32_t orderIndex, double f1, double f2, double f3, double f4, double sampleRate)
{
  const double args[5] = {f1, f2, f3, f4, sampleRate};
  // The same order with bitwise-identical arguments skips all redesign.
  if (mDesigned && orderIndex == mOrderIndex &&
      std::equal(std::begin(args), std::end(args), std::begin(mArgs), SameBits))
    return;
  std::copy(std::begin(args), std::end(args), std::begin(mArgs));
  mOrderIndex = orderIndex;
  mDesigned = true;

  // Pairs 4 to 8 repeat f2, f3, f1, f4, f4. With four distinct frequencies only pairs 0 to 3 are
  // designed; with all four equal, only pair 0.
  const double freqs[9] = {f1, f2, f3, f4, f2, f3, f1, f4, f4};
  for (int i = 0; i < 9; ++i)
  {
    int same = -1;
    for (int p = 0; p < i && same < 0; ++p)
      if (SameBits(freqs[p], freqs[i]))
        same = p;
    if (same < 0)
    {
      pair[i].highPass.Design(kBiquadHighPass, orderIndex, freqs[i], sampleRate);
      pair[i].lowPass.Design(kBiquadLowPass, orderIndex, freqs[i], sampleRate);
      continue;
    }
    for (int j = 0; j < 8; ++j)
      for (int c = 0; c < 2; ++c)
      {
        pair[i].highPass.stage[j][c].CopyDesign(pair[same].highPass.stage[j][c]);
        pair[i].lowPass.stage[j][c].CopyDesign(pair[same].lowPass.stage[j][c]);
      }
  }
}

void CButterworthBank::Reset()
{
  for (auto& p : pair)
    p.Reset();
  // CBiquad::Reset clears the coefficients too, so the next Setup must design again.
  mDesigned = false;
}

void CDynamicEQBand::SetSampleRate(double rate)
{
  gainComputer.Init(rate);
  detector1.Reset();
  detector2.Reset();
  listen1.Reset();
  listen2.Reset();
  audioFilter.SetSampleRate(rate);
  secondChannel.SetSampleRate(rate);
  liveDisplay.SetSampleRate(rate);
  sampleRate = rate;
  dbToGain = dspmath::kDbToGain;
  displayHold.store(0, std::memory_order_relaxed);
  smoothedGain = 0.0;
  butterworth1.Reset();
  butterworth2.Reset();
}

void CDynamicEQBand::SetParams(uint32_t type, double thresholdDb, double ratio, double attackMs, double releaseMs,
                               double rangeDb, double freqHz, double Q, double gainDb)
{
  // smoothRise = 10^(−freqHz / sampleRate): 1000 Hz at 48000 Hz gives about 0.953.
  smoothRise = std::pow(10.0, -1.0 / ((1.0 / freqHz) * sampleRate));
  smoothFall = smoothRise;
  gainComputer.SetParams(thresholdDb, ratio, attackMs, releaseMs, rangeDb);

  // Type 0 detects through a low-pass, 1 through a band-pass, and any other value through a
  // high-pass.
  const int32_t sectionType =
      type == 0 ? kBiquadMatchedLowPass : (type == 1 ? kBiquadMatchedBandPass : kBiquadMatchedHighPass);
  // One design, shared by the four sections; their histories stay.
  detector1.Design(sectionType, freqHz, 0.0, Q, sampleRate);
  detector2.CopyDesign(detector1);
  listen1.CopyDesign(detector1);
  listen2.CopyDesign(detector1);

  const double range = ratio < 1.0 ? -rangeDb : rangeDb;
  const int32_t shelfType = type > 1 ? 2 : static_cast<int32_t>(type);
  audioFilter.DesignGainPair(shelfType, freqHz, Q, gainDb, range);
  liveDisplay.DesignGainPair(shelfType, freqHz, Q, gainDb, range);

  staticGainDb = gainDb;
  // Uses dbToGain, which SetSampleRate sets.
  staticGain = std::exp(gainDb * dbToGain);
  liveDisplay.ProcessWithGainDb(false, 0.0, gainDb);

  butterworth1.Setup(0, freqHz, freqHz, freqHz, freqHz, sampleRate);
  butterworth2.Setup(0, freqHz, freqHz, freqHz, freqHz, sampleRate);
}

void CDynamicEQBand::Process(int32_t channelMode, bool staticFlag, bool listenFlag, bool detectorFilterFlag, double L,
                             double R, double detL, double detR)
{
  // Modes outside the handled range pass the input through unchanged.
  if (channelMode < kModeAll || channelMode > kModeSide)
  {
    outL = L;
    outR = R;
    return;
  }
  // Mid/side modes use a = (L + R)/2 and b = (L − R)/2, which a + b and a − b undo: L = 1, R = 0.5
  // gives 0.75 and 0.25, then 1 and 0.5.
  const bool midSide = channelMode >= kModeMid;
  double a = midSide ? (L + R) / 2.0 : L;
  double b = midSide ? (L - R) / 2.0 : R;
  // Single-channel modes filter a for Left and Mid, and b for Right and Side.
  const bool onFirst = channelMode == kModeLeft || channelMode == kModeMid;

  if (staticFlag)
  {
    // Only the stereo mode smooths a static gain.
    if (channelMode == kModeAll)
    {
      Smooth(std::fabs(staticGain));
      a = audioFilter.ProcessWithGain(true, a, smoothedGain);
      // secondChannel.Tick reads audioFilter.cur after the call on a, so these two lines keep this
      // order.
      b = secondChannel.Tick(audioFilter.cur, b);
    }
    else if (onFirst)
      a = audioFilter.ProcessWithGain(true, a, staticGain);
    else
      b = audioFilter.ProcessWithGain(true, b, staticGain);
  }
  else
  {
    double level;
    switch (channelMode)
    {
      case kModeAll:
      {
        double d1 = detL, d2 = detR;
        if (detectorFilterFlag)
        {
          d1 = detector1.Process(d1);
          d2 = detector2.Process(d2);
        }
        // The louder detector channel sets one level for both.
        level = std::max(std::fabs(d1), std::fabs(d2));
        break;
      }
      case kModeLeft:
        level = std::fabs(detectorFilterFlag ? detector1.Process(detL) : detL);
        break;
      case kModeRight:
        level = std::fabs(detectorFilterFlag ? detector2.Process(detR) : detR);
        break;
      case kModeMid:
      {
        const double d1 = (detL + detR) / 2.0;
        level = std::fabs(detectorFilterFlag ? detector1.Process(d1) : d1);
        break;
      }
      default:
      {
        const double d2 = (detL - detR) / 2.0;
        level = std::fabs(detectorFilterFlag ? detector2.Process(d2) : d2);
        break;
      }
    }
    gainComputer.Process(false, level);
    Smooth(std::fabs(gainComputer.output * staticGain));
    if (channelMode == kModeAll)
    {
      a = audioFilter.ProcessWithGain(true, a, smoothedGain);
      b = secondChannel.Tick(audioFilter.cur, b);
    }
    else if (onFirst)
      a = audioFilter.ProcessWithGain(true, a, smoothedGain);
    else
      b = audioFilter.ProcessWithGain(true, b, smoothedGain);
  }

  if (midSide)
  {
    L = a + b;
    R = a - b;
  }
  else
  {
    L = a;
    R = b;
  }

  // The display shows the unsmoothed gain.
  if (!staticFlag && displayHold.load(std::memory_order_relaxed) == 0)
    liveDisplay.ProcessWithGain(false, 0.0, gainComputer.output * staticGain);

  // The listen sections carry the detector design and filter the final output.
  if (listenFlag)
  {
    L = listen1.Process(L);
    R = listen2.Process(R);
  }
  outL = L;
  outR = R;
}
