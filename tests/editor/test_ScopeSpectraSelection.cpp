/*
 * Tests which spectrum draw calls the scope model builds from its pre, side-chain, post and extra
 * analyser sets, and in what order. The fixture points each set at its own slice of one zeroed
 * array, so a call's pointers alone tell which analyser and which curve (max, average or smoothed)
 * it draws. Each test sets flags on the model, such as visibility, side chain, predictive post,
 * delta mode, filters or audition, before asking for a pass's calls. The last test checks that the
 * model keeps its own copy of the arrays handed to it.
 */
#include "tests/editor/ScopeTestModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Three analysers' arrays, told apart by their addresses.
class ScopeSpectraSelection : public ::testing::Test
{
protected:
  ScopeTestModel s;
  double data[3][7][4] = {};  // per analyser: freqs, display max/average/smoothed, bin max/smoothed/average

  void SetUp() override
  {
    // Set i and bins i share data[i], so the data index follows this pre, side-chain, post order,
    // not the analyzer numbers the calls carry.
    ScopeSpectrumSet* sets[3] = {&s.mPreSpectrum, &s.mSideChainSpectrum, &s.mPostSpectrum};
    ScopeBinSet* bins[3] = {&s.mPreBins, &s.mSideChainBins, &s.mPostBins};
    for (int i = 0; i < 3; ++i)
    {
      *sets[i] = {4, data[i][0], data[i][1], data[i][2], data[i][3]};
      *bins[i] = {4, data[i][4], data[i][5], data[i][6]};
    }
  }

  // Pass defaults to 0; the extra-spectrum test shows pass 1 leaves out the fifth set, so the pass
  // changes which calls come back.
  std::vector<ScopeSpectrumCall> Calls(int pass = 0) const
  {
    std::vector<ScopeSpectrumCall> calls;
    s.SpectrumCalls(pass, calls);
    return calls;
  }

  // The analyser whose smoothed arrays a call draws (-1 for none).
  int SmoothedOf(const ScopeSpectrumCall& c) const
  {
    // Both values and bins must point at that analyser's smoothed arrays; max or average calls,
    // and calls from the extra set, give -1.
    for (int i = 0; i < 3; ++i)
      if (c.spectrum.values == data[i][3] && c.spectrum.bins == data[i][5])
        return i;
    return -1;
  }
};

// Indices into data in SetUp order; the calls' analyzer field numbers them pre 0, post 1, side
// chain 2.
enum
{
  kPre,
  kSide,
  kPost
};
}  // namespace

TEST_F(ScopeSpectraSelection, DefaultsDrawThePreAndPostSmoothedCurves)
{
  s.mCurveKind = kSpectrumISOBar12;
  s.mSlope = 4.5;
  const std::vector<ScopeSpectrumCall> calls = Calls(1);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SmoothedOf(calls[0]), kPre);
  EXPECT_EQ(calls[0].analyzer, 0);
  EXPECT_EQ(calls[0].line, IColor(255, 58, 63, 68));  // colour 27
  EXPECT_EQ(calls[0].fill, IColor(64, 58, 63, 68));   // colour 36
  EXPECT_EQ(SmoothedOf(calls[1]), kPost);
  EXPECT_EQ(calls[1].analyzer, 1);
  EXPECT_EQ(calls[1].line, IColor(255, 90, 95, 100));  // colour 33
  for (const ScopeSpectrumCall& c : calls)
  {
    EXPECT_EQ(c.style, kSpectrumISOBar12);
    EXPECT_EQ(c.pass, 1);
    EXPECT_EQ(c.slope, 4.5);
    EXPECT_TRUE(c.outline && c.fillArea);
    EXPECT_FALSE(c.maxCurve || c.predicted || c.delta);
  }
}

