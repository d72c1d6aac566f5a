#pragma once

// The process's windows whose modal questions a presenter answers, by window
// number: the windowed side registers a window while it shows it and takes
// it off before the window or the presenter goes. One for the whole process
// (NubrikCocoaShared), so a component's copy of the stand-in finds the
// presenter its host registered. Thread-safe.

#include "platform/cocoa/NSObject.h"

#include <mutex>
#include <vector>

class NubrikModalPresenter;

class NubrikModalPresenters
{
public:
  static NubrikModalPresenters& Shared();

  // Replaces what the window had.
  void Register(NSInteger windowNumber, NubrikModalPresenter* presenter);
  // Only when presenter is still the window's.
  void Unregister(NSInteger windowNumber, const NubrikModalPresenter* presenter);

  // The presenter of the window numbered windowNumber; null for none.
  NubrikModalPresenter* ForWindow(NSInteger windowNumber) const;
  // Where a panel or an alert that names no window goes: the key window's
  // presenter, else the window registered last; null for none.
  // *windowNumber is that window's.
  NubrikModalPresenter* ForKeyWindow(NSInteger* windowNumber) const;

private:
  struct Entry
  {
    NSInteger windowNumber;
    NubrikModalPresenter* presenter;
  };
  mutable std::mutex mMutex;
  std::vector<Entry> mEntries;  // oldest first
};
