// IPlugAU: the properties a host reads and writes.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"
#include "framework/TextUtils.h"
#include "framework/au/AUPresetRecord.h"
#include "framework/au/CFText.h"
#include "platform/audiounit/Gestalt.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// 1 << 20 = 1048576 frames is the largest slice size SetProperty accepts. At 4 bytes a sample that
// is 4 MiB per channel, so byte counts stay well inside UInt32.
constexpr UInt32 kMaxBlockSize = 1u << 20;

bool IsGlobal(AudioUnitScope scope) { return scope == kAudioUnitScope_Global; }
}

IParam* IPlugAU::GetHostParam(AudioUnitParameterID paramID) const
{
  // IDs are the indexes 0 .. mNumParamsForHost-1. The unsigned compare also turns a negative count
  // into an empty range, so any ID outside it gives null.
  return paramID < UInt32(mNumParamsForHost) ? GetParam(int(paramID)) : nullptr;
}

// Group names are turned into 1-based clump IDs, with 0 meaning no group. An unseen name is
// appended to mParamGroups. For example, with groups Filter and Amp, "Amp" gives 2 and a new "Env"
// is added and gives 3. The ParameterClumpName case maps an ID back by subtracting 1.
int IPlugAU::ClumpIDFor(const char* groupName)
{
  if (!groupName || !*groupName)
    return 0;
  int found = -1;
  for (int i = 0; i < mParamGroups.GetSize(); ++i)
    if (std::strcmp(mParamGroups.Get(i), groupName) == 0)
      found = i;
  if (found < 0)
  {
    mParamGroups.Add(groupName);
    found = mParamGroups.GetSize() - 1;
  }
  return found + 1;
}

ComponentResult IPlugAU::SetParameterInfo(AudioUnitElement element, AudioUnitParameterInfo* info)
{
  IParam* param = GetHostParam(element);
  if (!param)
    return kAudioUnitErr_InvalidElement;
  // The record is zeroed first, so unit name, clump ID and any other field not set below read as
  // zero or null.
  std::memset(info, 0, sizeof(*info));
  // CFNameRelease tells the host it owns the CF strings created below and must release them.
  info->flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
                kAudioUnitParameterFlag_HasCFNameString | kAudioUnitParameterFlag_IsHighResolution |
                kAudioUnitParameterFlag_CFNameRelease;
  if (!param->GetCanAutomate())
    info->flags |= kAudioUnitParameterFlag_NonRealTime;
  if (param->GetIsMeta())
    info->flags |= kAudioUnitParameterFlag_IsElementMeta;
  if (param->GetNDisplayTexts() > 0)
    info->flags |= kAudioUnitParameterFlag_ValuesHaveStrings;

  const char* name = param->GetNameForHost();
  CopyTextBounded(info->name, name);
  info->cfNameString = NewCFString(name);

  switch (param->Type())
  {
    case IParam::kTypeInt:
    case IParam::kTypeEnum:
      info->unit = kAudioUnitParameterUnit_Indexed;
      break;
    case IParam::kTypeBool:
      info->unit = kAudioUnitParameterUnit_Boolean;
      break;
    default:
    {
      const char* label = param->GetLabelForHost();
      if (label && *label)
      {
        info->unit = kAudioUnitParameterUnit_CustomUnit;
        info->unitName = NewCFString(label);
      }
      else
        info->unit = kAudioUnitParameterUnit_Generic;
      break;
    }
  }

  double lo, hi;
  param->GetBounds(&lo, &hi);
  info->minValue = AudioUnitParameterValue(lo);
  info->maxValue = AudioUnitParameterValue(hi);
  // The default reported is the parameter's current value, not a fixed default.
  info->defaultValue = AudioUnitParameterValue(param->Value());

  const char* group = param->GetParamGroupForHost();
  if (group && *group)
  {
    info->flags |= kAudioUnitParameterFlag_HasClump;
    info->clumpID = UInt32(ClumpIDFor(group));
  }
  return noErr;
}

