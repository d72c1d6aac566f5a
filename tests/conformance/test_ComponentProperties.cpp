// Host validation: every property a host requires, recommends or may use is
// answered with the right size, writability and result in each scope; the
// writable ones take a valid value and the others refuse writes.
#include "NubrikHost.h"

#include <cstring>

namespace
{
// Short aliases keep each row of the case tables on one line.
constexpr AudioUnitScope kGlobal = kAudioUnitScope_Global;
constexpr AudioUnitScope kIn = kAudioUnitScope_Input;
constexpr AudioUnitScope kOut = kAudioUnitScope_Output;

// One expected answer for a property at one scope and element, first from GetPropertyInfo and then
// from GetProperty.
struct PropertyCase
{
  AudioUnitPropertyID id;
  AudioUnitScope scope;
  AudioUnitElement element;
  OSStatus infoResult;  // GetPropertyInfo
  // Also the room GetProperty is given, and the size it must report back; 0 gives the whole
  // 1024-byte buffer instead.
  UInt32 size;          // answered when infoResult is 0
  bool writable;
  OSStatus getResult;  // GetProperty with room for `size` bytes
};

// Returns what a read handed over that the host owns.
void ReleaseAnswer(AudioUnitPropertyID id, void* data)
{
  switch (id)
  {
    case kAudioUnitProperty_ClassInfo:
    case kAudioUnitProperty_FactoryPresets:
    case kAudioUnitProperty_ParameterValueStrings:
    case kAudioUnitProperty_ElementName:
      // These four answer a single CF reference at the start of the buffer; a null reference is
      // skipped.
      if (CFTypeRef object = *static_cast<CFTypeRef*>(data))
        CFRelease(object);
      break;
    // A preset answer holds its name as a CFString inside the AUPreset.
    case kAudioUnitProperty_CurrentPreset:
    case kAudioUnitProperty_PresentPreset:
      if (CFStringRef name = static_cast<AUPreset*>(data)->presetName)
        CFRelease(name);
      break;
    // The view info holds a bundle URL and its class names; only the first class slot is looked at
    // here.
    case kAudioUnitProperty_CocoaUI:
    {
      auto* info = static_cast<AudioUnitCocoaViewInfo*>(data);
      if (info->mCocoaAUViewBundleLocation)
        CFRelease(info->mCocoaAUViewBundleLocation);
      if (info->mCocoaAUViewClass[0])
        CFRelease(info->mCocoaAUViewClass[0]);
      break;
    }
    // ParameterInfo can carry two strings, the name and the unit name, and each is released when
    // present.
    case kAudioUnitProperty_ParameterInfo:
    {
      auto* info = static_cast<AudioUnitParameterInfo*>(data);
      if (info->cfNameString)
        CFRelease(info->cfNameString);
      if (info->unitName)
        CFRelease(info->unitName);
      break;
    }
    case kAudioUnitProperty_ParameterStringFromValue:
      if (CFStringRef text = static_cast<AudioUnitParameterStringFromValue*>(data)->outString)
        CFRelease(text);
      break;
    case kAudioUnitProperty_ParameterIDName:
      if (CFStringRef name = static_cast<AudioUnitParameterIDName*>(data)->outName)
        CFRelease(name);
      break;
    default:
      break;
  }
}

class ComponentProperties : public NubrikHost
{
protected:
  // Checks one row. Writability and size count only when the info call succeeds. The get result is
  // always compared; the size is compared only when the get succeeds.
  void Check(const PropertyCase& c)
  {
    SCOPED_TRACE(::testing::Message() << "property " << c.id << " scope " << c.scope << " element " << c.element);
    // A sentinel: if the unit reported success without writing the size, the size comparison fails
    // instead of passing on a leftover 0.
    UInt32 size = 0xDEADu;
    Boolean writable = false;
    EXPECT_EQ(AudioUnitGetPropertyInfo(mUnit, c.id, c.scope, c.element, &size, &writable), c.infoResult);
    if (c.infoResult == noErr)
    {
      EXPECT_EQ(size, c.size);
      // Boolean is a byte, so it is turned into bool before being compared with the row's flag.
      EXPECT_EQ(bool(writable), c.writable);
    }

    // Zeroed so that request structures the unit reads in place, such as a parameter id with null
    // pointers, start at id 0 with null pointers.
    alignas(16) unsigned char data[1024] = {};
    // Example: ParameterList on the input scope has size 0, so it gets 1024 bytes of room and must
    // still report 0 back.
    size = c.size ? c.size : UInt32(sizeof(data));
    const OSStatus r = AudioUnitGetProperty(mUnit, c.id, c.scope, c.element, data, &size);
    EXPECT_EQ(r, c.getResult);
    // Only a successful read hands anything over, so only then is the answer released.
    if (r == noErr)
    {
      EXPECT_EQ(size, c.size);
      ReleaseAnswer(c.id, data);
    }
  }

