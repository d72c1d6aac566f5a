#pragma once

#include "platform/wdl/WDL_String.h"

#include <cstdint>

// One entry the analyser-options menu was given: a switch, a submenu of a
// parameter's display texts, a command, or a separator (paramIdx -1).
struct IAnalyzerMenuItem
{
  // What a command entry does before it sends its command id.
  enum ECommandKind
  {
    kNotACommand = -1,
    kCommandOpenFile = 0,  // asks for a file to open first
    kCommandSaveFile = 1,  // asks for a file to save first
    kCommandPlain = 2
  };

  WDL_String mText;
  int32_t mParamIdx = -1;  // a parameter index, or a command's editor command id
  bool mIsSubmenu = false;
  bool mIsCommand = false;
  int32_t mCommandKind = kNotACommand;
};
