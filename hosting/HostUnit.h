#pragma once

#include "platform/audiounit/AudioUnitUtilities.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// One instance of the plug-in's component, opened from its bundle folder and
// driven only through the Component Manager, properties, parameters and the
// render path, as a host does.
class HostUnit
{
public:
  struct ParameterDesc
  {
    AudioUnitParameterID mID = 0;
    std::string mName;
    AudioUnitParameterValue mMin = 0.0f;
    AudioUnitParameterValue mMax = 0.0f;
    AudioUnitParameterValue mDefault = 0.0f;
    AudioUnitParameterUnit mUnit = kAudioUnitParameterUnit_Generic;
    std::string mUnitName;
    AudioUnitParameterOptions mFlags = 0;
    bool mHasValueStrings = false;
    std::vector<std::string> mValueStrings;
  };

  struct Preset
  {
    SInt32 mNumber = 0;
    std::string mName;
  };

  // Loads the bundle (registering its component) and opens an instance.
  explicit HostUnit(const std::string& bundleFolder);  // throws HostError
  // The same for a component whose entry is linked into this image: the
  // bundle folder only gives its identifier and resources. One bundle per
  // process either way.
  HostUnit(const std::string& bundleFolder, ComponentRoutine entry);  // throws HostError
  ~HostUnit();
  HostUnit(const HostUnit&) = delete;
  HostUnit& operator=(const HostUnit&) = delete;

  static ComponentDescription Description();

  const std::string& BundleIdentifier() const { return mBundleID; }
  // The instance, for what a host does beyond this class (its editor view).
  AudioUnit Unit() const { return mUnit; }
  UInt32 Version() const;
  Float64 SampleRate() const;
  Float64 LatencySeconds() const;
  std::vector<AUChannelInfo> ChannelConfigurations() const;
  std::vector<Preset> FactoryPresets() const;
  std::vector<ParameterDesc> Parameters() const;

  // The unit's own conversion of a display text; false when no text matches.
  bool ValueFromString(AudioUnitParameterID id, const std::string& text, AudioUnitParameterValue* value) const;
  OSStatus SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value);
  // Immediate parameter events, applied in one call (one hand-over).
  OSStatus ScheduleParameters(const AudioUnitParameterEvent* events, UInt32 count);
  AudioUnitParameterValue GetParameter(AudioUnitParameterID id) const;
  OSStatus ChoosePreset(const Preset& preset);

  // The state document (XML text) through the class-info dictionary.
  OSStatus RestoreState(const std::string& document);
  std::string SaveState() const;  // "" when the unit gives none

  // Formats, callbacks, block size and Initialize for stereo in and out, plus
  // the stereo aux input when withSidechain.
  void Prepare(Float64 sampleRate, bool withSidechain, UInt32 maxFrames);  // throws HostError
  // Prepare without the Initialize, and the unit's own Initialize,
  // Uninitialize and Reset (their results).
  void Configure(Float64 sampleRate, bool withSidechain, UInt32 maxFrames);  // throws HostError
  OSStatus Initialize();
  void Uninitialize();
  OSStatus Reset();
  bool IsInitialized() const { return mInitialized; }
  // One block; in and sidechain hold two channel pointers (sidechain, or a
  // channel of either, may be null: silence).
  void Render(UInt32 frames, const float* const* in, const float* const* sidechain, float* const* out);
  // The same without the exception: for the audio thread of a plug-in shell.
  // It allocates nothing; out may be the memory of in.
  OSStatus RenderBlock(UInt32 frames, const float* const* in, const float* const* sidechain, float* const* out);

  // Latency property notifications seen so far.
  unsigned LatencyChanges() const;
  // The plug-in publishes the latency of what it renders from a thread of
  // its own. Waits until that thread has run several times since the last
  // Latency change (or since the call) with no further change, so that the
  // Latency property holds what it published, however busy the machine is;
  // at most capMs. Where the system keeps no per-thread scheduling counts,
  // a quiet spell of quietMs stands in for them.
  void WaitForLatencyToSettle(int quietMs, int capMs) const;

private:
  static OSStatus InputProc(void* refCon, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* ts, UInt32 bus,
                            UInt32 frames, AudioBufferList* io);
  static void EventProc(void* refCon, void* object, const AudioUnitEvent* event, UInt64 hostTime,
                        AudioUnitParameterValue value);
  void SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, Float64 sampleRate);
  AudioUnitEvent LatencyEvent() const;

  std::string mBundleID;
  AudioUnit mUnit = nullptr;
  AUEventListenerRef mListener = nullptr;
  bool mListening = false;
  bool mInitialized = false;
  Float64 mSampleTime = 0.0;
  // What the input callbacks hand over during one Render.
  const float* const* mIn = nullptr;
  const float* const* mSidechain = nullptr;
  std::vector<float> mScratch;

  mutable std::mutex mLatencyMutex;
  mutable std::condition_variable mLatencyCond;
  unsigned mLatencyChanges = 0;
};
