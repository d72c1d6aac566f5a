// Preset slots, the preset makers and the state chunks (binary and XML).
#include "framework/IPlugBase.h"

#include "framework/Log.h"
#include "framework/PresetXMLTree.h"
#include "framework/TextUtils.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Entries a named-value maker did not name hold this until they take the
// parameter's current value.
constexpr double kUnsetMarker = 9.999e-8;

// Values in a variable argument list come as int for the integer-like kinds.
bool TakesIntArg(const IParam* param)
{
  const IParam::EParamType t = param->Type();
  return t == IParam::kTypeBool || t == IParam::kTypeInt || t == IParam::kTypeEnum;
}

void SetSlotName(IPreset* preset, const char* name)
{
  CopyTextBounded(preset->mName, PresetXMLTree::PresetNameOf(name).c_str());
}

// One value per pair (int index, value); an index outside the list ends the
// list, since the type of its value is unknown.
void ReadNamedValues(const IPlugBase* plug, std::vector<double>& values, int nNamed, va_list args)
{
  // Every entry starts as the marker, so once the pairs are read the second loop can tell which
  // parameters were not named and give them their current values.
  values.assign(static_cast<size_t>(plug->NParams()), kUnsetMarker);
  for (int i = 0; i < nNamed; ++i)
  {
    const int idx = va_arg(args, int);
    const IParam* param = plug->GetParam(idx);
    if (!param)
      break;
    // The value's type follows the parameter's kind, and a later pair naming the same index
    // overwrites the earlier one.
    values[static_cast<size_t>(idx)] =
      TakesIntArg(param) ? static_cast<double>(va_arg(args, int)) : va_arg(args, double);
  }
  for (int i = 0; i < plug->NParams(); ++i)
    if (values[static_cast<size_t>(i)] == kUnsetMarker)
      values[static_cast<size_t>(i)] = plug->GetParam(i)->Value();
}

std::vector<double> DefaultValues(const IPlugBase* plug)
{
  std::vector<double> values(static_cast<size_t>(plug->NParams()));
  for (int i = 0; i < plug->NParams(); ++i)
    values[static_cast<size_t>(i)] = plug->GetParam(i)->GetDefault();
  return values;
}

// values must hold NParams entries, and each one is paired with the parameter's host name in
// parameter order. The plug-in's vendor, name and version go into the tree too, and a null
// presetName becomes empty.
PresetXMLTree MakeTree(const IPlugBase* plug, const double* values, const char* presetName)
{
  PresetXMLTree tree;
  tree.mVendor = plug->GetPluginVendor().Get();
  tree.mProduct = plug->GetPluginName().Get();
  tree.mVersion = plug->GetPluginVersion().Get();
  tree.mPresetName = presetName ? presetName : "";
  tree.mParams.reserve(static_cast<size_t>(plug->NParams()));
  for (int i = 0; i < plug->NParams(); ++i)
    tree.mParams.push_back({plug->GetParam(i)->GetNameForHost(), values[i]});
  return tree;
}

// Maps one character of the standard base64 alphabet to its 6-bit value; '=' padding and any other
// character give -1, which ends decoding in MakePresetFromBlob.
int Base64Value(char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}
}

// ---- Preset makers ----

// Fills the slot from one value per parameter.
static void StorePresetValues(IPlugBase* plug, IPreset* preset, const char* name,
                              const std::vector<double>& values)
{
  preset->mInitialized = true;
  SetSlotName(preset, name);
  preset->mChunk.Clear();
  // The chunk takes one of the two layouts SerializeParams writes, an XML document or one double
  // per parameter, so RestorePreset can read it back as a state.
  if (plug->GetXMLState())
  {
    plug->SerializePresetParam2XMLString(values.data(), &preset->mChunk, preset->mName);
  }
  else
  {
    for (double v : values)
      preset->mChunk.Put(v);
  }
}