ComponentResult IPlugAU::GetProperty(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32* size, Boolean* writable, void* data)
{
  Trace("GetProperty", __LINE__, "(%u:%s):(%u:%s):%u", propID, AUPropertyName(int(propID)), scope,
        AUScopeName(int(scope)), element);
  // If the host passes no size pointer, a local one takes the answer. room is then 0, so any
  // request that also passes data fails the size check.
  UInt32 localSize = 0;
  if (!size)
    size = &localSize;
  // The room the host gave for data; what it asks for is checked against it.
  const UInt32 room = data ? *size : 0;
// Every answered property first writes the size it needs to *size. A call without data is only a
// size query. A call with data and too little room fails before anything is written.
#define ANSWER_SIZE(n)                                 \
  do                                                   \
  {                                                    \
    *size = UInt32(n);                                 \
    if (data && room < UInt32(n))                      \
      return kAudioUnitErr_InvalidPropertyValue;       \
  } while (0)
#define WRITABLE()      \
  do                    \
  {                     \
    if (writable)       \
      *writable = true; \
  } while (0)

  switch (propID)
  {
    case kAudioUnitProperty_ClassInfo:
    {
      ANSWER_SIZE(sizeof(CFPropertyListRef));
      WRITABLE();
      // GetState fills a property list that the host receives through data; the answer is marked
      // writable because SetProperty accepts ClassInfo.
      if (data)
        return GetState(static_cast<CFPropertyListRef*>(data));
      return noErr;
    }
    case kAudioUnitProperty_MakeConnection:
      if (!IsGlobal(scope) && scope != kAudioUnitScope_Input)
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(AudioUnitConnection));
      WRITABLE();
      return noErr;
    case kAudioUnitProperty_SampleRate:
      ANSWER_SIZE(sizeof(Float64));
      WRITABLE();
      if (data)
        *static_cast<Float64*>(data) = mSampleRate;
      return noErr;
    case kAudioUnitProperty_ParameterList:
    {
      // Parameter IDs are just 0 .. n-1. Any non-global scope answers with an empty list and size
      // 0.
      const int n = IsGlobal(scope) ? mNumParamsForHost : 0;
      ANSWER_SIZE(sizeof(AudioUnitParameterID) * size_t(n));
      if (data)
        for (int i = 0; i < n; ++i)
          static_cast<AudioUnitParameterID*>(data)[i] = AudioUnitParameterID(i);
      return noErr;
    }
    case kAudioUnitProperty_ParameterInfo:
    {
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      if (!GetHostParam(element))
        return kAudioUnitErr_InvalidElement;
      ANSWER_SIZE(sizeof(AudioUnitParameterInfo));
      if (data)
        return SetParameterInfo(element, static_cast<AudioUnitParameterInfo*>(data));
      return noErr;
    }
    case kAudioUnitProperty_FastDispatch:
    {
      // For FastDispatch the element is the selector. GetProc knows only the get-parameter,
      // set-parameter and render selectors, and anything else is an invalid element.
      void* proc = GetProc(int(element));
      if (!proc)
        return kAudioUnitErr_InvalidElement;
      ANSWER_SIZE(sizeof(void*));
      if (data)
        *static_cast<void**>(data) = proc;
      return noErr;
    }
    case kAudioUnitProperty_StreamFormat:
    {
      // Elements at or above 0x80000000 are refused before the cast to int could make them
      // negative.
      const BusChannels* bus = element < 0x7FFFFFFFu ? GetBus(scope, int(element)) : nullptr;
      if (!bus)
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(AudioStreamBasicDescription));
      WRITABLE();
      if (data)
        PutDefaultStreamFormat(static_cast<AudioStreamBasicDescription*>(data), mSampleRate,
                               bus->mNHostChannels < 0 ? bus->mNPlugChannels : bus->mNHostChannels);
      return noErr;
    }
    case kAudioUnitProperty_ElementCount:
    {
      ANSWER_SIZE(sizeof(UInt32));
      if (data)
      {
        UInt32 n = 0;
        // Global scope always has one element. A scope that is neither input nor output answers 0.
        if (IsGlobal(scope))
          n = 1;
        else if (scope == kAudioUnitScope_Input)
          n = UInt32(mInBuses.GetSize());
        else if (scope == kAudioUnitScope_Output)
          n = UInt32(mOutBuses.GetSize());
        *static_cast<UInt32*>(data) = n;
      }
      return noErr;
    }
    case kAudioUnitProperty_Latency:
    case kAudioUnitProperty_TailTime:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(Float64));
      if (data)
        *static_cast<Float64*>(data) = mSampleRate > 0.0 ? double(GetLatency()) / mSampleRate : 0.0;
      return noErr;
    case kAudioUnitProperty_SupportedNumChannels:
    {
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      const int n = NChannelIO();
      ANSWER_SIZE(sizeof(AUChannelInfo) * size_t(n));
      if (data)
        for (int i = 0; i < n; ++i)
        {
          const ChannelIO* io = GetChannelIO(i);
          static_cast<AUChannelInfo*>(data)[i] = AUChannelInfo{SInt16(io->mIn), SInt16(io->mOut)};
        }
      return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(UInt32));
      WRITABLE();
      if (data)
        *static_cast<UInt32*>(data) = UInt32(mBlockSize);
      return noErr;
    case kAudioUnitProperty_ParameterValueStrings:
    {
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      IParam* param = GetHostParam(element);
      if (!param)
        return kAudioUnitErr_InvalidElement;
      const int n = param->GetNDisplayTexts();
      // A parameter without display texts has no value strings. The size is set to 0 so the host
      // does not allocate for it.
      if (n == 0)
      {
        *size = 0;
        return kAudioUnitErr_InvalidProperty;
      }
      ANSWER_SIZE(sizeof(CFArrayRef));
      if (data)
      {
        // The array retains each string, so the loop drops its own reference right after
        // appending. The caller owns the returned array.
        CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, n, &kCFTypeArrayCallBacks);
        if (!array)
          return coreFoundationUnknownErr;
        for (int i = 0; i < n; ++i)
        {
          CFStringRef text = NewCFString(param->GetDisplayTextAtIdx(i));
          CFArrayAppendValue(array, text);
          CFRelease(text);
        }
        *static_cast<CFArrayRef*>(data) = array;
      }
      return noErr;
    }
    case kAudioUnitProperty_GetUIComponentList:
      if (!GetGUI())
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(ComponentDescription));
      if (data)
        *static_cast<ComponentDescription*>(data) = ComponentDescription{
            kAudioUnitCarbonViewComponentType, OSType(GetUniqueID()), OSType(GetMfrID()), 0, 0};
      return noErr;
    case kAudioUnitProperty_AudioChannelLayout:
      return kAudioUnitErr_InvalidPropertyValue;
    case kAudioUnitProperty_BypassEffect:
    case kAudioUnitProperty_OfflineRender:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(UInt32));
      WRITABLE();
      if (data)
        *static_cast<UInt32*>(data) =
            (propID == kAudioUnitProperty_BypassEffect ? mIsBypassed : mIsOffline) ? 1 : 0;
      return noErr;
    case kAudioUnitProperty_LastRenderError:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(OSStatus));
      if (data)
        *static_cast<OSStatus*>(data) = noErr;
      return noErr;
    case kAudioUnitProperty_SetRenderCallback:
      if ((!IsGlobal(scope) && scope != kAudioUnitScope_Input) || element >= UInt32(mInBuses.GetSize()))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(AURenderCallbackStruct));
      WRITABLE();
      return noErr;
    case kAudioUnitProperty_FactoryPresets:
    {
      ANSWER_SIZE(sizeof(CFArrayRef));
      if (data)
      {
        // The loop releases its own reference to each name and record after appending. The
        // returned array belongs to the caller.
        CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kAUPresetArrayCallBacks);
        if (!array)
          return coreFoundationUnknownErr;
        for (int i = 0; i < NPresets(); ++i)
        {
          CFStringRef name = NewCFString(GetPresetName(i));
          if (AUPresetRecord* record = AUPresetRecordCreate(kCFAllocatorDefault, i, name))
          {
            CFArrayAppendValue(array, record);
            AUPresetRecordRelease(kCFAllocatorDefault, record);
          }
          CFRelease(name);
        }
        *static_cast<CFArrayRef*>(data) = array;
      }
      return noErr;
    }
    case kAudioUnitProperty_HostCallbacks:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(HostCallbackInfo));
      WRITABLE();
      return noErr;
    case kAudioUnitProperty_CurrentPreset:
    case kAudioUnitProperty_PresentPreset:
      ANSWER_SIZE(sizeof(AUPreset));
      WRITABLE();
      if (data)
        *static_cast<AUPreset*>(data) = AUPreset{mCurrentPresetIdx, NewCFString(GetPresetName(mCurrentPresetIdx))};
      return noErr;
    case kAudioUnitProperty_ElementName:
    {
      const WDL_String* label = nullptr;
      if (scope == kAudioUnitScope_Output)
      {
        if (element >= UInt32(NOutputBusLabels()))
          return kAudioUnitErr_InvalidElement;
        label = GetOutputBusLabel(int(element));
      }
      else if (scope == kAudioUnitScope_Input)
      {
        if (element > 1)
          return kAudioUnitErr_InvalidElement;
        label = GetInputBusLabel(int(element));
      }
      else
        return kAudioUnitErr_InvalidScope;
      ANSWER_SIZE(sizeof(CFStringRef));
      // A size-only query on this property fails even though *size was set.
      if (!data)  // the name is only made when it is asked for
        return kAudioUnitErr_InvalidProperty;
      *static_cast<CFStringRef*>(data) = NewCFString(label ? label->Get() : "");
      return noErr;
    }
    case kAudioUnitProperty_CocoaUI:
    {
      SInt32 osVersion = 0;
      // The Cocoa view is offered only with a GUI and a successful Gestalt system-version query at
      // or above the value tested.
      if (!GetGUI() || Gestalt(gestaltSystemVersion, &osVersion) != noErr || osVersion < 0x1050)
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(AudioUnitCocoaViewInfo));
      if (data)
      {
        CFStringRef bundleID = NewCFString(mOSXBundleID.Get());
        CFBundleRef bundle = CFBundleGetBundleWithIdentifier(bundleID);
        CFRelease(bundleID);
        CFURLRef url = bundle ? CFBundleCopyBundleURL(bundle) : nullptr;
        if (!url)
          return kAudioUnitErr_InvalidProperty;
        auto* info = static_cast<AudioUnitCocoaViewInfo*>(data);
        // The bundle URL comes from a Copy call and the class name is a new string, so both belong
        // to the host.
        info->mCocoaAUViewBundleLocation = url;
        info->mCocoaAUViewClass[0] = NewCFString(mCocoaViewFactoryClassName.Get());
      }
      return noErr;
    }
    case kAudioUnitProperty_ParameterStringFromValue:
    {
      ANSWER_SIZE(sizeof(AudioUnitParameterStringFromValue));
      // A size query, or one outside global scope, returns noErr without touching the record.
      if (!data || !IsGlobal(scope))
        return noErr;
      auto* rec = static_cast<AudioUnitParameterStringFromValue*>(data);
      IParam* param = GetHostParam(rec->inParamID);
      if (!param)
        return kAudioUnitErr_InvalidElement;
      // A null inValue means the parameter's current value is formatted. The text is built in the
      // shared member mParamValueString before it is copied into a CF string.
      const double v = rec->inValue ? double(*rec->inValue) : param->Value();
      param->GetDisplayForHost(v, false, mParamValueString);
      rec->outString = NewCFString(mParamValueString);
      return noErr;
    }
    case kAudioUnitProperty_ParameterIDName:
    {
      ANSWER_SIZE(sizeof(AudioUnitParameterIDName));
      if (!data || !IsGlobal(scope))
        return noErr;
      auto* rec = static_cast<AudioUnitParameterIDName*>(data);
      IParam* param = GetHostParam(rec->inID);
      if (!param)
        return kAudioUnitErr_InvalidElement;
      char cut[IParam::kTextLen];
      CopyTextBounded(cut, param->GetNameForHost());
      if (rec->inDesiredLength != kAudioUnitParameterName_Full)
      {
        // The requested length is clamped to 0..31 and the copied name is cut there. For example,
        // "Cutoff Frequency" asked at length 6 becomes "Cutoff". Full length leaves the name
        // whole.
        const SInt32 n = rec->inDesiredLength < 0 ? 0 : (rec->inDesiredLength > 31 ? 31 : rec->inDesiredLength);
        cut[n] = 0;
      }
      rec->outName = NewCFString(cut);
      return noErr;
    }
    case kAudioUnitProperty_ParameterClumpName:
    {
      ANSWER_SIZE(sizeof(AudioUnitParameterNameInfo));
      if (!data || !IsGlobal(scope))
        return noErr;
      auto* rec = static_cast<AudioUnitParameterNameInfo*>(data);
      // Clump IDs start at 1, and 0 means no clump, so both 0 and IDs past the group list are not
      // in use.
      if (rec->inID < 1)
        return kAudioUnitErr_PropertyNotInUse;
      if (rec->inID > UInt32(mParamGroups.GetSize()))
        return kAudioUnitErr_PropertyNotInUse;
      rec->outName = NewCFString(mParamGroups.Get(int(rec->inID) - 1));
      return noErr;
    }
    case kAudioUnitProperty_ParameterValueFromString:
    {
      ANSWER_SIZE(sizeof(AudioUnitParameterValueFromString));
      if (!data || !IsGlobal(scope))
        return noErr;
      auto* rec = static_cast<AudioUnitParameterValueFromString*>(data);
      IParam* param = GetHostParam(rec->inParamID);
      if (!param)
        return kAudioUnitErr_InvalidElement;
      const CFText text(rec->inString);
      // With no display texts the text is parsed as a number and negated again for negated
      // displays, so "-12" yields 12 for such a parameter. Otherwise the text is mapped to an
      // index; if nothing matches, outValue is left as the host set it.
      if (param->GetNDisplayTexts() == 0)
      {
        double v = std::atof(text.Get());
        if (param->GetNegateDisplay())
          v = -v;
        rec->outValue = AudioUnitParameterValue(v);
      }
      else
      {
        int v = 0;
        if (param->MapDisplayText(text.Get(), &v))
          rec->outValue = AudioUnitParameterValue(v);
      }
      return noErr;
    }
    case kMusicDeviceProperty_InstrumentCount:
      // Only instruments answer, and always with exactly one instrument.
      if (!IsGlobal(scope) || !IsInst())
        return kAudioUnitErr_InvalidProperty;
      ANSWER_SIZE(sizeof(UInt32));
      if (data)
        *static_cast<UInt32*>(data) = 1;
      return noErr;
    default:
      return kAudioUnitErr_InvalidProperty;
  }
