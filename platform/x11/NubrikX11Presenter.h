#pragma once

// Answers the modal questions of the stand-in windows shown on one X display
// (NubrikX11Window) with menus, file dialogs and alerts of its own there:
// each attached window is registered with NubrikModalPresenters until it is
// detached or the presenter goes. One question at a time: one asked while
// another is up gets the headless answer. The display and the attached
// windows must outlive it, or be detached before they go. Main thread only.

#include "platform/cocoa/NubrikModalPresenter.h"

#include <memory>
#include <vector>

class NubrikX11Display;
class NubrikX11Painter;
class NubrikX11Window;

class NubrikX11Presenter : public NubrikModalPresenter
{
public:
  explicit NubrikX11Presenter(NubrikX11Display& display);
  ~NubrikX11Presenter() override;
  NubrikX11Presenter(const NubrikX11Presenter&) = delete;
  NubrikX11Presenter& operator=(const NubrikX11Presenter&) = delete;

  void Attach(NubrikX11Window& window);
  void Detach(NubrikX11Window& window);

  NubrikMenuAnswer PopUpMenu(const NSMenu& menu, NSInteger windowNumber, NSPoint location) override;
  // Menus popped up so far.
  unsigned MenusShown() const { return mMenusShown; }
  NubrikPanelAnswer RunSavePanel(NSInteger windowNumber, const NubrikPanelShown& shown) override;
  NubrikPanelAnswer RunOpenPanel(NSInteger windowNumber, const NubrikPanelShown& shown) override;
  NubrikAlertAnswer DisplayAlert(NSInteger windowNumber, const NubrikAlertShown& shown) override;

private:
  NubrikX11Window* WindowOf(NSInteger windowNumber) const;
  NubrikX11Painter& Painter();
  NubrikPanelAnswer RunPanel(NSInteger windowNumber, const NubrikPanelShown& shown);

  NubrikX11Display& mDisplay;
  std::vector<NubrikX11Window*> mWindows;
  std::vector<NSInteger> mNumbers;  // their stand-in windows' numbers
  std::unique_ptr<NubrikX11Painter> mPainter;
  bool mAsking = false;
  unsigned mMenusShown = 0;
};
