#include "dsp/CLevelMeter.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using dspmath::kPi;
constexpr double kTwoPi = 2.0 * kPi;

// trunc(x) as a sample count, 0 for non-positive or NaN, limited to int32.
int32_t TruncSamples(double x)
{
  if (!(x > 0.0))
    return 0;
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(x);
}

// base^(-1 / (t fs)): with base 10 the reading falls by 20 dB in t. 0 s is instant.
double OnePole(double base, double t, double fs)
{
  const double n = t * fs;
  if (!(n > 0.0))
    return 0.0;
  return std::pow(base, -1.0 / n);
}

double VuCoeff(double t, double fs)
{
  const double n = t * fs;
  if (!(n > 0.0))
    return 0.5;  // the limit of the formula for an instant time
  return (1.0 - std::exp(-kTwoPi / n)) / 2.0;
}
}  // namespace

void CKWeightingStage::Design(double fs, double freq, double q, double vb, double vk, double vh)
{
  sampleRate = fs;
  f0 = freq;
  Vb = vb;
  Vk = vk;
  Vh = vh;
  Q = q;
  K = std::tan(kPi * f0 / sampleRate);
  K2 = K * K;
  a0Raw = 1.0 + K / Q + K2;
  a0 = 1.0;
  a1 = 2.0 * (K2 - 1.0) / a0Raw;
  a2 = (1.0 - K / Q + K2) / a0Raw;
  b0 = (Vh + Vb * K / Q + Vk * K2) / a0Raw;
  b1 = 2.0 * (Vk * K2 - Vh) / a0Raw;
  b2 = (Vh - Vb * K / Q + Vk * K2) / a0Raw;
}

void CKWeightingStage::DesignPreFilter(double fs)
{
  Design(fs, 1681.974450955532, 0.70717523695542, 1.25872093023256, 1.0, 1.58486470113086);
}

void CKWeightingStage::DesignRlbHighPass(double fs)
{
  Design(fs, 38.13547087611304, 0.50032703732504, 0.0, 0.0, 1.00499489871469);
}

void CKWeightingStage::Clear()
{
  x1 = x2 = x0 = y1 = y2 = y0 = 0.0;
  out = 0.0;
}

void CMeanSquareWindow::Configure(double windowSeconds, double windowOverlap, double sampleRate)
{
  seconds = windowSeconds;
  overlap = windowOverlap;
  const int32_t n = std::max<int32_t>(TruncSamples(seconds * sampleRate), 1);
  if (!buffer || n != length)
  {
    // A fresh buffer is zeroed; the old write position means nothing in it.
    buffer = std::make_unique<double[]>(n);
    length = n;
    writePos = 0;
    full = 0;
  }
  // Computed once; the renewal test compares the hop count with exactly this bound.
  hopThreshold = (1.0 - overlap) * length;
  Clear();
}

void CMeanSquareWindow::Clear()
{
  // Until the window is full, only the samples before writePos were written.
  if (buffer)
    std::fill(buffer.get(), buffer.get() + (full != 0 ? length : writePos), 0.0);
  writePos = 0;
  sum = 0.0;
  dropped = 0.0;
  blockValue = 0.0;
  full = 0;
  newBlock = 0;
  hopCounter = 0;
}

CLevelMeter::CLevelMeter()
{
  Init(kMeterRmsSum, 0.0, 0.3, 0.0, 0.3, 0.0, 44100.0, 0.0);
}

