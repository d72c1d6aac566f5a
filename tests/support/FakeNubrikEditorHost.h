#pragma once

#include "dsp/ScopeBinSet.h"
#include "dsp/ScopeSpectrumSet.h"
#include "editor/IScope.h"
#include "framework/IPlugBase.h"
#include "plugin/INubrikEditorHost.h"
#include "plugin/NubrikCurveSources.h"
#include "plugin/NubrikEditorMirrors.h"
#include "plugin/NubrikMeterSnapshot.h"
#include "plugin/NubrikScopeBands.h"
#include "plugin/NubrikViewRules.h"

#include <string>

// The plug-in as NubrikEditor sees it, with every copy it asks for set by
// the test, and a count of the calls that step or hold something.
class FakeNubrikEditorHost final : public INubrikEditorHost
{
public:
  explicit FakeNubrikEditorHost(IPlugBase& plug) : mPlug(plug) {}

  IPlugBase* EditorPlug() override { return &mPlug; }
  double AnalyzerMinFreq() const override { return mAnalyzerMinFreq; }
  double DSPSampleRate() const override { return mMirrors.sampleRate; }
  const char* PresetProductFolder() const override { return mProductFolder.c_str(); }
  IPreset* FactoryDefaultPreset() override { return nullptr; }

  void GetGUIScale(double& sx, double& sy) const override { sx = sy = mScale; }
  void TakeGUIScale(double& sx, double& sy) override
  {
    mResizePending = false;
    sx = sy = mScale;
  }
  bool IsGUIResizeDue() const override { return mResizeEnabled && mResizePending; }
  bool EnableGUIResize() override
  {
    const bool was = mResizeEnabled;
    mResizeEnabled = true;
    return !was;
  }
  void GetGUIReferenceSize(double& w, double& h) const override
  {
    w = 1060.0;
    h = 696.0;
  }

  bool TakeMeterUpdateDue() override
  {
    const bool due = mMeterUpdateDue;
    mMeterUpdateDue = false;
    return due;
  }
  void ReadMeters(NubrikMeterSnapshot& r) override { r = mMeters; }
  void ReadEditorMirrors(NubrikEditorMirrors& m) override { m = mMirrors; }
  void ReadScopeView(NubrikScopeView& v) override
  {
    ++mViewReads;
    v = mView;
  }
  void CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources) override
  {
    bands = mBands;
    sources = mSources;
  }
  void CopySpectra(IScope& scope) override
  {
    scope.CopySpectra(mSpectra, mBins, mSpectra, mBins, mSpectra, mBins);
  }
  void RunAnalyzers() override { ++mAnalyzerRuns; }
  void HoldBandDisplay(NubrikCurveSources& sources) override
  {
    ++mHolds;
    for (int b = 0; b < kNumBands; ++b)
      sources.bands[b].live = mSources.bands[b].live;
  }
  void ReleaseBandDisplay() override { ++mReleases; }

  IPlugBase& mPlug;
  double mAnalyzerMinFreq = 10.0;
  std::string mProductFolder;
  double mScale = 1.0;
  bool mResizeEnabled = false;
  bool mResizePending = false;
  bool mMeterUpdateDue = false;
  NubrikMeterSnapshot mMeters{};
  NubrikEditorMirrors mMirrors;
  NubrikScopeView mView;
  NubrikScopeBands mBands;
  NubrikCurveSources mSources;
  ScopeSpectrumSet mSpectra;
  ScopeBinSet mBins;
  int mViewReads = 0;
  int mAnalyzerRuns = 0;
  int mHolds = 0;
  int mReleases = 0;
};
