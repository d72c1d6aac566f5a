/*
 * Wraps one instance of the plug-in's Audio Unit. The constructor registers the component bundle
 * once per process, opens an instance and listens for latency changes, and the query methods read
 * parameters, presets, channel layouts and state through Audio Unit properties. Prepare sets the
 * rate, the stereo formats, the block size and the input callbacks, then initializes the unit.
 * Each Render points mIn and mSidechain at the caller's blocks for one AudioUnitRender, and during
 * that call InputProc copies them into the buffers the unit pulls. EventProc counts latency
 * changes under mLatencyMutex, and WaitForLatencyToSettle watches that count.
 */
#include "hosting/HostUnit.h"

#include "hosting/CFText.h"
#include "hosting/HostError.h"
#include "hosting/ThreadActivity.h"
#include "platform/audiounit/NubrikPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

namespace
{
constexpr const char* kEntryName = "Nubrik_Entry";

std::string Status(OSStatus err) { return "error " + std::to_string(err); }

// Reads the first line of the bundle's identifier file with trailing carriage returns and spaces
// removed; a missing file gives an empty identifier.
std::string ReadBundleIdentifier(const std::string& folder)
{
  std::ifstream f(folder + "/" + kNubrikBundleIdentifierFile);
  std::string line;
  std::getline(f, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
    line.pop_back();
  return line;
}

// Registers the component once per process, however many units are opened
// (a plug-in host may open them on several threads); entry, when given, is
// linked into this image.
Component LoadComponent(const std::string& folder, ComponentRoutine entry)
{
  static std::mutex mutex;
  static std::string loadedFrom;
  static Component component = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  // A later call with the same folder returns the same component. The folder is compared as the
  // string given, not as a resolved path.
  if (component)
  {
    if (loadedFrom != folder)
      throw HostError("a second component bundle cannot be loaded into one process", 1);
    return component;
  }
  const ComponentDescription desc = HostUnit::Description();
  std::string error;
  const OSStatus err = entry ? NubrikRegisterComponentBundle(folder.c_str(), entry, &desc, &component, &error)
                             : NubrikLoadComponentBundle(folder.c_str(), kEntryName, &desc, &component, &error);
  if (err != noErr)
  {
    // Reset on failure, so that the next call attempts the load again instead of returning this
    // component.
    component = nullptr;
    throw HostError("cannot load the component " + folder + ": " + (error.empty() ? "unknown failure" : error));
  }
  loadedFrom = folder;
  return component;
}
}  // namespace

ComponentDescription HostUnit::Description()
{
  return ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Zq58"), NubrikFourCC("Zqmv"), 0, 0};
}

HostUnit::HostUnit(const std::string& bundleFolder) : HostUnit(bundleFolder, nullptr) {}

HostUnit::HostUnit(const std::string& bundleFolder, ComponentRoutine entry)
{
  Component component = LoadComponent(bundleFolder, entry);
  mBundleID = ReadBundleIdentifier(bundleFolder);
  // A unit that does not open is a host failure with exit status 1. The listener below is
  // optional, and if it fails mListening simply stays false.
  if (OSStatus err = OpenAComponent(component, &mUnit))
    throw HostError("the component does not open (" + Status(err) + ")", 1);

  // Latency changes arrive on the plug-in's own threads.
  if (AUEventListenerCreate(EventProc, this, CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, 0.0f, 0.0f,
                            &mListener) == noErr)
  {
    const AudioUnitEvent ev = LatencyEvent();
    // mListening records whether the event type was added, so the destructor removes only what was
    // added.
    mListening = AUEventListenerAddEventType(mListener, nullptr, &ev) == noErr;
  }
}

HostUnit::~HostUnit()
{
  // Listeners go before the unit does.
  if (mListener)
  {
    if (mListening)
    {
      const AudioUnitEvent ev = LatencyEvent();
      AUEventListenerRemoveEventType(mListener, nullptr, &ev);
    }
    AUListenerDispose(mListener);
  }
  if (mUnit)
  {
    // An initialized unit is uninitialized before it is closed.
    if (mInitialized)
      AudioUnitUninitialize(mUnit);
    CloseComponent(mUnit);
  }
}

AudioUnitEvent HostUnit::LatencyEvent() const
{
  AudioUnitEvent ev{};
  ev.mEventType = kAudioUnitEvent_PropertyChange;
  // The same event description serves both to add and to remove the listener, and it names this
  // unit's global latency property.
  ev.mArgument.mProperty = AudioUnitProperty{mUnit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0};
  return ev;
}

void HostUnit::EventProc(void* refCon, void*, const AudioUnitEvent* event, UInt64, AudioUnitParameterValue)
{
  auto* self = static_cast<HostUnit*>(refCon);
  // Only latency changes count; other property events are ignored.
  if (!event || event->mEventType != kAudioUnitEvent_PropertyChange ||
      event->mArgument.mProperty.mPropertyID != kAudioUnitProperty_Latency)
    return;
  {
    std::lock_guard<std::mutex> lock(self->mLatencyMutex);
    ++self->mLatencyChanges;
  }
  // The count is raised under the mutex, and waiters are woken after the mutex is released.
  self->mLatencyCond.notify_all();
}

unsigned HostUnit::LatencyChanges() const
{
  std::lock_guard<std::mutex> lock(mLatencyMutex);
  return mLatencyChanges;
}

void HostUnit::WaitForLatencyToSettle(int quietMs, int capMs) const
{
  // Each run of the plug-in's thread is a chance to publish; a few of them,
  // not a span of time, show that it has nothing more to publish.
  constexpr unsigned long kRuns = 4;
  constexpr auto kPoll = std::chrono::milliseconds(2);
  using Clock = std::chrono::steady_clock;
  // capMs bounds the whole wait, however often the latency keeps changing.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(capMs);
  ThreadActivity activity;
  std::unique_lock<std::mutex> lock(mLatencyMutex);
  for (;;)
  {
    // Each pass of the outer loop starts again from the current count, so a change seen below
    // restarts the quiet period.
    const unsigned seen = mLatencyChanges;
    const bool counted = activity.Mark();
    const Clock::time_point quietEnd = Clock::now() + std::chrono::milliseconds(quietMs);
    for (;;)
    {
      // This wakes every 2 ms even without a notification, so the deadline and the settle test are
      // checked that often.
      if (mLatencyCond.wait_for(lock, kPoll, [&] { return mLatencyChanges != seen; }))
        break;
      const Clock::time_point now = Clock::now();
      if (now >= deadline)
        return;
      // The scheduling counts are read without the lock the plug-in's
      // thread needs to report a change.
      lock.unlock();
      // When Mark reported that it can count thread runs, settling means every thread ran kRuns
      // times since the mark; otherwise it means quietMs passed with no change.
      const bool settled = counted ? activity.AllRanSince(kRuns) : now >= quietEnd;
      lock.lock();
      // The count is checked again after relocking, because a change may have arrived while the
      // lock was released.
      if (settled && mLatencyChanges == seen)
        return;
    }
  }
}

UInt32 HostUnit::Version() const { return UInt32(GetComponentVersion(mUnit)); }

Float64 HostUnit::SampleRate() const
{
  Float64 rate = 0.0;
  UInt32 size = sizeof rate;
  AudioUnitGetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, &size);
  return rate;
}

