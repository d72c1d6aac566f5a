#pragma once

// The equaliser's component as a validating host sees it: loaded from its
// bundle, driven only through the Component Manager and Audio Unit calls.
// What such a host reads back (parameter records, value texts, the
// class-info state) is collected here once for all the validation suites.

#include "tests/common/IsolatedDataHome.h"
#include "tests/support/AUHost.h"
#include "tests/support/NubrikBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace validation
{
constexpr UInt32 kParameterCount = 120;

// One parameter as ParameterInfo and ParameterValueStrings describe it.
struct ParamDesc
{
  AudioUnitParameterID mID = 0;
  std::string mName;
  std::string mCFName;
  std::string mUnitName;
  AudioUnitParameterUnit mUnit = 0;
  AudioUnitParameterOptions mFlags = 0;
  Float32 mMin = 0.0f;
  Float32 mMax = 0.0f;
  Float32 mCurrent = 0.0f;
  std::vector<std::string> mValueStrings;

  bool Indexed() const
  {
    return mUnit == kAudioUnitParameterUnit_Indexed || mUnit == kAudioUnitParameterUnit_Boolean;
  }
};

inline std::vector<std::string> ValueStrings(AudioUnit unit, AudioUnitParameterID id)
{
  std::vector<std::string> texts;
  CFArrayRef array = nullptr;
  UInt32 size = sizeof(array);
  if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, id, &array,
                           &size) != noErr ||
      !array)
    return texts;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
    texts.push_back(TextOf(static_cast<CFStringRef>(CFArrayGetValueAtIndex(array, i))));
  CFRelease(array);
  return texts;
}

inline ParamDesc Describe(AudioUnit unit, AudioUnitParameterID id)
{
  ParamDesc d;
  d.mID = id;
  AudioUnitParameterInfo info{};
  UInt32 size = sizeof(info);
  EXPECT_EQ(
      AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info, &size),
      noErr)
      << id;
  d.mName.assign(info.name, strnlen(info.name, sizeof(info.name)));
  d.mCFName = TextOf(info.cfNameString);
  d.mUnitName = TextOf(info.unitName);
  if (info.cfNameString)
    CFRelease(info.cfNameString);
  if (info.unitName)
    CFRelease(info.unitName);
  d.mUnit = info.unit;
  d.mFlags = info.flags;
  d.mMin = info.minValue;
  d.mMax = info.maxValue;
  d.mCurrent = info.defaultValue;
  if (info.flags & kAudioUnitParameterFlag_ValuesHaveStrings)
    d.mValueStrings = ValueStrings(unit, id);
  return d;
}

// Every parameter the unit lists, in list order.
inline std::vector<ParamDesc> Parameters(AudioUnit unit)
{
  std::vector<ParamDesc> params;
  UInt32 size = 0;
  Boolean writable = false;
  if (AudioUnitGetPropertyInfo(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                               &writable) != noErr)
    return params;
  std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
  if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(), &size) !=
      noErr)
    return params;
  for (AudioUnitParameterID id : ids)
    params.push_back(Describe(unit, id));
  return params;
}

inline const ParamDesc& Named(const std::vector<ParamDesc>& params, const std::string& name)
{
  for (const ParamDesc& p : params)
    if (p.mName == name)
      return p;
  ADD_FAILURE() << "no parameter named " << name;
  static const ParamDesc kNone;
  return kNone;
}

inline std::string StringFromValue(AudioUnit unit, AudioUnitParameterID id, Float32 value)
{
  AudioUnitParameterStringFromValue q{id, &value, nullptr};
  UInt32 size = sizeof(q);
  if (AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, id, &q,
                           &size) != noErr)
    return "<refused>";
  const std::string text = TextOf(q.outString);
  if (q.outString)
    CFRelease(q.outString);
  return text;
}

// The unit's reading of a text; *value goes in as the host's own value,
// which the unit leaves when no display text matches.
inline OSStatus ValueFromString(AudioUnit unit, AudioUnitParameterID id, const std::string& text, Float32* value)
{
  CFStringRef s = CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
  AudioUnitParameterValueFromString q{id, s, *value};
  UInt32 size = sizeof(q);
  const OSStatus r = AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterValueFromString, kAudioUnitScope_Global,
                                          id, &q, &size);
  CFRelease(s);
  *value = q.outValue;
  return r;
}

inline Float32 GetParam(AudioUnit unit, AudioUnitParameterID id)
{
  AudioUnitParameterValue v = -12345.0f;
  EXPECT_EQ(AudioUnitGetParameter(unit, id, kAudioUnitScope_Global, 0, &v), noErr) << id;
  return v;
}

inline OSStatus SetParam(AudioUnit unit, AudioUnitParameterID id, Float32 value)
{
  return AudioUnitSetParameter(unit, id, kAudioUnitScope_Global, 0, value, 0);
}

