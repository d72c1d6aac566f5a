#pragma once

#include "platform/wdl/WDL_String.h"

// Start-up record the plug-in's factory hands to the Audio Unit binding.
struct IPlugInstanceInfo
{
  WDL_String mOSXBundleID;               // identifier of the plug-in's own bundle
  WDL_String mCocoaViewFactoryClassName;  // the editor's view factory class
};