  void CheckAll(const std::vector<PropertyCase>& cases)
  {
    for (const PropertyCase& c : cases)
      Check(c);
  }

  // Reads one fixed-size property, and requires the reported size to equal exactly sizeof(T).
  template <class T>
  T Read(AudioUnitPropertyID id, AudioUnitScope scope = kGlobal, AudioUnitElement element = 0)
  {
    T value{};
    UInt32 size = sizeof(value);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, id, scope, element, &value, &size), noErr) << id;
    EXPECT_EQ(size, sizeof(value)) << id;
    return value;
  }
};
}  // namespace

TEST_F(ComponentProperties, RequiredPropertiesAnswerInEveryScope)
{
  constexpr OSStatus kBadProperty = kAudioUnitErr_InvalidProperty;
  constexpr OSStatus kBadElement = kAudioUnitErr_InvalidElement;
  // 480 bytes is 120 four-byte parameter ids. Parameter elements 0 to 119 answer and 120 is an
  // invalid element. Input elements 0 and 1 answer, element 2 is refused, and output has only
  // element 0. FastDispatch answers Render, SetParameter and GetParameter but refuses Reset. Every
  // StreamFormat row is 40 bytes, the size of an AudioStreamBasicDescription.
  CheckAll({
      {kAudioUnitProperty_ClassInfo, kGlobal, 0, noErr, 8, true, noErr},
      {kAudioUnitProperty_MakeConnection, kGlobal, 0, noErr, 16, true, noErr},
      {kAudioUnitProperty_MakeConnection, kIn, 1, noErr, 16, true, noErr},
      {kAudioUnitProperty_MakeConnection, kOut, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_SampleRate, kGlobal, 0, noErr, 8, true, noErr},
      {kAudioUnitProperty_SampleRate, kIn, 0, noErr, 8, true, noErr},
      {kAudioUnitProperty_SampleRate, kOut, 0, noErr, 8, true, noErr},
      {kAudioUnitProperty_ParameterList, kGlobal, 0, noErr, 480, false, noErr},
      {kAudioUnitProperty_ParameterList, kIn, 0, noErr, 0, false, noErr},
      {kAudioUnitProperty_ParameterList, kOut, 0, noErr, 0, false, noErr},
      {kAudioUnitProperty_ParameterInfo, kGlobal, 0, noErr, 104, false, noErr},
      {kAudioUnitProperty_ParameterInfo, kGlobal, 119, noErr, 104, false, noErr},
      {kAudioUnitProperty_ParameterInfo, kGlobal, 120, kBadElement, 0, false, kBadElement},
      {kAudioUnitProperty_ParameterInfo, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_FastDispatch, kGlobal, kAudioUnitRenderSelect, noErr, 8, false, noErr},
      {kAudioUnitProperty_FastDispatch, kGlobal, kAudioUnitSetParameterSelect, noErr, 8, false, noErr},
      {kAudioUnitProperty_FastDispatch, kGlobal, kAudioUnitGetParameterSelect, noErr, 8, false, noErr},
      {kAudioUnitProperty_FastDispatch, kGlobal, kAudioUnitResetSelect, kBadElement, 0, false, kBadElement},
      {kAudioUnitProperty_StreamFormat, kIn, 0, noErr, 40, true, noErr},
      {kAudioUnitProperty_StreamFormat, kIn, 1, noErr, 40, true, noErr},
      {kAudioUnitProperty_StreamFormat, kOut, 0, noErr, 40, true, noErr},
      {kAudioUnitProperty_StreamFormat, kGlobal, 0, noErr, 40, true, noErr},
      {kAudioUnitProperty_StreamFormat, kIn, 2, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_StreamFormat, kOut, 1, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_StreamFormat, kAudioUnitScope_Group, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_ElementCount, kGlobal, 0, noErr, 4, false, noErr},
      {kAudioUnitProperty_ElementCount, kIn, 0, noErr, 4, false, noErr},
      {kAudioUnitProperty_ElementCount, kOut, 0, noErr, 4, false, noErr},
      {kAudioUnitProperty_Latency, kGlobal, 0, noErr, 8, false, noErr},
      {kAudioUnitProperty_Latency, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_SupportedNumChannels, kGlobal, 0, noErr, 8, false, noErr},
      {kAudioUnitProperty_SupportedNumChannels, kOut, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_MaximumFramesPerSlice, kGlobal, 0, noErr, 4, true, noErr},
      {kAudioUnitProperty_MaximumFramesPerSlice, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_TailTime, kGlobal, 0, noErr, 8, false, noErr},
      {kAudioUnitProperty_TailTime, kOut, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_LastRenderError, kGlobal, 0, noErr, 4, false, noErr},
      {kAudioUnitProperty_LastRenderError, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_SetRenderCallback, kIn, 0, noErr, 16, true, noErr},
      {kAudioUnitProperty_SetRenderCallback, kIn, 1, noErr, 16, true, noErr},
      {kAudioUnitProperty_SetRenderCallback, kGlobal, 0, noErr, 16, true, noErr},
      {kAudioUnitProperty_SetRenderCallback, kIn, 2, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_SetRenderCallback, kOut, 0, kBadProperty, 0, false, kBadProperty},
  });

  // Defaults before anything is set: 44.1 kHz, 1024 frames per slice, no latency, no tail and no
  // render error.
  EXPECT_EQ(Read<Float64>(kAudioUnitProperty_SampleRate), 44100.0);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_ElementCount, kGlobal), 1u);
  // Two input elements, main and aux; one global element and one output element.
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_ElementCount, kIn), 2u);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_ElementCount, kOut), 1u);
  EXPECT_EQ(Read<Float64>(kAudioUnitProperty_Latency), 0.0);
  EXPECT_EQ(Read<Float64>(kAudioUnitProperty_TailTime), 0.0);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_MaximumFramesPerSlice), 1024u);
  EXPECT_EQ(Read<OSStatus>(kAudioUnitProperty_LastRenderError), noErr);

  // The 8 bytes in the table are two AUChannelInfo pairs: stereo in to stereo out, and four inputs
  // (main plus aux) to stereo out.
  AUChannelInfo channels[2] = {};
  UInt32 size = sizeof(channels);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_SupportedNumChannels, kGlobal, 0, channels, &size), noErr);
  EXPECT_EQ(channels[0].inChannels, 2);
  EXPECT_EQ(channels[0].outChannels, 2);
  EXPECT_EQ(channels[1].inChannels, 4);
  EXPECT_EQ(channels[1].outChannels, 2);

  // The list must be the ids 0 to 119 in order, so a parameter's id equals its index.
  AudioUnitParameterID ids[validation::kParameterCount] = {};
  size = sizeof(ids);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterList, kGlobal, 0, ids, &size), noErr);
  for (UInt32 i = 0; i < validation::kParameterCount; ++i)
    EXPECT_EQ(ids[i], i);
}

