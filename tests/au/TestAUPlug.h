#pragma once

// A small plug-in on the Audio Unit binding for the tests: a few parameters
// of each kind, channel I/O "2-2 4-2" with a stereo side-chain, two presets,
// and out = gain x main + sidechain x aux.

#include "framework/au/IPlugAU.h"

#include <functional>
#include <vector>

class TestAUPlug : public IPlugAU
{
public:
  enum EParams
  {
    kGain = 0,    // double 0..4, label "x"
    kMode,        // enum "Off", "Static", "Dynamic"
    kEnabled,     // bool, default on
    kSteps,       // int 0..10, not automatable
    kSidechain,   // double 0..1, no label
    kSolo,        // bool, meta
    kTrim,        // double -24..24 "dB", display negated
    kNumParams
  };

  static constexpr int kVersion = 0x030205;
  static constexpr const char* kBundleID = "com.nubrik.test.TestAUPlug";

  TestAUPlug();

  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void Reset() override;
  void OnParamChange(int idx) override;
  void OnActivate(bool active) override;
  void OnHostIdentified() override { ++mHostIdentified; }
  bool SerializeState(ByteChunk* chunk) override;
  int UnserializeState(const ByteChunk* chunk, int startPos) override;

  // Test access.
  using IPlugBase::mHost;
  using IPlugBase::mHostVersion;
  using IPlugBase::mIsBypassed;
  using IPlugBase::mSampleRate;
  using IPlugBase::mBlockSize;
  using IPlugBase::mCurrentPresetIdx;

  int mResets = 0;
  int mHostIdentified = 0;
  std::vector<bool> mActivations;
  std::vector<int> mChanges;
  bool mSerializeFails = false;
  // Called as SerializeState begins, before it takes the mutex.
  std::function<void()> mOnSerialize;
};

ComponentResult TestAUPlug_Entry(ComponentParameters* params, void* storage);
ComponentDescription TestAUPlugDescription();
