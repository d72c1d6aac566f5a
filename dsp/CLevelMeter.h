#pragma once

#include "dsp/CDelayLine.h"
#include "dsp/DoublePair.h"
#include "dsp/DspMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

// Meter kinds. Only Peak, RMS, the two loudness kinds and VU are reachable
// from the "Main Meter Mode" parameter; the others are selectable through Init.
enum EMeterKind : uint32_t
{
  kMeterRmsSum = 0,
  kMeterRms = 1,
  kMeterLoudnessMomentary = 2,
  kMeterLoudnessShortTerm = 3,
  kMeterVu = 4,
  kMeterAverage = 5,
  kMeterPeak = 6,
  kMeterFastBallistic = 7
};

// One second-order stage of the K-weighting, designed from analogue-style
// parameters so that any sample rate gets the same response.
struct CKWeightingStage
{
  double x1 = 0.0, x2 = 0.0, x0 = 0.0, y1 = 0.0, y2 = 0.0, y0 = 0.0;
  double sampleRate = 0.0;
  double f0 = 0.0;
  double Vb = 0.0, Vk = 0.0, Vh = 0.0;
  double Q = 1.0;
  double K = 0.0, K2 = 0.0;
  double a0Raw = 1.0;
  double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;
  double out = 0.0;

  void Design(double fs, double freq, double q, double vb, double vk, double vh);
  // The high shelf and the revised low-frequency high-pass of the loudness weighting.
  void DesignPreFilter(double fs);
  void DesignRlbHighPass(double fs);
  void Clear();

  double Process(double x)
  {
    // The tiny offsets keep the recursion out of denormal numbers in silence.
    x0 = x + 1e-25;
    const double y = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-25;
    x2 = x1;
    x1 = x0;
    y2 = y1;
    y1 = y;
    y0 = y;
    out = y;
    return y;
  }
};

// Sliding window over squared (or rectified) samples with a running sum.
// The block value is renewed once the hop count exceeds (1 - overlap) x length.
struct CMeanSquareWindow
{
  std::unique_ptr<double[]> buffer;
  double seconds = 0.0;
  int32_t length = 1;
  double overlap = 1.0;
  int32_t writePos = 0;
  double sum = 0.0;
  double dropped = 0.0;
  double blockValue = 0.0;
  uint32_t full = 0;
  uint32_t newBlock = 0;
  uint32_t hopCounter = 0;
  uint32_t monoHalf = 0;
  // (1 - overlap) x length, the renewal test's bound, fixed by Configure.
  double hopThreshold = 0.0;

  // Sizes the buffer for the rate (reallocating only when the length changes)
  // and clears the running state. monoHalf is left as it is.
  void Configure(double windowSeconds, double windowOverlap, double sampleRate);
  void Clear();

  // Returns 1 when a new block value became ready while the window was full.
  int Process(double L, double R)
  {
    double v = L * L + R * R;
    if (monoHalf == 1)
      v = v / 2.0;
    return ProcessValue(v);
  }

  int ProcessValue(double v)
  {
    newBlock = 0;
    sum += v;
    dropped = buffer[writePos];
    buffer[writePos] = v;
    ++writePos;
    ++hopCounter;
    if (writePos >= length)
    {
      writePos = 0;
      full = 1;
    }
    const bool hop = static_cast<double>(hopCounter) > hopThreshold;
    if (full != 0)
    {
      sum = std::max(0.0, sum - dropped);
      if (hop)
      {
        hopCounter = 0;
        blockValue = sum / length;
        newBlock = 1;
        return 1;
      }
      return 0;
    }
    // Still filling: the partial sum over the whole length, so the reading ramps up.
    if (hop)
    {
      hopCounter = 0;
      blockValue = sum / length;
    }
    return 0;
  }
};

// Two-pole VU ballistics on the rectified mean.
struct CVuState
{
  double s1 = 0.0, s2 = 0.0;
  double coeff = 0.0;

  double Process(double L, double R)
  {
    const double x = (std::fabs(L) + std::fabs(R)) / 2.0 + 1e-15;
    const double s1n = s1 + (x - s2 / 2.01 - s1) * coeff;
    const double s2n = s2 + (s1n - s2) * coeff;
    s1 = std::max(s1n, 0.0);
    s2 = std::max(s2n, 0.0);
    // 3 pi / 4 turns the settled, fed-back rectified mean of a sine into its peak.
    return s2 * 2.356194490192345;
  }
};

