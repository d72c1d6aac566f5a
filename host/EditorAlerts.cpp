/*
 * Reads the alert script's history, prints each stop-level alert, and throws once if there were
 * any.
 */
#include "host/EditorAlerts.h"

#include "hosting/HostError.h"
#include "host/HostMessage.h"
#include "platform/cocoa/CFUserNotification.h"

#include <string>

void CheckEditorAlerts()
{
  int failures = 0;
  for (const NubrikAlertShown& alert : NubrikAlertScript().History())
  {
    // The low two bits of the flags give the alert level.
    if ((alert.flags & 3) != kCFUserNotificationStopAlertLevel)
      continue;
    ++failures;
    PrintHostMessage(std::string("the editor reported: ") + alert.header.UTF8String() + ": " +
                     alert.message.UTF8String());
  }
  if (failures > 0)
    throw HostError(failures == 1 ? "the editor reported a failure" : "the editor reported failures", 1);
}