Float64 HostUnit::LatencySeconds() const
{
  Float64 seconds = 0.0;
  UInt32 size = sizeof seconds;
  // A unit that cannot report its latency counts as having none.
  if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, &seconds, &size) != noErr)
    return 0.0;
  return seconds;
}

std::vector<AUChannelInfo> HostUnit::ChannelConfigurations() const
{
  UInt32 size = 0;
  Boolean writable = false;
  // Asked in two steps, first the property's size and then its contents; any failure gives no
  // configurations.
  if (AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, &size,
                               &writable) != noErr)
    return {};
  std::vector<AUChannelInfo> configs(size / sizeof(AUChannelInfo));
  if (configs.empty())
    return configs;
  size = UInt32(configs.size() * sizeof(AUChannelInfo));
  if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0,
                           configs.data(), &size) != noErr)
    return {};
  // Trimmed to the size the unit actually wrote.
  configs.resize(size / sizeof(AUChannelInfo));
  return configs;
}

std::vector<HostUnit::Preset> HostUnit::FactoryPresets() const
{
  std::vector<Preset> presets;
  CFArrayRef array = nullptr;
  UInt32 size = sizeof array;
  if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_FactoryPresets, kAudioUnitScope_Global, 0, &array, &size) !=
          noErr ||
      !array)
    return presets;
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
  {
    const auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(array, i));
    // Null entries in the array are skipped.
    if (p)
      presets.push_back(Preset{p->presetNumber, CFTextToString(p->presetName)});
  }
  CFRelease(array);
  return presets;
}