// Stereo level meter with attack, hold and release ballistics. Process runs on
// the audio thread; Init, SetMeterMode and Reset are set-up operations and must
// not overlap a Process call on the same meter. The published readings may be
// read from any thread.
class CLevelMeter
{
 public:
  CLevelMeter();
  CLevelMeter(const CLevelMeter&) = delete;
  CLevelMeter& operator=(const CLevelMeter&) = delete;

  // (Re)allocates the buffers for the rate, sets every parameter, then Reset.
  void Init(uint32_t kind, double windowS, double attackS, double holdS, double releaseS,
            double offsetDb, double sampleRate, double delayMs);
  // guiMode is the "Main Meter Mode" value: 0 Peak, 1 RMS, 2 EBU ML, 3 EBU SL, 4 VU; others as Peak.
  void SetMeterMode(int guiMode, double sampleRate);
  // channelSel: 1 or 3 the first channel, 2 or 4 the second, anything else both.
  void Process(int channelSel, double L, double R)
  {
    ProcessBlock(channelSel, &L, &R, 1, [](double, int) {});
  }
  // Process over n frames (R null: a silent second channel); after(reading,
  // frames) runs for every run of frames that left the reading as it is,
  // with the reading and the run's length (1 wherever the reading may move).
  // The published readings are those of the last frame.
  template <class After>
  void ProcessBlock(int channelSel, const double* L, const double* R, int n, After&& after)
  {
    const bool first = channelSel == 1 || channelSel == 3;
    const bool second = channelSel == 2 || channelSel == 4;
    switch (mKind)
    {
      case kMeterRmsSum: RunBlock<kMeterRmsSum>(first, second, L, R, n, after); break;
      case kMeterRms: RunBlock<kMeterRms>(first, second, L, R, n, after); break;
      case kMeterLoudnessMomentary:
      case kMeterLoudnessShortTerm: RunBlock<kMeterLoudnessMomentary>(first, second, L, R, n, after); break;
      case kMeterVu: RunBlock<kMeterVu>(first, second, L, R, n, after); break;
      case kMeterAverage: RunBlock<kMeterAverage>(first, second, L, R, n, after); break;
      case kMeterPeak:
        if (IsPlainPeak(R))
          RunPeakBlock(channelSel, L, R, n, after);
        else
          RunBlock<kMeterPeak>(first, second, L, R, n, after);
        break;
      case kMeterFastBallistic: RunBlock<kMeterFastBallistic>(first, second, L, R, n, after); break;
      default: RunBlock<kMeterFastBallistic + 1>(first, second, L, R, n, after); break;
    }
  }
  // ProcessBlock on a, then on b, over the same n frames. Two peak meters
  // (the plug-in's pair) run side by side, frame for frame, so that the
  // recursions of their readings overlap.
  template <class AfterA, class AfterB>
  static void ProcessPair(CLevelMeter& a, int selA, const double* LA, const double* RA, AfterA&& afterA,
                          CLevelMeter& b, int selB, const double* LB, const double* RB, AfterB&& afterB, int n)
  {
    if (&a == &b || !a.IsPlainPeak(RA) || !b.IsPlainPeak(RB))
    {
      a.ProcessBlock(selA, LA, RA, n, afterA);
      b.ProcessBlock(selB, LB, RB, n, afterB);
      return;
    }
    PeakLane la(a, selA, LA, RA);
    PeakLane lb(b, selB, LB, RB);
    for (int pos = 0; pos < n; pos += kPeakChunk)
    {
      const int m = std::min(kPeakChunk, n - pos);
      const bool holdA = la.Holds(pos, m);
      const bool holdB = lb.Holds(pos, m);
      if (holdA)
        la.Skip(m, afterA);
      if (holdB)
        lb.Skip(m, afterB);
      if (!holdA && !holdB)
        for (int i = pos; i < pos + m; ++i)
        {
          la.Step(i, afterA);
          lb.Step(i, afterB);
        }
      else if (!holdA)
        for (int i = pos; i < pos + m; ++i)
          la.Step(i, afterA);
      else if (!holdB)
        for (int i = pos; i < pos + m; ++i)
          lb.Step(i, afterB);
    }
    la.Store();
    lb.Store();
  }
  // Clears the running state and the readings, keeps every parameter.
  void Reset();

