#pragma once

// Who answers a window's modal questions (context menus, file panels,
// alerts) when no scripted answer is waiting: a windowed side that draws
// them on a real display and lets the user answer. What it returns goes the
// same way as a scripted answer, so the caller cannot tell the two apart.
// Registered per window in NubrikModalPresenters. Main thread only; each
// call returns once the user has answered.

#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/cocoa/NubrikPanelScript.h"

class NSMenu;

class NubrikModalPresenter
{
public:
  virtual ~NubrikModalPresenter() = default;

  // menu popped up for an event at location (its window's coordinates) in
  // the window numbered windowNumber: an index path, or a cancel.
  virtual NubrikMenuAnswer PopUpMenu(const NSMenu& menu, NSInteger windowNumber, NSPoint location) = 0;
  // A save or open panel over the window, as shown describes it (its
  // folder, suggested name, types); what is chosen, absolute or relative to
  // the folder, or a cancel.
  virtual NubrikPanelAnswer RunSavePanel(NSInteger windowNumber, const NubrikPanelShown& shown) = 0;
  virtual NubrikPanelAnswer RunOpenPanel(NSInteger windowNumber, const NubrikPanelShown& shown) = 0;
  // An alert over the window with the texts and buttons of shown (a button
  // with an empty title is not there); the response of the button pressed.
  virtual NubrikAlertAnswer DisplayAlert(NSInteger windowNumber, const NubrikAlertShown& shown) = 0;
};
