/*
 * Declares the plug-in's side of INubrikEditorHost: a non-copyable adapter bound to one Nubrik,
 * through which the editor reads plug-in state and sends commands. Every override forwards to that
 * instance or copies from it, and the adapter keeps no state of its own beyond the reference.
 */
#pragma once

#include "plugin/INubrikEditorHost.h"

class Nubrik;

// The plug-in as its editor half's host: its side of INubrikEditorHost, each
// copy taken under the lock that guards what it copies.
class NubrikPlugEditorHost final : public INubrikEditorHost
{
public:
  // Stores only a reference, so the Nubrik must outlive this host.
  explicit NubrikPlugEditorHost(Nubrik& plug) : mPlug(plug) {}
  // Copy construction and assignment are deleted, so each host stays bound to the plug-in it was
  // built with.
  NubrikPlugEditorHost(const NubrikPlugEditorHost&) = delete;
  NubrikPlugEditorHost& operator=(const NubrikPlugEditorHost&) = delete;

  IPlugBase* EditorPlug() override;
  double AnalyzerMinFreq() const override;
  double DSPSampleRate() const override;
  const char* PresetProductFolder() const override;
  IPreset* FactoryDefaultPreset() override;
  void GetGUIScale(double& sx, double& sy) const override;
  // Clears the pending resize that IsGUIResizeDue reports, under the plug-in mutex.
  void TakeGUIScale(double& sx, double& sy) override;
  bool IsGUIResizeDue() const override;
  bool EnableGUIResize() override;
  void GetGUIReferenceSize(double& w, double& h) const override;
  // Returns whether a meter update was signalled since the last call, and clears that signal.
  bool TakeMeterUpdateDue() override;
  void ReadMeters(NubrikMeterSnapshot& r) override;
  void ReadEditorMirrors(NubrikEditorMirrors& m) override;
  void ReadScopeView(NubrikScopeView& v) override;
  void CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources) override;
  void CopySpectra(IScope& scope) override;
  void RunAnalyzers() override;
  void HoldBandDisplay(NubrikCurveSources& sources) override;
  void ReleaseBandDisplay() override;
  double SetParamFromHandler(int paramIdx, double value) override;
  double SetBandParam(int band, int field, double value) override;
  double SetBandParamNormalized(int band, int field, double normalized) override;
  double GetBandMirror(int band, int field) const override;
  int GetBandLastActive(int band) const override;
  void SetBandLastActive(int band, int mode) override;
  void ForgetBandMode(int band) override;
  bool IsEQLinked() const override;
  double BandPeakLevel(int band) const override;
  void ResetBandMeters(int band) override;
  void ResetAllBandMeters() override;
  void ResetMainMeters() override;
  void ResetAnalyzers() override;
  void MakeBandDynamic(int band) override;
  void UpdateCurveVisibility(int band) override;
  void ResetFrequencyView() override;
  void ResetGainView() override;
  void ResetEQScale() override;
  void ResetView(bool offsetAndSlope) override;
  void ZoomFrequencyBy(double step) override;
  void PanFrequencyBy(double dragDX) override;
  void ZoomEQScaleBy(double step) override;
  void PanGainBy(double dragDY) override;
  void ZoomGainBy(double step) override;
  void SetAuditionTarget(double freqHz, double gainDb) override;
  void DesignAudition() override;
  void EndAudition() override;

private:
  // A reference member, so the host cannot be rebound after construction.
  Nubrik& mPlug;
};