  // Current reading and highest reading since the last reset (linear, before the offset gain).
  double GetValue() const { return mOutValue.load(std::memory_order_relaxed); }
  double GetMax() const { return mOutMax.load(std::memory_order_relaxed); }
  // 10^(-offsetDb / 20), or 0 for an offset of 144 dB or more.
  double GetOffsetGain() const { return mOffsetGain; }
  // The offset as a display shift in dB (-offsetDb).
  double GetOffsetDb() const { return mOffsetDb; }
  uint32_t GetKind() const { return mKind; }
  int32_t GetHoldSamples() const { return mHoldSamples; }

 private:
  static constexpr double kHalfPi = dspmath::kPi / 2.0;

  struct BallisticState
  {
    double smoothed;
    double max;
    int32_t holdCounter;
    int32_t holdState;
  };

  // Attack, hold and release of the reading towards one frame's value.
  void Ballistics(BallisticState& s, double value) const
  {
    if (value > s.smoothed)
    {
      s.smoothed = value + (s.smoothed - value) * mAttackCoeff;
      s.holdState = 0;
    }
    else
    {
      if (s.holdState == 0)
      {
        s.holdState = 1;
        s.holdCounter = 0;
      }
      if (s.holdState == 1)
      {
        // Compared before the increment: the reading stays for holdSamples
        // samples after the first non-rising one.
        if (s.holdCounter < mHoldSamples)
          ++s.holdCounter;
        else
          s.holdState = 2;
      }
      if (s.holdState == 2)
        s.smoothed = value + (s.smoothed - value) * mReleaseCoeff;
    }
    s.max = std::max(s.max, s.smoothed);
  }

  // One frame's value of the kind before the ballistics, after the channel
  // selection: Peak, loudness and the summed RMS zero the other channel, the
  // others copy the selected one onto both.
  template <uint32_t Kind>
  double Measure(bool first, bool second, double L, double R)
  {
    if constexpr (Kind == kMeterPeak)
      return PeakOf(first, second, L, R);
    constexpr bool kByZero =
        Kind == kMeterRmsSum || Kind == kMeterLoudnessMomentary || Kind == kMeterLoudnessShortTerm;
    if constexpr (kByZero)
    {
      if (first)
        R = 0.0;
      else if (second)
        L = 0.0;
    }
    else
    {
      if (first)
        R = L;
      else if (second)
        L = R;
    }
    if constexpr (Kind == kMeterRmsSum || Kind == kMeterRms)
    {
      mWindow1.Process(L, R);
      return std::sqrt(mWindow1.blockValue);
    }
    else if constexpr (Kind == kMeterLoudnessMomentary || Kind == kMeterLoudnessShortTerm)
    {
      L = mKWeighting[1].Process(mKWeighting[0].Process(L));
      R = mKWeighting[3].Process(mKWeighting[2].Process(R));
      mWindow1.Process(L, R);
      return LoudnessValue();
    }
    else if constexpr (Kind == kMeterVu)
      return mVu.Process(L, R);
    else if constexpr (Kind == kMeterAverage)
    {
      mWindow2.ProcessValue((std::fabs(L) + std::fabs(R)) / 2.0);
      return mWindow2.blockValue * kHalfPi;
    }
    else if constexpr (Kind == kMeterFastBallistic)
      return mVuFast.Process(L, R);
    else
      return 0.0;
  }

  // The running state stays in registers for the block.
  template <uint32_t Kind, class After>
  void RunBlock(bool first, bool second, const double* L, const double* R, int n, After& after)
  {
    BallisticState s{mSmoothed, mMax, mHoldCounter, mHoldState};
    for (int i = 0; i < n; ++i)
    {
      const double l = mDelay[0].Process(L[i]);
      const double r = mDelay[1].Process(R ? R[i] : 0.0);
      Ballistics(s, Measure<Kind>(first, second, l, r));
      after(s.smoothed, 1);
    }
    Store(s);
  }

  // A peak meter without delay on its frames, stepped a chunk at a time: a
  // chunk in which the reading holds and no frame rises above it only
  // advances the hold counter and goes on as one run; any other chunk takes
  // the plain step frame by frame.
  class PeakLane
  {
   public:
    PeakLane(CLevelMeter& meter, int channelSel, const double* L, const double* R)
        : mMeter(meter), mFirst(channelSel == 1 || channelSel == 3), mSecond(channelSel == 2 || channelSel == 4),
          mL(L), mR(R), mState{meter.mSmoothed, meter.mMax, meter.mHoldCounter, meter.mHoldState}
    {
    }