TEST_F(ComponentProperties, RecommendedPropertiesAnswerInEveryScope)
{
  constexpr OSStatus kBadProperty = kAudioUnitErr_InvalidProperty;
  // 8 bytes is a single reference, and 16 is an AUPreset (number plus name reference).
  // HostCallbacks is 40 bytes and writable; BypassEffect and OfflineRender are 4-byte flags.
  CheckAll({
      {kAudioUnitProperty_FactoryPresets, kGlobal, 0, noErr, 8, false, noErr},
      {kAudioUnitProperty_CurrentPreset, kGlobal, 0, noErr, 16, true, noErr},
      {kAudioUnitProperty_PresentPreset, kGlobal, 0, noErr, 16, true, noErr},
      {kAudioUnitProperty_BypassEffect, kGlobal, 0, noErr, 4, true, noErr},
      {kAudioUnitProperty_BypassEffect, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_OfflineRender, kGlobal, 0, noErr, 4, true, noErr},
      {kAudioUnitProperty_OfflineRender, kOut, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_CocoaUI, kGlobal, 0, noErr, 16, false, noErr},
      {kAudioUnitProperty_HostCallbacks, kGlobal, 0, noErr, 40, true, noErr},
      {kAudioUnitProperty_HostCallbacks, kIn, 0, kBadProperty, 0, false, kBadProperty},
      // The bus names are only made when a host asks with memory for one.
      {kAudioUnitProperty_ElementName, kOut, 0, kBadProperty, 8, false, noErr},
      {kAudioUnitProperty_ElementName, kIn, 1, kBadProperty, 8, false, noErr},
  });

  // With no preset chosen yet, the unit reports preset 0 named "Init". The name belongs to the
  // host, so it is released.
  const AUPreset current = Read<AUPreset>(kAudioUnitProperty_PresentPreset);
  EXPECT_EQ(current.presetNumber, 0);
  EXPECT_EQ(TextOf(current.presetName), "Init");
  CFRelease(current.presetName);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_BypassEffect), 0u);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_OfflineRender), 0u);

  // The view info names one view class and a bundle URL whose path must lie inside the component's
  // bundle. The copied path and both objects in the answer are released here.
  const AudioUnitCocoaViewInfo view = Read<AudioUnitCocoaViewInfo>(kAudioUnitProperty_CocoaUI);
  EXPECT_EQ(TextOf(view.mCocoaAUViewClass[0]), "Nubrik_View");
  ASSERT_NE(view.mCocoaAUViewBundleLocation, nullptr);
  CFStringRef path = CFURLCopyFileSystemPath(view.mCocoaAUViewBundleLocation, kCFURLPOSIXPathStyle);
  EXPECT_NE(TextOf(path).find("Nubrik.component"), std::string::npos) << TextOf(path);
  CFRelease(path);
  CFRelease(view.mCocoaAUViewBundleLocation);
  CFRelease(view.mCocoaAUViewClass[0]);

  // A valid bus answers its name. An element past the two inputs fails with InvalidElement; the
  // global scope fails with InvalidScope and expects an empty text.
  struct NameCase
  {
    AudioUnitScope scope;
    AudioUnitElement element;
    OSStatus result;
    const char* name;
  };
  for (const NameCase& c : {NameCase{kIn, 0, noErr, "main input"}, NameCase{kIn, 1, noErr, "aux input"},
                            NameCase{kOut, 0, noErr, "output"}, NameCase{kIn, 2, kAudioUnitErr_InvalidElement, ""},
                            NameCase{kGlobal, 0, kAudioUnitErr_InvalidScope, ""}})
  {
    CFStringRef name = nullptr;
    UInt32 size = sizeof(name);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ElementName, c.scope, c.element, &name, &size),
              c.result);
    EXPECT_EQ(TextOf(name), c.name);
    if (name)
      CFRelease(name);
  }
}

