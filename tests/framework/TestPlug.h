/*
 * Derives from IPlugBase and replaces each host hook with one that either records its arguments in
 * a public vector or returns a fixed value. Tests call base methods and then read mBegins,
 * mInforms, mChanges and mSent to see which host notifications happened and in what order.
 * mSendResult and mTempo set what SendMidiMsg and GetTempo report.
 */
#pragma once

#include "framework/IPlugBase.h"

#include <utility>
#include <vector>

// A plug-in base with recording host operations, as the tests' host binding.
class TestPlug : public IPlugBase
{
public:
  // The fixed version 0x030205, kAPIAU and the "Effect" and "Maker" strings are the values the
  // IPlugBase tests expect back.
  explicit TestPlug(int nParams = 3, const char* channelIO = "2-2 4-2", int nPresets = 1,
                    int latency = 0, const char* name = "Effect")
    : IPlugBase(nParams, channelIO, nPresets, name, "Product", "Maker", 0x030205, 0x5A713538, 0x5A716D76,
                latency, false, true, false, kAPIAU)
  {
  }

  void BeginInformHostOfParamChange(int idx) override { mBegins.push_back(idx); }
  void InformHostOfParamChange(int idx, double normalized) override
  {
    mInforms.emplace_back(idx, normalized);
  }
  void EndInformHostOfParamChange(int) override {}
  void InformHostOfProgramChange() override {}
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return mTempo; }
  void GetTimeSig(int*, int*) override {}
  void GetTime(ITimeInfo*) override {}
  bool ResizeGraphics(int, int, bool) override { return false; }
  bool SendMidiMsg(IMidiMsg* msg) override
  {
    mSent.push_back(msg->mStatus);
    return mSendResult;
  }
  void OnParamChange(int idx) override
  {
    // The base handler runs first, so mChanges lists only calls that got through it.
    IPlugBase::OnParamChange(idx);
    mChanges.push_back(idx);
  }

  // Test access to the protected state.
  using IPlugBase::mDelay;
  using IPlugBase::mPassThroughToProcess;
  using IPlugBase::SetDelayLine;

  std::vector<int> mBegins;
  std::vector<std::pair<int, double>> mInforms;
  std::vector<int> mChanges;
  std::vector<int> mSent;
  bool mSendResult = true;
  double mTempo = 120.0;
};