TEST_F(ScopeSpectraSelection, EachSetDrawsMaxThenSmoothedThenAverage)
{
  s.mShowMaxCurve = true;
  s.mShowAverageCurve = true;
  s.mShowSideChain = 1;
  const std::vector<ScopeSpectrumCall> calls = Calls();
  ASSERT_EQ(calls.size(), 9u);
  // Pre, side-chain, post; within each max, smoothed, average.
  const int analyzers[9] = {0, 0, 0, 2, 2, 2, 1, 1, 1};
  // Calls 0, 3 and 6 are max curves without fill; the smoothed and average calls after each one
  // fill their area.
  for (int i = 0; i < 9; ++i)
  {
    EXPECT_EQ(calls[size_t(i)].analyzer, analyzers[i]) << i;
    EXPECT_EQ(calls[size_t(i)].maxCurve, i % 3 == 0) << i;
    EXPECT_EQ(calls[size_t(i)].fillArea, i % 3 != 0) << i;
  }
  EXPECT_EQ(calls[0].spectrum.values, data[kPre][1]);
  EXPECT_EQ(calls[0].spectrum.bins, data[kPre][4]);
  EXPECT_EQ(calls[0].line, IColor(255, 42, 47, 52));  // colour 28
  EXPECT_EQ(calls[2].spectrum.values, data[kPre][2]);
  EXPECT_EQ(calls[2].spectrum.bins, data[kPre][6]);
  EXPECT_EQ(SmoothedOf(calls[4]), kSide);
  EXPECT_EQ(calls[4].line, IColor(255, 64, 64, 127));  // colour 29
  EXPECT_EQ(calls[6].line, IColor(255, 74, 79, 84));   // colour 34
}

TEST_F(ScopeSpectraSelection, PredictedPostReplacesThePostSpectrumUnlessAnAuditionRuns)
{
  s.mPredictivePost = 1;
  // The post slot draws the pre analyser's smoothed arrays flagged as predicted, still as analyser
  // 1 and in the post colours.
  std::vector<ScopeSpectrumCall> calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SmoothedOf(calls[1]), kPre);
  EXPECT_EQ(calls[1].analyzer, 1);
  EXPECT_TRUE(calls[1].predicted);
  EXPECT_EQ(calls[1].line, IColor(255, 90, 95, 100));  // the post colours

  s.mFiltersOn = 0;
  calls = Calls();
  EXPECT_FALSE(calls[1].predicted);

  // An audition overrides prediction, so the real post arrays come back.
  s.mAuditionActive = 1;
  calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(SmoothedOf(calls[1]), kPost);
}

TEST_F(ScopeSpectraSelection, DeltaModeDrawsPostAgainstPreOnly)
{
  s.mDeltaMode = 1;
  s.mShowMaxCurve = true;
  std::vector<ScopeSpectrumCall> calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].delta && calls[0].maxCurve);
  // The post arrays are the curve and the pre arrays of the same kind ride along as the second
  // spectrum.
  EXPECT_EQ(calls[0].spectrum.values, data[kPost][1]);
  EXPECT_EQ(calls[0].second.values, data[kPre][1]);
  EXPECT_EQ(calls[0].line, IColor(255, 1, 207, 247));  // colour 48
  EXPECT_EQ(SmoothedOf(calls[1]), kPost);
  EXPECT_EQ(calls[1].second.values, data[kPre][3]);
  EXPECT_EQ(calls[1].second.bins, data[kPre][5]);
  EXPECT_EQ(calls[1].analyzer, 2);

  // Delta needs the post set shown and no audition; otherwise not even the pre set is drawn.
  s.mShowPost = 0;
  EXPECT_TRUE(Calls().empty());
  s.mShowPost = 1;
  s.mAuditionActive = 1;
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ScopeSpectraSelection, HiddenOrEmptySetsAreLeftOut)
{
  s.mShowPre = 0;
  std::vector<ScopeSpectrumCall> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(SmoothedOf(calls[0]), kPost);
  // A count of 0 leaves a set out just as its show flag does.
  s.mPostSpectrum.count = 0;
  EXPECT_TRUE(Calls().empty());

  // The fifth set, when something fills it, is drawn on the curve pass only.
  double values[2] = {};
  // One buffer serves as both frequencies and values, since only pointers and count matter for the
  // selection.
  s.mExtraSpectrum.shown = true;
  s.mExtraSpectrum.count = 2;
  s.mExtraSpectrum.freqs = values;
  s.mExtraSpectrum.values = values;
  s.mExtraSpectrum.dbOffset = -6.0;
  calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style, kSpectrumISOSmoothed);
  EXPECT_EQ(calls[0].dbOffset, -6.0);
  EXPECT_EQ(calls[0].line, IColor(255, 243, 101, 101));  // colour 31
  // The same state yields nothing on pass 1, so the extra set belongs to pass 0 only.
  EXPECT_TRUE(Calls(1).empty());
}

