#pragma once

#include "dsp/ScopeBinSet.h"
#include "dsp/ScopeSpectrumSet.h"
#include "editor/ScopeAxes.h"
#include "editor/ScopeBandMenu.h"
#include "editor/ScopeCallbacks.h"
#include "editor/ScopeCheatSheets.h"
#include "editor/ScopeColors.h"
#include "editor/ScopeFrequencyGrid.h"
#include "editor/ScopeSpectrumCopy.h"
#include "editor/ScopeSpectrumRenderer.h"
#include "editor/ScopeTextMetrics.h"
#include "gui/IMouseMod.h"
#include "gui/IRECT.h"
#include "gui/RelaxedAtomic.h"

#include <atomic>
#include <vector>

// A fifth spectrum set the renderer can draw; nothing fills it.
struct ScopeExtraSpectrum
{
  bool shown = false;
  double dbOffset = 0.0;
  int count = 0;
  const double* freqs = nullptr;
  const double* values = nullptr;
  int binCount = 0;
  const double* bins = nullptr;
};

// The scale strips along the plot's edges, as the strip test finds them.
enum class ScopeStrip
{
  kNone,
  kFreq,   // bottom: frequency scale
  kLeft,   // left: analyser level scale
  kRight   // right: EQ gain scale
};

// Everything of the spectrum and EQ display that is not drawing: its
// geometry, axes and ranges, display settings, the band handles, the mouse
// gestures it reports to the plug-in and the data of its grid and cheat
// sheets. The editor's control holds it as a base, so the plug-in reads and
// writes these fields by their own names.
//
// A gesture is reported by ReportGesture with its fields set; they describe
// the gesture only during that call.
class ScopeModel
{
public:
  static constexpr int kMaxBands = 12;
  static constexpr int kScaleStripW = 32;  // unscaled

  ScopeModel(const IRECT& rect, int commandId, double freqMin, double freqMax, double sampleRate);
  virtual ~ScopeModel() = default;
  ScopeModel(const ScopeModel&) = delete;
  ScopeModel& operator=(const ScopeModel&) = delete;

  // ---- Geometry ----
  // Plot and strips inside a control rectangle at the scale factors, then
  // the handle rectangles.
  void PlaceInRect(const IRECT& rect, double sx, double sy);
  void UpdateTextMetrics(double sx, double sy, const ScopeTextMeasure& measure);
  // A new GUI scale: text metrics, then plot, strips and handles.
  void Rescale(const IRECT& rect, double sx, double sy, const ScopeTextMeasure& measure);
  // Level steps and both ranges for a gain zoom, then the handles. Main
  // thread only (the plug-in hands its view over with the relaxed fields
  // and MarkGeometryStale).
  void SetGainZoom(double zoom);
  // Band handles, hover areas, mDbPerPixel and mDecadesPerPixel; nothing
  // while there are no bands. Main thread only.
  void UpdateHandleRects();
  // The handle geometry is out of date (bands, view or ranges changed):
  // safe from any thread. The main thread recomputes it before it next
  // hit-tests or draws (ApplyStaleGeometry), so the rectangles are only
  // ever written by the thread that reads them.
  void MarkGeometryStale() { mGeometryStale.store(true, std::memory_order_release); }
  void ApplyStaleGeometry();
  // mLevelSteps (1, minor, major, label) for a gain zoom.
  static void LevelStepsForZoom(double zoom, double out[4]);
  // Zeroes the hover state; after the band pointers were set.
  void ResetBandHover();
  // The plot with the current view, gain and level ranges.
  ScopeAxes Axes() const;
  // Bands in use, at most kMaxBands.
  int BandCount() const { return mNumBands < kMaxBands ? int(mNumBands) : kMaxBands; }

  // ---- Spectra ----
  // The spectrum curves one pass draws (0 curves, 1 spectrogram, 2 heat
  // map), in drawing order: per analyser set its max, smoothed and average
  // curves as shown, with their colours and arrays.
  void SpectrumCalls(int pass, std::vector<ScopeSpectrumCall>& out) const;
  // What the renderer needs of the scope for this frame.
  ScopeRenderContext RenderContext() const;
  // Copies the three analysers' arrays into the scope and points mPreSpectrum,
  // mSideChainSpectrum, mPostSpectrum and their bin sets at the copies. Main
  // thread, while the analysers are held still.
  void CopySpectra(const ScopeSpectrumSet& pre, const ScopeBinSet& preBins, const ScopeSpectrumSet& sideChain,
                   const ScopeBinSet& sideChainBins, const ScopeSpectrumSet& post, const ScopeBinSet& postBins);

