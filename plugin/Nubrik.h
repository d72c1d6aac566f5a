#pragma once

#include "dsp/CDelayLine.h"
#include "dsp/CDynamicEQBand.h"
#include "dsp/CLevelMeter.h"
#include "dsp/CResampler.h"
#include "dsp/CSpectrumAnalyzer.h"
#include "dsp/DspMath.h"
#include "dsp/ScopeBinSet.h"
#include "dsp/ScopeSpectrumSet.h"
#include "framework/au/IPlugAU.h"
#include "platform/wdl/WDL_Mutex.h"
#include "plugin/CAuditionFilter.h"
#include "plugin/CLoudnessMatch.h"
#include "plugin/IPlugGUIScale.h"
#include "plugin/IPlugPathes.h"
#include "plugin/IPlugPresetmanager.h"
#include "plugin/NubrikControlSlots.h"
#include "plugin/NubrikEditor.h"
#include "plugin/NubrikMeterReadings.h"
#include "plugin/NubrikParams.h"
#include "plugin/NubrikPlugEditorHost.h"
#include "plugin/NubrikResamplerSet.h"
#include "plugin/NubrikStartUp.h"
#include "plugin/NubrikViewRules.h"
#include "plugin/OverLedState.h"

#include <atomic>
#include <memory>

class IControl;
class IGraphics;

// The six-band dynamic equaliser.
//
// Threads: the render path holds the plug-in mutex (IPlugBase::mMutex)
// around ProcessDoubleReplacing; every set-up that touches what the block
// process reads (handler, reset, sample-rate change, oversampling change)
// runs under the same mutex. The analysers' frame work runs under a second
// mutex (mAnalyzerMutex, always taken after the plug-in mutex).
class Nubrik : public IPlugAU, public IPlugPathes, public IPlugPresetmanager, private IPlugGUIScale
{
public:
  static constexpr int kDeltaDelayCapacity = 32768;
  static constexpr int kAnalyzerBins = 4096;
  static constexpr int kAnalyzerFFTLength = 8192;
  static constexpr int kMinBlockLength = 8192;
  // Rates the set-up accepts; anything else keeps the previous rate.
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 768000.0;

  struct MeterWithFactor
  {
    CLevelMeter mMeter;
    double mDbFactor = dspmath::kGainToDb;
  };

  explicit Nubrik(IPlugInstanceInfo info, ENubrikStartUp startUp = ENubrikStartUp::kUserDefaultPreset);
  ~Nubrik() override;

  // ---- IPlugBase overrides ----
  void Reset() override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;

  // A new editor replaces the old one's layout by none.
  void AttachGraphics(IPlugEditor* graphics) override;

  // ---- Editor hooks: the editor half (NubrikEditor) does the work ----
  // Main thread.
  void OnGUIOpen() override { mEditor.OnGUIOpen(); }
  void OnGUIClose() override {}
  void OnGUITimer() override { mEditor.OnGUITimer(); }
  // Without keepControls, or on a rebuild, the controls went, and with them
  // the scope and every control index of the layout.
  void OnGUIResize(bool keepControls) override;
  void OnGUIRebuild() override;
  void RedrawScope() override { mEditor.RedrawScope(); }
  static constexpr int kBuildGUI = NubrikEditor::kBuildGUI;
  static constexpr int kRescaleGUI = NubrikEditor::kRescaleGUI;
  void BuildGUI(IGraphics* g, int mode) { mEditor.BuildGUI(g, mode); }
  void ApplyScopeSize() { mEditor.ApplyScopeSize(); }
  void UpdateMeterDisplay() { mEditor.UpdateMeterDisplay(); }
  void UpdateBandMeterDisplay(int band, const int* idx) { mEditor.UpdateBandMeterDisplay(band, idx); }
  double GetCurveResponse(int channelMode, int band, int kind, double freqHz) const
  {
    return mEditor.GetCurveResponse(channelMode, band, kind, freqHz);
  }
  NubrikEditor& Editor() { return mEditor; }
  const NubrikEditor& Editor() const { return mEditor; }

