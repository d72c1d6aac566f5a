#pragma once

#include "plugin/INubrikEditorHost.h"
#include "plugin/NubrikControlSlots.h"
#include "plugin/NubrikCurveSources.h"
#include "plugin/NubrikEditorMirrors.h"
#include "plugin/NubrikMainThread.h"
#include "plugin/NubrikMeterSnapshot.h"
#include "plugin/NubrikParamChangeState.h"
#include "plugin/NubrikParams.h"
#include "plugin/NubrikScopeBands.h"

#include <atomic>

class IControl;
class IGraphics;
class IPlugBase;
class IScope;
class ScopeModel;
struct NubrikScopeView;

// The plug-in's editor half: the layout and its control indices, the
// compact and large-scope layouts, the scope's wiring and per-frame copies,
// the editor commands, scope gestures, band menu and audition, the meter
// display and the GUI hooks. It reaches the plug-in only through
// INubrikEditorHost.
//
// Threads: the main (editor) thread builds, draws and runs the timer. The
// handler, which may run on a host thread under the plug-in mutex, calls
// the "handler" functions, which write single scope settings, publish the
// view or record layout changes for the timer, and runs the commands and
// gestures (those come from the editor's controls, so on the main thread).
class NubrikEditor
{
public:
  enum EBuildGUIMode
  {
    kBuildGUI = 0,
    kRescaleGUI = 1
  };

  using ParamChangeState = NubrikParamChangeState;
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

  explicit NubrikEditor(INubrikEditorHost& host);
  NubrikEditor(const NubrikEditor&) = delete;
  NubrikEditor& operator=(const NubrikEditor&) = delete;

  // ---- Layout (main thread) ----
  // Builds every control and wires the scope (kBuildGUI), or applies the
  // GUI scale to the existing controls (kRescaleGUI); other modes do nothing.
  void BuildGUI(IGraphics* g, int mode);
  // Compact or large-scope layout, zoom buttons and graying.
  void ApplyScopeSize();
  // The plug-in's constructor lays out the editor on whatever thread the host
  // opens it from, before any view can exist; from then on the editor half is
  // the main thread's, which debug builds check.
  void SetConstructed() { mConstructed = true; }
  void AssertMainThread() const
  {
    if (mConstructed)
      NubrikAssertMainThread();
  }
  // No scope, no control indices (any thread, under the plug-in mutex: the
  // editor is being replaced, or its controls went).
  void ForgetLayout();
  // The editor's control at idx; null without an editor or outside its list
  // (an index the layout has not set is -1). Main thread, or the handler's
  // thread while the main thread waits for it.
  IControl* EditorControl(int idx) const;

  // ---- GUI hooks (main thread) ----
  // The first opening sizes the editor to the current scale.
  void OnGUIOpen();
  // A pending resize, the handler's layout changes, then the meters once
  // per meter period.
  void OnGUITimer();
  // Rescales the layout and applies the scope size again.
  void OnGUIResize(bool keepControls);
  // Resizes the editor to the pending scale when resizing is enabled.
  void ApplyPendingResize();
  // Resizes the editor to the current scale (taken once, as the editor's
  // GUI scale) and clears the pending flag.
  void ResizeToGUIScale(IGraphics* g);
  // The scope control marked for drawing.
  void RedrawScope();

  // ---- Meter display (main thread) ----
  void UpdateMeterDisplay();
  // idx: the band's seven meter controls (EBandMeterSlot order).
  void UpdateBandMeterDisplay(int band, const int* idx);

  // ---- The scope's link (main thread) ----
  // Points the scope at the band copies, meter values, spectra and
  // callbacks and gives it the current settings; null forgets the scope.
  void WireScope(IScope* scope);
  // The scope's frame callback: steps the analysers, then takes the frame.
  void OnScopeFrame();
  // At the start of each scope frame: the band settings and curve sources,
  // the view when the handler published one from a host thread, the
  // analysers' arrays.
  void TakeScopeFrame();
  // Response in dB of one band's detector filter, or of the bands of a
  // channel mode (band -1), from the sources last taken.
  double GetCurveResponse(int channelMode, int band, int kind, double freqHz) const;
  void HoldBandDisplay();
  void ReleaseBandDisplay();

