// The scope's frame in the editor's frame buffer: where its pieces land in
// exact pixels, and that it never paints outside its own rectangle.
#include "editor/IScope.h"
#include "editor/ScopeSpectrumRenderer.h"
#include "tests/editor/ScopeTestBands.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The compact scope in an editor just large enough to show what lies around it.
class ScopeFrame : public EditorFrameTest<1000, 440>
{
protected:
  static constexpr IRECT kScopeRect{98, 54, 962, 404};

  void SetUp() override
  {
    scope = new IScope(&plug, kScopeRect, 122, 10.0, 30000.0, 44100.0);
    gui->AttachControl(scope);
    const double freqs[6] = {1000.0, 50.0, 200.0, 2000.0, 8000.0, 15000.0};
    for (int b = 0; b < 6; ++b)
    {
      bands.freq[b] = freqs[b];
      bands.channel[b] = b % 5;
    }
    bands.WireInto(*scope, 0);
    scope->SetGainZoom(1.0);
    scope->mCurveResponse = {[](void* ctx, int, int, int kind, double) { return static_cast<ScopeFrame*>(ctx)->response[kind]; },
                             this};
    scope->mHoldBandDisplay = {[](void*) {}, nullptr};
    scope->mReleaseBandDisplay = {[](void*) {}, nullptr};
    // Nothing but what a test asks for.
    scope->mShowGrid = 0;
    for (int i = 0; i < 5; ++i)
      scope->mShowCurve[i] = 0;
  }

  void SetBands(int n)
  {
    bands.WireInto(*scope, n);
    scope->UpdateHandleRects();
  }

  // A flat spectrum at a level on the pre-filter analyser's arrays.
  void FlatPreSpectrum(double db)
  {
    const double m = std::pow(10.0, db / 20.0);
    for (int i = 0; i < kPoints; ++i)
      displayFreqs[i] = std::pow(10.0, 5.0 * i / (kPoints - 1));  // 1 Hz .. 100 kHz
    displayValues.assign(kPoints, m);
    binValues.assign(kBins, m);
    scope->mPreSpectrum = {kPoints, displayFreqs, displayValues.data(), displayValues.data(), displayValues.data()};
    scope->mPreBins = {kBins, binValues.data(), binValues.data(), binValues.data()};
  }

  // The bounding box of the ink in a window.
  IRECT InkBox(const IRECT& window) const
  {
    IRECT box(window.R, window.B, window.L, window.T);
    for (int y = window.T; y < window.B; ++y)
      for (int x = window.L; x < window.R; ++x)
        if (At(x, y) != kBlack)
          box = IRECT(std::min(box.L, x), std::min(box.T, y), std::max(box.R, x + 1), std::max(box.B, y + 1));
    return box;
  }

  // Every pixel outside the scope's rectangle is still black.
  int InkOutsideTheScope() const
  {
    const IRECT r = scope->GetRECT();
    int n = 0;
    for (int y = 0; y < 440; ++y)
      for (int x = 0; x < 1000; ++x)
        if (!r.Contains(x, y) && At(x, y) != kBlack)
          ++n;
    return n;
  }

  static constexpr int kPoints = 64;
  static constexpr int kBins = 512;
  IScope* scope = nullptr;
  double response[3] = {0.0, 0.0, 0.0};
  ScopeTestBands bands;
  double displayFreqs[kPoints] = {};
  std::vector<double> displayValues, binValues;
};
}  // namespace

TEST_F(ScopeFrame, ABandHandleIsDrawnAroundItsModelCentre)
{
  SetBands(1);  // 1000 Hz, 0 dB
  ASSERT_EQ(scope->mHandleCentre[0], IRECT(593, 187, 0, 0));
  scope->Draw(gui);
  // A disc of radius 7: its ink spans the centre's column and row evenly.
  const IRECT box = InkBox(IRECT(570, 165, 617, 210));
  EXPECT_EQ(box.L + box.R, 2 * 593 + 1);
  EXPECT_EQ(box.T + box.B, 2 * 187 + 1);
  EXPECT_GE(box.W(), 13);
  EXPECT_LE(box.W(), 16);
  EXPECT_NE(At(593, 187), kBlack);
}

TEST_F(ScopeFrame, AFlatSpectrumAtMinusFiftyDecibelsHasItsBarTopsAtRow237)
{
  SetBands(0);
  FlatPreSpectrum(-50.0);
  scope->mCurveKind = kSpectrumISOBar6;
  scope->Draw(gui);
  // Bars every 47 columns, 21 either side: the one at column 376 (x 482).
  // (-50 + 96) / 96 of 340 rows is 162.9: row 399 - 162.
  EXPECT_EQ(At(482, 236), kBlack);
  EXPECT_NE(At(482, 237), kBlack);
  EXPECT_NE(At(462, 300), kBlack);
  EXPECT_EQ(At(482, 237), At(500, 300));
  // Between two bars the plot stays dark.
  EXPECT_EQ(At(505, 300), kBlack);
}

TEST_F(ScopeFrame, NothingIsDrawnOutsideTheScopeEvenWithEverythingShown)
{
  SetBands(6);
  bands.active[1] = 2;
  bands.active[4] = 2;
  bands.gain[1] = 30.0;
  bands.gain[4] = -50.0;
  scope->mClickedBand = 1;
  scope->UpdateHandleRects();
  FlatPreSpectrum(-3.0);
  scope->mPostSpectrum = scope->mPreSpectrum;
  scope->mPostBins = scope->mPreBins;
  scope->mShowSideChain = 1;
  scope->mSideChainSpectrum = scope->mPreSpectrum;
  scope->mSideChainBins = scope->mPreBins;
  scope->mShowMaxCurve = true;
  scope->mShowAverageCurve = true;
  scope->mSpectrogramMode = 2;
  scope->mFrequencyTracking = 1;
  scope->mShowGrid = 1;
  scope->mCheatSheet = 1;
  for (int i = 0; i < 5; ++i)
    scope->mShowCurve[i] = 1;
  response[0] = 40.0;
  response[1] = -70.0;
  response[2] = 40.0;
  // The mouse in the plot's bottom left corner, by the read-outs' edges.
  scope->mMouseX = 107;
  scope->mMouseY = 398;

  for (int style = 0; style < kNumSpectrumStyles; ++style)
  {
    Clear();
    scope->mCurveKind = style;
    scope->Draw(gui);
    EXPECT_EQ(InkOutsideTheScope(), 0) << "style " << style;
  }
  // The cheat sheet with band names, at 100 % and at the smallest scale.
  scope->mCheatSheet = 2;
  for (double scale : {1.0, 0.5})
  {
    gui->RescaleControls(1060, 696, scale, scale);
    scope->mMouseX = scope->mPlotRECT.L + 1;
    scope->mMouseY = scope->mPlotRECT.B - 1;
    Clear();
    scope->Draw(gui);
    EXPECT_EQ(InkOutsideTheScope(), 0) << scale;
  }
}
