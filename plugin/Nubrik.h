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
#include "plugin/NubrikCurveSources.h"
#include "plugin/NubrikMeterReadings.h"
#include "plugin/NubrikParams.h"
#include "plugin/NubrikScopeBands.h"
#include "plugin/NubrikViewRules.h"
#include "plugin/OverLedState.h"

#include <atomic>

class IControl;
class IGraphics;
class IScope;
class ScopeModel;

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

  explicit Nubrik(IPlugInstanceInfo info);
  ~Nubrik() override;

  // ---- IPlugBase overrides ----
  void Reset() override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;

  // A new editor replaces the old one's layout by none.
  void AttachGraphics(IPlugEditor* graphics) override;

  // ---- Editor hooks (NubrikGUIHooks.cpp) ----
  // The first opening sizes the editor to the current scale.
  void OnGUIOpen() override;
  void OnGUIClose() override {}
  // A pending resize, the handler's layout changes, then the meters once
  // per meter period.
  void OnGUITimer() override;
  // Rescales the layout and applies the scope size again.
  void OnGUIResize(bool keepControls) override;
  // Resizes the editor to the pending scale when resizing is enabled.
  void ApplyPendingResize();
  // Resizes the editor to the current scale (taken once, as the editor's
  // GUI scale) and clears the pending flag.
  void ResizeToGUIScale(IGraphics* g);

  // ---- Layout (NubrikBuildGUI.cpp and the NubrikLayout*.cpp pieces) ----
  enum EBuildGUIMode
  {
    kBuildGUI = 0,
    kRescaleGUI = 1
  };
  // Builds every control and wires the scope (kBuildGUI), or applies the
  // GUI scale to the existing controls (kRescaleGUI); other modes do nothing.
  void BuildGUI(IGraphics* g, int mode);

  // ---- Meter display (NubrikMeterDisplay.cpp) ----
  void UpdateMeterDisplay();
  // idx: the band's seven meter controls (EBandMeterSlot order).
  void UpdateBandMeterDisplay(int band, const int* idx);

  // ---- The plug-in's own virtual operations (also IPlugPresetmanager's) ----
  bool MakeFactoryPresets() override;
  void MakeFactoryDefaultPreset(IPreset* preset) override;

  // ---- Set-up (NubrikDSP.cpp) ----
  void InitDSP();
  void SetBandsSampleRate(double osRate);
  void OnSampleRateChange();
  void SetupOversampling(int factor);
  void FreeResamplers();
  int GetResamplerLatency() const;
  void ReportLatencyToHost(int latency);
  static bool IsUsableSampleRate(double fs);

  // ---- Parameters (NubrikParameters.cpp) ----
  void InitParameters();
  void InitPresetSubset();

  // ---- Mirrors and band set-up (NubrikMirrors.cpp) ----
  // Copies every parameter into its mirror (band values rounded to their
  // step, enumerations truncated, kos_mode mapped to its factor) without
  // rebuilding anything.
  void CopyParamsToMirrors();
  // The handler's solo rule for values it never saw (the start-up preset):
  // taken in index order, the first soloed band keeps its solo and every
  // later one is turned off in its parameter.
  void KeepFirstSolo();
  // Both banks' band b from the mirrors (SetParams only; the filters keep their state).
  void ApplyBandSettings(int band);
  // The scope's view record from the mirrors (no rule of the handler is skipped).
  void RefreshScopeView();

  // ---- Parameter handler (NubrikParamChange.cpp, NubrikGlobalParams.cpp) ----
  // Working state of one handler run.
  struct ParamChangeState
  {
    bool changed = false;     // the common tail re-sets the bands
    int band = -1;            // the one band that changed; -1: all six
    bool resetState = false;  // the tail also resets the bands' meter readings
  };
  // Modifier and button flags of the editor's last mouse event.
  struct EditorMouseMod
  {
    bool mLeft = false;
    bool mRight = false;
    bool mShift = false;
    bool mControl = false;
    bool mOption = false;
    bool mWheel = false;
  };

  void OnParamChange(int paramIdx) override;
  // Sets another parameter from inside the handler through the editor: every
  // control bound to it takes the value (clamped to the parameter's range)
  // and hands it to the parameter, which tells the host; the nested handler
  // call does nothing. Returns the parameter's value read back, which the
  // caller stores in the mirror: a parameter without a bound control keeps
  // its value.
  double SetParamFromHandler(int paramIdx, double value);
  // The same with a normalised value (0..1).
  double SetParamNormalizedFromHandler(int paramIdx, double normalized);
  // Band b's index of a band field named by its kFilter_* index of band 1.
  static constexpr int GetBandParamIndex(int field, int band) { return band * FILTER_PARAM + field; }
  double BandParamValue(int band, int field) const { return GetParam(GetBandParamIndex(field, band))->Value(); }
  // Sets band b's field through the editor and stores the value read back,
  // rounded to the field's step, in the field's mirror (mBandActive alone
  // for kFilter_Active); returns the mirror's new value.
  double SetBandParam(int band, int field, double value);
  // The editor's mouse state; no editor means no button and no modifier.
  bool IsEditorMouseDown() const;
  EditorMouseMod GetEditorMouseMod() const;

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
  void PanGainBy(double dragDY);
  void ZoomGainBy(double step);
  // Curve buttons from the bands (-1: no band selected).
  void UpdateCurveVisibility(int band);
  void ClearCurveVisibility();
  // kGUIScale index to the pending editor scale.
  void SetGUIScaleIndex(int idx);
  // The scale a pending editor resize asks for; false when none is pending.
  bool GetPendingGUIScale(double* scale) const
  {
    if (scale)
      *scale = mScaleX;
    return mResizePending;
  }

  // ---- Scope and editor writes (NubrikEditorLinks.cpp); no-ops without an editor ----
  enum EScopeDisplay
  {
    kScopeShowPre,
    kScopeShowSideChain,
    kScopeShowPost,
    kScopeDeltaMode,
    kScopeShowGrid,
    kScopeShowPreFilterCurves,
    kScopeShowMusicalNote,
    kScopeCheatSheet,
    kScopeCurveKind,
    kScopeFrequencyTracking,
    kScopeSpectrogramMode,
    kScopePredictivePost
  };
  void ScopeSetView();
  void ScopeUpdateHandleRects();
  void ScopeSetFiltersOn(int on);
  void ScopeSetAnalyzerMode(int mode);
  void ScopeSetDisplay(EScopeDisplay which, int value);
  void ScopeSetAnalyzerCurves();
  void ScopeSetShowCurve();
  void ScopeSetSpectra();
  // Compact or large-scope layout, zoom buttons and graying (NubrikScopeSize.cpp).
  void ApplyScopeSize();
  void EditorSetTooltips(bool on);
  void EditorSetGRMeterMode(int mode);
  // The editor's control at idx; null without an editor or outside its list
  // (an index the layout has not set is -1).
  IControl* EditorControl(int idx) const;

  // ---- Layout changes asked for by the handler ----
  // The handler may run on a host thread while the editor draws, so it only
  // records what the editor's layout must follow (the normal or large scope
  // layout, the gain-reduction meters' mode); the editor's timer applies the
  // record on its own thread.
  void RequestScopeSize() { mPendingLayout.mScopeSize.store(true, std::memory_order_relaxed); }
  void RequestGRMeterMode() { mPendingLayout.mGRMeterMode.store(true, std::memory_order_relaxed); }
  bool IsLayoutChangePending() const
  {
    return mPendingLayout.mScopeSize.load(std::memory_order_relaxed) ||
           mPendingLayout.mGRMeterMode.load(std::memory_order_relaxed);
  }
  // Applies what was recorded, under the plug-in mutex (it reads the
  // mirrors); called from the GUI timer on the editor's thread.
  void ApplyPendingLayout();

  // ---- Editor commands (NubrikCommands.cpp) and scope gestures (NubrikScopeGestures.cpp) ----
  // Band operations on the band the scope's gesture hit (mHitBand); each
  // marks the bands to re-set in the handler's working state.
  void ToggleSelectedBand(ParamChangeState& state);
  void ToggleSelectedBandDynamic(ParamChangeState& state);
  void ResetSelectedBand(ParamChangeState& state);
  void MoveSelectedBandOut(ParamChangeState& state);
  void DragSelectedBandGain(bool fine, ParamChangeState& state);
  void DragSelectedBandFrequency(bool fine, ParamChangeState& state);
  void DragSelectedBandThreshold(bool fine, ParamChangeState& state);
  void DragSelectedBandRange(bool fine, ParamChangeState& state);
  void WheelSelectedBandThreshold(bool fine, ParamChangeState& state);
  void WheelSelectedBandQ(bool fine, ParamChangeState& state);
  void WheelSelectedBandRange(bool fine, ParamChangeState& state);
  void StepSelectedBandType(ParamChangeState& state);
  void StepSelectedBandChannel(ParamChangeState& state);
  void ToggleSelectedBandSolo(ParamChangeState& state);
  void SetSelectedBandType(int type, ParamChangeState& state);
  void SetSelectedBandChannel(int channel, ParamChangeState& state);
  void InvertSelectedBandGain(ParamChangeState& state);
  void InvertAllBandGains(ParamChangeState& state);
  void ApplyBandMenuAction(ParamChangeState& state);
  // The audition's settings from the scope's mouse position, without the
  // filter design; DesignAudition makes the band-pass for them.
  void StartAudition();
  void DesignAudition();
  void StopAudition();

  // ---- The scope's link to the plug-in (NubrikScopeHooks.cpp; editor thread) ----
  // Points the scope at the band settings, meter readings, spectra and
  // callbacks and gives it the current settings; null forgets the scope.
  void WireScope(IScope* scope);
  // At the start of each scope frame: the band settings and curve sources
  // under the plug-in mutex, the analysers' arrays under the analyser mutex.
  void TakeScopeFrame();
  // The curve sources from the bands as they stand (under the plug-in mutex).
  void TakeCurveSources();
  // Response in dB of one band's detector filter, or of the bands of a
  // channel mode (band -1), from the sources last taken.
  double GetCurveResponse(int channelMode, int band, int kind, double freqHz) const;
  // Holds the bands' live display filters and takes their coefficients;
  // the release lets the audio thread update them again.
  void HoldBandDisplay();
  void ReleaseBandDisplay();
  void RedrawScope() override;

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

  // ---- Analysers (NubrikAnalyzers.cpp) ----
  // Steps the enabled analysers (editor thread).
  void RunAnalyzers();
  WDL_Mutex& GetAnalyzerMutex() { return mAnalyzerMutex; }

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
  double mBandLevelDb[kNumBands] = {};
  double mBandGainReductionDb[kNumBands] = {};
  double mBandMaxGainReductionDb[kNumBands] = {};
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
  int mBandControlIdx[kNumBands][kNumBandControlSlots];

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
  int mScopeControlIdx = -1;
  IScope* mScope = nullptr;
  double mAnalyzerMinFreq = 10.0;
  int mBackgroundIdx = -1;
  int mLargeBackgroundIdx = -1;
  int mBandFrameIdx[kNumBands];
  int mAllBandsButtonIdx[kNumAllBandsButtons];
  int mZoomButtonIdx[kNumZoomButtons];
  int mBandMeterIdx[kNumBands][kNumBandMeterSlots];
  int mMainMeterIdx[kNumMainMeterSlots];
  int mOversamplingConfig[5] = {};
  double** mUpOutPtr = nullptr;
  double** mDownOutPtr = nullptr;
  double** mUpInBuf = nullptr;
  double** mBandOutBuf = nullptr;
  CResampler** mUpSamplers = nullptr;
  CResampler** mDownSamplers = nullptr;
  CDelayLine mDeltaDelay[2];
  // Frequency and level axes as the scope shows them.
  NubrikScopeView mScopeView;
  // What the editor's timer still has to apply of the handler's layout changes.
  struct PendingLayout
  {
    std::atomic<bool> mScopeSize{false};
    std::atomic<bool> mGRMeterMode{false};
  };
  PendingLayout mPendingLayout;
  // What the scope draws of the bands (editor thread only).
  NubrikScopeBands mScopeBands;
  NubrikCurveSources mCurveSources;