namespace
{
// The named makers: the current values, with the named parameters replaced.
void StoreNamedValues(IPlugBase* plug, IPreset* preset, const char* name, int nNamed, va_list args)
{
  std::vector<double> values;
  ReadNamedValues(plug, values, nNamed, args);
  StorePresetValues(plug, preset, name, values);
}
}  // namespace

void IPlugBase::MakePreset(const char* name, ...)
{
  // Uses the first slot not yet filled; when every slot is filled, the call does nothing and the
  // arguments are never read.
  IPreset* preset = GetNextUninitializedPreset();
  if (!preset)
    return;
  std::vector<double> values(static_cast<size_t>(NParams()));
  va_list args;
  va_start(args, name);
  // Exactly one argument per parameter, in parameter order, must follow name, since a variable
  // argument list cannot report how many arguments were passed.
  for (int i = 0; i < NParams(); ++i)
    values[static_cast<size_t>(i)] =
      TakesIntArg(GetParam(i)) ? static_cast<double>(va_arg(args, int)) : va_arg(args, double);
  va_end(args);
  StorePresetValues(this, preset, name, values);
}

void IPlugBase::MakePresetFromNamedParams(const char* name, int nParamsNamed, ...)
{
  IPreset* preset = GetNextUninitializedPreset();
  if (!preset)
    return;
  va_list args;
  // The va_list is handed on and only ended here, after StoreNamedValues has consumed the pairs.
  va_start(args, nParamsNamed);
  StoreNamedValues(this, preset, name, nParamsNamed, args);
  va_end(args);
}

void IPlugBase::MakePresetFromDefaults(const char* name)
{
  if (IPreset* preset = GetNextUninitializedPreset())
    StorePresetValues(this, preset, name, DefaultValues(this));
}

void IPlugBase::SetPresetFromNamedParams(int idx, const char* name, int nParamsNamed, ...)
{
  // Unlike the makers, this overwrites the slot at idx whether or not it was already filled.
  IPreset* preset = GetPreset(idx);
  if (!preset)
    return;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(this, preset, name, nParamsNamed, args);
  va_end(args);
}

void IPlugBase::FillPresetFromNamedParams(IPreset* preset, const char* name, int nParamsNamed, ...)
{
  if (!preset)
    return;
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(this, preset, name, nParamsNamed, args);
  va_end(args);
}

void IPlugBase::FillPresetWithDefaults(IPreset* preset, const char* name)
{
  if (preset)
    StorePresetValues(this, preset, name, DefaultValues(this));
}

void IPlugBase::AddPresetFromNamedParams(const char* name, int nParamsNamed, ...)
{
  IPreset* preset = new IPreset;
  // The new slot gets a placeholder name "empty N", where N is the slot count before it is added;
  // StoreNamedValues then replaces it with name.
  std::snprintf(preset->mName, sizeof(preset->mName), "%s %d", "empty", NPresets());
  preset->mOrigin = 1;
  // When the list does not take the slot, it is deleted here and the arguments are never read.
  if (!mPresets.Add(preset))
  {
    delete preset;
    return;
  }
  va_list args;
  va_start(args, nParamsNamed);
  StoreNamedValues(this, preset, name, nParamsNamed, args);
  va_end(args);
}

void IPlugBase::MakeDefaultPreset(const char* name, int nPresets)
{
  // Each round fills the next unfilled slot with the current parameter state; fewer than nPresets
  // slots are filled when the list runs out of unfilled ones.
  for (int i = 0; i < nPresets; ++i)
  {
    IPreset* preset = GetNextUninitializedPreset();
    if (!preset)
      return;
    preset->mInitialized = true;
    SetSlotName(preset, name ? name : "Empty");
    preset->mChunk.Clear();
    SerializeState(&preset->mChunk);
  }
}

void IPlugBase::FillUninitializedPresets()
{
  // Every slot still unfilled gets the name "Empty" and the current state, so a later
  // RestorePreset on it reads a state instead of filling it.
  for (int i = 0; i < NPresets(); ++i)
  {
    IPreset* preset = GetPreset(i);
    if (preset->mInitialized)
      continue;
    preset->mInitialized = true;
    SetSlotName(preset, "Empty");
    preset->mChunk.Clear();
    SerializeState(&preset->mChunk);
  }
}