  // ---- The plug-in's own virtual operations (also IPlugPresetmanager's) ----
  bool MakeFactoryPresets() override;
  void MakeFactoryDefaultPreset(IPreset* preset) override;

  // Latency of the oversampling chain in samples.
  int GetResamplerLatency() const;

private:
  // ---- Set-up (NubrikDSP.cpp) ----
  void InitDSP();
  void SetBandsSampleRate(double osRate);
  void OnSampleRateChange();
  void SetupOversampling(int factor);
  void FreeResamplers();
  void ReportLatencyToHost(int latency);
  static bool IsUsableSampleRate(double fs);

  // ---- Parameters (NubrikParameters.cpp) ----
  void InitParameters();
  void InitPresetSubset();

public:
  // ---- Mirrors and band set-up (NubrikMirrors.cpp) ----
  // Copies every parameter into its mirror (band values rounded to their
  // step, enumerations truncated, kos_mode mapped to its factor) without
  // rebuilding anything.
  void CopyParamsToMirrors();

private:
  // The handler's solo rule for values it never saw (the start-up preset):
  // taken in index order, the first soloed band keeps its solo and every
  // later one is turned off in its parameter.
  void KeepFirstSolo();
  // Both banks' band b from the mirrors (SetParams only; the filters keep their state).
  void ApplyBandSettings(int band);
  // The scope's view record from the mirrors (no rule of the handler is skipped).
  void RefreshScopeView();

public:
  // ---- Parameter handler (NubrikParamChange.cpp, NubrikGlobalParams.cpp) ----
  // Working state of one handler run.
  using ParamChangeState = NubrikParamChangeState;
  using EditorMouseMod = NubrikEditor::EditorMouseMod;

  void OnParamChange(int paramIdx) override;
  // Band b's index of a band field named by its kFilter_* index of band 1.
  static constexpr int GetBandParamIndex(int field, int band) { return band * FILTER_PARAM + field; }
  double BandParamValue(int band, int field) const { return GetParam(GetBandParamIndex(field, band))->Value(); }
  // The editor's last mouse event; no editor means no button and no modifier.
  EditorMouseMod GetEditorMouseMod() const { return mEditor.GetEditorMouseMod(); }
  // The same for a parameter change: one that a shell makes for its host (on
  // its audio thread, its worker or in a restore) is no editor gesture,
  // whatever the editor's mouse does.
  EditorMouseMod GestureMouseMod() const { return InShellHostChange() ? EditorMouseMod() : GetEditorMouseMod(); }
  // kDBOffset moved by a drag of dragDY pixels (the scope's gesture).
  void PanGainBy(double dragDY);
  // The scale a pending editor resize asks for; false when none is pending.
  bool GetPendingGUIScale(double* scale) const
  {
    if (scale)
      *scale = mScaleX;
    return mResizePending;
  }

private:
  // Sets another parameter from inside the handler through the editor: every
  // control bound to it takes the value (clamped to the parameter's range)
  // and hands it to the parameter, which tells the host; the nested handler
  // call does nothing. Returns the parameter's value read back, which the
  // caller stores in the mirror: a parameter without a bound control keeps
  // its value.
  double SetParamFromHandler(int paramIdx, double value);
  // The same with a normalised value (0..1).
  double SetParamNormalizedFromHandler(int paramIdx, double normalized);
  // Sets band b's field through the editor and stores the value read back,
  // rounded to the field's step, in the field's mirror (mBandActive alone
  // for kFilter_Active); returns the mirror's new value.
  double SetBandParam(int band, int field, double value);
  // Stores a band field's value read back, rounded to the field's step, in
  // its mirror (mBandActive alone for kFilter_Active); returns it.
  double StoreBandMirror(int band, int field, double readBack);

