#pragma once

#include "dsp/CDynamicEQBand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// A band written the plain way from its formulas: one sample and one channel
// at a time, the shelf coefficients recomputed from the gain on every sample,
// the gain curve evaluated with exp and log on every sample. Its settings
// (section designs, shelf design, gain computer parameters) and its starting
// state are taken from a band that was set up the usual way; how it processes
// is its own.
class ReferenceBand
{
public:
  explicit ReferenceBand(const CDynamicEQBand& band)
    : mDetector1(band.detector1),
      mDetector2(band.detector2),
      mListen1(band.listen1),
      mListen2(band.listen2),
      mFirst{band.audioFilter.x1, band.audioFilter.x2, band.audioFilter.y1, band.audioFilter.y2},
      mSecond{band.secondChannel.x1, band.secondChannel.x2, band.secondChannel.y1, band.secondChannel.y2},
      mType(band.audioFilter.type),
      mAlpha(band.audioFilter.alpha),
      mCos(band.audioFilter.cosW0),
      mStaticGain(band.staticGain),
      mSmoothRise(band.smoothRise),
      mSmoothFall(band.smoothFall),
      mSmoothed(band.smoothedGain),
      mThreshold(band.gainComputer.threshold),
      mSlope(band.gainComputer.slope),
      mK(band.gainComputer.k),
      mAttack(band.gainComputer.attackCoeff),
      mRelease(band.gainComputer.releaseCoeff),
      mRange(band.gainComputer.range),
      mState(band.gainComputer.state)
  {
  }

  double outL = 0.0, outR = 0.0;

  void Process(int mode, bool isStatic, bool listen, bool detectorFilter, double L, double R, double detL,
               double detR)
  {
    if (mode < 0 || mode > 4)
    {
      outL = L;
      outR = R;
      return;
    }
    const bool midSide = mode >= 3;
    double a = midSide ? (L + R) / 2.0 : L;
    double b = midSide ? (L - R) / 2.0 : R;

    double gain;  // the linear gain the filter is computed for
    if (isStatic)
      gain = mode == 0 ? Smooth(std::fabs(mStaticGain)) : mStaticGain;
    else
    {
      double level;
      if (mode == 0)
      {
        const double d1 = detectorFilter ? mDetector1.Step(detL) : detL;
        const double d2 = detectorFilter ? mDetector2.Step(detR) : detR;
        level = std::max(std::fabs(d1), std::fabs(d2));
      }
      else if (mode == 1 || mode == 3)
      {
        const double d = mode == 1 ? detL : (detL + detR) / 2.0;
        level = std::fabs(detectorFilter ? mDetector1.Step(d) : d);
      }
      else
      {
        const double d = mode == 2 ? detR : (detL - detR) / 2.0;
        level = std::fabs(detectorFilter ? mDetector2.Step(d) : d);
      }
      gain = Smooth(std::fabs(GainComputer(level) * mStaticGain));
    }

    double c[6];
    Cookbook(std::sqrt(gain), c);
    if (mode == 0)
    {
      a = mFirst.Tick(c, a);
      b = mSecond.Tick(c, b);
    }
    else if (mode == 1 || mode == 3)
      a = mFirst.Tick(c, a);
    else
      b = mFirst.Tick(c, b);

    L = midSide ? a + b : a;
    R = midSide ? a - b : b;
    if (listen)
    {
      L = mListen1.Step(L);
      R = mListen2.Step(R);
    }
    outL = L;
    outR = R;
  }

private:
  struct Section
  {
    explicit Section(const CBiquad& s)
      : b0(s.b0), b1(s.b1), b2(s.b2), a1(s.a1), a2(s.a2), x1(s.x1), x2(s.x2), y1(s.y1), y2(s.y2)
    {
    }
    double b0, b1, b2, a1, a2, x1, x2, y1, y2;

    double Step(double x)
    {
      const double in = x + 1e-24;
      const double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-24;
      x2 = x1;
      x1 = in;
      y2 = y1;
      y1 = y;
      return y;
    }
  };

  struct Shelf
  {
    double x1, x2, y1, y2;

    double Tick(const double* c, double x)
    {
      const double in = x + 1e-24;
      const double y = (c[0] * in + c[1] * x1 + c[2] * x2 - c[4] * y1 - c[5] * y2) / c[3];
      x2 = x1;
      x1 = in;
      y2 = y1;
      y1 = y;
      return y;
    }
  };

  double Smooth(double g)
  {
    mSmoothed = g + (mSmoothed - g) * (g > mSmoothed ? mSmoothRise : mSmoothFall);
    return mSmoothed;
  }

  double GainComputer(double level)
  {
    const double g = level > mThreshold ? std::exp(std::log(level) * mSlope) * mK : 1.0;
    mState = g + (mState - g) * (mState > g ? mAttack : mRelease);
    mState = mRange > mState ? mRange : std::min(1.0 / mRange, mState);
    return mState;
  }

  // b0, b1, b2, a0, a1, a2 of the shelf or peak for A.
  void Cookbook(double A, double* c) const
  {
    const double cs = mCos;
    const double sa = 2.0 * std::sqrt(A) * mAlpha;
    if (mType == 0.0)
    {
      c[0] = A * ((A + 1.0) - (A - 1.0) * cs + sa);
      c[1] = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
      c[2] = A * ((A + 1.0) - (A - 1.0) * cs - sa);
      c[3] = (A + 1.0) + (A - 1.0) * cs + sa;
      c[4] = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
      c[5] = (A + 1.0) + (A - 1.0) * cs - sa;
    }
    else if (mType == 1.0)
    {
      c[0] = 1.0 + mAlpha * A;
      c[1] = -2.0 * cs;
      c[2] = 1.0 - mAlpha * A;
      c[3] = 1.0 + mAlpha / A;
      c[4] = -2.0 * cs;
      c[5] = 1.0 - mAlpha / A;
    }
    else
    {
      c[0] = A * ((A + 1.0) + (A - 1.0) * cs + sa);
      c[1] = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
      c[2] = A * ((A + 1.0) + (A - 1.0) * cs - sa);
      c[3] = (A + 1.0) - (A - 1.0) * cs + sa;
      c[4] = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
      c[5] = (A + 1.0) - (A - 1.0) * cs - sa;
    }
  }

  Section mDetector1, mDetector2, mListen1, mListen2;
  Shelf mFirst, mSecond;
  double mType, mAlpha, mCos;
  double mStaticGain, mSmoothRise, mSmoothFall, mSmoothed;
  double mThreshold, mSlope, mK, mAttack, mRelease, mRange, mState;
};

// Equal bit patterns (so -0 and +0 differ, and the same NaN equals itself).
inline bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}
