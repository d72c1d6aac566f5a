// The scope and what it reads of the plug-in.
#include "plugin/Nubrik.h"

#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"

namespace
{
constexpr double kScopeFreqMax = 30000.0;
// Band 1's type and channel mode: their display texts fill the band menu.
constexpr int kBandMenuTypeParam = kFilter_Type;
constexpr int kBandMenuChannelParam = kFilter_Source;
}  // namespace

void Nubrik::BuildScope(IGraphics* g)
{
  mScope = new IScope(this, IRECT(98, 54, 962, 404), kCmdScope, mAnalyzerMinFreq, kScopeFreqMax, mSampleRate);
  mScopeControlIdx = NubrikLayout::Attach(g, mScope);
  if (mScopeControlIdx < 0)
    mScope = nullptr;
}

void Nubrik::WireScope()
{
  if (!mScope)
    return;
  IScope& s = *mScope;
  s.mCurveKind = mSmoothSpectrumCurve;
  s.mNumBands = kNumBands;
  s.mBandActive = mBandActive;
  s.mBandType = mBandType;
  s.mBandGain = mBandGain;
  s.mBandFreq = mBandFreq;
  s.mBandQ = mBandQ;
  s.mBandChannel = mBandSource;
  s.mBandSolo = mBandSolo;
  s.mBandLevelDb = mBandLevelDb;
  s.mBandThreshold = mBandThreshold;
  s.mBandGainReductionDb = mBandGainReductionDb;
  s.mBandMaxGainReductionDb = mBandMaxGainReductionDb;
  s.ResetBandHover();
  s.UpdateHandleRects();

  s.mAnalyzerMode = mAnalyzerMode;
  s.mTypeParam = kBandMenuTypeParam;
  s.mChannelParam = kBandMenuChannelParam;

  ScopeSetSpectra();
  s.mSampleRate = mSampleRate;

  s.mRunAnalyzers = {RunAnalyzersCallback, this};
  s.mCurveResponse = {CurveResponseCallback, this};
  s.mHoldBandDisplay = {HoldBandDisplayCallback, this};
  s.mReleaseBandDisplay = {ReleaseBandDisplayCallback, this};

  ScopeSetShowCurve();
}
