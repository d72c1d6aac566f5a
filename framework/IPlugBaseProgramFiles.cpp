// Preset dumps and program files in the published fxProgram format. Nothing
// in the plug-in calls them; they serve development and other hosts.
#include "framework/IPlugBase.h"

#include "framework/PresetXMLTree.h"
#include "framework/RegularFile.h"
#include "framework/XmlText.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Header words written before the state in a chunk program, which ApplyProgram skips when it finds
// them.
constexpr int32_t kChunkHeaderMagic = 0x70666674;
constexpr int32_t kChunkHeaderVersion = 0x00010000;
// The fixed name field of a program file: at most 27 characters and a zero byte on write.
constexpr int kProgramNameLen = 28;
// The program header and the chunk's own headers around a state document.
constexpr size_t kMaxProgramFileBytes = kMaxXmlBytes + 1024;

// Packs four characters big-endian, with the first in the top byte; s must hold at least four.
int32_t FourCC(const char* s)
{
  return (int32_t(uint8_t(s[0])) << 24) | (int32_t(uint8_t(s[1])) << 16) |
         (int32_t(uint8_t(s[2])) << 8) | int32_t(uint8_t(s[3]));
}

void PutBE(std::string& out, int32_t v)
{
  const uint32_t u = static_cast<uint32_t>(v);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// On a short read, neither pos nor v changes and the result is false.
bool GetBE(const std::string& in, size_t* pos, int32_t* v)
{
  if (*pos + 4 > in.size())
    return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u = (u << 8) | static_cast<uint8_t>(in[*pos + i]);
  *pos += 4;
  *v = static_cast<int32_t>(u);
  return true;
}

// Standard base64 with '=' padding, four characters per three bytes: 4 bytes give 8 characters,
// the last two of them '='.
std::string Base64(const uint8_t* data, int n)
{
  static const char* const kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (int i = 0; i < n; i += 3)
  {
    const uint32_t b = (uint32_t(data[i]) << 16) | (i + 1 < n ? uint32_t(data[i + 1]) << 8 : 0) |
                       (i + 2 < n ? uint32_t(data[i + 2]) : 0);
    out.push_back(kAlphabet[(b >> 18) & 63]);
    out.push_back(kAlphabet[(b >> 12) & 63]);
    out.push_back(i + 1 < n ? kAlphabet[(b >> 6) & 63] : '=');
    out.push_back(i + 2 < n ? kAlphabet[b & 63] : '=');
  }
  return out;
}

bool WriteText(const char* path, const std::string& text)
{
  return path && *path && WriteFileReplacing(path, text.data(), text.size());
}

std::string BlobLine(const char* name, const ByteChunk& chunk)
{
  std::string line = "MakePresetFromBlob(\"";
  line += name;
  line += "\", \"" + Base64(chunk.GetBytes(), chunk.Size()) + "\", ";
  line += std::to_string(chunk.Size()) + ");\n";
  return line;
}

// A program as read from a file: mIsChunk chooses between mChunk, a state chunk, and mParams, one
// normalised value per parameter.
struct Program
{
  std::string mName;
  bool mIsChunk = false;
  std::vector<float> mParams;
  ByteChunk mChunk;
};
}

void IPlugBase::DumpPresetSrcCode(const char* filename, const char* paramEnumNames[])
{
  // paramEnumNames must hold NParams entries; a null array writes nothing.
  if (!paramEnumNames)
    return;
  char buf[512];
  std::snprintf(buf, sizeof(buf), "  MakePresetFromNamedParams(\"name\", %d", NParams());
  std::string text = buf;
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam* p = GetParam(i);
    char value[64];
    // Integer-like kinds print as MakePresetFromNamedParams would take them, and other kinds print
    // with six decimals.
    switch (p->Type())
    {
      case IParam::kTypeBool: std::snprintf(value, sizeof(value), "%s", p->Bool() ? "true" : "false"); break;
      case IParam::kTypeInt:
      case IParam::kTypeEnum: std::snprintf(value, sizeof(value), "%d", p->Int()); break;
      default: std::snprintf(value, sizeof(value), "%.6f", p->Value()); break;
    }
    std::snprintf(buf, sizeof(buf), ",\n    %s, %s", paramEnumNames[i] ? paramEnumNames[i] : "", value);
    text += buf;
  }
  text += ");\n";
  WriteText(filename, text);
}

void IPlugBase::DumpPresetBlob(const char* filename)
{
  if (const IPreset* p = GetPreset(mCurrentPresetIdx))
    WriteText(filename, BlobLine("name", p->mChunk));
}

void IPlugBase::DumpAllPresetsBlob(const char* filename)
{
  std::string text;
  for (int i = 0; i < NPresets(); ++i)
    text += BlobLine(GetPreset(i)->mName, GetPreset(i)->mChunk);
  WriteText(filename, text);
}

bool IPlugBase::SaveProgramAsFXP(const char* file)
{
  return SaveProgramAsFXP(file, GetPresetName(mCurrentPresetIdx));
}