std::vector<HostUnit::ParameterDesc> HostUnit::Parameters() const
{
  std::vector<ParameterDesc> params;
  UInt32 size = 0;
  Boolean writable = false;
  if (AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size,
                               &writable) != noErr)
    return params;
  // The element count comes from the byte size the unit reports; an empty list skips the second
  // query.
  std::vector<AudioUnitParameterID> ids(size / sizeof(AudioUnitParameterID));
  size = UInt32(ids.size() * sizeof(AudioUnitParameterID));
  if (!ids.empty() &&
      AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids.data(), &size) !=
          noErr)
    return params;
  ids.resize(size / sizeof(AudioUnitParameterID));

  for (const AudioUnitParameterID id : ids)
  {
    AudioUnitParameterInfo info{};
    UInt32 infoSize = sizeof info;
    // A parameter whose info cannot be read is left out, and the rest of the list is still built.
    if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, id, &info,
                             &infoSize) != noErr)
      continue;
    ParameterDesc d;
    d.mID = id;
    // The CF name is preferred when it is flagged. Otherwise the fixed char array is used, bounded
    // by strnlen because it need not end in a NUL.
    if ((info.flags & kAudioUnitParameterFlag_HasCFNameString) && info.cfNameString)
      d.mName = CFTextToString(info.cfNameString);
    else
      d.mName.assign(info.name, strnlen(info.name, sizeof info.name));
    // The CF name is released only when the unit flags it as the caller's to release.
    if ((info.flags & kAudioUnitParameterFlag_CFNameRelease) && info.cfNameString)
      CFRelease(info.cfNameString);
    d.mMin = info.minValue;
    d.mMax = info.maxValue;
    d.mDefault = info.defaultValue;
    d.mUnit = info.unit;
    d.mFlags = info.flags;
    if (info.unitName)
    {
      d.mUnitName = CFTextToString(info.unitName);
      CFRelease(info.unitName);
    }
    if (info.flags & kAudioUnitParameterFlag_ValuesHaveStrings)
    {
      CFArrayRef strings = nullptr;
      UInt32 stringsSize = sizeof strings;
      if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, id, &strings,
                               &stringsSize) == noErr &&
          strings)
      {
        // Set as soon as the array is fetched, even if it holds no texts; Resolve then still asks
        // the unit to convert display text.
        d.mHasValueStrings = true;
        for (CFIndex i = 0; i < CFArrayGetCount(strings); ++i)
          d.mValueStrings.push_back(CFTextToString(static_cast<CFStringRef>(CFArrayGetValueAtIndex(strings, i))));
        CFRelease(strings);
      }
    }
    params.push_back(std::move(d));
  }
  return params;
}

