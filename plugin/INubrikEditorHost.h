#pragma once

class IPlugBase;
class IPreset;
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

protected:
  ~INubrikEditorHost() = default;
};
