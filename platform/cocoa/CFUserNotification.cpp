/*
 * Shows an alert by taking a queued scripted answer if there is one, else asking the presenter of
 * the key window, and records every alert with the response it got. A button title in the answer
 * is matched against the default, alternate and other titles in turn; with no title, the answer's
 * response is used directly.
 */
#include "platform/cocoa/CFUserNotification.h"

#include "platform/cocoa/NubrikCocoaShared.h"
#include "platform/cocoa/NubrikModalPresenter.h"
#include "platform/cocoa/NubrikModalPresenters.h"

namespace
{
NSString Text(CFStringRef s)
{
  if (!s)
    return NSString();
  // The buffer is sized for the longest UTF-8 form plus the terminator, then trimmed to the string
  // actually written.
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(s), kCFStringEncodingUTF8) + 1;
  std::string buffer(size_t(size), '\0');
  if (!CFStringGetCString(s, buffer.data(), size, kCFStringEncodingUTF8))
    return NSString();
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return NSString(std::move(buffer));
}
}  // namespace

NubrikAlertScriptType& NubrikAlertScript() { return NubrikCocoaShared<NubrikAlertScriptType>("NubrikAlertScript"); }

SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef, CFURLRef, CFURLRef,
                                      CFStringRef alertHeader, CFStringRef alertMessage,
                                      CFStringRef defaultButtonTitle, CFStringRef alternateButtonTitle,
                                      CFStringRef otherButtonTitle, CFOptionFlags* responseFlags)
{
  // A null default button title shows as "OK"; with no answer at all, the response stays the
  // default response.
  NubrikAlertShown shown{timeout,
                         flags,
                         Text(alertHeader),
                         Text(alertMessage),
                         defaultButtonTitle ? Text(defaultButtonTitle) : NSString("OK"),
                         Text(alternateButtonTitle),
                         Text(otherButtonTitle),
                         false,
                         true,
                         kCFUserNotificationDefaultResponse};
  NubrikAlertAnswer answer;
  shown.scripted = NubrikAlertScript().Take(&answer);
  NSInteger windowNumber = 0;
  NubrikModalPresenter* presenter =
      shown.scripted ? nullptr : NubrikModalPresenters::Shared().ForKeyWindow(&windowNumber);
  if (presenter)
    answer = presenter->DisplayAlert(windowNumber, shown);
  if (shown.scripted || presenter)
  {
    // Only the low two bits of the answer's response are kept.
    if (answer.button.length() == 0)
      shown.response = answer.response & 3;
    else
    {
      // The first non-empty title equal to the answered button wins; no match leaves the cancel
      // response with matched false.
      const std::pair<const NSString*, CFOptionFlags> buttons[] = {
          {&shown.defaultButton, kCFUserNotificationDefaultResponse},
          {&shown.alternateButton, kCFUserNotificationAlternateResponse},
          {&shown.otherButton, kCFUserNotificationOtherResponse}};
      shown.matched = false;
      shown.response = kCFUserNotificationCancelResponse;
      for (const auto& b : buttons)
        if (b.first->length() > 0 && *b.first == answer.button)
        {
          shown.response = b.second;
          shown.matched = true;
          break;
        }
    }
  }
  NubrikAlertScript().Record(shown);
  if (responseFlags)
    *responseFlags = shown.response;
  // The result is always 0, whatever was answered; the choice is reported only through
  // responseFlags.
  return 0;
}
