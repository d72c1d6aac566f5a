#pragma once

#include "gui/IGraphics.h"
#include "tests/framework/TestPlug.h"

#include <atomic>
#include <utility>
#include <vector>

// A plug-in base for editor tests: a few parameters of each kind, and a
// record of what the editor asks of the plug-in.
class TestGUIPlug : public TestPlug
{
public:
  enum
  {
    kGain = 0,    // double -12 .. 12 dB, default 0 (normalised 0.5), step 0.1
    kMode = 1,    // enum of three with display texts, default 1
    kBypass = 2,  // bool (display texts "off", "on"), default off
    kFreq = 3,    // double 20 .. 20000 Hz, default 1000, step 1
    kNumParams
  };

  TestGUIPlug() : TestPlug(kNumParams)
  {
    GetParam(kGain)->InitDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    GetParam(kMode)->InitEnum("Mode", 1, 3);
    GetParam(kMode)->SetDisplayText(0, "Low");
    GetParam(kMode)->SetDisplayText(1, "Mid");
    GetParam(kMode)->SetDisplayText(2, "High");
    GetParam(kBypass)->InitBool("Bypass", false);
    GetParam(kFreq)->InitDouble("Frequency", 1000.0, 20.0, 20000.0, 1.0, "Hz");
  }

  // The editor's worker calls into this object: it stops before any part
  // of it goes.
  ~TestGUIPlug() override
  {
    if (IGraphics* gui = GetGUI())
      gui->StopWorkerThread();
  }

  void SetParameterFromGUI(int paramIdx, double normalized) override
  {
    mFromGUI.emplace_back(paramIdx, normalized);
    TestPlug::SetParameterFromGUI(paramIdx, normalized);
  }
  void EndInformHostOfParamChange(int paramIdx) override { mEnds.push_back(paramIdx); }
  void OnGUITimer() override { ++mTimerTicks; }
  bool ResizeGraphics(int w, int h, bool keepControls) override
  {
    mResizes.push_back({w, h, keepControls});
    return true;
  }
  void OnGUIRebuild() override { ++mRebuilds; }
  void ApplyPendingLatency() override { ++mLatencyCalls; }

  struct ResizeCall
  {
    int w, h;
    bool keepControls;
  };

  std::vector<std::pair<int, double>> mFromGUI;
  std::vector<int> mEnds;  // end-gesture calls (the begins: mBegins)
  std::vector<ResizeCall> mResizes;
  int mTimerTicks = 0;
  int mRebuilds = 0;
  std::atomic<int> mLatencyCalls{0};
};