TEST_F(ComponentProperties, OptionalPropertiesAnswerInEveryScope)
{
  constexpr OSStatus kBadProperty = kAudioUnitErr_InvalidProperty;
  constexpr OSStatus kBadElement = kAudioUnitErr_InvalidElement;
  const AudioUnitElement freq1 = 7;  // a parameter without value texts
  // Value texts exist for parameter 0, are refused for parameter 7, and element 120 is out of
  // range. GetUIComponentList's 20 bytes are one ComponentDescription. ClumpName answers its info
  // but refuses the read with PropertyNotInUse. The last four ids must be unknown to this effect.
  CheckAll({
      {kAudioUnitProperty_ParameterValueStrings, kGlobal, 0, noErr, 8, false, noErr},
      {kAudioUnitProperty_ParameterValueStrings, kGlobal, freq1, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_ParameterValueStrings, kGlobal, 120, kBadElement, 0, false, kBadElement},
      {kAudioUnitProperty_ParameterValueStrings, kIn, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_GetUIComponentList, kGlobal, 0, noErr, 20, false, noErr},
      {kAudioUnitProperty_AudioChannelLayout, kOut, 0, kAudioUnitErr_InvalidPropertyValue, 0, false,
       kAudioUnitErr_InvalidPropertyValue},
      {kAudioUnitProperty_SupportedChannelLayoutTags, kOut, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_ParameterStringFromValue, kGlobal, 0, noErr, 24, false, noErr},
      {kAudioUnitProperty_ParameterIDName, kGlobal, 0, noErr, 16, false, noErr},
      {kAudioUnitProperty_ParameterClumpName, kGlobal, 0, noErr, 16, false, kAudioUnitErr_PropertyNotInUse},
      {kAudioUnitProperty_ParameterValueFromString, kGlobal, 0, noErr, 24, false, noErr},
      {kMusicDeviceProperty_InstrumentCount, kGlobal, 0, kBadProperty, 0, false, kBadProperty},
      {kAudioUnitProperty_AUHostIdentifier, kGlobal, 0, kBadProperty, 0, false, kBadProperty},
      {45, kGlobal, 0, kBadProperty, 0, false, kBadProperty},
      {9999, kGlobal, 0, kBadProperty, 0, false, kBadProperty},
  });

  // A parameter without value texts answers size 0 with its refusal.
  UInt32 size = 99;
  // The writable pointer is null here, so the unit must accept a missing out-parameter. The size
  // goes in as 99 and must come back as 0.
  EXPECT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_ParameterValueStrings, kGlobal, freq1, &size, nullptr),
            kBadProperty);
  EXPECT_EQ(size, 0u);

  const auto ui = Read<ComponentDescription>(kAudioUnitProperty_GetUIComponentList);
  EXPECT_EQ(ui.componentType, NubrikFourCC("auvw"));
  EXPECT_EQ(ui.componentSubType, NubrikFourCC("Zq58"));
  EXPECT_EQ(ui.componentManufacturer, NubrikFourCC("Zqmv"));

  // No parameter belongs to a group, so no clump has a name.
  for (UInt32 clump : {0u, 1u, 2u})
  {
    // The name pointer goes in null and must stay null after each refusal.
    AudioUnitParameterNameInfo q{clump, kAudioUnitParameterName_Full, nullptr};
    size = sizeof(q);
    EXPECT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterClumpName, kGlobal, 0, &q, &size),
              kAudioUnitErr_PropertyNotInUse);
    EXPECT_EQ(q.outName, nullptr);
  }
}

