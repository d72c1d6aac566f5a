// Which analyser spectra the scope draws, in which colours and from which
// arrays.
#include "editor/ScopeModel.h"

namespace
{
// Turns the model's analyser data into an ordered list of spectrum draw calls for one pass. The
// list holds the extra ISO-smoothed spectrum (pass 0 only), then the pre-filter, side-chain and
// post-filter sets. The post-filter set is either measured or predicted from the pre-filter
// arrays, and delta mode draws post against pre instead. Arrays picks which of a set's three
// curves backs a call. CopySpectra snapshots the three incoming sets and points the model's
// displayed spectra at the copies, so later SpectrumCalls read only the snapshots. RenderContext
// gathers the axes and strip metrics the renderer needs alongside the calls.
enum ECurve
{
  kMaxCurve,
  kSmoothedCurve,
  kAverageCurve
};

// Counts and the frequency array come from the set whatever the curve; only the bin array and
// value array depend on it, and both come from the same curve kind so they stay paired.
ScopeSpectrumArrays Arrays(const ScopeSpectrumSet& display, const ScopeBinSet& bins, ECurve curve)
{
  ScopeSpectrumArrays a;
  a.binCount = bins.count;
  a.count = display.count;
  a.freqs = display.freqs;
  switch (curve)
  {
    case kMaxCurve:
      a.bins = bins.max;
      a.values = display.max;
      break;
    case kSmoothedCurve:
      a.bins = bins.smoothed;
      a.values = display.smoothed;
      break;
    case kAverageCurve:
      a.bins = bins.average;
      a.values = display.average;
      break;
  }
  return a;
}

// Colour-table entries of one set: line and fill of its max curve, then of
// its smoothed and average curves.
struct SetColours
{
  // Each member is an index into mColors; the max curve uses maxLine and maxFill, while smoothed
  // and average share line and fill.
  int maxLine, maxFill, line, fill;
};
}  // namespace