  // View operations shared with the editor commands.
  void ResetFrequencyView();
  void ResetGainView();
  void ResetEQScale();
  void ZoomFrequency(bool in);
  void ZoomEQScale(bool in);
  void ZoomGain(bool in);
  // kFScale and kFOffset, kDBOffset, kEQScale, kGScale moved by an amount (the scope's gestures).
  void ZoomFrequencyBy(double step);
  void PanFrequencyBy(double dragDX);
  void ZoomEQScaleBy(double step);
  void ZoomGainBy(double step);
  // Curve buttons from the bands (-1: no band selected).
  void UpdateCurveVisibility(int band);
  void ClearCurveVisibility();
  // kGUIScale index to the pending editor scale.
  void SetGUIScaleIndex(int idx);

  // kFScale, kGScale and kEQScale to their defaults, and with
  // offsetAndSlope kDBOffset and kSlope too.
  void ResetView(bool offsetAndSlope);
  // The audition band-pass for its settings, at the bands' rate; the
  // sections keep their state.
  void DesignAudition();

public:
  // ---- Editor commands and scope gestures: the editor half does them ----
  // Band operations on the band the scope's gesture hit; the handler's
  // thread, under the plug-in mutex.
  void ToggleSelectedBand(ParamChangeState& state) { mEditor.ToggleSelectedBand(state); }
  void ToggleSelectedBandDynamic(ParamChangeState& state) { mEditor.ToggleSelectedBandDynamic(state); }
  void ResetSelectedBand(ParamChangeState& state) { mEditor.ResetSelectedBand(state); }
  void MoveSelectedBandOut(ParamChangeState& state) { mEditor.MoveSelectedBandOut(state); }
  void DragSelectedBandGain(bool fine, ParamChangeState& state) { mEditor.DragSelectedBandGain(fine, state); }
  void DragSelectedBandFrequency(bool fine, ParamChangeState& state) { mEditor.DragSelectedBandFrequency(fine, state); }
  void DragSelectedBandThreshold(bool fine, ParamChangeState& state) { mEditor.DragSelectedBandThreshold(fine, state); }
  void DragSelectedBandRange(bool fine, ParamChangeState& state) { mEditor.DragSelectedBandRange(fine, state); }
  void WheelSelectedBandThreshold(bool fine, ParamChangeState& state) { mEditor.WheelSelectedBandThreshold(fine, state); }
  void WheelSelectedBandQ(bool fine, ParamChangeState& state) { mEditor.WheelSelectedBandQ(fine, state); }
  void WheelSelectedBandRange(bool fine, ParamChangeState& state) { mEditor.WheelSelectedBandRange(fine, state); }
  void StepSelectedBandType(ParamChangeState& state) { mEditor.StepSelectedBandType(state); }
  void StepSelectedBandChannel(ParamChangeState& state) { mEditor.StepSelectedBandChannel(state); }
  void ToggleSelectedBandSolo(ParamChangeState& state) { mEditor.ToggleSelectedBandSolo(state); }
  void SetSelectedBandType(int type, ParamChangeState& state) { mEditor.SetSelectedBandType(type, state); }
  void SetSelectedBandChannel(int channel, ParamChangeState& state) { mEditor.SetSelectedBandChannel(channel, state); }
  void InvertSelectedBandGain(ParamChangeState& state) { mEditor.InvertSelectedBandGain(state); }
  void InvertAllBandGains(ParamChangeState& state) { mEditor.InvertAllBandGains(state); }
  void ApplyBandMenuAction(ParamChangeState& state) { mEditor.ApplyBandMenuAction(state); }
  void StartAudition() { mEditor.StartAudition(); }

  // ---- Analysers (NubrikAnalyzers.cpp) ----
  // Steps the enabled analysers (editor thread).
  void RunAnalyzers();

  // ---- Meter readings for the editor ----
  // Publishes the bands' gain-computer readings and the over LEDs, then
  // flags the editor that meters are due. Under the plug-in mutex.
  void SignalMeterUpdate();