bool HostUnit::ValueFromString(AudioUnitParameterID id, const std::string& text, AudioUnitParameterValue* value) const
{
  CFStringRef str = CFTextCreate(text);
  if (!str)
    return false;
  // The unit leaves the value alone when no display text matches.
  AudioUnitParameterValueFromString record{id, str, std::nanf("")};
  UInt32 size = sizeof record;
  const OSStatus err = AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterValueFromString,
                                            kAudioUnitScope_Global, 0, &record, &size);
  CFRelease(str);
  // The NaN placed in outValue beforehand shows that no text matched, even when the call itself
  // succeeds.
  if (err != noErr || std::isnan(record.outValue))
    return false;
  *value = record.outValue;
  return true;
}

OSStatus HostUnit::SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value)
{
  return AudioUnitSetParameter(mUnit, id, kAudioUnitScope_Global, 0, value, 0);
}

AudioUnitParameterValue HostUnit::GetParameter(AudioUnitParameterID id) const
{
  AudioUnitParameterValue value = 0.0f;
  AudioUnitGetParameter(mUnit, id, kAudioUnitScope_Global, 0, &value);
  return value;
}

OSStatus HostUnit::ScheduleParameters(const AudioUnitParameterEvent* events, UInt32 count)
{
  return AudioUnitScheduleParameters(mUnit, events, count);
}

OSStatus HostUnit::ChoosePreset(const Preset& preset)
{
  CFStringRef name = CFTextCreate(preset.mName);
  // The name may be null if it could not be created, and it is released only when it was.
  const AUPreset record{preset.mNumber, name};
  const OSStatus err =
      AudioUnitSetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &record, sizeof record);
  if (name)
    CFRelease(name);
  return err;
}

OSStatus HostUnit::RestoreState(const std::string& document)
{
  ComponentDescription desc{};
  // The instance is queried as a component to get the type, subtype and manufacturer for the
  // class-info dictionary.
  if (OSStatus err = GetComponentInfo(reinterpret_cast<Component>(mUnit), &desc, nullptr, nullptr, nullptr))
    return err;

  // A name no preset has, so that only the document's values apply.
  const std::vector<Preset> presets = FactoryPresets();
  std::string name;
  // Spaces are added until the name differs from every factory preset's name.
  while (std::any_of(presets.begin(), presets.end(), [&](const Preset& p) { return p.mName == name; }))
    name += ' ';

  // The chunk is the document with an int32 length in front.
  const int32_t length = int32_t(document.size());
  std::string chunk(sizeof length, '\0');
  // The length is copied in native byte order, so a 300-byte document gives a 304-byte chunk.
  std::memcpy(chunk.data(), &length, sizeof length);
  chunk += document;

  CFMutableDictionaryRef dict = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  // The dictionary retains what it stores, so each key and value is released right after it is
  // set.
  const auto putInt = [&](const char* key, SInt32 v) {
    CFStringRef k = CFTextCreate(key);
    CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &v);
    CFDictionarySetValue(dict, k, n);
    CFRelease(n);
    CFRelease(k);
  };
  putInt("version", SInt32(Version()));
  putInt("type", SInt32(desc.componentType));
  putInt("subtype", SInt32(desc.componentSubType));
  putInt("manufacturer", SInt32(desc.componentManufacturer));
  CFStringRef nameKey = CFTextCreate("name");
  CFStringRef nameValue = CFTextCreate(name);
  CFDictionarySetValue(dict, nameKey, nameValue);
  CFRelease(nameValue);
  CFRelease(nameKey);
  CFStringRef dataKey = CFTextCreate("data");
  CFDataRef data =
      CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(chunk.data()), CFIndex(chunk.size()));
  CFDictionarySetValue(dict, dataKey, data);
  CFRelease(data);
  CFRelease(dataKey);

  CFPropertyListRef plist = dict;
  // The unit's status for the restore is returned after the host's own reference to the dictionary
  // is released.
  const OSStatus err =
      AudioUnitSetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &plist, sizeof plist);
  CFRelease(dict);
  return err;
}