// Refills out on every call, so the vector's capacity carries over from frame to frame. Every call
// starts as a copy of base, so all calls of a pass share its style, pass number and slope, except
// the extra spectrum, which overrides the style.
void ScopeModel::SpectrumCalls(int pass, std::vector<ScopeSpectrumCall>& out) const
{
  out.clear();
  ScopeSpectrumCall base;
  base.style = mCurveKind;
  base.pass = pass;
  base.slope = mSlope;

  // One set: its shown curves in the order max, smoothed, average.
  const auto addSet = [&](const ScopeSpectrumSet& display, const ScopeBinSet& bins, const SetColours& c, int analyzer,
                          bool predicted, const ScopeSpectrumSet* secondDisplay, const ScopeBinSet* secondBins) {
    // Indexed by ECurve value, so it relies on kMaxCurve, kSmoothedCurve and kAverageCurve being
    // 0, 1 and 2 in that order. With only the smoothed curve shown, a set adds one call.
    const bool shown[3] = {mShowMaxCurve, mShowSmoothedCurve, mShowAverageCurve};
    for (ECurve curve : {kMaxCurve, kSmoothedCurve, kAverageCurve})
    {
      if (!shown[curve])
        continue;
      ScopeSpectrumCall call = base;
      // The max curve is drawn as a plain line in the max colours; the smoothed and average curves
      // fill the area under them.
      const bool max = curve == kMaxCurve;
      call.line = mColors[max ? c.maxLine : c.line];
      call.fill = mColors[max ? c.maxFill : c.fill];
      call.maxCurve = max;
      call.fillArea = !max;
      call.analyzer = analyzer;
      call.predicted = predicted;
      call.spectrum = Arrays(display, bins, curve);
      // secondDisplay and secondBins are passed together, so a non-null display means the bins are
      // there too; the second spectrum uses the same curve kind as the first.
      if (secondDisplay)
      {
        call.delta = true;
        call.second = Arrays(*secondDisplay, *secondBins, curve);
      }
      out.push_back(call);
    }
  };

  const bool audition = mAuditionActive != 0;
  const bool hasPre = mPreSpectrum.count != 0;
  const bool hasPost = mPostSpectrum.count != 0;

  // Added only in pass 0 and only when it is both shown and non-empty, ahead of every set, so it
  // is drawn first and sits underneath them.
  if (pass == 0 && mExtraSpectrum.shown && mExtraSpectrum.count != 0)
  {
    ScopeSpectrumCall call = base;
    call.style = kSpectrumISOSmoothed;
    call.line = mColors[31];
    call.fill = mColors[40];
    call.analyzer = 2;
    call.dbOffset = mExtraSpectrum.dbOffset;
    call.spectrum.binCount = mExtraSpectrum.binCount;
    call.spectrum.bins = mExtraSpectrum.bins;
    call.spectrum.count = mExtraSpectrum.count;
    call.spectrum.freqs = mExtraSpectrum.freqs;
    call.spectrum.values = mExtraSpectrum.values;
    out.push_back(call);
  }
  if (!mDeltaMode && mShowPre && hasPre)
    addSet(mPreSpectrum, mPreBins, {28, 37, 27, 36}, 0, false, nullptr, nullptr);
  if (mShowSideChain && mSideChainSpectrum.count != 0)
    addSet(mSideChainSpectrum, mSideChainBins, {30, 39, 29, 38}, 2, false, nullptr, nullptr);
  // The condition (!mPredictivePost || audition) is the negation of the predicted branch's
  // (mPredictivePost && !audition), so the measured and predicted post curves never appear
  // together. The predicted curve reuses the post colours and analyzer 1 but reads the pre-filter
  // arrays, and it is marked predicted only while filters are on.
  if (!mDeltaMode && (!mPredictivePost || audition) && mShowPost && hasPost)
    addSet(mPostSpectrum, mPostBins, {34, 43, 33, 42}, 1, false, nullptr, nullptr);
  // The post-filter spectrum as the EQ would make it from the pre-filter one.
  if (!mDeltaMode && mPredictivePost && !audition && mShowPre && hasPre)
    addSet(mPreSpectrum, mPreBins, {34, 43, 33, 42}, 1, mFiltersOn != 0, nullptr, nullptr);
  // Delta mode replaces the three ordinary pre and post sets. It needs both sets non-empty and
  // shown, and it is suppressed while auditioning. As an example, non-delta with no prediction and
  // all curves and sets shown gives 1 + 3 + 3 + 3 = 10 calls in pass 0.
  if (mDeltaMode && !audition && hasPre && hasPost && mShowPre && mShowPost)
    addSet(mPostSpectrum, mPostBins, {48, 50, 47, 49}, 2, false, &mPreSpectrum, &mPreBins);
}

// Built afresh for each DrawSpectra, so it reflects the axes and strip offsets as they are at that
// moment.
ScopeRenderContext ScopeModel::RenderContext() const
{
  ScopeRenderContext ctx;
  ctx.axes = Axes();
  ctx.sampleRate = mSampleRate;
  ctx.curveResponse = mCurveResponse;
  ctx.analyzerMode = mAnalyzerMode;
  ctx.preStripOffset = mMetrics.mPreStripOffset;
  ctx.postStripOffset = mMetrics.mPostStripOffset;
  ctx.stripHeight = mMetrics.mStripHeight;
  return ctx;
}

// All three Take calls run before the Display and Bins reads, and the displayed members then point
// at the copies instead of the caller's sets.
void ScopeModel::CopySpectra(const ScopeSpectrumSet& pre, const ScopeBinSet& preBins,
                             const ScopeSpectrumSet& sideChain, const ScopeBinSet& sideChainBins,
                             const ScopeSpectrumSet& post, const ScopeBinSet& postBins)
{
  mPreCopy.Take(pre, preBins);
  mSideChainCopy.Take(sideChain, sideChainBins);
  mPostCopy.Take(post, postBins);
  mPreSpectrum = mPreCopy.Display();
  mPreBins = mPreCopy.Bins();
  mSideChainSpectrum = mSideChainCopy.Display();
  mSideChainBins = mSideChainCopy.Bins();
  mPostSpectrum = mPostCopy.Display();
  mPostBins = mPostCopy.Bins();
}
