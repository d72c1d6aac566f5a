/*
 * Answers, through the platform's thread class, whether the caller runs on the main thread.
 */
#include "gui/mac/MainThread.h"

#include "platform/cocoa/NSThread.h"

bool IsMainThread()
{
  return NSThread::isMainThread();
}
