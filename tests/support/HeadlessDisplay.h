#pragma once

// The headless display as every GUI suite starts from: the application
// ready, one 1920 x 1080 screen at scale 1, no scripted answers waiting and
// no question remembered.

#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/ColorPicker.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSScreen.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/cocoa/NubrikPanelScript.h"

inline void ResetHeadlessDisplay()
{
  NSApplicationLoad();
  NSScreen::mainScreen()->setFrame(NSMakeRect(0, 0, 1920, 1080));
  NSScreen::mainScreen()->setBackingScaleFactor(1.0);
  NubrikMenuScript().Clear();
  NubrikAlertScript().Clear();
  NubrikPanelScript().Clear();
  NubrikColorScript().Clear();
}