// Settings by parameter name, as a user types them into a host.
inline void SetNamed(AudioUnit unit, const std::vector<ParamDesc>& params,
                     const std::vector<std::pair<std::string, Float32>>& settings)
{
  for (const auto& s : settings)
    EXPECT_EQ(SetParam(unit, Named(params, s.first).mID, s.second), noErr) << s.first;
}

// ---- Class-info state ----
inline CFPropertyListRef CopyClassInfo(AudioUnit unit)
{
  CFPropertyListRef state = nullptr;
  UInt32 size = sizeof(state);
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size),
            noErr);
  return state;
}

inline OSStatus SetClassInfo(AudioUnit unit, CFPropertyListRef state)
{
  return AudioUnitSetProperty(unit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, sizeof(state));
}

inline std::string StateData(CFPropertyListRef state)
{
  if (!state || CFGetTypeID(state) != CFDictionaryGetTypeID())
    return "";
  CFStringRef key = CFStringCreateWithCString(nullptr, "data", kCFStringEncodingUTF8);
  const auto data = static_cast<CFDataRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), key));
  CFRelease(key);
  if (!data)
    return "";
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
}

// ---- Random settings ----
// A value anywhere in the parameter's range: its ends one time in four,
// whole numbers for indexed parameters, otherwise uniform or (for a
// positive range spanning decades) uniform in the logarithm.
inline Float32 RandomValue(const ParamDesc& p, std::mt19937& rng)
{
  std::uniform_int_distribution<int> pick(0, 7);
  const int kind = pick(rng);
  if (kind == 0)
    return p.mMin;
  if (kind == 1)
    return p.mMax;
  if (p.Indexed())
  {
    std::uniform_int_distribution<int> whole(int(std::lround(p.mMin)), int(std::lround(p.mMax)));
    return Float32(whole(rng));
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double u = unit(rng);
  if (kind >= 5 && p.mMin > 0.0f && p.mMax / p.mMin >= 100.0f)
    return Float32(p.mMin * std::pow(double(p.mMax) / p.mMin, u));
  return Float32(p.mMin + (double(p.mMax) - p.mMin) * u);
}

// Sets every parameter to a random value; false when the unit refused one.
inline bool SetRandomParameters(AudioUnit unit, const std::vector<ParamDesc>& params, std::mt19937& rng)
{
  bool ok = true;
  for (const ParamDesc& p : params)
    ok = SetParam(unit, p.mID, RandomValue(p, rng)) == noErr && ok;
  return ok;
}

inline bool AllFinite(const std::vector<float>& samples)
{
  return std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); });
}
}  // namespace validation

// The component opened for each test, with helpers to prepare it as a host
// does before rendering.
class NubrikHost : public AUHostFixture
{
protected:
  AUUnderTest Unit() const override { return NubrikUnit(); }

  // Stereo float on the main input, the aux input (when a side-chain source
  // is given) and the output at `rate`; the largest slice; the sources as
  // render callbacks; then Initialize.
  void Prepare(double rate, UInt32 maxFrames, SignalSource* main, SignalSource* sidechain = nullptr)
  {
    ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 0, 2, rate), noErr);
    if (sidechain)
    {
      ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 1, 2, rate), noErr);
    }
    ASSERT_EQ(SetFormat(kAudioUnitScope_Output, 0, 2, rate), noErr);
    ASSERT_EQ(SetMaxFrames(maxFrames), noErr);
    AURenderCallbackStruct cb{&SignalSource::Proc, main};
    ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                                   sizeof(cb)),
              noErr);
    if (sidechain)
    {
      AURenderCallbackStruct sc{&SignalSource::Proc, sidechain};
      ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 1, &sc,
                                     sizeof(sc)),
                noErr);
    }
    ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  }

  // Renders into the host's own stereo memory; nothing is allocated here.
  OSStatus RenderInto(double sampleTime, UInt32 frames, float* left, float* right)
  {
    AudioBufferListN<2> list;
    list.get()->mNumberBuffers = 2;
    list.get()->mBuffers[0] = AudioBuffer{1, frames * 4, left};
    list.get()->mBuffers[1] = AudioBuffer{1, frames * 4, right};
    AudioUnitRenderActionFlags flags = 0;
    const AudioTimeStamp ts = SampleTime(sampleTime);
    return AudioUnitRender(mUnit, &flags, &ts, 0, frames, list.get());
  }

  // Renders `frames` from sampleTime in slices of `slice`, appending to
  // left and right; stops at the first refused slice and returns its result.
  OSStatus RenderRun(double sampleTime, size_t frames, UInt32 slice, std::vector<float>* left,
                     std::vector<float>* right)
  {
    for (size_t done = 0; done < frames;)
    {
      const UInt32 n = UInt32(std::min<size_t>(slice, frames - done));
      const size_t at = left->size();
      left->resize(at + n);
      right->resize(at + n);
      if (OSStatus r = RenderInto(sampleTime + double(done), n, left->data() + at, right->data() + at))
        return r;
      done += n;
    }
    return noErr;
  }
};