void CLevelMeter::Init(uint32_t kind, double windowS, double attackS, double holdS, double releaseS,
                       double offsetDb, double sampleRate, double delayMs)
{
  mKind = kind;

  // Defaults first, so that no kind inherits a setting of the previous one
  // (a stale mono-half flag would read the loudness kinds 3 dB low).
  double window1S = 0.4;
  double overlap1 = 0.75;
  uint32_t monoHalf1 = 0;
  double window2S = 0.3;
  double overlap2 = 0.75;
  mVu.coeff = VuCoeff(0.23, sampleRate);
  mVuFast.coeff = mVu.coeff;
  mAttackCoeff = 0.0;
  mReleaseCoeff = 0.0;
  mHoldSamples = 0;

  switch (kind)
  {
    case kMeterRmsSum:
    case kMeterRms:
      mAttackCoeff = OnePole(10.0, attackS, sampleRate);
      mReleaseCoeff = OnePole(10.0, releaseS, sampleRate);
      window1S = windowS;
      overlap1 = 1.0;
      monoHalf1 = kind == kMeterRms ? 1 : 0;
      break;
    case kMeterLoudnessMomentary:
    case kMeterLoudnessShortTerm:
      window1S = windowS;
      overlap1 = 1.0 - 0.1 / windowS;
      break;
    case kMeterVu:
      mVu.coeff = VuCoeff(windowS, sampleRate);
      break;
    case kMeterAverage:
      mAttackCoeff = OnePole(345.0, attackS, sampleRate);
      mReleaseCoeff = OnePole(345.0, releaseS, sampleRate);
      window2S = windowS;
      overlap2 = 1.0;
      break;
    case kMeterPeak:
      mAttackCoeff = OnePole(10.0, attackS, sampleRate);
      mReleaseCoeff = OnePole(10.0, releaseS, sampleRate);
      break;
    case kMeterFastBallistic:
      mAttackCoeff = OnePole(345.0, attackS, sampleRate);
      mReleaseCoeff = OnePole(345.0, releaseS, sampleRate);
      mVuFast.coeff = sampleRate > 0.0 ? (1.0 - std::exp(-kTwoPi * 100.0 / sampleRate)) / 2.0 : 0.5;
      break;
    default:
      break;
  }
  mWindow1.monoHalf = monoHalf1;
  mWindow1.Configure(window1S, overlap1, sampleRate);
  mWindow2.monoHalf = 0;
  mWindow2.Configure(window2S, overlap2, sampleRate);

  mHoldSamples = TruncSamples(holdS * sampleRate);

  mKWeighting[0].DesignPreFilter(sampleRate);
  mKWeighting[1].DesignRlbHighPass(sampleRate);
  mKWeighting[2].DesignPreFilter(sampleRate);
  mKWeighting[3].DesignRlbHighPass(sampleRate);

  mOffsetGain = offsetDb >= 144.0 ? 0.0 : std::pow(10.0, -offsetDb / 20.0);
  mOffsetDb = -offsetDb;

  const int32_t capacity = TruncSamples(sampleRate);
  const int32_t delay = TruncSamples(delayMs / 1000.0 * sampleRate);
  for (CDelayLine& d : mDelay)
  {
    d.Init(capacity);
    d.SetLength(std::min(delay, capacity));
  }

  Reset();
}

void CLevelMeter::SetMeterMode(int guiMode, double sampleRate)
{
  switch (guiMode)
  {
    case 1:  // "RMS": shown 3 dB up so that a full-scale sine reads 0 dB
      Init(kMeterRms, 0.6, 0.0, 0.0, 0.0, -3.0, sampleRate, 0.0);
      break;
    case 2:  // "EBU ML"
      Init(kMeterLoudnessMomentary, 0.3, 0.0, 0.0, 0.0, 0.0, sampleRate, 0.0);
      break;
    case 3:  // "EBU SL"
      Init(kMeterLoudnessShortTerm, 3.0, 0.0, 0.0, 0.0, 0.0, sampleRate, 0.0);
      break;
    case 4:  // "VU": 0 VU at -18 dBFS
      Init(kMeterVu, 0.27, 0.0, 0.0, 0.0, -18.0, sampleRate, 0.0);
      break;
    default:  // "Peak"
      Init(kMeterPeak, 0.0, 0.0, 0.1, 0.3, 0.0, sampleRate, 0.0);
      break;
  }
}

void CLevelMeter::Reset()
{
  mHoldCounter = 0;
  mHoldState = 0;
  mSmoothed = 0.0;
  mMax = 0.0;
  mOutValue.store(0.0, std::memory_order_relaxed);
  mOutMax.store(0.0, std::memory_order_relaxed);
  for (CKWeightingStage& s : mKWeighting)
    s.Clear();
  mWindow1.Clear();
  mWindow2.Clear();
  mVu.s1 = mVu.s2 = 0.0;
  mVuFast.s1 = mVuFast.s2 = 0.0;
  mLoudnessBlock = 0.0;
  mLoudnessValue = 0.0;
}

double CLevelMeter::LoudnessValue()
{
  const double bv = mWindow1.blockValue;
  // The block value changes about every 0.1 s; the conversion only then.
  if (bv != mLoudnessBlock)
  {
    mLoudnessBlock = bv;
    if (bv == 0.0)
    {
      mLoudnessValue = 0.0;
    }
    else
    {
      const double lufs = std::log(bv) * 4.342944819 - 0.691;
      mLoudnessValue = std::pow(10.0, lufs / 20.0);
    }
  }
  return mLoudnessValue;
}