std::string HostUnit::SaveState() const
{
  CFPropertyListRef plist = nullptr;
  UInt32 size = sizeof plist;
  if (AudioUnitGetProperty(mUnit, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &plist, &size) != noErr ||
      !plist)
    return std::string();
  std::string document;
  // Only a dictionary whose data value is CFData yields a document; any other shape gives an empty
  // string.
  if (CFGetTypeID(plist) == CFDictionaryGetTypeID())
  {
    CFStringRef key = CFTextCreate("data");
    const void* value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist), key);
    CFRelease(key);
    if (value && CFGetTypeID(value) == CFDataGetTypeID())
    {
      auto data = static_cast<CFDataRef>(value);
      const CFIndex n = CFDataGetLength(data);
      const UInt8* bytes = CFDataGetBytePtr(data);
      int32_t length = 0;
      if (n >= CFIndex(sizeof length))
      {
        std::memcpy(&length, bytes, sizeof length);
        // The stored length must be positive and fit in the data: with 10 bytes and a length of 6,
        // the 6 bytes after the prefix are taken.
        if (length > 0 && CFIndex(sizeof length) + length <= n)
        {
          document.assign(reinterpret_cast<const char*>(bytes) + sizeof length, size_t(length));
          // Cut at the first NUL, so any bytes after one inside the stated length are dropped.
          document.resize(strnlen(document.c_str(), document.size()));
        }
      }
    }
  }
  CFRelease(plist);
  return document;
}

void HostUnit::SetStreamFormat(AudioUnitScope scope, AudioUnitElement element, Float64 sampleRate)
{
  AudioStreamBasicDescription f{};
  f.mSampleRate = sampleRate;
  f.mFormatID = kAudioFormatLinearPCM;
  // Non-interleaved float gives each of the two channels its own buffer, so a packet and a frame
  // are each one 4-byte sample.
  f.mFormatFlags = kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved;
  f.mBytesPerPacket = 4;
  f.mFramesPerPacket = 1;
  f.mBytesPerFrame = 4;
  f.mChannelsPerFrame = 2;
  f.mBitsPerChannel = 32;
  // A refused format is a host-side failure with exit status 1, and the message names the rate.
  if (OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, scope, element, &f, sizeof f))
    throw HostError("the plug-in refuses a stereo stream format at " + std::to_string(sampleRate) + " Hz (" +
                        Status(err) + ")",
                    1);
}

void HostUnit::Prepare(Float64 sampleRate, bool withSidechain, UInt32 maxFrames)
{
  // Configure throws on any refusal, so Initialize is reached only once every setting has been
  // accepted.
  Configure(sampleRate, withSidechain, maxFrames);
  if (OSStatus err = Initialize())
    throw HostError("the plug-in does not initialise (" + Status(err) + ")", 1);
}

OSStatus HostUnit::Initialize()
{
  // Once initialization has succeeded, later calls return noErr without calling the unit.
  if (mInitialized)
    return noErr;
  const OSStatus err = AudioUnitInitialize(mUnit);
  // mInitialized follows the unit's result, so the destructor and Uninitialize only undo a
  // successful initialization.
  mInitialized = err == noErr;
  return err;
}

void HostUnit::Uninitialize()
{
  if (mInitialized)
    AudioUnitUninitialize(mUnit);
  mInitialized = false;
}

OSStatus HostUnit::Reset() { return AudioUnitReset(mUnit, kAudioUnitScope_Global, 0); }

