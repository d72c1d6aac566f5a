// Block processing of a band: the per-frame work of CDynamicEQBand::Process
// with the band's state in registers for the length of a block, one loop per
// channel mode, band kind and filter type instead of branching on them every
// frame, and the two channels side by side wherever the same coefficients
// serve both. Every operation is the one Process performs, in its order, so
// the results are the same bit for bit.
#include "dsp/CDynamicEQBand.h"

#include "dsp/DoublePair.h"
#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace
{
using Band = CDynamicEQBand;
using Coeffs = CShelfPeakFilter::Coeffs;

// Frames a band loop handles per pass.
constexpr int kChunk = 128;

template <class T>
T Splat(double x)
{
  if constexpr (std::is_same_v<T, DoublePair>)
    return DoublePair::Both(x);
  else
    return x;
}

// A single-step CBiquad on one channel (T = double) or on two (T = DoublePair).
template <class T>
struct Section
{
  T b0, b1, b2, a1, a2;
  T x1, x2, y1, y2;

  T Step(T x)
  {
    const T offset = Splat<T>(dspmath::kAntiDenormal);
    const T in = x + offset;
    const T y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + offset;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Section<double> LoadSection(const CBiquad& s)
{
  return {s.b0, s.b1, s.b2, s.a1, s.a2, s.x1, s.x2, s.y1, s.y2};
}

Section<DoublePair> LoadSection(const CBiquad& s, const CBiquad& t)
{
  return {{s.b0, t.b0}, {s.b1, t.b1}, {s.b2, t.b2}, {s.a1, t.a1}, {s.a2, t.a2},
          {s.x1, t.x1}, {s.x2, t.x2}, {s.y1, t.y1}, {s.y2, t.y2}};
}

// After at least one step: x0 and y0 are the newest input and output.
void StoreSection(const Section<double>& h, CBiquad& s)
{
  s.x1 = s.x0 = h.x1;
  s.x2 = h.x2;
  s.y1 = s.y0 = h.y1;
  s.y2 = h.y2;
}

void StoreSection(const Section<DoublePair>& h, CBiquad& s, CBiquad& t)
{
  StoreSection(Section<double>{0, 0, 0, 0, 0, h.x1.First(), h.x2.First(), h.y1.First(), h.y2.First()}, s);
  StoreSection(Section<double>{0, 0, 0, 0, 0, h.x1.Second(), h.x2.Second(), h.y1.Second(), h.y2.Second()}, t);
}

// Shelf coefficients, the same value in both lanes of a pair.
template <class T>
struct ShelfCoeffs
{
  T b0, b1, b2, a0, a1, a2;
};

template <class T>
ShelfCoeffs<T> Spread(const Coeffs& c)
{
  return {Splat<T>(c.b0), Splat<T>(c.b1), Splat<T>(c.b2), Splat<T>(c.a0), Splat<T>(c.a1), Splat<T>(c.a2)};
}

// A CShelfPeakFilter tick's output from its input (offset included) and history.
template <class T>
T ShelfOutput(const ShelfCoeffs<T>& c, T in, T x1, T x2, T y1, T y2)
{
  return (c.b0 * in + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2) / c.a0;
}

// The history of a CShelfPeakFilter tick on one channel or two.
template <class T>
struct ShelfHistory
{
  T x1, x2, y1, y2;

  T Tick(const ShelfCoeffs<T>& c, T x)
  {
    const T in = x + Splat<T>(dspmath::kAntiDenormal);
    const T y = ShelfOutput(c, in, x1, x2, y1, y2);
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = y;
    return y;
  }
};

ShelfHistory<double> LoadShelf(const CShelfPeakFilter& f)
{
  return {f.x1, f.x2, f.y1, f.y2};
}

ShelfHistory<DoublePair> LoadShelf(const CShelfPeakFilter& f, const CShelfPeakFilter& g)
{
  return {{f.x1, g.x1}, {f.x2, g.x2}, {f.y1, g.y1}, {f.y2, g.y2}};
}

// After at least one tick: the last output is the newest history entry.
void StoreShelf(const ShelfHistory<double>& h, CShelfPeakFilter& f)
{
  f.x1 = h.x1;
  f.x2 = h.x2;
  f.y1 = f.lastOut = h.y1;
  f.y2 = h.y2;
}

void StoreShelf(const ShelfHistory<DoublePair>& h, CShelfPeakFilter& f, CShelfPeakFilter& g)
{
  StoreShelf(ShelfHistory<double>{h.x1.First(), h.x2.First(), h.y1.First(), h.y2.First()}, f);
  StoreShelf(ShelfHistory<double>{h.x1.Second(), h.x2.Second(), h.y1.Second(), h.y2.Second()}, g);
}

// Type: the shelf type (0 LowShelf, 1 Peak, 2 HighShelf) whose coefficients
// the loop recomputes every frame, or -1 for a static one-channel band, whose
// coefficients stay those of the static gain.
template <int Mode, bool Dynamic, int Type>
void RunBand(Band& band, bool listenFlag, bool detectorFilterFlag, double* L, double* R, const double* detL,
             const double* detR, int n)
{
  constexpr bool kAll = Mode == Band::kModeAll;
  constexpr bool kMidSide = Mode >= Band::kModeMid;
  constexpr bool kOnFirst = Mode == Band::kModeLeft || Mode == Band::kModeMid;
  constexpr bool kGainPerFrame = Dynamic || kAll;
  static_assert(kGainPerFrame == (Type >= 0), "a gain that moves needs its filter type");
  // All: the two channels side by side with the same coefficients.
  using Lane = std::conditional_t<kAll, DoublePair, double>;

  CShelfPeakFilter& first = band.audioFilter;
  CBiquad& detector = kOnFirst ? band.detector1 : band.detector2;
  CGainComputer gc = band.gainComputer;
  double smoothed = band.smoothedGain;
  const double rise = band.smoothRise;
  const double fall = band.smoothFall;
  const double staticGain = band.staticGain;
  const double alpha = first.alpha;
  const double cs = first.cosW0;

  auto history = [&] {
    if constexpr (kAll)
      return LoadShelf(first, band.secondChannel);
    else
      return LoadShelf(first);
  }();
  auto det = [&] {
    if constexpr (kAll)
      return LoadSection(band.detector1, band.detector2);
    else
      return LoadSection(detector);
  }();
  Section<DoublePair> listen = LoadSection(band.listen1, band.listen2);

  if constexpr (!kGainPerFrame)
    first.ProcessWithGain(false, 0.0, staticGain);
  ShelfCoeffs<Lane> coeffs = Spread<Lane>(first.cur);

  // The detector level of frame i of (dL, dR).
  auto detect = [&](const double* dL, const double* dR, int i) {
    if constexpr (kAll)
    {
      DoublePair d(dL[i], dR[i]);
      if (detectorFilterFlag)
        d = det.Step(d);
      return std::max(std::fabs(d.First()), std::fabs(d.Second()));
    }
    else
    {
      double d = Mode == Band::kModeLeft    ? dL[i]
                 : Mode == Band::kModeRight ? dR[i]
                 : Mode == Band::kModeMid   ? (dL[i] + dR[i]) / 2.0
                                            : (dL[i] - dR[i]) / 2.0;
      if (detectorFilterFlag)
        d = det.Step(d);
      return std::fabs(d);
    }
  };

  // Frame i of (cL, cR) from the gain computer on, in place.
  auto filter = [&](double* cL, double* cR, int i, double level, double target) {
    const double l = cL[i];
    const double r = cR[i];
    double a = kMidSide ? (l + r) / 2.0 : l;
    double b = kMidSide ? (l - r) / 2.0 : r;

    if constexpr (kGainPerFrame)
    {
      double g = std::fabs(staticGain);
      if constexpr (Dynamic)
      {
        gc.Step(false, level, target);
        g = std::fabs(gc.output * staticGain);
      }
      smoothed = Band::SmoothStep(smoothed, g, rise, fall);
      coeffs = Spread<Lane>(CShelfPeakFilter::CoeffsFor<Type>(std::sqrt(smoothed), alpha, cs));
    }

    if constexpr (kAll)
    {
      const DoublePair y = history.Tick(coeffs, DoublePair(a, b));
      a = y.First();
      b = y.Second();
    }
    else if constexpr (kOnFirst)
      a = history.Tick(coeffs, a);
    else
      b = history.Tick(coeffs, b);

    double outL = kMidSide ? a + b : a;
    double outR = kMidSide ? a - b : b;
    if (listenFlag)
    {
      const DoublePair y = listen.Step(DoublePair(outL, outR));
      outL = y.First();
      outR = y.Second();
    }
    cL[i] = outL;
    cR[i] = outR;
  };

  if constexpr (!Dynamic)
  {
    for (int i = 0; i < n; ++i)
      filter(L, R, i, 0.0, 0.0);
  }
  else
  {
    // Per chunk: the detector levels, their target gains (the only calls, to
    // exp and log, which would otherwise force every register of the filter
    // loop to the stack), then the recursions of the gain computer and the
    // filter. The detector pass of the next chunk runs inside the filter pass,
    // so that the two recursions overlap. detL and detR may be L and R: the
    // detector reads each chunk before the filter writes it.
    double levels[2][kChunk];
    double targets[2][kChunk];
    int cur = 0;
    const int first = std::min(kChunk, n);
    for (int i = 0; i < first; ++i)
      levels[cur][i] = detect(detL, detR, i);
    for (int pos = 0; pos < n; pos += kChunk)
    {
      const int m = std::min(kChunk, n - pos);
      for (int i = 0; i < m; ++i)
        targets[cur][i] = gc.TargetGain(levels[cur][i]);
      const int next = pos + kChunk;
      const int mNext = std::max(0, std::min(kChunk, n - next));
      double* const nextLevels = levels[1 - cur];
      for (int i = 0; i < m; ++i)
      {
        if (i < mNext)
          nextLevels[i] = detect(detL + next, detR + next, i);
        filter(L + pos, R + pos, i, levels[cur][i], targets[cur][i]);
      }
      cur = 1 - cur;
    }
  }

  if (n <= 0)
    return;
  if constexpr (kAll)
    StoreShelf(history, first, band.secondChannel);
  else
    StoreShelf(history, first);
  if constexpr (kGainPerFrame)
  {
    band.smoothedGain = smoothed;
    // Current coefficients and their gain as the last frame left them.
    first.ProcessWithGain(false, 0.0, smoothed);
  }
  if constexpr (Dynamic)
  {
    band.gainComputer = gc;
    if (detectorFilterFlag)
    {
      if constexpr (kAll)
        StoreSection(det, band.detector1, band.detector2);
      else
        StoreSection(det, detector);
    }
    // The display shows the unsmoothed gain of the last frame.
    if (band.displayHold.load(std::memory_order_relaxed) == 0)
      band.liveDisplay.ProcessWithGain(false, 0.0, gc.output * staticGain);
  }
  if (listenFlag)
    StoreSection(listen, band.listen1, band.listen2);
  band.outL = L[n - 1];
  band.outR = R[n - 1];
}

using Kernel = void (*)(Band&, bool, bool, double*, double*, const double*, const double*, int);

template <bool Dynamic, int Type>
Kernel KernelForMode(int32_t mode)
{
  switch (mode)
  {
    case Band::kModeAll: return &RunBand<Band::kModeAll, Dynamic, Type>;
    case Band::kModeLeft: return &RunBand<Band::kModeLeft, Dynamic, Type>;
    case Band::kModeRight: return &RunBand<Band::kModeRight, Dynamic, Type>;
    case Band::kModeMid: return &RunBand<Band::kModeMid, Dynamic, Type>;
    default: return &RunBand<Band::kModeSide, Dynamic, Type>;
  }
}

// The loop for a band's configuration, or null where only Process applies.
Kernel PickKernel(const Band& band, int32_t mode, bool staticFlag)
{
  if (mode < Band::kModeAll || mode > Band::kModeSide)
    return nullptr;
  // A band designs only single-step sections; anything else goes through Process.
  if (!band.detector1.IsSingleStep() || !band.detector2.IsSingleStep() || !band.listen1.IsSingleStep() ||
      !band.listen2.IsSingleStep())
    return nullptr;
  if (staticFlag && mode != Band::kModeAll)
  {
    switch (mode)
    {
      case Band::kModeLeft: return &RunBand<Band::kModeLeft, false, -1>;
      case Band::kModeRight: return &RunBand<Band::kModeRight, false, -1>;
      case Band::kModeMid: return &RunBand<Band::kModeMid, false, -1>;
      default: return &RunBand<Band::kModeSide, false, -1>;
    }
  }
  const double type = band.audioFilter.type;
  if (staticFlag)
    return type == 0.0 ? &RunBand<Band::kModeAll, false, 0>
           : type == 1.0 ? &RunBand<Band::kModeAll, false, 1>
           : type == 2.0 ? &RunBand<Band::kModeAll, false, 2>
                         : nullptr;
  return type == 0.0 ? KernelForMode<true, 0>(mode)
         : type == 1.0 ? KernelForMode<true, 1>(mode)
         : type == 2.0 ? KernelForMode<true, 2>(mode)
                       : nullptr;
}

// The chain's per-band code is inlined before the compiler decides which
// values can live in registers.
#if defined(__GNUC__)
#define CHAIN_INLINE inline __attribute__((always_inline))
#else
#define CHAIN_INLINE inline
#endif

// A fixed chain of N bands in a skewed order: at step t band j takes frame
// t - kSkew j, so the N recursions of a step do not wait on each other and
// their divisions overlap. A band's input was computed kSkew steps earlier:
// with one step the previous band's tick (longer than a step) would hold up
// the next band and every band after it. Each band's newest output, on which
// its next step waits, stays in a register (an array of its own, apart from
// this struct); its older inputs and outputs go through short rings indexed
// by the step.
template <int N>
struct SkewedChain
{
  static constexpr int kSkew = 2;
  static constexpr int kRing = 4;
  static constexpr int kMask = kRing - 1;
  static_assert(kSkew < kRing - 1, "a band reads its input kSkew steps back and writes the current step");

  ShelfCoeffs<DoublePair> coeffs[N];
  // Rows by step: xs[t & kMask][j], ys[t & kMask][j].
  DoublePair xs[kRing][N];
  DoublePair ys[kRing][N];
};

template <int N, int J>
CHAIN_INLINE void LoadChain(SkewedChain<N>& c, Band* const* bands)
{
  if constexpr (J < N)
  {
    const ShelfHistory<DoublePair> h = LoadShelf(bands[J]->audioFilter, bands[J]->secondChannel);
    c.coeffs[J] = Spread<DoublePair>(bands[J]->audioFilter.cur);
    // Frames -1 and -2 of band J belong to the two steps before its first.
    constexpr int kFirst = SkewedChain<N>::kSkew * J;
    constexpr int kMask = SkewedChain<N>::kMask;
    c.xs[(kFirst - 1) & kMask][J] = h.x1;
    c.xs[(kFirst - 2) & kMask][J] = h.x2;
    c.ys[(kFirst - 1) & kMask][J] = h.y1;
    c.ys[(kFirst - 2) & kMask][J] = h.y2;
    LoadChain<N, J + 1>(c, bands);
  }
}

// Bands J down to 0 of step t, those in lo .. hi - 1.
template <int N, int J>
CHAIN_INLINE void StepChain(SkewedChain<N>& c, DoublePair (&y1)[N], int t, int lo, int hi, const double* L,
                            const double* R)
{
  if constexpr (J >= 0)
  {
    if (J >= lo && J < hi)
    {
      constexpr int kSkew = SkewedChain<N>::kSkew;
      constexpr int kMask = SkewedChain<N>::kMask;
      const DoublePair offset = DoublePair::Both(dspmath::kAntiDenormal);
      DoublePair in;
      // Band J - 1 took this frame kSkew steps ago.
      if constexpr (J == 0)
        in = DoublePair(L[t], R[t]) + offset;
      else
        in = c.ys[(t - kSkew) & kMask][J - 1] + offset;
      const DoublePair y = ShelfOutput(c.coeffs[J], in, c.xs[(t - 1) & kMask][J], c.xs[(t - 2) & kMask][J], y1[J],
                                       c.ys[(t - 2) & kMask][J]);
      c.xs[t & kMask][J] = in;
      c.ys[t & kMask][J] = y;
      y1[J] = y;
    }
    StepChain<N, J - 1>(c, y1, t, lo, hi, L, R);
  }
}

template <int N, int J>
CHAIN_INLINE void StoreChain(const SkewedChain<N>& c, const DoublePair (&y1)[N], Band* const* bands, int n)
{
  if constexpr (J < N)
  {
    constexpr int kMask = SkewedChain<N>::kMask;
    // Band J's last frame n - 1 was at step n - 1 + kSkew J.
    const int last = n - 1 + SkewedChain<N>::kSkew * J;
    const ShelfHistory<DoublePair> h{c.xs[last & kMask][J], c.xs[(last - 1) & kMask][J], y1[J],
                                     c.ys[(last - 1) & kMask][J]};
    StoreShelf(h, bands[J]->audioFilter, bands[J]->secondChannel);
    bands[J]->outL = y1[J].First();
    bands[J]->outR = y1[J].Second();
    StoreChain<N, J + 1>(c, y1, bands, n);
  }
}

// Bands lo .. hi - 1 at step t (all of them except at the block's ends).
template <int N>
CHAIN_INLINE void ChainStep(SkewedChain<N>& c, DoublePair (&y1)[N], int t, int lo, int hi, double* L, double* R)
{
  StepChain<N, N - 1>(c, y1, t, lo, hi, L, R);
  if (hi == N)
  {
    constexpr int kLag = SkewedChain<N>::kSkew * (N - 1);
    L[t - kLag] = y1[N - 1].First();
    R[t - kLag] = y1[N - 1].Second();
  }
}

template <int N, int... J>
void RunFixedStereoChain(Band* const* bands, double* L, double* R, int n, std::integer_sequence<int, J...>)
{
  constexpr int kSkew = SkewedChain<N>::kSkew;
  constexpr int kLag = kSkew * (N - 1);
  SkewedChain<N> c;
  // Element by element: a default-constructed array would be cleared in a
  // loop over its address, which keeps it out of registers.
  DoublePair y1[N] = {DoublePair(bands[J]->audioFilter.y1, bands[J]->secondChannel.y1)...};
  LoadChain<N, 0>(c, bands);
  // Band j works at the steps kSkew j .. kSkew j + n - 1.
  const auto firstBand = [&](int t) { return std::max(0, (t - n + kSkew) / kSkew); };
  const auto endBand = [&](int t) { return std::min(N, t / kSkew + 1); };
  const int full = std::min(kLag, n);
  int t = 0;
  for (; t < full; ++t)
    ChainStep(c, y1, t, firstBand(t), endBand(t), L, R);
  for (; t < n; ++t)
    ChainStep(c, y1, t, 0, N, L, R);
  for (; t < n + kLag; ++t)
    ChainStep(c, y1, t, firstBand(t), endBand(t), L, R);
  StoreChain<N, 0>(c, y1, bands, n);
}

template <int N>
void RunFixedStereoChain(Band* const* bands, double* L, double* R, int n)
{
  RunFixedStereoChain<N>(bands, L, R, n, std::make_integer_sequence<int, N>{});
}

#undef CHAIN_INLINE

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

void CDynamicEQBand::ProcessBlock(int32_t channelMode, bool staticFlag, bool listenFlag, bool detectorFilterFlag,
                                  double* L, double* R, const double* detL, const double* detR, int n)
{
  if (n <= 0)
    return;
  if (const Kernel kernel = PickKernel(*this, channelMode, staticFlag))
  {
    kernel(*this, listenFlag, detectorFilterFlag, L, R, detL, detR, n);
    return;
  }
  for (int i = 0; i < n; ++i)
  {
    Process(channelMode, staticFlag, listenFlag, detectorFilterFlag, L[i], R[i], detL[i], detR[i]);
    L[i] = outL;
    R[i] = outR;
  }
}

bool CDynamicEQBand::PrepareFixedStereo()
{
  // Settled: a smoothing step leaves the gain as it is, and so does every
  // step after it. (The smoothing stops on the static gain or within an ulp
  // or two of it, where the step rounds back onto its start.)
  if (!SameBits(SmoothStep(smoothedGain, std::fabs(staticGain), smoothRise, smoothFall), smoothedGain))
    return false;
  audioFilter.ProcessWithGain(false, 0.0, smoothedGain);
  return true;
}

void CDynamicEQBand::ProcessFixedStereoChain(CDynamicEQBand* const* bands, int count, double* L, double* R, int n)
{
  if (n <= 0)
    return;
  // Up to six bands at a time, all of them frame by frame.
  while (count > 0)
  {
    const int k = std::min(count, 6);
    switch (k)
    {
      case 1: RunFixedStereoChain<1>(bands, L, R, n); break;
      case 2: RunFixedStereoChain<2>(bands, L, R, n); break;
      case 3: RunFixedStereoChain<3>(bands, L, R, n); break;
      case 4: RunFixedStereoChain<4>(bands, L, R, n); break;
      case 5: RunFixedStereoChain<5>(bands, L, R, n); break;
      default: RunFixedStereoChain<6>(bands, L, R, n); break;
    }
    bands += k;
    count -= k;
  }
}
