#pragma once

// The system's modal alert. Headless: the next scripted answer
// (NubrikAlertScript) is the button the user presses; with none waiting, the
// key window's presenter (NubrikModalPresenters) asks the user, and without
// one the user presses the default button, as the return key would.

#include "platform/audiounit/CoreFoundation.h"
#include "platform/cocoa/NSString.h"
#include "platform/cocoa/NubrikScript.h"

typedef double CFTimeInterval;

enum : CFOptionFlags
{
  kCFUserNotificationStopAlertLevel = 0,
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationCautionAlertLevel = 2,
  kCFUserNotificationPlainAlertLevel = 3,
};

// The low two bits of the response.
enum : CFOptionFlags
{
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3,
};

// Shows the alert until answered (the time-out is recorded; nothing times out
// here). A null default button title shows "OK"; null alternate and other
// titles show no such button. 0, with *responseFlags set when given.
SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL,
                                      CFURLRef soundURL, CFURLRef localizationURL, CFStringRef alertHeader,
                                      CFStringRef alertMessage, CFStringRef defaultButtonTitle,
                                      CFStringRef alternateButtonTitle, CFStringRef otherButtonTitle,
                                      CFOptionFlags* responseFlags);

struct NubrikAlertAnswer
{
  // A response code, or, when button is not empty, the button with that
  // title (the cancel response when the alert has none such).
  CFOptionFlags response = kCFUserNotificationDefaultResponse;
  NSString button;

  static NubrikAlertAnswer Response(CFOptionFlags response) { return NubrikAlertAnswer{response, NSString()}; }
  static NubrikAlertAnswer Button(const NSString& title) { return NubrikAlertAnswer{kCFUserNotificationCancelResponse, title}; }
};

struct NubrikAlertShown
{
  CFTimeInterval timeout;
  CFOptionFlags flags;
  NSString header;
  NSString message;
  NSString defaultButton;  // "" when the alert has no such button
  NSString alternateButton;
  NSString otherButton;
  bool scripted;  // an answer was waiting
  bool matched;   // it named a button the alert has (or was a response code)
  CFOptionFlags response;
};

using NubrikAlertScriptType = NubrikScript<NubrikAlertAnswer, NubrikAlertShown>;
NubrikAlertScriptType& NubrikAlertScript();