bool IPlugBase::MakePresetFromChunk(const char* name, ByteChunk* chunk)
{
  IPreset* preset = GetNextUninitializedPreset();
  // A null chunk leaves the slot unfilled; otherwise the chunk's bytes are appended after the
  // slot's own chunk is cleared.
  if (!preset || !chunk)
    return false;
  preset->mInitialized = true;
  SetSlotName(preset, name);
  preset->mChunk.Clear();
  preset->mChunk.PutChunk(chunk);
  return true;
}

bool IPlugBase::MakePresetFromBlob(const char* name, const char* blob, int sizeOfChunk)
{
  if (sizeOfChunk < 0)
    return false;
  ByteChunk chunk;
  chunk.Resize(sizeOfChunk);
  uint8_t* out = chunk.GetBytes();
  int written = 0;
  unsigned acc = 0;
  int bits = 0;
  // Decoding stops at the terminator, at the first character outside the alphabet (such as '='
  // padding), or once sizeOfChunk bytes are written; a null blob writes nothing.
  for (const char* p = blob; p && *p && written < sizeOfChunk; ++p)
  {
    const int v = Base64Value(*p);
    if (v < 0)
      break;
    // Each character adds 6 bits, and whenever 8 or more are pending the top 8 become a byte. For
    // 'A' then 'B' (values 0 and 1), bits is 6 after 'A'. After 'B', acc is 1 and bits is 12, so
    // bits drops to 4 and the byte is (1 >> 4) & 0xFF = 0. Bits above the pending ones are never
    // read again.
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8)
    {
      bits -= 8;
      out[written++] = static_cast<uint8_t>((acc >> bits) & 0xFF);
    }
  }
  // The chunk keeps its full sizeOfChunk length even when the text ends early.
  return MakePresetFromChunk(name, &chunk);
}

// ---- The list ----

bool IPlugBase::RestorePreset(int idx, bool onlySubset)
{
  Trace("RestorePreset", __LINE__, "%d", idx);
  IPreset* preset = GetPreset(idx);
  if (!preset)
    return false;

  bool ok;
  if (preset->mInitialized)
  {
    // A filled slot is read back into the parameters, and a position of 0 or less counts as a
    // failed read.
    const int pos = onlySubset ? UnserializeStateSubset(&preset->mChunk, 0, true)
                               : UnserializeState(&preset->mChunk, 0);
    ok = pos > 0;
  }
  else
  {
    // An unfilled slot is not read but filled with the current state, under the name "user preset
    // N". N is one more than the number of slot names containing "user preset": with "user preset
    // 1" and "user preset 2" present, it becomes "user preset 3".
    int nUser = 0;
    for (int i = 0; i < NPresets(); ++i)
      if (std::strstr(GetPreset(i)->mName, "user preset"))
        ++nUser;
    preset->mInitialized = true;
    std::snprintf(preset->mName, sizeof(preset->mName), "%s %d", "user preset", nUser + 1);
    preset->mChunk.Clear();
    ok = SerializeState(&preset->mChunk);
  }

  // Only on success does the slot become current and are the plug-in and its controls told.
  if (ok)
  {
    mCurrentPresetIdx = idx;
    OnPresetRestored();
    RedrawParamControls();
  }
  return ok;
}

bool IPlugBase::RestorePresetByName(const char* name)
{
  if (!name || !*name)
    return false;
  // The first slot whose name matches exactly is restored as a full state, not a subset.
  for (int i = 0; i < NPresets(); ++i)
    if (std::strcmp(GetPreset(i)->mName, name) == 0)
      return RestorePreset(i, false);
  return false;
}

const char* IPlugBase::GetPresetName(int idx)
{
  const IPreset* preset = GetPreset(idx);
  // An index with no slot gives an empty name rather than null.
  return preset ? preset->mName : "";
}

