/*
 * Maps window numbers to presenters in one process-wide list behind a mutex, so any thread can
 * register, drop or look one up. Register keeps at most one entry per window number, in order of
 * registration, and ForKeyWindow prefers the key window's entry over the newest one.
 */
#include "platform/cocoa/NubrikModalPresenters.h"

#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikCocoaShared.h"

#include <algorithm>

NubrikModalPresenters& NubrikModalPresenters::Shared()
{
  return NubrikCocoaShared<NubrikModalPresenters>("NubrikModalPresenters");
}

void NubrikModalPresenters::Register(NSInteger windowNumber, NubrikModalPresenter* presenter)
{
  std::lock_guard<std::mutex> lock(mMutex);
  // A window that registers again moves to the back, which makes it the newest fallback for
  // ForKeyWindow; a null presenter only clears the window.
  mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                [&](const Entry& e) { return e.windowNumber == windowNumber; }),
                 mEntries.end());
  if (presenter)
    mEntries.push_back(Entry{windowNumber, presenter});
}

void NubrikModalPresenters::Unregister(NSInteger windowNumber, const NubrikModalPresenter* presenter)
{
  std::lock_guard<std::mutex> lock(mMutex);
  mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                                [&](const Entry& e) {
                                  // Matching the presenter as well leaves alone a newer presenter
                                  // registered for the same window.
                                  return e.windowNumber == windowNumber && e.presenter == presenter;
                                }),
                 mEntries.end());
}

NubrikModalPresenter* NubrikModalPresenters::ForWindow(NSInteger windowNumber) const
{
  std::lock_guard<std::mutex> lock(mMutex);
  for (const Entry& e : mEntries)
    if (e.windowNumber == windowNumber)
      return e.presenter;
  return nullptr;
}

NubrikModalPresenter* NubrikModalPresenters::ForKeyWindow(NSInteger* windowNumber) const
{
  // The key window is read before locking, so the mutex is not held across that call.
  const NSWindow* key = NSApplication::sharedApplication()->keyWindow();
  std::lock_guard<std::mutex> lock(mMutex);
  if (mEntries.empty())
    return nullptr;
  const Entry* found = &mEntries.back();
  if (key)
    for (const Entry& e : mEntries)
      if (e.windowNumber == key->windowNumber())
        found = &e;
  if (windowNumber)
    *windowNumber = found->windowNumber;
  return found->presenter;
}