  // ---- Processing (NubrikProcess.cpp) ----
  // One meter and its over LED over a block (right null: silence).
  void MeterBlock(MeterWithFactor& meter, OverLedState& led, int channelSel, const double* left, const double* right,
                  int nFrames);
  // The input and output meters side by side over the same frames.
  void MeterPair(int inSel, const double* inL, const double* inR, int outSel, const double* outL, const double* outR,
                 int nFrames);
  // Both main meters on one signal: left/right, or mid/side when midSide.
  void MeterBothBlock(const double* left, const double* right, int nFrames, bool midSide);
  void MeterInputBlock(const double* left, const double* right, int nFrames);
  void MeterOutputBlock(const double* left, const double* right, int nFrames);
  void ProcessBands(double** inputs, double** outputs, int nFrames, int nIn, int nOut);
  bool IsSideChainUsed() const;

  // Test and binding access to the base's state.
  using IPlugBase::mLatencyRequest;

  // ---- Members ----
  int mGUIScaleIdx = 2;
  int mOversampling = 1;
  std::atomic<int> mHold{0};  // also read by RunAnalyzers outside the plug-in mutex
  int mAB = 1;
  int mAnalyzerMode = 0;
  double mOutputGainDb = 0.0;
  int mBandActive[kNumBands] = {};
  int mBandLastActive[kNumBands] = {};
  int mBandType[kNumBands] = {};
  int mBandSource[kNumBands] = {};
  double mBandFreq[kNumBands] = {};
  double mBandQ[kNumBands] = {};
  double mBandGain[kNumBands] = {};
  double mBandThreshold[kNumBands] = {};
  double mBandRatio[kNumBands] = {};
  double mBandAttack[kNumBands] = {};
  double mBandRelease[kNumBands] = {};
  double mBandRange[kNumBands] = {};
  int mBandSolo[kNumBands] = {};
  int mBandExtSC[kNumBands] = {};
  int mPreFilterSpectrum = 1;
  int mSidechainSpectrum = 0;
  int mPostFilterSpectrum = 1;
  int mDeltaInOutSpectrum = 0;
  double mFScale = 100.0;
  double mFOffset = 30.0;
  double mGScale = 100.0;
  double mDBOffset = 0.0;
  double mSlope = 0.0;
  int mAnalyzerShowGrid = 1;
  double mAnalyzerSpeed = 1000.0;
  int mShowPreFilterCurves = 0;
  int mShowMusicalNote = 0;
  int mEQCheatSheet = 0;
  int mLinkEQ = 1;
  double mEQScale = 100.0;
  int mShowCurveAll = 1;
  int mShowCurveLeft = 0;
  int mShowCurveRight = 0;
  int mShowCurveMid = 0;
  int mShowCurveSide = 0;
  int mSmoothSpectrumCurve = 0;
  int mShowOnlySelectedCurve = 0;
  int mShowMax = 0;
  int mShowAverageSpectrum = 0;
  int mShowSmoothedSpectrum = 1;
  int mHiResAnalyzer = 0;
  int mFrequencyTracking = 0;
  int mSpectrogramMode = 0;
  int mPredictivePostSpectrum = 0;
  int mLargeScope = 0;
  double mMix = 100.0;
  int mToggleTooltips = 1;
  int mGRMeterMode = 0;
  int mMainMeterMode = 0;
  int mMainChannelMode = 0;
  int mLoudnessMatchMode = 0;
  int mMonitor = 0;