private:
  // Layout pieces, in build order.
  void BuildHeader(IGraphics* g);
  void BuildScope(IGraphics* g);
  void BuildBandStrips(IGraphics* g);
  void BuildAllBandsColumn(IGraphics* g);
  void BuildSideControls(IGraphics* g);
  void BuildBandMeters(IGraphics* g);
  void BuildMainMeters(IGraphics* g);
  // What the meter display reads of the audio thread's state and the
  // mirrors, taken at once.
  struct MeterReadings
  {
    struct Band
    {
      double envelope;   // current detector level
      double peak;       // held maximum detector level
      double value;      // current gain reduction, a gain factor
      double hold;       // held extreme gain reduction
      double threshold;  // dB
    };
    struct Main
    {
      double reading;  // current reading times the offset gain
      double max;      // held maximum times the offset gain
      double dbFactor;
      double led;
    };
    Band bands[kNumBands];
    Main input;
    Main output;
    bool on;  // kAB
    int grMeterMode;
  };
  void ReadMeters(MeterReadings& r);
  void UpdateBandMeterDisplay(const MeterReadings& r, int band, const int* idx);
  // idx: the side's four controls (bar, marker, max text, over LED).
  void UpdateMainMeterDisplay(const MeterReadings::Main& m, const int* idx);

  // Handler steps.
  bool IsDSPReady() const { return mPreAnalyzer && mPostAnalyzer && mSideChainAnalyzer && mDownSamplers; }
  void OnBandParamChange(int paramIdx, ParamChangeState& state);
  void OnGlobalParamChange(int paramIdx, ParamChangeState& state);
  void OnEditorCommand(int cmdIdx, ParamChangeState& state);
  void OnScopeGesture(ParamChangeState& state);
  void ScopeLeftPress(int band, ParamChangeState& state);
  void ScopeRightPress(int band, ParamChangeState& state);
  void ScopeDoubleClick(int band, ParamChangeState& state);
  void ScopeDrag(int band, ParamChangeState& state);
  void ScopeWheel(int band, ParamChangeState& state);
  void ScopeStripZoom();
  void ScopeMouseOver();
  // The scope's gesture fields; null without a scope.
  ScopeModel* GestureScope() const;
  // The band a scope gesture hit; -1 without a scope or a band.
  int SelectedBand() const;
  // The selected band's field set to its value less amount; returns the
  // band, -1 for none.
  int LowerSelectedBandField(int field, double amount, ParamChangeState& state);
  // The scope's drag in dB and its wheel steps, a tenth when fine.
  double ScopeDragDb(bool fine) const;
  double ScopeWheelSteps(bool fine) const;
  // Commands of the all-bands column, the band meters and the view buttons.
  void ToggleAllBandsMode(ParamChangeState& state);
  void StepAllBands(int cmdIdx, ParamChangeState& state);
  void SetThresholdsFromLevel(ParamChangeState& state);
  void SetTimesFromFrequency(int field, ParamChangeState& state);
  void OnBandThresholdSlider(int band, ParamChangeState& state);
  void ResetAnalyzerDisplays();
  // kFScale, kFOffset, kGScale and kEQScale to their defaults, and with
  // offsetAndSlope kDBOffset and kSlope too.
  void ResetView(bool offsetAndSlope);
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
  // No scope, no control indices.
  void ForgetLayout();
  void ReleaseDSP();
  void SetupOverLeds();
  void SetupMeterPacing();
  void CopyAnalyzerResults();
  void FeedAnalyzer(CSpectrumAnalyzer* analyzer, const double* const* channels, int nChannels, int nFrames);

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

