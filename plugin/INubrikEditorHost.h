#pragma once

class IPlugBase;
struct IPreset;
class IScope;
struct NubrikCurveSources;
struct NubrikEditorMirrors;
struct NubrikMeterSnapshot;
struct NubrikScopeBands;
struct NubrikScopeView;

// All the editor half (NubrikEditor) reaches of the plug-in: parameters
// through the plug-in its controls are bound to, and copies of what the
// handler and the audio thread keep, each taken whole under the lock that
// guards it. Every function names the thread that calls it.
class INubrikEditorHost
{
public:
  // Any thread: the plug-in the editor's controls read and set parameters
  // of, and whose editor (GetGUI) the layout fills.
  virtual IPlugBase* EditorPlug() = 0;

  // ---- Layout (main thread) ----
  // The scope's frequency floor and the rate the DSP was built for.
  virtual double AnalyzerMinFreq() const = 0;
  virtual double DSPSampleRate() const = 0;
  // The preset menu's folder and its "Factory Default" preset.
  virtual const char* PresetProductFolder() const = 0;
  virtual IPreset* FactoryDefaultPreset() = 0;

  // ---- GUI scale ----
  // Any thread: the scale the handler last asked for.
  virtual void GetGUIScale(double& sx, double& sy) const = 0;
  // Main thread: the scale, the pending resize cleared, under the lock the
  // handler sets it under.
  virtual void TakeGUIScale(double& sx, double& sy) = 0;
  // Main thread: resizing is enabled and a scale waits.
  virtual bool IsGUIResizeDue() const = 0;
  // Main thread: enables resizing; false when it was enabled already.
  virtual bool EnableGUIResize() = 0;
  // Any thread: the editor's size at scale 1.
  virtual void GetGUIReferenceSize(double& w, double& h) const = 0;

  // ---- Copies (main thread) ----
  // Clears and returns the audio thread's "meters due" flag.
  virtual bool TakeMeterUpdateDue() = 0;
  virtual void ReadMeters(NubrikMeterSnapshot& r) = 0;
  virtual void ReadEditorMirrors(NubrikEditorMirrors& m) = 0;
  virtual void ReadScopeView(NubrikScopeView& v) = 0;
  // The band mirrors and the curve sources, under one hold of the mutex.
  virtual void CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources) = 0;
  // The analysers' arrays and their rate into the scope, under the analyser
  // mutex.
  virtual void CopySpectra(IScope& scope) = 0;
  // Steps the enabled analysers.
  virtual void RunAnalyzers() = 0;
  // Stops the audio thread updating the bands' live display filters and
  // copies them into sources; the release lets it go on.
  virtual void HoldBandDisplay(NubrikCurveSources& sources) = 0;
  virtual void ReleaseBandDisplay() = 0;

  // ---- Handler ----
  // The editor's commands and scope gestures run inside the parameter
  // handler: on its thread (the main thread for the editor's controls),
  // under the plug-in mutex. Parameters set here go through the editor's
  // controls and tell the host; the handler's nested calls do nothing.
  // Sets a parameter and returns the value read back.
  virtual double SetParamFromHandler(int paramIdx, double value) = 0;
  // Sets band b's field (kFilter_*), by value or normalised, and stores the
  // value read back, rounded to the field's step, in its mirror; returns it.
  virtual double SetBandParam(int band, int field, double value) = 0;
  virtual double SetBandParamNormalized(int band, int field, double normalized) = 0;
  // Band b's mirror of a field (kFilter_*).
  virtual double GetBandMirror(int band, int field) const = 0;
  // The mode a band returns to when it is toggled on again.
  virtual int GetBandLastActive(int band) const = 0;
  virtual void SetBandLastActive(int band, int mode) = 0;
  // The band's mode mirrors both Off: brought back, it comes back Static.
  virtual void ForgetBandMode(int band) = 0;
  // kLinkEQ.
  virtual bool IsEQLinked() const = 0;
  // The held maximum detector level of band b (linear).
  virtual double BandPeakLevel(int band) const = 0;
  virtual void ResetBandMeters(int band) = 0;
  virtual void ResetAllBandMeters() = 0;
  virtual void ResetMainMeters() = 0;
  // Clears the three analysers' displays.
  virtual void ResetAnalyzers() = 0;
  // Active to Dynamic unless the band is Dynamic already.
  virtual void MakeBandDynamic(int band) = 0;
  // The curve buttons from the bands (-1: no band selected).
  virtual void UpdateCurveVisibility(int band) = 0;
  // The handler's view operations.
  virtual void ResetFrequencyView() = 0;
  virtual void ResetGainView() = 0;
  virtual void ResetEQScale() = 0;
  // kFScale, kGScale and kEQScale to their defaults, with offsetAndSlope
  // kDBOffset and kSlope too.
  virtual void ResetView(bool offsetAndSlope) = 0;
  virtual void ZoomFrequencyBy(double step) = 0;
  virtual void PanFrequencyBy(double dragDX) = 0;
  virtual void ZoomEQScaleBy(double step) = 0;
  virtual void PanGainBy(double dragDY) = 0;
  virtual void ZoomGainBy(double step) = 0;
  // The audition on at a frequency and gain (without the filter design),
  // its band-pass designed for them, and off.
  virtual void SetAuditionTarget(double freqHz, double gainDb) = 0;
  virtual void DesignAudition() = 0;
  virtual void EndAudition() = 0;

protected:
  ~INubrikEditorHost() = default;
};
