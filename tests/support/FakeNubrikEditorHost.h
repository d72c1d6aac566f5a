/*
 * Each getter hands back a field the test fills in directly: mirrors, meters, scope view, bands
 * and spectra. Calls that pull, run or hold something bump a counter, and each command or gesture
 * is formatted into mCalls in the order it arrives, so a test can compare the log against the
 * lines it expects. The Take methods clear their flag as they report it, so a test must raise the
 * flag again before each update it expects. The setters only log, then echo back the value they
 * were given, as if the plug-in kept it unchanged.
 */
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

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// The plug-in as NubrikEditor sees it, with every copy it asks for set by
// the test, a count of the calls that step or hold something, and a log of
// what the editor's commands and gestures ask the handler to do. Parameter
// sets read back the value asked for.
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
  // Taking the scale consumes a pending resize, so IsGUIResizeDue reads false until the test sets
  // mResizePending again.
  void TakeGUIScale(double& sx, double& sy) override
  {
    mResizePending = false;
    sx = sy = mScale;
  }
  // Both flags must hold: a pending resize set before EnableGUIResize waits until resizing is
  // enabled.
  bool IsGUIResizeDue() const override { return mResizeEnabled && mResizePending; }
  // Returns true only on the call that switches resizing on; every later call returns false.
  bool EnableGUIResize() override
  {
    const bool was = mResizeEnabled;
    mResizeEnabled = true;
    return !was;
  }
  void GetGUIReferenceSize(double& w, double& h) const override
  {
    // The reference size stays fixed whatever mScale is, so the editor derives its scaled size
    // from these numbers alone.
    w = 1060.0;
    h = 696.0;
  }

  // Reports and clears in one step: with mMeterUpdateDue set, the first call returns true and the
  // next returns false.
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
    // Counted so a test can check how often the editor pulls the scope view.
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
    // The same spectrum set and bin set are passed for all three pairs the scope takes.
    scope.CopySpectra(mSpectra, mBins, mSpectra, mBins, mSpectra, mBins);
  }
  void RunAnalyzers() override { ++mAnalyzerRuns; }
  // Only each band's live source is copied from mSources; the rest of sources stays as the editor
  // left it.
  void HoldBandDisplay(NubrikCurveSources& sources) override
  {
    ++mHolds;
    for (int b = 0; b < kNumBands; ++b)
      sources.bands[b].live = mSources.bands[b].live;
  }
  void ReleaseBandDisplay() override { ++mReleases; }

  double SetParamFromHandler(int paramIdx, double value) override
  {
    Log("param %d %g", paramIdx, value);
    return value;
  }
  double SetBandParam(int band, int field, double value) override
  {
    Log("band %d field %d %g", band, field, value);
    return value;
  }
  double SetBandParamNormalized(int band, int field, double normalized) override
  {
    Log("band %d field %d normalized %g", band, field, normalized);
    return normalized;
  }
  double GetBandMirror(int band, int field) const override
  {
    // Only the active and frequency fields have mirrors here; any other field reads 0.
    return field == kFilter_Active ? mBands.active[band] : (field == kFilter_Freq ? mBands.freq[band] : 0.0);
  }
  int GetBandLastActive(int band) const override { return mLastActive[band]; }
  void SetBandLastActive(int band, int mode) override
  {
    Log("last active %d %d", band, mode);
    mLastActive[band] = mode;
  }
  void ForgetBandMode(int band) override { Log("forget mode %d", band); }
  bool IsEQLinked() const override { return mMirrors.linkEQ != 0; }
  double BandPeakLevel(int band) const override { return mPeak[band]; }
  void ResetBandMeters(int band) override { Log("reset band meters %d", band); }
  void ResetAllBandMeters() override { Log("reset all band meters"); }
  void ResetMainMeters() override { Log("reset main meters"); }
  void ResetAnalyzers() override { Log("reset analyzers"); }
  void MakeBandDynamic(int band) override { Log("dynamic %d", band); }
  void UpdateCurveVisibility(int band) override { Log("curves %d", band); }
  void ResetFrequencyView() override { Log("reset frequency view"); }
  void ResetGainView() override { Log("reset gain view"); }
  void ResetEQScale() override { Log("reset eq scale"); }
  void ResetView(bool offsetAndSlope) override { Log("reset view %d", offsetAndSlope ? 1 : 0); }
  void ZoomFrequencyBy(double step) override { Log("zoom frequency %g", step); }
  void PanFrequencyBy(double dragDX) override { Log("pan frequency %g", dragDX); }
  void ZoomEQScaleBy(double step) override { Log("zoom eq %g", step); }
  void PanGainBy(double dragDY) override { Log("pan gain %g", dragDY); }
  void ZoomGainBy(double step) override { Log("zoom gain %g", step); }
  void SetAuditionTarget(double freqHz, double gainDb) override { Log("audition %g Hz %g dB", freqHz, gainDb); }
  void DesignAudition() override { Log("design audition"); }
  void EndAudition() override { Log("end audition"); }

  // Argument 1 is the implicit this, so the format string is argument 2 and the variadic arguments
  // start at 3, which lets the compiler check each call's format.
  __attribute__((format(printf, 2, 3))) void Log(const char* format, ...)
  {
    // vsnprintf cuts a longer entry to 95 characters and still terminates it within the buffer.
    char line[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    mCalls.push_back(line);
  }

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
  // Indexed by band with no check, so the band passed must lie in 0 to kNumBands - 1.
  int mLastActive[kNumBands] = {};
  double mPeak[kNumBands] = {};
  std::vector<std::string> mCalls;
};
