#pragma once

#include "framework/IParam.h"
#include "gui/IGraphics.h"
#include "tests/framework/TestPlug.h"

#include <functional>
#include <vector>

// A plug-in for the editor's own controls: parameters made as the
// equaliser makes them (mix, output gain, a band's mode, frequency, Q and
// threshold), and a record of what the controls send: every value from the
// editor with the mouse-down flag the handler would read, and every command
// with a hook that runs while the sending control still holds its gesture.
class EditorControlsTestPlug : public TestPlug
{
public:
  enum
  {
    kMix = 0,         // 0 .. 100 %, default 100
    kOutputGain = 1,  // -48 .. 48 dB, default 0
    kActive = 2,      // Off, Static, Dynamic
    kFreq = 3,        // 10 .. 20000 Hz, logarithmic, default 1000
    kQ = 4,           // 0.01 .. 100, logarithmic, default 1
    kThreshold = 5,   // -90 .. 0 dB, default -20
    kNumParams
  };
  // Commands lie above the parameters.
  static constexpr int kFirstCommand = 120;

  EditorControlsTestPlug() : TestPlug(kNumParams)
  {
    GetParam(kMix)->InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
    GetParam(kOutputGain)->InitDouble("Output Gain", 0.0, -48.0, 48.0, 0.1, "dB");
    GetParam(kActive)->InitEnum("Active 1", 0, 3);
    GetParam(kActive)->SetDisplayText(0, "Off");
    GetParam(kActive)->SetDisplayText(1, "Static");
    GetParam(kActive)->SetDisplayText(2, "Dynamic");
    GetParam(kFreq)->InitDouble("Freq 1", 1000.0, 10.0, 20000.0, 0.001, "Hz");
    GetParam(kFreq)->SetLogShape();
    GetParam(kQ)->InitDouble("Q 1", 1.0, 0.01, 100.0, 0.001);
    GetParam(kQ)->SetLogShape();
    GetParam(kThreshold)->InitDouble("Threshold 1", -20.0, -90.0, 0.0, 0.1, "dB");
  }

  // The editor's worker calls into this object: it stops first.
  ~EditorControlsTestPlug() override
  {
    if (IGraphics* gui = GetGUI())
      gui->StopWorkerThread();
  }

  struct FromGUI
  {
    int paramIdx;
    double normalized;
    bool mouseDown;  // the editor's flag while the value arrived
  };

  void SetParameterFromGUI(int paramIdx, double normalized) override
  {
    const IGraphics* gui = GetGUI();
    mFromGUI.push_back({paramIdx, normalized, gui && gui->mMouseDown});
    TestPlug::SetParameterFromGUI(paramIdx, normalized);
  }
  void OnParamChange(int idx) override
  {
    TestPlug::OnParamChange(idx);
    if (idx >= kFirstCommand)
    {
      mCommands.push_back(idx);
      if (mOnCommand)
        mOnCommand(idx);
    }
  }

  // The plain value of the last value a control sent for paramIdx.
  double LastPlainFromGUI(int paramIdx) const
  {
    for (auto it = mFromGUI.rbegin(); it != mFromGUI.rend(); ++it)
      if (it->paramIdx == paramIdx)
        return GetParam(paramIdx)->FromNormalized(it->normalized);
    return -1e300;
  }

  std::vector<FromGUI> mFromGUI;
  std::vector<int> mCommands;
  std::function<void(int)> mOnCommand;
};
