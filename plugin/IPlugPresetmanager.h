#pragma once

#include "framework/IPreset.h"
#include "platform/wdl/WDL_String.h"

#include <cstdint>

class IPlugBase;

// The plug-in's start-up preset "default" (loaded when an instance starts,
// written by "Save as Default"), the current preset name and the built-in
// "Factory Default" preset kept outside the preset list.
class IPlugPresetmanager
{
public:
  static constexpr const char* kVendor = "Corvelline";
  static constexpr const char* kProduct = "Nubrik";
  static constexpr const char* kVersion = "3.2.5";
  static constexpr const char* kDefaultFileName = "default";
  static constexpr const char* kExtension = ".nvx";
  static constexpr const char* kInitName = "Init";

  IPlugPresetmanager();
  virtual ~IPlugPresetmanager() = default;
  IPlugPresetmanager(const IPlugPresetmanager&) = delete;
  IPlugPresetmanager& operator=(const IPlugPresetmanager&) = delete;

  // ---- Virtual interface, in slot order ----
  // The plug-in fills its preset list; true when it made any.
  virtual bool MakeFactoryPresets() { return false; }
  virtual void MakeFactoryDefaultPreset(IPreset*) {}

  void Init(IPlugBase* plug, const WDL_String& productFolder, const WDL_String& presetFolder);
  // Loads "default" from the preset folder into every parameter and takes its
  // preset name; on failure the name is "Init". No handler runs: the plug-in
  // takes the values itself.
  bool LoadDefaultPreset(bool doLoad);
  // Writes every parameter to "default" in folder under the current preset's
  // name: the values are copied under the plug-in mutex and written after it,
  // so the caller must not hold it. Nothing is written when the folder is null
  // or empty. A failure is shown in the editor's message box, when there is
  // an editor.
  bool SaveDefaultPreset(const WDL_String* folder);

  IPlugBase* mPlug = nullptr;
  int32_t mReserved1 = 0;
  int32_t mFactoryPresetsMade = 0;
  WDL_String mProductFolder;
  WDL_String mPresetFolder;
  IPreset mFactoryDefault;
  int32_t mReserved2 = 0;
  WDL_String mCurrentPresetName;
};
