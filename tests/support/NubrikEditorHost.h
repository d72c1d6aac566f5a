#pragma once

#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/NubrikStandInLayout.h"
#include "tests/support/TestGraphics.h"

#include <memory>
#include <string>
#include <vector>

// A Nubrik that records what it tells the host, in order, and the editor
// commands its handler receives.
class RecordingNubrik : public Nubrik
{
public:
  struct HostEvent
  {
    enum EKind
    {
      kBegin,
      kValue,
      kEnd,
      kProgram
    };
    EKind kind;
    int paramIdx;  // -1 for a program change
  };

  RecordingNubrik() : Nubrik(IPlugInstanceInfo()) {}

  void BeginInformHostOfParamChange(int idx) override
  {
    mHostEvents.push_back({HostEvent::kBegin, idx});
    Nubrik::BeginInformHostOfParamChange(idx);
  }
  void InformHostOfParamChange(int idx, double normalized) override
  {
    mHostEvents.push_back({HostEvent::kValue, idx});
    Nubrik::InformHostOfParamChange(idx, normalized);
  }
  void EndInformHostOfParamChange(int idx) override
  {
    mHostEvents.push_back({HostEvent::kEnd, idx});
    Nubrik::EndInformHostOfParamChange(idx);
  }
  void InformHostOfProgramChange() override
  {
    mHostEvents.push_back({HostEvent::kProgram, -1});
    Nubrik::InformHostOfProgramChange();
  }

  // Commands reach the handler as parameter indices above the parameters.
  void OnParamChange(int idx) override
  {
    if (idx >= NParams())
      mCommands.push_back(idx);
    Nubrik::OnParamChange(idx);
  }

  // How often the host heard of kind for paramIdx.
  int Count(HostEvent::EKind kind, int paramIdx = -1) const
  {
    int n = 0;
    for (const HostEvent& e : mHostEvents)
      n += e.kind == kind && e.paramIdx == paramIdx ? 1 : 0;
    return n;
  }

  std::vector<HostEvent> mHostEvents;
  std::vector<int> mCommands;
};

// Gives plug the scripted test editor at 100 % in place of the editor it made
// for itself (whose worker stops first), and returns it; the plug-in owns it.
inline TestGraphics* AttachTestEditor(Nubrik& plug)
{
  IGraphics* made = plug.GetGUI();
  made->StopWorkerThread();
  auto* gui = new TestGraphics(&plug, 1060, 696);
  plug.AttachGraphics(gui);
  delete made;
  return gui;
}

// A recording Nubrik whose editor is the scripted test editor at 100 %, as
// the platform would give it: menus, panels and message boxes answer
// through the test editor's scripts.
struct NubrikEditorHost
{
  NubrikEditorHost() : plug(std::make_unique<RecordingNubrik>()), gui(AttachTestEditor(*plug)) {}

  // A parameter set as the host sets it: stored, shown by its controls and
  // handled, under the plug-in mutex.
  void Set(int idx, double value) { SetFromHost(*plug, idx, value); }
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }

  std::unique_ptr<RecordingNubrik> plug;
  TestGraphics* gui;  // the plug-in owns it
};