TEST_F(ScopeSpectraSelection, RenderContextCarriesTheScopesAxesAndStrips)
{
  s.mSampleRate = 96000.0;
  s.mAnalyzerMode = 2;
  s.UpdateTextMetrics(1.5, 1.5, ScopeTextMeasure());
  const ScopeRenderContext ctx = s.RenderContext();
  EXPECT_EQ(ctx.axes.mPlot, s.mPlotRECT);
  EXPECT_EQ(ctx.axes.mGainMin, -60.0);
  EXPECT_EQ(ctx.axes.mLevelMax, 0.0);
  EXPECT_EQ(ctx.sampleRate, 96000.0);
  EXPECT_EQ(ctx.analyzerMode, 2);
  EXPECT_EQ(ctx.preStripOffset, 100);
  EXPECT_EQ(ctx.postStripOffset, 72);
  EXPECT_EQ(ctx.stripHeight, 24);
}

TEST(ScopeSpectrumCopy, TheScopeDrawsFromItsOwnCopyOfTheAnalysersArrays)
{
  ScopeTestModel s;
  struct Source
  {
    std::vector<double> freqs{100.0, 200.0, 400.0}, max{1.0, 2.0, 3.0}, average{4.0, 5.0, 6.0},
        smoothed{7.0, 8.0, 9.0}, binMax{0.1, 0.2}, binSmoothed{0.3, 0.4}, binAverage{0.5, 0.6};
    ScopeSpectrumSet Display() const { return {3, freqs.data(), max.data(), average.data(), smoothed.data()}; }
    ScopeBinSet Bins() const { return {2, binMax.data(), binSmoothed.data(), binAverage.data()}; }
  };
  {
    // The sources live only in this block, so the checks after it can pass only on memory the
    // model owns.
    Source pre, side, post;
    post.smoothed[1] = 80.0;
    post.binAverage[0] = 0.05;
    s.CopySpectra(pre.Display(), pre.Bins(), side.Display(), side.Bins(), post.Display(), post.Bins());
    // A later change of the analysers' arrays does not reach the copy.
    pre.max[0] = -1.0;
  }
  // The sources are gone (freed, as at a resolution change); the copies stay.
  EXPECT_EQ(s.mPreSpectrum.count, 3);
  EXPECT_EQ(s.mPreSpectrum.max[0], 1.0);
  EXPECT_EQ(s.mPreSpectrum.freqs[2], 400.0);
  EXPECT_EQ(s.mPreSpectrum.average[1], 5.0);
  EXPECT_EQ(s.mSideChainBins.count, 2);
  EXPECT_EQ(s.mSideChainBins.smoothed[1], 0.4);
  EXPECT_EQ(s.mPostSpectrum.smoothed[1], 80.0);
  EXPECT_EQ(s.mPostBins.average[0], 0.05);

  // An analyser without arrays yet reads as empty.
  s.CopySpectra(ScopeSpectrumSet(), ScopeBinSet(), ScopeSpectrumSet(), ScopeBinSet(), ScopeSpectrumSet(),
                ScopeBinSet());
  // Default-constructed sets copy as count 0, replacing the earlier three-entry copy.
  EXPECT_EQ(s.mPreSpectrum.count, 0);
  EXPECT_EQ(s.mPostBins.count, 0);
}