  CDynamicEQBand mBands[kNumBands];
  CDynamicEQBand mDisplayBands[kNumBands];
  CAuditionFilter mAudition;
  CSpectrumAnalyzer* mPreAnalyzer = nullptr;
  CSpectrumAnalyzer* mPostAnalyzer = nullptr;
  CSpectrumAnalyzer* mSideChainAnalyzer = nullptr;
  ScopeSpectrumSet mPreSpectra;
  ScopeBinSet mPreBins;
  ScopeSpectrumSet mSideChainSpectra;
  ScopeBinSet mSideChainBins;
  ScopeSpectrumSet mPostSpectra;
  ScopeBinSet mPostBins;
  MeterWithFactor mInputMeter;
  MeterWithFactor mOutputMeter;
  OverLedState mInputOverLed;
  OverLedState mOutputOverLed;
  CLoudnessMatch mLoudnessMatch;
  double mSampleRate = 44100.0;
  int mBlockSize = 0;
  int mNumInputs = 0;
  int mNumOutputs = 0;
  double mGUIFps = 60.0;
  int mLatency = 0;
  // Set by the audio thread once per meter period, cleared by the GUI timer.
  std::atomic<bool> mMeterUpdateDue{false};
  // Bank A's band readings and the over-LED values, as of the last
  // SignalMeterUpdate.
  NubrikBandReadings mBandReadings[kNumBands];
  std::atomic<double> mInputOverLedValue{0.0};
  std::atomic<double> mOutputOverLedValue{0.0};
  bool mInParamChange = false;
  double mMeterPeriodMs = 1000.0 / 60.0;
  int mMeterPeriodSamples = 0;
  int mMeterCounter = 0;
  double mAnalyzerMinFreq = 10.0;
  int mOversamplingConfig[5] = {};
  double** mUpOutPtr = nullptr;
  double** mDownOutPtr = nullptr;
  double** mUpInBuf = nullptr;
  double** mBandOutBuf = nullptr;
  CResampler** mUpSamplers = nullptr;
  CResampler** mDownSamplers = nullptr;
  // The resampler set of every factor used so far (1, 2, 4), for the
  // current rate and block length; the arrays above point into the one in use.
  std::unique_ptr<NubrikResamplerSet> mResamplerSets[3];
  CDelayLine mDeltaDelay[2];
  // Frequency and level axes as the scope shows them.
  NubrikScopeView mScopeView;
private:
  // Handler steps.
  bool IsDSPReady() const { return mPreAnalyzer && mPostAnalyzer && mSideChainAnalyzer && mDownSamplers; }
  void OnBandParamChange(int paramIdx, ParamChangeState& state);
  void OnGlobalParamChange(int paramIdx, ParamChangeState& state);
  // Sets Active to 2 through the editor unless the band is Dynamic already.
  void MakeBandDynamic(int band);
  void ResetAllBandMeters();
  void ApplyParamChangeTail(const ParamChangeState& state);
  void ChangeOversamplingMode(int mode, ParamChangeState& state);
  void ApplyAnalyzerSpeed();
  void ApplyAnalyzerResolution();
  void ApplyCurveButton(int curve);
  void SetFScaleView(double value);
  void SetFOffsetView(double value);
  void SetEQScaleView(double value);
  void SetDBOffsetView(double mirror);
  void SetGScaleView(double value);
  void SetSlopeView(double value);

  void SetStartValues();
  void ReleaseDSP();
  void SetupOverLeds();
  void SetupMeterPacing();
  void CopyAnalyzerResults();
  void FeedAnalyzer(CSpectrumAnalyzer* analyzer, const double* const* channels, int nChannels, int nFrames);
  // The editor's layout (scope and control indices) forgotten, under the mutex.
  void ForgetEditorLayout();

  friend class NubrikPlugEditorHost;
  NubrikPlugEditorHost mEditorHost{*this};
  NubrikEditor mEditor{mEditorHost};

  WDL_Mutex mAnalyzerMutex;
  // Set while a set-up waits for the analyser mutex: the frame work then
  // stops after its current frame, so the wait (under the plug-in mutex,
  // which the audio thread needs) stays short.
  std::atomic<bool> mAnalyzerSetupWaiting{false};

  // Takes the analyser mutex for a set-up (always after the plug-in mutex).
  class AnalyzerSetupLock
  {
  public:
    explicit AnalyzerSetupLock(Nubrik& plug) : mPlug(plug)
    {
      mPlug.mAnalyzerSetupWaiting.store(true, std::memory_order_relaxed);
      mPlug.mAnalyzerMutex.Enter();
      mPlug.mAnalyzerSetupWaiting.store(false, std::memory_order_relaxed);
    }
    ~AnalyzerSetupLock() { mPlug.mAnalyzerMutex.Leave(); }
    AnalyzerSetupLock(const AnalyzerSetupLock&) = delete;
    AnalyzerSetupLock& operator=(const AnalyzerSetupLock&) = delete;

  private:
    Nubrik& mPlug;
  };
};