  // ---- Handler (any thread, under the plug-in mutex) ----
  // The view record whole: written into the scope at once on the main
  // thread, else published for the main thread's next frame or timer tick,
  // so that a frame never mixes two views.
  void ScopeSetView(const NubrikScopeView& view);
  void ScopeUpdateHandleRects();
  void ScopeSetFiltersOn(int on);
  void ScopeSetAnalyzerMode(int mode);
  void ScopeSetDisplay(EScopeDisplay which, int value);
  void ScopeSetAnalyzerCurves(bool showMax, bool showSmoothed, bool showAverage);
  void ScopeSetShowCurve(const int (&curves)[5]);
  // The analysers' arrays changed: the scope copies them at its next frame.
  void ScopeSetSpectra();
  void EditorSetTooltips(bool on);
  // Records what the timer must apply of the layout: the normal or large
  // scope layout, the gain-reduction meters' mode.
  void RequestScopeSize() { mPendingLayout.mScopeSize.store(true, std::memory_order_relaxed); }
  void RequestGRMeterMode() { mPendingLayout.mGRMeterMode.store(true, std::memory_order_relaxed); }
  bool IsLayoutChangePending() const
  {
    return mPendingLayout.mScopeSize.load(std::memory_order_relaxed) ||
           mPendingLayout.mGRMeterMode.load(std::memory_order_relaxed);
  }

  // The editor's mouse state; no editor means no button and no modifier.
  bool IsEditorMouseDown() const;
  EditorMouseMod GetEditorMouseMod() const;

  // ---- Commands and scope gestures (the handler's thread, under the plug-in mutex) ----
  // An editor command (ids from 120 on); each marks the bands to re-set in
  // the handler's working state.
  void OnEditorCommand(int cmdIdx, ParamChangeState& state);
  // Band operations on the band the scope's gesture hit (mHitBand).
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
  // filter design, which follows it in the gestures.
  void StartAudition();
  void StopAudition();

  // Main thread: applies what the handler recorded (layout, GR meter mode,
  // a published view).
  void ApplyPendingLayout();
  // Main thread: each band's gain-reduction meter takes the mode.
  void EditorSetGRMeterMode(int mode);

  // ---- Members ----
  // Control indices the layout sets (-1 until then).
  int mBandControlIdx[kNumBands][kNumBandControlSlots];
  int mScopeControlIdx = -1;
  bool mConstructed = false;
  IScope* mScope = nullptr;
  int mBackgroundIdx = -1;
  int mLargeBackgroundIdx = -1;
  int mBandFrameIdx[kNumBands];
  int mAllBandsButtonIdx[kNumAllBandsButtons];
  int mZoomButtonIdx[kNumZoomButtons];
  int mBandMeterIdx[kNumBands][kNumBandMeterSlots];
  int mMainMeterIdx[kNumMainMeterSlots];
  // The band meters in dB as the scope draws them (the meter display writes
  // them on the main thread).
  double mBandLevelDb[kNumBands] = {};
  double mBandGainReductionDb[kNumBands] = {};
  double mBandMaxGainReductionDb[kNumBands] = {};
  // What the scope draws of the bands (main thread only).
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
  void UpdateBandMeterDisplay(const NubrikMeterSnapshot& r, int band, const int* idx);
  // idx: the side's four controls (bar, marker, max text, over LED).
  void UpdateMainMeterDisplay(const NubrikMeterSnapshot::Main& m, const int* idx);
  // The scope's settings from the mirrors.
  void ApplyScopeSettings(const NubrikEditorMirrors& m);
  // The view into the scope (main thread).
  void WriteScopeView(const NubrikScopeView& view);
  // A view the handler published from a host thread, into the scope.
  void ApplyPublishedView();
  IGraphics* GetGUI() const;
  IPlugBase* Plug() const { return mHost.EditorPlug(); }

  // Gesture steps (NubrikScopeGestures.cpp).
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
  // Band b's parameter value of a field (kFilter_*).
  double BandParamValue(int band, int field) const;
  // The selected band's field set to its value less amount; returns the
  // band, -1 for none.
  int LowerSelectedBandField(int field, double amount, ParamChangeState& state);
  // The scope's drag in dB and its wheel steps, a tenth when fine.
  double ScopeDragDb(bool fine) const;
  double ScopeWheelSteps(bool fine) const;
  // Commands of the all-bands column, the band meters and the view buttons
  // (NubrikCommands.cpp).
  void ToggleAllBandsMode(ParamChangeState& state);
  void StepAllBands(int cmdIdx, ParamChangeState& state);
  void SetThresholdsFromLevel(ParamChangeState& state);
  void SetTimesFromFrequency(int field, ParamChangeState& state);
  void OnBandThresholdSlider(int band, ParamChangeState& state);

  INubrikEditorHost& mHost;
  // What the editor's timer still has to apply of the handler's changes.
  struct PendingLayout
  {
    std::atomic<bool> mScopeSize{false};
    std::atomic<bool> mGRMeterMode{false};
    std::atomic<bool> mView{false};
  };
  PendingLayout mPendingLayout;
};
