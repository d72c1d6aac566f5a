/*
 * Adapter through which the editor half reaches the Nubrik plug-in only via the INubrikEditorHost
 * interface. It stores a reference to the plug-in rather than owning it, so the plug-in must
 * outlive the link, and copying is deleted so each link stays bound to the one plug-in it was
 * built for.
 */
#pragma once

#include "plugin/INubrikEditorHost.h"

class Nubrik;

// The plug-in's side of INubrikEditorHost: each copy is taken under the lock
// that guards what it copies.
class NubrikEditorLink final : public INubrikEditorHost
{
public:
  explicit NubrikEditorLink(Nubrik& plug) : mPlug(plug) {}
  NubrikEditorLink(const NubrikEditorLink&) = delete;
  NubrikEditorLink& operator=(const NubrikEditorLink&) = delete;

  IPlugBase* EditorPlug() override;
  double AnalyzerMinFreq() const override;
  double DSPSampleRate() const override;
  const char* PresetProductFolder() const override;
  IPreset* FactoryDefaultPreset() override;
  void GetGUIScale(double& sx, double& sy) const override;
  void TakeGUIScale(double& sx, double& sy) override;
  bool IsGUIResizeDue() const override;
  bool EnableGUIResize() override;
  void GetGUIReferenceSize(double& w, double& h) const override;
  bool TakeMeterUpdateDue() override;
  void ReadMeters(NubrikMeterSnapshot& r) override;
  void ReadEditorMirrors(NubrikEditorMirrors& m) override;
  void ReadScopeView(NubrikScopeView& v) override;
  void CopyScopeFrame(NubrikScopeBands& bands, NubrikCurveSources& sources) override;
  void CopySpectra(IScope& scope) override;
  void RunAnalyzers() override;
  void HoldBandDisplay(NubrikCurveSources& sources) override;
  void ReleaseBandDisplay() override;

private:
  // Not owned; every override reads or writes the plug-in through this reference.
  Nubrik& mPlug;
};