bool IPlugBase::SaveProgramAsFXP(const char* file, const char* presetName)
{
  if (!file || !*file)
    return false;
  std::string body;
  // The body holds the kind tag, format version 1, the unique ID, the effect version, the
  // parameter count and the 28-byte name, followed by either the sized state chunk or one float
  // per parameter.
  PutBE(body, FourCC(mStateChunks ? "FPCh" : "FxCk"));
  PutBE(body, 1);
  PutBE(body, mUniqueID);
  PutBE(body, GetEffectVersion(true));
  PutBE(body, NParams());
  char name[kProgramNameLen] = {};
  std::strncpy(name, presetName ? presetName : "", kProgramNameLen - 1);
  body.append(name, kProgramNameLen);
  if (mStateChunks)
  {
    ByteChunk state;
    state.PutInt32(kChunkHeaderMagic);
    state.PutInt32(kChunkHeaderVersion);
    if (!SerializeState(&state))
      return false;
    PutBE(body, state.Size());
    body.append(reinterpret_cast<const char*>(state.GetBytes()), static_cast<size_t>(state.Size()));
  }
  else
  {
    for (int i = 0; i < NParams(); ++i)
    {
      // Each normalised value is stored as the big-endian bit pattern of a 32-bit float.
      const float f = static_cast<float>(GetParam(i)->GetNormalized());
      int32_t bits;
      std::memcpy(&bits, &f, sizeof(bits));
      PutBE(body, bits);
    }
  }
  // The file starts with its tag and the body's byte count, so the count covers everything after
  // it.
  std::string file_text;
  PutBE(file_text, FourCC("CcnK"));
  PutBE(file_text, static_cast<int32_t>(body.size()));
  return WriteText(file, file_text + body);
}

// Reads and checks a program file of this plug-in.
static bool ReadProgram(const IPlugBase* plug, int32_t uniqueID, const char* file, Program* prog)
{
  std::string in;
  if (!file || !ReadRegularFile(file, kMaxProgramFileBytes, &in))
    return false;
  size_t pos = 0;
  int32_t magic, size, fxMagic, version, id, fxVersion, nParams;
  // The file must carry this plug-in's unique ID, format version 1 and its parameter count; the
  // size word and the effect version are read but not checked.
  if (!GetBE(in, &pos, &magic) || magic != FourCC("CcnK") || !GetBE(in, &pos, &size) ||
      !GetBE(in, &pos, &fxMagic) || !GetBE(in, &pos, &version) || version != 1 ||
      !GetBE(in, &pos, &id) || id != uniqueID || !GetBE(in, &pos, &fxVersion) ||
      !GetBE(in, &pos, &nParams) || nParams != plug->NParams() ||
      pos + kProgramNameLen > in.size())
    return false;
  // The name ends at the first zero byte or after 28 bytes.
  prog->mName.assign(in.data() + pos, strnlen(in.data() + pos, kProgramNameLen));
  pos += kProgramNameLen;
  if (fxMagic == FourCC("FPCh"))
  {
    int32_t chunkSize;
    // The declared chunk size must fit in what remains of the file.
    if (!GetBE(in, &pos, &chunkSize) || chunkSize < 0 || pos + size_t(chunkSize) > in.size())
      return false;
    prog->mIsChunk = true;
    prog->mChunk.PutBytes(in.data() + pos, chunkSize);
    return true;
  }
  if (fxMagic != FourCC("FxCk"))
    return false;
  for (int i = 0; i < nParams; ++i)
  {
    int32_t bits;
    if (!GetBE(in, &pos, &bits))
      return false;
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    prog->mParams.push_back(f);
  }
  return true;
}

// Applies a program's values; false when its state does not read.
static bool ApplyProgram(IPlugBase* plug, const Program& prog)
{
  if (prog.mIsChunk)
  {
    int32_t magic = 0, version = 0;
    int pos = 0;
    // GetInt32 returns the position after the word, 4 and then 8. When both header words are
    // present the state begins at 8, otherwise at 0.
    if (prog.mChunk.GetInt32(&magic, 0) == 4 && magic == kChunkHeaderMagic &&
        prog.mChunk.GetInt32(&version, 4) == 8)
      pos = 8;
    return plug->UnserializeState(&prog.mChunk, pos) > 0;
  }
  // ReadProgram has already checked that mParams holds one value per parameter.
  for (int i = 0; i < plug->NParams(); ++i)
    plug->GetParam(i)->SetNormalized(prog.mParams[static_cast<size_t>(i)]);
  return true;
}

bool IPlugBase::LoadProgramFromFXP(const char* file, bool noPresetUpdate)
{
  Program prog;
  if (!ReadProgram(this, mUniqueID, file, &prog) || !ApplyProgram(this, prog))
    return false;
  // A chunk program always updates the current slot, but a list of values does so only when
  // noPresetUpdate is false.
  const bool update = prog.mIsChunk || !noPresetUpdate;
  if (update)
    ModifyCurrentPreset(prog.mName.c_str());
  // Restoring the current slot applies its stored state and tells the plug-in and its controls.
  RestorePreset(mCurrentPresetIdx, false);
  // An XML state names slot 0 after the state it holds; the program's name wins.
  if (update && !prog.mName.empty())
    SetPresetName(mCurrentPresetIdx, prog.mName.c_str());
  InformHostOfProgramChange();
  return true;
}

bool IPlugBase::ImportProgramFromFXP(const char* file)
{
  Program prog;
  if (!ReadProgram(this, mUniqueID, file, &prog))
    return false;
  // The current state is kept so the parameters can be put back once the program is stored as a
  // slot.
  ByteChunk previous;
  SerializeState(&previous);
  if (!ApplyProgram(this, prog))
    return false;

  // The slot is named after the file's base name, so "/a/Soft Pad.fxp" gives "Soft Pad"; a name
  // whose only dot is its first character keeps it.
  std::string name = file;
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos)
    name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);

  IPreset* preset = new IPreset;
  preset->mInitialized = true;
  std::snprintf(preset->mName, sizeof(preset->mName), "%s", PresetXMLTree::PresetNameOf(name.c_str()).c_str());
  SerializeState(&preset->mChunk);
  // If the list does not take the slot, the slot is deleted, and the call still reports success.
  if (!mPresets.Add(preset))
    delete preset;
  UnserializeState(&previous, 0);
  return true;
}