  // ---- Gestures ----
  void OnMouseDown(int x, int y, const IMouseMod& mod);
  void OnMouseUp(int x, int y, const IMouseMod& mod);
  void OnMouseDrag(int x, int y, int dX, int dY, const IMouseMod& mod);
  void OnMouseDblClick(int x, int y, const IMouseMod& mod);
  void OnMouseWheel(int x, int y, const IMouseMod& mod, int d);
  void OnMouseOver(int x, int y, const IMouseMod& mod);
  void OnMouseOut();
  // Opens the band menu of mHitBand and reports the choice (mMenuAction,
  // mMenuValue) with the press's button flags set.
  void ShowBandMenu(const IMouseMod& pressMod);
  // What the band menu shows of a band.
  ScopeBandMenuBand BandMenuBand(int band) const;

  // Sets mHitBand: active bands first, then inactive ones; within each, the
  // highest-numbered band whose handle holds the point.
  void HitTest(int x, int y);
  // Clears the strip flags and sets that of the first strip (frequency,
  // left, right) holding the point.
  ScopeStrip StripTest(int x, int y);
  // mMouseFreq and mMouseGainDb at the point.
  void SetMouseValues(int x, int y);
  // Hover flags and highlights of every band for the point.
  void UpdateHighlights(int x, int y);

  // ---- Fields ----
  // Geometry.
  IRECT mPlotRECT;
  int mPlotH = 0;
  int mPlotW = 0;
  IRECT mLeftScaleRECT;
  IRECT mRightScaleRECT;
  IRECT mFreqScaleRECT;
  IRECT mHandleRECT[kMaxBands];
  IRECT mHoverRECT[kMaxBands];
  double mHighlight[kMaxBands] = {};
  IRECT mHandleCentre[kMaxBands];  // (cx, cy, 0, 0)
  int mHover[kMaxBands] = {};

  // Mouse and gesture state.
  int mMouseX = -1;
  int mMouseY = -1;
  int mHitBand = -1;
  int mInPlot = 0;
  int mOnFreqScale = 0;
  int mOnLeftScale = 0;
  int mOnRightScale = 0;
  bool mLeftDown = false;
  bool mRightDown = false;
  bool mInDblClick = false;
  bool mInDrag = false;
  bool mInWheel = false;
  bool mInMouseUp = false;
  bool mInMouseOver = false;
  int mMenuAction = kBandMenuNone;
  int mMenuValue = 0;
  int mClickedBand = -1;
  int mStep = 0;
  double mDragDX = 0.0;
  double mDragDY = 0.0;
  RelaxedAtomic<double> mDbPerPixel = 1.0;
  RelaxedAtomic<double> mDecadesPerPixel = 1.0;
  double mMouseGainDb = 0.0;
  double mMouseFreq = 1.0;

  ScopeTextMetrics mMetrics;
  IColor mColors[kScopeNumColors];

  // The plug-in's handler writes the settings, ranges and steps below from
  // whatever thread changes a parameter while the editor draws: each is read
  // and written whole.

  // Display settings (mirrors of the plug-in's parameters).
  RelaxedAtomic<int> mDrawEnabled = 1;
  RelaxedAtomic<int> mFiltersOn = 1;
  RelaxedAtomic<int> mShowPre = 1;
  RelaxedAtomic<int> mShowSideChain = 0;
  RelaxedAtomic<int> mDeltaMode = 0;
  RelaxedAtomic<int> mShowPost = 1;
  RelaxedAtomic<double> mDbOffset = 0.0;
  RelaxedAtomic<double> mSlope = 0.0;
  double mGainShift = 12.0;
  RelaxedAtomic<int> mAuditionActive = 0;
  RelaxedAtomic<int> mShowGrid = 1;
  RelaxedAtomic<int> mShowPreFilterCurves = 1;
  RelaxedAtomic<int> mShowMusicalNote = 1;
  RelaxedAtomic<int> mCheatSheet = 0;
  RelaxedAtomic<int> mCurveKind = 0;
  RelaxedAtomic<bool> mShowMaxCurve = false;
  RelaxedAtomic<bool> mShowSmoothedCurve = true;
  RelaxedAtomic<bool> mShowAverageCurve = false;
  RelaxedAtomic<int> mFrequencyTracking = 0;
  RelaxedAtomic<int> mSpectrogramMode = 0;
  RelaxedAtomic<double> mAnalyzerSpeed = 1.0;
  RelaxedAtomic<double> mAnalyzerFps = 60.0;
  RelaxedAtomic<int> mShowCurve[5] = {1, 0, 0, 0, 0};
  RelaxedAtomic<int> mPredictivePost = 0;
  RelaxedAtomic<int> mAnalyzerMode = 0;

