#pragma once

// One instance of the component, opened in the fuzz target's own process
// through its exported entry (compiled into the target, so that its code and
// TinyXML's count as coverage) and prepared as a host prepares it: stereo in
// and out at 44.1 kHz, a render callback, Initialize. The application-data
// folder is a private temporary one, so the instance never sees the user's
// presets.
//
// Inputs reach the plug-in's handler only when they are taken; refused ones
// cost little, so that the fuzzer spends its time in the readers.

#include "framework/au/IPlugAU.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/audiounit/Components.h"
#include "platform/audiounit/CoreFoundation.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/Noise.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" ComponentResult Nubrik_Entry(ComponentParameters* params, void* storage);

class FuzzUnit
{
public:
  static constexpr UInt32 kFrames = 64;

  FuzzUnit()
  {
    const ComponentDescription desc{kAudioUnitType_Effect, NubrikFourCC("Zq58"), NubrikFourCC("Zqmv"), 0, 0};
    Component c = NubrikRegisterComponent(&desc, &Nubrik_Entry, "Nubrik");
    Require(c && OpenAComponent(c, &mUnit) == noErr, "the component does not open");
    const AudioStreamBasicDescription f{44100.0, kAudioFormatLinearPCM, 41, 4, 1, 4, 2, 32, 0};
    Require(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f, sizeof f) ==
                    noErr &&
                AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &f,
                                     sizeof f) == noErr,
            "stereo is refused");
    const UInt32 frames = kFrames;
    Require(AudioUnitSetProperty(mUnit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &frames,
                                 sizeof frames) == noErr,
            "the slice size is refused");
    const AURenderCallbackStruct cb{&Input, this};
    Require(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                                 sizeof cb) == noErr,
            "the render callback is refused");
    Require(AudioUnitInitialize(mUnit) == noErr, "Initialize fails");
    NoiseGenerator noise(1);
    for (float& v : mNoise)
      v = float(noise.Next());
  }

  ~FuzzUnit() { CloseComponent(mUnit); }

  FuzzUnit(const FuzzUnit&) = delete;
  FuzzUnit& operator=(const FuzzUnit&) = delete;

  AudioUnit Unit() const { return mUnit; }
  IPlugAU* Plug() const { return static_cast<IPlugAU*>(GetComponentInstanceStorage(mUnit)); }

  // Every parameter back at its default, without running the handler: the
  // next input that is taken runs it for every parameter anyway, so every
  // input meets the same values.
  void ResetParameters() const
  {
    IPlugAU* plug = Plug();
    WDL_MutexLock lock(&plug->GetMutex());
    for (int i = 0; i < plug->NParams(); ++i)
      plug->GetParam(i)->Set(plug->GetParam(i)->GetDefault());
  }

  CFPropertyListRef CopyState() const
  {
    CFPropertyListRef state = nullptr;
    UInt32 size = sizeof state;
    Require(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size) ==
                    noErr &&
                state,
            "the state cannot be read");
    return state;
  }

  OSStatus SetState(CFPropertyListRef state) const
  {
    return AudioUnitSetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, sizeof state);
  }

  static std::string Data(CFPropertyListRef state)
  {
    CFStringRef key = CFStringCreateWithCString(nullptr, "data", kCFStringEncodingUTF8);
    const auto data = static_cast<CFDataRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), key));
    CFRelease(key);
    return data ? std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)))
                : std::string();
  }

  // Renders one slice of noise into the unit's own buffers and requires
  // every output sample finite.
  void RenderFinite()
  {
    float* left = mOut[0];
    float* right = mOut[1];
    AudioBufferListN<2> list;
    list.get()->mNumberBuffers = 2;
    list.get()->mBuffers[0] = AudioBuffer{1, kFrames * 4, left};
    list.get()->mBuffers[1] = AudioBuffer{1, kFrames * 4, right};
    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp ts{};
    ts.mSampleTime = mSampleTime;
    ts.mFlags = kAudioTimeStampSampleTimeValid;
    mSampleTime += kFrames;
    Require(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, list.get()) == noErr, "a render is refused");
    for (UInt32 i = 0; i < kFrames; ++i)
      Require(std::isfinite(left[i]) && std::isfinite(right[i]), "the output is not finite");
  }

  // A broken expectation is a finding: the fuzzer keeps the input.
  static void Require(bool ok, const char* what)
  {
    if (!ok)
    {
      std::fprintf(stderr, "fuzz: %s\n", what);
      std::abort();
    }
  }

private:
  static OSStatus Input(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames,
                        AudioBufferList* io)
  {
    const auto* self = static_cast<const FuzzUnit*>(refCon);
    for (UInt32 k = 0; k < io->mNumberBuffers; ++k)
      for (UInt32 i = 0; i < frames && i < kFrames; ++i)
        static_cast<float*>(io->mBuffers[k].mData)[i] = self->mNoise[(i + 17 * k) % kFrames];
    return noErr;
  }

  AudioUnit mUnit = nullptr;
  double mSampleTime = 0.0;
  float mNoise[kFrames] = {};
  float mOut[2][kFrames] = {};
};
