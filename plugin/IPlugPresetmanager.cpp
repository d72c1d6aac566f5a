#include "plugin/IPlugPresetmanager.h"

#include "framework/IPlugBase.h"
#include "gui/EMessageBoxType.h"
#include "gui/IGraphics.h"

#include <cstdio>

IPlugPresetmanager::IPlugPresetmanager() : mCurrentPresetName(kInitName)
{
  std::snprintf(mFactoryDefault.mName, sizeof(mFactoryDefault.mName), "%s %d", "empty", 0);
}

void IPlugPresetmanager::Init(IPlugBase* plug, const WDL_String& productFolder,
                              const WDL_String& presetFolder)
{
  mPlug = plug;
  mProductFolder = productFolder;
  mPresetFolder = presetFolder;
  mReserved1 = 0;
  mReserved2 = 0;
  mFactoryPresetsMade = 0;
  mCurrentPresetName.Set(kInitName);
}

bool IPlugPresetmanager::LoadDefaultPreset(bool doLoad)
{
  if (!doLoad)
    return false;
  // Without a preset folder the path would be relative to wherever the host runs.
  bool ok = mPlug && mPresetFolder.GetLength() > 0;
  if (ok)
  {
    WDL_String name;
    ok = mPlug->LoadPresetXMLFile(WDL_String(kVendor), WDL_String(kProduct), WDL_String(kVersion),
                                  mPresetFolder, WDL_String(kDefaultFileName),
                                  WDL_String(kExtension), &name, false, false, nullptr);
    if (ok)
      mCurrentPresetName = name;
  }
  if (!ok)
    mCurrentPresetName.Set(kInitName);
  return ok;
}

bool IPlugPresetmanager::SaveDefaultPreset(const WDL_String* folder)
{
  if (!mPlug)
    return false;
  const WDL_String vendor(kVendor), product(kProduct), version(kVersion);
  const WDL_String file(kDefaultFileName), ext(kExtension);
  std::string why = "there is no folder for presets";
  bool ok = folder && folder->GetLength() > 0;
  if (ok)
  {
    // Empty: the save takes the current preset's name with the values.
    WDL_String name;
    mPlug->CheckPresetXMLFile(vendor, product, version, *folder, file, ext);
    ok = mPlug->SavePresetXMLFile(vendor, product, version, *folder, file, ext, &name, false, false,
                                  WDL_String(), &why);
  }
  // The user asked for it from the editor: the editor says it did not happen.
  if (IGraphics* gui = ok ? nullptr : mPlug->GetGUI())
    gui->ShowMessageBox(("The start-up preset was not saved: " + why + ".").c_str(), "Save as Default",
                        kMessageBoxError);
  return ok;
}