  // Frequency ranges.
  double mFreqMin;
  double mFreqMax;
  RelaxedAtomic<double> mSampleRate;
  RelaxedAtomic<double> mViewFreqMin;
  RelaxedAtomic<double> mViewFreqMax;
  double mMinViewDecades = 0.3010299956639812;
  double mFullDecades;

  double mGridFreqs[kScopeGridFreqs];
  char mGridLabels[kScopeGridFreqs][kScopeGridLabelChars];

  // Ranges and scale steps.
  RelaxedAtomic<double> mLevelRange[2] = {-96.0, 0.0};
  double mLevelBase[2] = {-96.0, 0.0};
  double mMinHalfRange = 3.0;
  RelaxedAtomic<double> mGainRange[2] = {-48.0, 48.0};
  double mGainBase[2] = {-48.0, 48.0};
  RelaxedAtomic<double> mGainZoom = 1.0;
  RelaxedAtomic<double> mLevelSteps[4] = {1.0, 6.0, 12.0, 24.0};
  RelaxedAtomic<double> mEQZoom = 1.0;
  RelaxedAtomic<double> mGainSteps[4] = {1.0, 6.0, 12.0, 24.0};
  RelaxedAtomic<double> mFreqScale = 1.0;
  RelaxedAtomic<double> mFreqOffset = 0.3;

  // Bands: the plug-in's per-band arrays.
  RelaxedAtomic<int> mNumBands = 0;
  const int* mBandActive = nullptr;  // 0 off, 1 static, 2 dynamic
  const int* mBandType = nullptr;
  const double* mBandGain = nullptr;
  const double* mBandFreq = nullptr;
  const double* mBandQ = nullptr;
  const int* mBandChannel = nullptr;  // 0 All, 1 Left, 2 Right, 3 Mid, 4 Side
  const int* mBandSolo = nullptr;
  const double* mBandLevelDb = nullptr;
  const double* mBandThreshold = nullptr;
  const double* mBandGainReductionDb = nullptr;
  const double* mBandMaxGainReductionDb = nullptr;

  // Spectra: the analysers' arrays.
  ScopeSpectrumSet mPreSpectrum;
  ScopeBinSet mPreBins;
  ScopeSpectrumSet mSideChainSpectrum;
  ScopeBinSet mSideChainBins;
  ScopeSpectrumSet mPostSpectrum;
  ScopeBinSet mPostBins;
  ScopeExtraSpectrum mExtraSpectrum;

  ScopePeak mPrePeak;
  ScopePeak mPostPeak;

  int mCommandId;
  int mTypeParam = 5;
  int mChannelParam = 6;

  ScopeCallback<ScopeRunAnalyzersFn> mRunAnalyzers;
  ScopeCallback<ScopeCurveResponseFn> mCurveResponse;
  ScopeCallback<ScopeBandDisplayFn> mHoldBandDisplay;
  ScopeCallback<ScopeBandDisplayFn> mReleaseBandDisplay;

  ScopeCheatSheets mCheatSheets;

protected:
  // Hands the gesture to the plug-in (its parameter handler with
  // mCommandId); the fields describe the gesture during the call.
  virtual void ReportGesture() = 0;
  // Shows the band menu of a band at its handle and returns the menu and
  // index chosen; false when the menu was dismissed. It leaves the editor's
  // recorded modifiers as pressMod with the left button set, whatever the
  // release that follows the menu recorded, so the handler sees the
  // modifiers of the click that opened the menu.
  virtual bool OpenBandMenu(int band, const IMouseMod& pressMod, ScopeMenuId& menu, int& index) = 0;

private:
  void ClearStrips();

  std::atomic<bool> mGeometryStale{false};
  ScopeSpectrumCopy mPreCopy;
  ScopeSpectrumCopy mSideChainCopy;
  ScopeSpectrumCopy mPostCopy;
};
