#pragma once

// The operating-system version query. This platform answers as 10.9.0.

#include "platform/audiounit/MacTypes.h"

enum : OSType
{
  gestaltSystemVersion = NubrikFourCC("sysv"),       // 0x1090
  gestaltSystemVersionMajor = NubrikFourCC("sys1"),  // 10
  gestaltSystemVersionMinor = NubrikFourCC("sys2"),  // 9
  gestaltSystemVersionBugFix = NubrikFourCC("sys3"), // 0
};

enum : OSStatus
{
  gestaltUndefSelectorErr = -5551,
};

// noErr and *response for the selectors above; gestaltUndefSelectorErr else.
OSErr Gestalt(OSType selector, SInt32* response);