void HostUnit::Configure(Float64 sampleRate, bool withSidechain, UInt32 maxFrames)
{
  if (OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0,
                                          &sampleRate, sizeof sampleRate))
    throw HostError("the plug-in refuses the sample rate (" + Status(err) + ")", 1);
  SetStreamFormat(kAudioUnitScope_Input, 0, sampleRate);
  if (withSidechain)
    SetStreamFormat(kAudioUnitScope_Input, 1, sampleRate);
  SetStreamFormat(kAudioUnitScope_Output, 0, sampleRate);
  if (OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0,
                                          &maxFrames, sizeof maxFrames))
    throw HostError("the plug-in refuses a block of " + std::to_string(maxFrames) + " frames (" + Status(err) + ")",
                    1);
  // The scratch holds maxFrames samples for each of two channels on each of two input buses, for
  // InputProc to use when the unit gives buffers without memory.
  mScratch.assign(size_t(maxFrames) * 4, 0.0f);

  const AURenderCallbackStruct callback{InputProc, this};
  // There is one callback per input bus: bus 0 for the main input, and bus 1 for the side-chain
  // when there is one.
  for (AudioUnitElement bus = 0; bus < (withSidechain ? 2u : 1u); ++bus)
    if (OSStatus err = AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, bus,
                                            &callback, sizeof callback))
      throw HostError("the plug-in refuses an input callback (" + Status(err) + ")", 1);
}

OSStatus HostUnit::InputProc(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32 bus,
                             UInt32 frames, AudioBufferList* io)
{
  auto* self = static_cast<HostUnit*>(refCon);
  if (!io)
    return paramErr;
  // A pull of bus 0 reads mIn and a pull of bus 1 reads mSidechain; any other bus, a null source
  // or a channel beyond two is filled with zeros.
  const float* const* src = bus == 0 ? self->mIn : (bus == 1 ? self->mSidechain : nullptr);
  for (UInt32 k = 0; k < io->mNumberBuffers; ++k)
  {
    AudioBuffer& b = io->mBuffers[k];
    if (!b.mData)
    {
      // Channel k of bus b takes scratch slot 2b+k: bus 1, channel 1 at 512 frames starts at 1536
      // and ends at 2048, within 4 × 512. A slot that would run past the scratch returns paramErr.
      if (size_t(bus * 2 + k + 1) * frames > self->mScratch.size())
        return paramErr;
      b.mData = self->mScratch.data() + size_t(bus * 2 + k) * frames;
      b.mDataByteSize = frames * sizeof(float);
    }
    auto* dst = static_cast<float*>(b.mData);
    const float* s = (src && k < 2) ? src[k] : nullptr;
    // memmove copes with a unit that passes the source block itself as its buffer.
    if (s)
      std::memmove(dst, s, frames * sizeof(float));
    else
      std::memset(dst, 0, frames * sizeof(float));
  }
  return noErr;
}

void HostUnit::Render(UInt32 frames, const float* const* in, const float* const* sidechain, float* const* out)
{
  if (const OSStatus err = RenderBlock(frames, in, sidechain, out))
    throw HostError("the plug-in failed to render (" + Status(err) + ")", 1);
}

OSStatus HostUnit::RenderBlock(UInt32 frames, const float* const* in, const float* const* sidechain,
                               float* const* out)
{
  // These are set only for the duration of AudioUnitRender, which calls InputProc to read them,
  // and they are cleared after it returns.
  mIn = in;
  mSidechain = sidechain;
  AudioTimeStamp ts{};
  ts.mSampleTime = mSampleTime;
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  AudioBufferListN<2> list;
  AudioBufferList* io = list.get();
  io->mNumberBuffers = 2;
  for (UInt32 k = 0; k < 2; ++k)
    io->mBuffers[k] = AudioBuffer{1, frames * UInt32(sizeof(float)), out[k]};
  AudioUnitRenderActionFlags flags = 0;
  const OSStatus err = AudioUnitRender(mUnit, &flags, &ts, 0, frames, io);
  mIn = nullptr;
  mSidechain = nullptr;
  if (err != noErr)
    return err;
  // A unit may render into memory of its own.
  for (UInt32 k = 0; k < 2; ++k)
    if (io->mBuffers[k].mData != out[k])
      std::memcpy(out[k], io->mBuffers[k].mData, frames * sizeof(float));
  // The timestamp advances only after a successful render, by the frames rendered: 512 after one
  // block of 512, then 1024.
  mSampleTime += frames;
  return noErr;
}
