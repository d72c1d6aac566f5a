#pragma once

#include "tests/framework/PresetTestPlug.h"

#include "plugin/IPlugPathes.h"
#include "plugin/IPlugPresetmanager.h"
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <string>

// A small plug-in built like the real one: folders, preset manager, the
// "default" file and its presets, in the constructor's order.
class PresetManagerTestPlug : public PresetTestPlug, public IPlugPathes, public IPlugPresetmanager
{
public:
  PresetManagerTestPlug()
  {
    IPlugPathes::mPlug = this;
    InitPathes();
    IPlugPresetmanager::Init(this, IPlugPathes::mProductFolder, mFormatFolder);
    LoadDefaultPreset(true);
    MakeFactoryDefaultPreset(&mFactoryDefault);
    mFactoryPresetsMade = MakeFactoryPresets() ? 1 : 0;
  }

  bool MakeFactoryPresets() override
  {
    MakePresetFromNamedParams(mCurrentPresetName.Get(), 0);
    return true;
  }
  void MakeFactoryDefaultPreset(IPreset* preset) override
  {
    FillPresetWithDefaults(preset, "Factory Default");
  }
};
