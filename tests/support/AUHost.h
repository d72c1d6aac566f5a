#pragma once

// Host-side helpers for driving a unit only through its component entry, as a
// host does. The unit under test is a parameter, so the same suites can run
// against any plug-in built on IPlugAU.

#include "platform/audiounit/AudioUnitUtilities.h"
#include "platform/audiounit/Components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

struct AUUnderTest
{
  const char* name;
  ComponentRoutine entry;
  ComponentDescription desc;
  UInt32 version;
};

inline void PrintTo(const AUUnderTest& u, std::ostream* os) { *os << u.name; }

// A CF string's text (empty for null).
inline std::string TextOf(CFStringRef s)
{
  char buf[256] = {};
  if (s)
    CFStringGetCString(s, buf, sizeof(buf), kCFStringEncodingUTF8);
  return buf;
}

// The component of a unit, registered on first use.
inline Component RegisterUnit(const AUUnderTest& u)
{
  ComponentDescription looking = u.desc;
  if (Component c = FindNextComponent(nullptr, &looking))
    return c;
  return NubrikRegisterComponent(&u.desc, u.entry, u.name);
}

// A host render callback that plays a fixed signal per channel, indexed by
// the time stamp's sample time, and counts its calls.
struct InputSource
{
  std::vector<std::vector<float>> mChannels;
  int mCalls = 0;
  std::vector<UInt32> mBuses;

  InputSource(int nChannels, int length, uint32_t seed)
  {
    for (int c = 0; c < nChannels; ++c)
    {
      std::vector<float> ch(static_cast<size_t>(length));
      for (auto& v : ch)
      {
        seed = seed * 1664525u + 1013904223u;
        v = float(int32_t(seed >> 8) % 65536) / 32768.0f - 1.0f;
      }
      mChannels.push_back(ch);
    }
  }

  float At(int channel, double sampleTime, int i) const
  {
    return mChannels[size_t(channel)][size_t(sampleTime) + size_t(i)];
  }

  static OSStatus Proc(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts, UInt32 bus,
                       UInt32 frames, AudioBufferList* io)
  {
    auto* s = static_cast<InputSource*>(refCon);
    ++s->mCalls;
    s->mBuses.push_back(bus);
    for (UInt32 k = 0; k < io->mNumberBuffers && k < s->mChannels.size(); ++k)
    {
      auto* d = static_cast<float*>(io->mBuffers[k].mData);
      for (UInt32 i = 0; i < frames; ++i)
        d[i] = s->At(int(k), ts->mSampleTime, int(i));
    }
    return noErr;
  }
};

// A host render callback that plays given channels, indexed by the time
// stamp's sample time and wrapping at their end. It neither allocates nor
// records anything, so it may run inside a counted render.
struct SignalSource
{
  std::vector<std::vector<float>> mChannels;

  explicit SignalSource(std::vector<std::vector<float>> channels) : mChannels(std::move(channels)) {}

  float At(size_t channel, double sampleTime, UInt32 i) const
  {
    const std::vector<float>& ch = mChannels[channel % mChannels.size()];
    return ch[(size_t(sampleTime) + i) % ch.size()];
  }

  static OSStatus Proc(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts, UInt32, UInt32 frames,
                       AudioBufferList* io)
  {
    const auto* s = static_cast<const SignalSource*>(refCon);
    for (UInt32 k = 0; k < io->mNumberBuffers; ++k)
    {
      auto* d = static_cast<float*>(io->mBuffers[k].mData);
      for (UInt32 i = 0; i < frames; ++i)
        d[i] = s->At(k, ts->mSampleTime, i);
    }
    return noErr;
  }
};

// Every call a property listener receives.
struct ListenerLog
{
  struct Call
  {
    AudioUnit unit;
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
  };
  std::vector<Call> mCalls;
  // Read during the call, to see what a listener sees.
  AudioUnit mReadUnit = nullptr;
  std::vector<double> mLatencySeen;

  static void Proc(void* refCon, AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                   AudioUnitElement element)
  {
    auto* log = static_cast<ListenerLog*>(refCon);
    log->mCalls.push_back(Call{unit, id, scope, element});
    if (id == kAudioUnitProperty_Latency)
    {
      Float64 latency = -1.0;
      UInt32 size = sizeof(latency);
      AudioUnitGetProperty(unit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, &latency, &size);
      log->mLatencySeen.push_back(latency);
    }
  }
  // A second procedure, to tell listeners apart by procedure.
  static void Proc2(void* refCon, AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                    AudioUnitElement element)
  {
    if (refCon)
      Proc(refCon, unit, id, scope, element);
  }
};

