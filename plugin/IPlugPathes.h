#pragma once

#include "platform/wdl/WDL_String.h"

class IPlugBase;

// The plug-in's folders: the one holding its bundle, its own folder under the
// user's application-data folder and that folder's per-format subfolder.
// Without an application-data folder they stay empty, which turns the preset
// files off rather than writing anywhere else; a folder that cannot be made
// keeps its path, so that a file operation there fails with its reason.
class IPlugPathes
{
public:
  static constexpr const char* kProductName = "Nubrik";
  static constexpr const char* kFormatName = "AU";

  IPlugBase* mPlug = nullptr;
  WDL_String mBundleFolder;   // ends in "/", or empty
  WDL_String mProductFolder;  // application-data folder + "/Nubrik/", or empty without one
  WDL_String mFormatFolder;   // mProductFolder + "AU/", or empty without one

  // Finds, creates when missing, and remembers the folders; the bundle's
  // folder is the one the plug-in's editor reports.
  void InitPathes();
};
