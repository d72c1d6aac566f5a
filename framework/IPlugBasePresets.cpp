// Stand-in bodies of the virtual state, preset and preset-file operations.
// Each reports failure (or does nothing, as a maker without a free slot does)
// until the preset and state code replaces this file.
#include "framework/IPlugBase.h"

bool IPlugBase::SerializePresetParam2XMLString(const double*, ByteChunk*, const char*)
{
  return false;
}

bool IPlugBase::SerializeParams2XMLString(ByteChunk*)
{
  return false;
}

int IPlugBase::UnSerializeXMLString2Params(const ByteChunk*, int, bool)
{
  return 0;
}

bool IPlugBase::SerializeState(ByteChunk*)
{
  return false;
}

int IPlugBase::UnserializeState(const ByteChunk*, int)
{
  return 0;
}

int IPlugBase::UnserializeStateSubset(const ByteChunk*, int, bool)
{
  return 0;
}

bool IPlugBase::CompareState(const double*, int)
{
  return false;
}

bool IPlugBase::SavePresetXMLFile(const WDL_String&, const WDL_String&, const WDL_String&,
                                  const WDL_String&, const WDL_String&, const WDL_String&,
                                  WDL_String*, bool, bool, const WDL_String&)
{
  return false;
}

bool IPlugBase::CheckPresetXMLFile(const WDL_String&, const WDL_String&, const WDL_String&,
                                   const WDL_String&, const WDL_String&, const WDL_String&)
{
  return false;
}

bool IPlugBase::LoadPresetXMLFile(const WDL_String&, const WDL_String&, const WDL_String&,
                                  const WDL_String&, const WDL_String&, const WDL_String&,
                                  WDL_String*, bool, bool, WDL_String*)
{
  return false;
}

bool IPlugBase::LoadPresetXMLFileIntoPreset(const WDL_String&, const WDL_String&,
                                            const WDL_String&, IPreset*, const WDL_String&,
                                            const WDL_String&, const WDL_String&, bool)
{
  return false;
}

void IPlugBase::MakePreset(const char*, ...) {}
void IPlugBase::MakePresetFromNamedParams(const char*, int, ...) {}
void IPlugBase::MakePresetFromDefaults(const char*) {}
void IPlugBase::SetPresetFromNamedParams(int, const char*, int, ...) {}
void IPlugBase::FillPresetFromNamedParams(IPreset*, const char*, int, ...) {}
void IPlugBase::FillPresetWithDefaults(IPreset*, const char*) {}
void IPlugBase::AddPresetFromNamedParams(const char*, int, ...) {}