void IPlugBase::SetPresetName(int idx, const char* name)
{
  if (IPreset* preset = GetPreset(idx))
    SetSlotName(preset, name);
}

void IPlugBase::ModifyCurrentPreset(const char* name)
{
  ModifyPreset(mCurrentPresetIdx, name);
}

void IPlugBase::ModifyPreset(int idx, const char* name)
{
  IPreset* preset = GetPreset(idx);
  if (!preset)
    return;
  // The chunk is cleared before serializing, so a failed SerializeState leaves it empty with the
  // slot's filled flag unchanged; the name still changes whenever one is given.
  preset->mChunk.Clear();
  if (SerializeState(&preset->mChunk))
    preset->mInitialized = true;
  if (name && *name)
    SetSlotName(preset, name);
}

void IPlugBase::PruneUninitializedPresets()
{
  // Runs from the end, so deleting a slot never shifts one not yet visited; each removed slot is
  // deleted along with its list entry.
  for (int i = NPresets() - 1; i >= 0; --i)
    if (!GetPreset(i)->mInitialized)
      mPresets.Delete(i, true);
}

IPreset* IPlugBase::GetNextUninitializedPreset()
{
  for (int i = 0; i < NPresets(); ++i)
    if (!GetPreset(i)->mInitialized)
      return GetPreset(i);
  return nullptr;
}

bool IPlugBase::SerializePresets(ByteChunk* chunk)
{
  if (!chunk)
    return false;
  // Only slot 0 is written: its name, its filled flag and, when filled, its chunk.
  if (const IPreset* preset = GetPreset(0))
  {
    chunk->PutStr(preset->mName);
    chunk->PutBool(preset->mInitialized);
    if (preset->mInitialized)
      chunk->PutChunk(&preset->mChunk);
  }
  // True whenever the chunk holds any bytes, including bytes it held before the call.
  return chunk->Size() > 0;
}

int IPlugBase::UnserializePresets(const ByteChunk* chunk, int startPos)
{
  IPreset* preset = GetPreset(0);
  if (!chunk || !preset)
    return -1;
  WDL_String name;
  // Fields are read in the order SerializePresets writes them, and any failed read returns -1
  // before slot 0 changes.
  int pos = chunk->GetStr(&name, startPos);
  if (pos < 0)
    return -1;
  bool initialized = false;
  pos = chunk->GetBool(&initialized, pos);
  if (pos < 0)
    return -1;
  SetSlotName(preset, name.Get());
  preset->mInitialized = initialized;
  if (initialized)
  {
    // The stored state goes into the parameters and is then serialized again into slot 0; a failed
    // read leaves the slot's old chunk in place.
    pos = UnserializeState(chunk, pos);
    if (pos > 0)
    {
      preset->mChunk.Clear();
      SerializeState(&preset->mChunk);
    }
  }
  // The current slot is then read back, so when it is not slot 0 its own state replaces what was
  // just read.
  RestorePreset(mCurrentPresetIdx, false);
  return pos;
}

// ---- State chunks ----

bool IPlugBase::SerializeState(ByteChunk* chunk)
{
  return SerializeParams(chunk);
}

int IPlugBase::UnserializeState(const ByteChunk* chunk, int startPos)
{
  return UnserializeParams(chunk, startPos, false);
}

int IPlugBase::UnserializeStateSubset(const ByteChunk* chunk, int startPos, bool onlySubset)
{
  return UnserializeParams(chunk, startPos, onlySubset);
}

bool IPlugBase::SerializeParams(ByteChunk* chunk)
{
  if (!chunk)
    return false;
  // The document takes the mutex only for its copy of the values.
  if (mXMLState)
    return SerializeParams2XMLString(chunk);
  // The binary layout is one double per parameter in index order, copied under the mutex.
  WDL_MutexLock lock(&mMutex);
  for (int i = 0; i < NParams(); ++i)
    chunk->Put(GetParam(i)->Value());
  // Having no parameters counts as success although nothing is written.
  return chunk->Size() > 0 || NParams() == 0;
}

