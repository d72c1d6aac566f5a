// Stand-ins for the preset-slot operations of IPlugBase that the binding
// calls, until the preset code is merged. Weak, so the real ones win when
// they are linked; delete this file then.
#include "framework/IPlugBase.h"

#include <cstring>

__attribute__((weak)) const char* IPlugBase::GetPresetName(int idx)
{
  const IPreset* preset = mPresets.Get(idx);
  return preset ? preset->mName : "";
}

__attribute__((weak)) bool IPlugBase::RestorePreset(int idx, bool onlySubset)
{
  IPreset* preset = mPresets.Get(idx);
  if (!preset || !preset->mInitialized)
    return false;
  const int pos = onlySubset ? UnserializeStateSubset(&preset->mChunk, 0, true)
                             : UnserializeState(&preset->mChunk, 0);
  if (pos <= 0)
    return false;
  mCurrentPresetIdx = idx;
  OnPresetRestored();
  RedrawParamControls();
  return true;
}

__attribute__((weak)) bool IPlugBase::RestorePresetByName(const char* name)
{
  if (!name || !*name)
    return false;
  for (int i = 0; i < mPresets.GetSize(); ++i)
    if (std::strcmp(mPresets.Get(i)->mName, name) == 0)
      return RestorePreset(i, false);
  return false;
}

__attribute__((weak)) void IPlugBase::PruneUninitializedPresets()
{
  for (int i = mPresets.GetSize() - 1; i >= 0; --i)
    if (!mPresets.Get(i)->mInitialized)
      mPresets.Delete(i, true);
}