// Counts render notifications by phase.
struct NotifyLog
{
  std::vector<AudioUnitRenderActionFlags> mFlags;
  static OSStatus Proc(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp*, UInt32, UInt32,
                       AudioBufferList*)
  {
    static_cast<NotifyLog*>(refCon)->mFlags.push_back(*flags);
    return noErr;
  }
};

inline AudioStreamBasicDescription FloatFormat(UInt32 channels, double rate = 44100.0)
{
  return AudioStreamBasicDescription{rate, kAudioFormatLinearPCM, 41, 4, 1, 4, channels, 32, 0};
}

inline AudioTimeStamp SampleTime(double t)
{
  AudioTimeStamp ts{};
  ts.mSampleTime = t;
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  return ts;
}

// Opens the unit under test for each test and closes it after.
class AUHostFixture : public ::testing::Test
{
protected:
  virtual AUUnderTest Unit() const = 0;

  void SetUp() override
  {
    mDesc = Unit();
    mComponent = RegisterUnit(mDesc);
    ASSERT_NE(mComponent, nullptr);
    ASSERT_EQ(OpenAComponent(mComponent, &mUnit), noErr);
  }

  void TearDown() override
  {
    if (mUnit)
    {
      EXPECT_EQ(CloseComponent(mUnit), noErr);
    }
  }

  OSStatus SetFormat(AudioUnitScope scope, AudioUnitElement element, UInt32 channels, double rate = 44100.0)
  {
    const AudioStreamBasicDescription f = FloatFormat(channels, rate);
    return AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, scope, element, &f, sizeof(f));
  }

  UInt32 ChannelsOf(AudioUnitScope scope, AudioUnitElement element)
  {
    AudioStreamBasicDescription f{};
    UInt32 size = sizeof(f);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_StreamFormat, scope, element, &f, &size), noErr);
    return f.mChannelsPerFrame;
  }

  OSStatus Feed(AudioUnitElement bus, InputSource* source)
  {
    AURenderCallbackStruct cb{&InputSource::Proc, source};
    return AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, bus, &cb,
                                sizeof(cb));
  }

  OSStatus SetUInt32(AudioUnitPropertyID id, UInt32 value)
  {
    return AudioUnitSetProperty(mUnit, id, kAudioUnitScope_Global, 0, &value, sizeof(value));
  }

  OSStatus SetMaxFrames(UInt32 n) { return SetUInt32(kAudioUnitProperty_MaximumFramesPerSlice, n); }

  double LatencySamples()
  {
    Float64 latency = 0.0, rate = 0.0;
    UInt32 size = sizeof(latency);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, &latency, &size),
              noErr);
    size = sizeof(rate);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, &size),
              noErr);
    return std::round(latency * rate);
  }

  // Renders frames at sampleTime into out (one vector per buffer).
  OSStatus Render(double sampleTime, UInt32 frames, std::vector<std::vector<float>>* out, UInt32 nBuffers = 2,
                  UInt32 bus = 0)
  {
    out->assign(nBuffers, std::vector<float>(frames, 12345.0f));
    AudioBufferListN<8> list;
    list.get()->mNumberBuffers = nBuffers;
    for (UInt32 k = 0; k < nBuffers; ++k)
      list.get()->mBuffers[k] = AudioBuffer{1, frames * 4, (*out)[k].data()};
    AudioUnitRenderActionFlags flags = 0;
    const AudioTimeStamp ts = SampleTime(sampleTime);
    return AudioUnitRender(mUnit, &flags, &ts, bus, frames, list.get());
  }

  AUUnderTest mDesc{};
  Component mComponent = nullptr;
  AudioUnit mUnit = nullptr;
};

// The generic suites run against every unit listed with
// INSTANTIATE_TEST_SUITE_P(..., AUHostTest, ...).
class AUHostTest : public AUHostFixture, public ::testing::WithParamInterface<AUUnderTest>
{
protected:
  AUUnderTest Unit() const override { return GetParam(); }
};
