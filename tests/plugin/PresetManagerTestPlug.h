#pragma once

#include "tests/framework/PresetTestPlug.h"

#include "plugin/IPlugPathes.h"
#include "plugin/IPlugPresetmanager.h"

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

// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value) : mName(name)
  {
    const char* old = std::getenv(name);
    mHad = old != nullptr;
    if (old)
      mOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (mHad)
      setenv(mName.c_str(), mOld.c_str(), 1);
    else
      unsetenv(mName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string mName;
  std::string mOld;
  bool mHad = false;
};