TEST_F(ComponentProperties, WritablePropertiesTakeValidValuesAndTheOthersRefuseWrites)
{
  // The lambda binds the fixture's unit, so each call below names only the property, scope,
  // element and value.
  auto set = [&](AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                 UInt32 size) { return AudioUnitSetProperty(mUnit, id, scope, element, data, size); };

  const Float64 rate = 48000.0;
  // Each write that has a readable value is read back, so a write that was accepted but then
  // ignored fails.
  EXPECT_EQ(set(kAudioUnitProperty_SampleRate, kGlobal, 0, &rate, sizeof(rate)), noErr);
  EXPECT_EQ(Read<Float64>(kAudioUnitProperty_SampleRate), 48000.0);
  const UInt32 frames = 512, on = 1, off = 0;
  EXPECT_EQ(set(kAudioUnitProperty_MaximumFramesPerSlice, kGlobal, 0, &frames, sizeof(frames)), noErr);
  EXPECT_EQ(Read<UInt32>(kAudioUnitProperty_MaximumFramesPerSlice), 512u);
  // Each flag is turned on and back off, which leaves the unit at its defaults for the writes that
  // follow.
  for (AudioUnitPropertyID id : {kAudioUnitProperty_BypassEffect, kAudioUnitProperty_OfflineRender})
  {
    EXPECT_EQ(set(id, kGlobal, 0, &on, sizeof(on)), noErr);
    EXPECT_EQ(Read<UInt32>(id), 1u);
    EXPECT_EQ(set(id, kGlobal, 0, &off, sizeof(off)), noErr);
    EXPECT_EQ(Read<UInt32>(id), 0u);
  }
  // A zeroed HostCallbackInfo, with every callback null, must still be accepted.
  const HostCallbackInfo callbacks{};
  EXPECT_EQ(set(kAudioUnitProperty_HostCallbacks, kGlobal, 0, &callbacks, sizeof(callbacks)), noErr);
  // The preset is chosen by number alone, with a null name; reading it back must give "Presence",
  // whose name string the host then releases.
  const AUPreset presence{1, nullptr};
  EXPECT_EQ(set(kAudioUnitProperty_CurrentPreset, kGlobal, 0, &presence, sizeof(presence)), noErr);
  AUPreset current = Read<AUPreset>(kAudioUnitProperty_CurrentPreset);
  EXPECT_EQ(current.presetNumber, 1);
  EXPECT_EQ(TextOf(current.presetName), "Presence");
  CFRelease(current.presetName);
  const AUPreset init{0, nullptr};
  // PresentPreset takes the same AUPreset layout, and it goes back to preset 0.
  EXPECT_EQ(set(kAudioUnitProperty_PresentPreset, kGlobal, 0, &init, sizeof(init)), noErr);
  const AudioStreamBasicDescription format = FloatFormat(2, 48000.0);
  EXPECT_EQ(set(kAudioUnitProperty_StreamFormat, kIn, 0, &format, sizeof(format)), noErr);
  // Clearing the callback and the connection, with null pointers, must both be accepted.
  const AURenderCallbackStruct noCallback{nullptr, nullptr};
  EXPECT_EQ(set(kAudioUnitProperty_SetRenderCallback, kIn, 0, &noCallback, sizeof(noCallback)), noErr);
  const AudioUnitConnection noSource{nullptr, 0, 0};
  EXPECT_EQ(set(kAudioUnitProperty_MakeConnection, kIn, 0, &noSource, sizeof(noSource)), noErr);
  // The unit's own saved state must be accepted back, and the copy is released afterwards.
  CFPropertyListRef state = validation::CopyClassInfo(mUnit);
  EXPECT_EQ(validation::SetClassInfo(mUnit, state), noErr);
  CFRelease(state);
  // The host name is created here and released once the write returns.
  CFStringRef hostName = CFStringCreateWithCString(nullptr, "Validator", kCFStringEncodingUTF8);
  const AUHostIdentifier host{hostName, AUNumVersion{0, 0x80, 0x12, 3}};
  EXPECT_EQ(set(kAudioUnitProperty_AUHostIdentifier, kGlobal, 0, &host, sizeof(host)), noErr);
  CFRelease(hostName);

  // Zero-filled input: each read-only property must be refused with InvalidProperty, whatever
  // bytes arrive.
  const UInt32 junk[16] = {};
  for (AudioUnitPropertyID id :
       {kAudioUnitProperty_ParameterList, kAudioUnitProperty_ParameterInfo, kAudioUnitProperty_FastDispatch,
        kAudioUnitProperty_ElementCount, kAudioUnitProperty_Latency, kAudioUnitProperty_SupportedNumChannels,
        kAudioUnitProperty_TailTime, kAudioUnitProperty_LastRenderError, kAudioUnitProperty_FactoryPresets,
        kAudioUnitProperty_ElementName, kAudioUnitProperty_CocoaUI, kAudioUnitProperty_GetUIComponentList,
        kAudioUnitProperty_ParameterValueStrings})
    EXPECT_EQ(set(id, kGlobal, 0, junk, sizeof(junk)), kAudioUnitErr_InvalidProperty) << id;
}