int IPlugBase::UnserializeParams(const ByteChunk* chunk, int startPos, bool onlySubset)
{
  if (!chunk)
    return 0;
  WDL_MutexLock lock(&mMutex);
  if (mXMLState)
    return UnSerializeXMLString2Params(chunk, startPos, onlySubset);

  int pos = startPos;
  // Every value is read, even one that onlySubset skips, so the position stays in step with
  // parameter order. The loop stops once Get returns a negative position, and that position is
  // returned.
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    IParam* param = GetParam(i);
    double v = 0.0;
    pos = chunk->Get(&v, pos);
    if (!onlySubset || param->GetInPresetSubset())
      param->Set(v);
  }
  if (!mSuppressParamChangeOnLoad)
    OnParamReset();
  return pos;
}

bool IPlugBase::SerializeParams2XMLString(ByteChunk* chunk)
{
  if (!chunk)
    return false;
  // Only the copy is made under the mutex, which a shell's audio thread may
  // wait for: building and printing the document takes far longer.
  std::vector<double> values(static_cast<size_t>(NParams()));
  char presetName[IPreset::kNameLen];
  {
    WDL_MutexLock lock(&mMutex);
    for (int i = 0; i < NParams(); ++i)
      values[static_cast<size_t>(i)] = GetParam(i)->Value();
    CopyTextBounded(presetName, GetPresetName(0));
  }
  return SerializePresetParam2XMLString(values.data(), chunk, presetName);
}

bool IPlugBase::SerializePresetParam2XMLString(const double* values, ByteChunk* chunk,
                                               const char* presetName)
{
  // values may be null only when there are no parameters.
  if (!chunk || (!values && NParams() > 0))
    return false;
  const std::string text = MakeTree(this, values, presetName).Print();
  chunk->PutStr(text.c_str());
  // An empty document is still written, but the result is then false.
  return !text.empty();
}

int IPlugBase::UnSerializeXMLString2Params(const ByteChunk* chunk, int startPos, bool onlySubset)
{
  if (!chunk)
    return 0;
  WDL_String text;
  // end is the position after the string, and it is what a successful read returns.
  const int end = chunk->GetStr(&text, startPos);
  if (end <= 0)
    return 0;

  // The whole document is checked before anything changes: a failed read
  // leaves the parameters and the preset name as they were.
  PresetXMLTree tree;
  if (tree.Parse(text.Get(), mPluginVendor.Get(), mPluginName.Get()) != PresetXMLTree::kOk)
    return 0;

  WDL_MutexLock lock(&mMutex);
  // Slot 0 takes the document's preset name when the list has any slots.
  if (NPresets() > 0)
    SetSlotName(GetPreset(0), tree.mPresetName.c_str());
  // Parameters are matched by host name, and the first match wins. Names the plug-in lacks are
  // skipped, and parameters the document lacks keep their values. Each entry scans the whole
  // parameter list.
  for (const PresetXMLTree::Param& p : tree.mParams)
  {
    for (int i = 0; i < NParams(); ++i)
    {
      IParam* param = GetParam(i);
      if (std::strcmp(param->GetNameForHost(), p.mName.c_str()) == 0)
      {
        if (!onlySubset || param->GetInPresetSubset())
          param->Set(p.mValue);
        break;
      }
    }
  }
  if (!mSuppressParamChangeOnLoad)
    OnParamReset();
  return end;
}

bool IPlugBase::CompareState(const double* state, int startIdx)
{
  // XML states cannot be compared value by value, so they always compare unequal.
  if (mXMLState || !state)
    return false;
  for (int i = 0; i < NParams(); ++i)
  {
    // Both sides are narrowed to float and must differ by less than 1e-5. Because the test is
    // negated, a NaN on either side fails. state must hold NParams entries from startIdx.
    const float a = static_cast<float>(GetParam(i)->Value());
    const float b = static_cast<float>(state[startIdx + i]);
    if (!(std::fabs(a - b) < 1e-5f))
      return false;
  }
  return true;
}