#undef ANSWER_SIZE
#undef WRITABLE
}

ComponentResult IPlugAU::SetProperty(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32* size, const void* data)
{
  Trace("SetProperty", __LINE__, "(%u:%s):(%u:%s):%u", propID, AUPropertyName(int(propID)), scope,
        AUScopeName(int(scope)), element);
  // Listeners are told about every write before it is checked, so they hear of writes that are
  // then rejected.
  SendAUEvent(propID, scope, 0);

  const UInt32 given = size ? *size : 0;
  // A write is read only when the host gave at least the whole record.
  auto has = [&](size_t n) { return data && given >= n; };

  switch (propID)
  {
    case kAudioUnitProperty_ClassInfo:
      if (!has(sizeof(CFPropertyListRef)))
        return kAudioUnitErr_InvalidPropertyValue;
      return SetState(*static_cast<const CFPropertyListRef*>(data));
    case kAudioUnitProperty_MakeConnection:
      if (!has(sizeof(AudioUnitConnection)))
        return kAudioUnitErr_InvalidPropertyValue;
      return MakeConnection(scope, static_cast<const AudioUnitConnection*>(data));
    case kAudioUnitProperty_SampleRate:
    {
      if (!has(sizeof(Float64)))
        return kAudioUnitErr_InvalidPropertyValue;
      const Float64 rate = *static_cast<const Float64*>(data);
      // Non-finite or non-positive rates are refused. An accepted rate is followed by Reset so
      // processing restarts at the new rate.
      if (!std::isfinite(rate) || rate <= 0.0)
        return kAudioUnitErr_InvalidPropertyValue;
      SetSampleRate(rate);
      Reset();
      return noErr;
    }
    case kAudioUnitProperty_StreamFormat:
      if (!has(sizeof(AudioStreamBasicDescription)))
        return kAudioUnitErr_InvalidPropertyValue;
      return SetStreamFormat(scope, element, static_cast<const AudioStreamBasicDescription*>(data));
    case kAudioUnitProperty_MaximumFramesPerSlice:
    {
      if (!has(sizeof(UInt32)))
        return kAudioUnitErr_InvalidPropertyValue;
      const UInt32 n = *static_cast<const UInt32*>(data);
      // A zero slice or one above kMaxBlockSize (1048576) is refused before scratch buffers are
      // resized for it.
      if (n == 0 || n > kMaxBlockSize)
        return kAudioUnitErr_InvalidPropertyValue;
      SetBlockSize(int(n));
      Reset();
      return noErr;
    }
    case kAudioUnitProperty_BypassEffect:
    {
      if (!has(sizeof(UInt32)))
        return kAudioUnitErr_InvalidPropertyValue;
      const bool bypass = *static_cast<const UInt32*>(data) != 0;
      mIsBypassed = bypass;
      // The plug-in is deactivated while bypassed and reactivated when bypass ends, then reset.
      OnActivate(!bypass);
      Reset();
      return noErr;
    }
    case kAudioUnitProperty_SetRenderCallback:
    {
      if (scope != kAudioUnitScope_Input || element >= UInt32(mInBusConnections.GetSize()))
        return kAudioUnitErr_InvalidProperty;
      if (!has(sizeof(AURenderCallbackStruct)))
        return kAudioUnitErr_InvalidPropertyValue;
      // The connection is cleared first so that an earlier upstream unit or fast proc cannot
      // outrank the new callback in AssessInputConnections. A null inputProc therefore simply
      // disconnects the bus.
      InputBusConnection* conn = mInBusConnections.Get(int(element));
      *conn = InputBusConnection{};
      const auto* callback = static_cast<const AURenderCallbackStruct*>(data);
      if (callback->inputProc)
        conn->mUpstreamRenderCallback = *callback;
      AssessInputConnections();
      return noErr;
    }
    case kAudioUnitProperty_HostCallbacks:
      if (!IsGlobal(scope))
        return kAudioUnitErr_InvalidProperty;
      if (!has(sizeof(HostCallbackInfo)))
        return kAudioUnitErr_InvalidPropertyValue;
      // The whole callback table is replaced. The transport, tempo and time-signature getters read
      // from it and skip any entry left null.
      std::memcpy(&mHostCallbacks, data, sizeof(HostCallbackInfo));
      return noErr;
    case kAudioUnitProperty_CurrentPreset:
    case kAudioUnitProperty_PresentPreset:
      if (!has(sizeof(AUPreset)))
        return kAudioUnitErr_InvalidPropertyValue;
      RestorePreset(static_cast<const AUPreset*>(data)->presetNumber, false);
      // All graphics are marked dirty after the restore so the GUI redraws every control with the
      // preset's values.
      SetAllGraphicsDirty();
      return noErr;
    case kAudioUnitProperty_OfflineRender:
      if (!has(sizeof(UInt32)))
        return kAudioUnitErr_InvalidPropertyValue;
      mIsOffline = *static_cast<const UInt32*>(data) != 0;
      Reset();
      return noErr;
    case kAudioUnitProperty_AUHostIdentifier:
    {
      if (!has(sizeof(AUHostIdentifier)))
        return kAudioUnitErr_InvalidPropertyValue;
      const auto* id = static_cast<const AUHostIdentifier*>(data);
      const CFText name(id->hostName);
      const AUNumVersion& v = id->hostVersion;
      // The version is packed as major << 16, the minor nibble << 8 and the bug nibble in the low
      // byte. For example, major 2 with minorAndBugRev 0x31 gives 0x20000 | 0x300 | 0x1 = 0x20301.
      const int version = (int(v.majorRev) << 16) | ((int(v.minorAndBugRev) & 0xF0) << 4) |
                          (int(v.minorAndBugRev) & 0x0F);
      SetHost(name.Get(), version);
      OnHostIdentified();
      return noErr;
    }
    default:
      return kAudioUnitErr_InvalidProperty;
  }
}

// These are static entry points that take the instance as their first argument, so a host can call
// them directly and skip component dispatch.
void* IPlugAU::GetProc(int selector)
{
  switch (selector)
  {
    case kAudioUnitGetParameterSelect:
      return reinterpret_cast<void*>(&IPlugAU::GetParamProc);
    case kAudioUnitSetParameterSelect:
      return reinterpret_cast<void*>(&IPlugAU::SetParamProc);
    case kAudioUnitRenderSelect:
      return reinterpret_cast<void*>(&IPlugAU::RenderProc);
    default:
      return nullptr;
  }
}
