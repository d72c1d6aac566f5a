/*
 * Answers the fixed OS-version selectors with 10.9.0. An unknown selector returns
 * gestaltUndefSelectorErr before the null-response check, so it wins over paramErr.
 */
#include "platform/audiounit/Gestalt.h"

OSErr Gestalt(OSType selector, SInt32* response)
{
  SInt32 value = 0;
  switch (selector)
  {
    case gestaltSystemVersion:
      value = 0x1090;
      break;
    case gestaltSystemVersionMajor:
      value = 10;
      break;
    case gestaltSystemVersionMinor:
      value = 9;
      break;
    case gestaltSystemVersionBugFix:
      value = 0;
      break;
    default:
      return OSErr(gestaltUndefSelectorErr);
  }
  if (!response)
    return OSErr(paramErr);
  *response = value;
  return noErr;
}