    // Frames pos .. pos + n - 1 keep the reading: held throughout, none above it.
    bool Holds(int pos, int n) const
    {
      if (mState.holdState != 1 || mState.holdCounter > mMeter.mHoldSamples - n)
        return false;
      const double level = mState.smoothed;
      const double* L = mL + pos;
      const double* R = mR + pos;
      if (mFirst)
        return !AnyAbove<true, false>(L, R, n, level);
      if (mSecond)
        return !AnyAbove<false, true>(L, R, n, level);
      return !AnyAbove<false, false>(L, R, n, level);
    }

    template <class After>
    void Skip(int n, After& after)
    {
      // max already holds the reading.
      mState.holdCounter += n;
      after(mState.smoothed, n);
    }

    template <class After>
    void Step(int i, After& after)
    {
      mMeter.Ballistics(mState, PeakOf(mFirst, mSecond, mL[i], mR[i]));
      after(mState.smoothed, 1);
    }

    void Store() { mMeter.Store(mState); }

   private:
    CLevelMeter& mMeter;
    bool mFirst, mSecond;
    const double* mL;
    const double* mR;
    BallisticState mState;
  };

  static constexpr int kPeakChunk = 16;

  // A meter that PeakLane can step.
  bool IsPlainPeak(const double* R) const
  {
    return mKind == kMeterPeak && R && mDelay[0].length == 0 && mDelay[1].length == 0;
  }

  template <class After>
  void RunPeakBlock(int channelSel, const double* L, const double* R, int n, After& after)
  {
    PeakLane lane(*this, channelSel, L, R);
    for (int pos = 0; pos < n; pos += kPeakChunk)
    {
      const int m = std::min(kPeakChunk, n - pos);
      if (lane.Holds(pos, m))
        lane.Skip(m, after);
      else
        for (int i = pos; i < pos + m; ++i)
          lane.Step(i, after);
    }
    lane.Store();
  }

  // Whether any of n frames has a peak above level; branch-free over the
  // frames, so that it runs in vector registers.
  template <bool First, bool Second>
  static bool AnyAbove(const double* L, const double* R, int n, double level)
  {
    // Two frames at a time, with PeakOf's zeroing and std::max lane by lane.
    const DoublePair zero = DoublePair::Both(0.0);
    const DoublePair limit = DoublePair::Both(level);
    DoublePair above = zero;
    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
      const DoublePair l = First || !Second ? Abs(DoublePair::Load(L + i)) : zero;
      const DoublePair r = Second || !First ? Abs(DoublePair::Load(R + i)) : zero;
      above = above | GreaterMask(Max(l, r), limit);
    }
    bool any = above.AnySet();
    for (; i < n; ++i)
      any = any || PeakOf(First, Second, L[i], R[i]) > level;
    return any;
  }

  // The peak value of a frame as Measure gives it.
  static double PeakOf(bool first, bool second, double L, double R)
  {
    if (first)
      R = 0.0;
    else if (second)
      L = 0.0;
    return std::max(std::fabs(L), std::fabs(R));
  }

  void Store(const BallisticState& s)
  {
    mSmoothed = s.smoothed;
    mMax = s.max;
    mHoldCounter = s.holdCounter;
    mHoldState = s.holdState;
    mOutValue.store(mSmoothed, std::memory_order_relaxed);
    mOutMax.store(mMax, std::memory_order_relaxed);
  }

  double LoudnessValue();

  double mAttackCoeff = 0.0;
  double mReleaseCoeff = 0.0;
  int32_t mHoldSamples = 0;
  int32_t mHoldCounter = 0;
  int32_t mHoldState = 0;
  double mSmoothed = 0.0;
  double mMax = 0.0;
  std::atomic<double> mOutValue{0.0};
  std::atomic<double> mOutMax{0.0};
  // Pre-filter and RLB stage of the first channel, then of the second.
  CKWeightingStage mKWeighting[4];
  CMeanSquareWindow mWindow1;
  CVuState mVu;
  CMeanSquareWindow mWindow2;
  CVuState mVuFast;
  uint32_t mKind = kMeterRmsSum;
  double mOffsetGain = 1.0;
  double mOffsetDb = 0.0;
  CDelayLine mDelay[2];
  // 10^(LUFS / 20) of the last loudness block value, recomputed only when it changes.
  double mLoudnessBlock = 0.0;
  double mLoudnessValue = 0.0;
};
