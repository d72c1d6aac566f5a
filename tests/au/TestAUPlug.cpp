/*
 * Builds the test plug-in. The constructor sets up seven parameters and two presets. Processing
 * mixes the main stereo pair with the side-chain pair, weighted by the gain and sidechain
 * parameters. The overridden hooks count resets and log activations and parameter changes for the
 * tests to read. State is saved as a tag followed by every parameter value in index order, and
 * restored by reading the values back and running the change handler for each one. The entry and
 * description functions let the test host open the plug-in as an effect component.
 */
#include "TestAUPlug.h"

#include "platform/wdl/WDL_String.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kStateTag = "TESTAUSTATE";

// Fills only the bundle ID and the Cocoa view factory class name; the rest of the info keeps its
// defaults.
IPlugInstanceInfo MakeInfo()
{
  IPlugInstanceInfo info;
  info.mOSXBundleID.Set(TestAUPlug::kBundleID);
  info.mCocoaViewFactoryClassName.Set("TestAUPlug_View");
  return info;
}
}

TestAUPlug::TestAUPlug()
  : IPlugAU(MakeInfo(), kNumParams, kNumParams, "2-2 4-2", 2, "Test Effect", "Test Product", "Test Maker",
            kVersion, int(NubrikFourCC("Tq01")), int(NubrikFourCC("Tstm")), 0, false, true, false, 2)
{
  GetParam(kGain)->InitDouble("Gain", 1.0, 0.0, 4.0, 0.01, "x");
  GetParam(kMode)->InitEnum("Mode", 0, 3);
  GetParam(kMode)->SetDisplayText(0, "Off");
  GetParam(kMode)->SetDisplayText(1, "Static");
  GetParam(kMode)->SetDisplayText(2, "Dynamic");
  GetParam(kEnabled)->InitBool("Enabled", true);
  GetParam(kSteps)->InitInt("Steps", 5, 0, 10);
  GetParam(kSteps)->SetCanAutomate(false);
  GetParam(kSidechain)->InitDouble("Sidechain", 0.0, 0.0, 1.0, 0.01);
  GetParam(kSolo)->InitBool("Solo", false);
  GetParam(kSolo)->SetIsMeta(true);
  GetParam(kTrim)->InitDouble("Trim", 0.0, -24.0, 24.0, 0.1, "dB");
  GetParam(kTrim)->SetNegateDisplay(true);

  // Two presets: the defaults, and a louder one.
  IPreset* a = GetPreset(0);
  // Preset A is captured before any change, so it holds the defaults. Preset B is captured after
  // gain 2 and mode Dynamic are set, and both values are then put back so the plug-in starts at
  // its defaults.
  std::snprintf(a->mName, sizeof(a->mName), "%s", "Preset A");
  SerializeState(&a->mChunk);
  a->mInitialized = true;
  GetParam(kGain)->Set(2.0);
  GetParam(kMode)->Set(2.0);
  IPreset* b = GetPreset(1);
  std::snprintf(b->mName, sizeof(b->mName), "%s", "Preset B");
  SerializeState(&b->mChunk);
  b->mInitialized = true;
  GetParam(kGain)->Set(1.0);
  GetParam(kMode)->Set(0.0);
}

void TestAUPlug::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  const double gain = GetParam(kGain)->Value();
  const double sc = GetParam(kSidechain)->Value();
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < nFrames; ++s)
      outputs[c][s] = gain * inputs[c][s] + sc * inputs[2 + c][s];
}

void TestAUPlug::Reset()
{
  IPlugAU::Reset();
  ++mResets;
}

void TestAUPlug::OnParamChange(int idx)
{
  IPlugAU::OnParamChange(idx);
  mChanges.push_back(idx);
}

void TestAUPlug::OnActivate(bool active)
{
  IPlugAU::OnActivate(active);
  mActivations.push_back(active);
}

bool TestAUPlug::SerializeState(ByteChunk* chunk)
{
  // The hook runs even when mSerializeFails is set, because it comes before that check.
  if (mOnSerialize)
    mOnSerialize();
  if (mSerializeFails)
    return false;
  WDL_MutexLock lock(&mMutex);
  chunk->PutStr(kStateTag);
  for (int i = 0; i < NParams(); ++i)
    chunk->Put(GetParam(i)->Value());
  return true;
}

int TestAUPlug::UnserializeState(const ByteChunk* chunk, int pos)
{
  WDL_String tag;
  pos = chunk->GetStr(&tag, pos);
  // A missing or different tag returns -1 before any parameter is touched.
  if (pos < 0 || std::strcmp(tag.Get(), kStateTag) != 0)
    return -1;
  // Reading stops at the first value that fails. Values already read stay applied, and the
  // negative position is returned.
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    double v = 0.0;
    pos = chunk->Get(&v, pos);
    if (pos >= 0)
    {
      GetParam(i)->Set(v);
      // Each restored value runs OnParamChange, so mChanges records the indices in order.
      OnParamChange(i);
    }
  }
  return pos;
}

ComponentResult TestAUPlug_Entry(ComponentParameters* params, void* storage)
{
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { return new TestAUPlug; });
}

ComponentDescription TestAUPlugDescription()
{
  return ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Tq01"), NubrikFourCC("Tstm"), 0, 0};
}
