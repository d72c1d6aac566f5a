// IPlugAU: the class-info state a host saves with its project.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"
#include "framework/au/CFText.h"
#include "framework/TextUtils.h"

#include <string>
#include <vector>

namespace
{
void PutNumberInDict(CFMutableDictionaryRef dict, const char* key, SInt32 value)
{
  CFStringRef k = NewCFString(key);
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
  CFDictionarySetValue(dict, k, n);
  CFRelease(n);
  CFRelease(k);
}

// The value under key when it is present and of the given type.
const void* GetTypedValue(CFDictionaryRef dict, const char* key, CFTypeID type)
{
  CFStringRef k = NewCFString(key);
  const void* value = nullptr;
  const bool present = CFDictionaryGetValueIfPresent(dict, k, &value);
  CFRelease(k);
  return present && CFGetTypeID(value) == type ? value : nullptr;
}

bool GetNumberFromDict(CFDictionaryRef dict, const char* key, SInt32* value)
{
  const void* n = GetTypedValue(dict, key, CFNumberGetTypeID());
  return n && CFNumberGetValue(static_cast<CFNumberRef>(n), kCFNumberSInt32Type, value);
}
}

void PutStrInDict(CFMutableDictionaryRef dict, const char* key, const char* value)
{
  CFStringRef k = NewCFString(key);
  CFStringRef v = NewCFString(value);
  CFDictionarySetValue(dict, k, v);
  CFRelease(v);
  CFRelease(k);
}

// Copies the string under key as UTF-8 into value (size bytes, cut when
// longer); false, and value "", when the key is absent or not a string.
bool GetStrFromDict(CFDictionaryRef dict, const char* key, char* value, size_t size)
{
  const void* s = GetTypedValue(dict, key, CFStringGetTypeID());
  CopyTextBounded(value, size, s ? CFText(static_cast<CFStringRef>(s)).Get() : "");
  return s != nullptr;
}

bool GetDataFromDict(CFDictionaryRef dict, const char* key, ByteChunk* chunk)
{
  const void* d = GetTypedValue(dict, key, CFDataGetTypeID());
  if (!d)
    return false;
  const CFIndex n = CFDataGetLength(static_cast<CFDataRef>(d));
  if (n < 0 || n > 0x7FFFFFFF)
    return false;
  chunk->Resize(int(n));
  if (chunk->Size() != int(n))  // the allocation failed
    return false;
  if (n > 0)
    CFDataGetBytes(static_cast<CFDataRef>(d), CFRangeMake(0, n), chunk->GetBytes());
  return true;
}

ComponentResult IPlugAU::GetState(CFPropertyListRef* out)
{
  if (!out)
    return kAudioUnitErr_InvalidPropertyValue;
  ComponentDescription desc{};
  if (OSErr r = GetComponentInfo(reinterpret_cast<Component>(mCI), &desc, nullptr, nullptr, nullptr))
    return r;

  // Called without the mutex (IPlugAUEntry): the copies take it, the
  // document and the dictionary are built after it.
  char presetName[IPreset::kNameLen];
  {
    WDL_MutexLock lock(&mMutex);
    CopyTextBounded(presetName, GetPresetName(mCurrentPresetIdx));
  }
  // A state without its data would restore as nothing: refuse instead.
  ByteChunk chunk;
  if (!SerializeState(&chunk))
    return kAudioUnitErr_InvalidPropertyValue;

  CFMutableDictionaryRef dict = CFDictionaryCreateMutable(kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks,
                                                          &kCFTypeDictionaryValueCallBacks);
  if (!dict)
    return coreFoundationUnknownErr;
  PutNumberInDict(dict, "version", GetEffectVersion(false));
  PutNumberInDict(dict, "type", SInt32(desc.componentType));
  PutNumberInDict(dict, "subtype", SInt32(desc.componentSubType));
  PutNumberInDict(dict, "manufacturer", SInt32(desc.componentManufacturer));
  PutStrInDict(dict, "name", presetName);

  CFDataRef data = CFDataCreate(kCFAllocatorDefault, chunk.GetBytes(), chunk.Size());
  if (!data)
  {
    CFRelease(dict);
    return coreFoundationUnknownErr;
  }
  CFStringRef key = NewCFString("data");
  CFDictionarySetValue(dict, key, data);
  CFRelease(key);
  CFRelease(data);

  *out = dict;
  return noErr;
}

ComponentResult IPlugAU::SetState(CFPropertyListRef plist)
{
  ComponentDescription desc{};
  if (OSErr r = GetComponentInfo(reinterpret_cast<Component>(mCI), &desc, nullptr, nullptr, nullptr))
    return r;
  if (!plist || CFGetTypeID(plist) != CFDictionaryGetTypeID())
    return kAudioUnitErr_InvalidPropertyValue;
  CFDictionaryRef dict = static_cast<CFDictionaryRef>(plist);

  // Everything is checked before anything changes.
  SInt32 version = 0, type = 0, subtype = 0, mfr = 0;
  if (!GetNumberFromDict(dict, "version", &version) || !GetNumberFromDict(dict, "type", &type) ||
      !GetNumberFromDict(dict, "subtype", &subtype) || !GetNumberFromDict(dict, "manufacturer", &mfr))
    return kAudioUnitErr_InvalidPropertyValue;
  char presetName[IPreset::kNameLen];
  if (!GetStrFromDict(dict, "name", presetName, sizeof(presetName)))
    return kAudioUnitErr_InvalidPropertyValue;
  if (OSType(type) != desc.componentType || OSType(subtype) != desc.componentSubType ||
      OSType(mfr) != desc.componentManufacturer)
    return kAudioUnitErr_InvalidPropertyValue;
  ByteChunk chunk;
  if (!GetDataFromDict(dict, "data", &chunk) || chunk.Size() == 0)
    return kAudioUnitErr_InvalidPropertyValue;

  const SetUpLock setUp(*this);
  // The chunk itself can only be judged by reading it: a refused one puts
  // back what the preset and the reader had changed.
  std::vector<double> before(static_cast<size_t>(NParams()));
  for (int i = 0; i < NParams(); ++i)
    before[size_t(i)] = GetParam(i)->Value();
  const int presetBefore = mCurrentPresetIdx;
  // Restoring a preset and reading a state document both rename slots.
  std::vector<std::string> namesBefore;
  for (int i = 0; i < NPresets(); ++i)
    namesBefore.emplace_back(GetPresetName(i));

  RestorePresetByName(presetName);
  if (UnserializeState(&chunk, 0) <= 0)
  {
    for (int i = 0; i < NParams(); ++i)
      GetParam(i)->Set(before[size_t(i)]);
    for (int i = 0; i < NPresets() && i < int(namesBefore.size()); ++i)
      SetPresetName(i, namesBefore[size_t(i)].c_str());
    mCurrentPresetIdx = presetBefore;
    OnParamReset();
    RedrawParamControls();
    return kAudioUnitErr_InvalidPropertyValue;
  }
  RedrawParamControls();
  return noErr;
}
