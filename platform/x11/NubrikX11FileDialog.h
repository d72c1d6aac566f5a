#pragma once

// The save and open panels on the X server: a dialog transient for the
// editor's window, drawn from NubrikX11FilePanelState, taking the keyboard
// once it is mapped, and a modal loop that returns the user's answer. The
// editor's windows repaint meanwhile. Main thread only.

#include "platform/cocoa/NubrikPanelScript.h"
#include "platform/x11/NubrikX11ClickCounter.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

class NubrikX11Display;
class NubrikX11FilePanelState;
class NubrikX11Painter;
class NubrikX11Surface;
class NubrikX11Window;

class NubrikX11FileDialog
{
public:
  NubrikX11FileDialog(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                      std::vector<NubrikX11Window*> editors);
  ~NubrikX11FileDialog();
  NubrikX11FileDialog(const NubrikX11FileDialog&) = delete;
  NubrikX11FileDialog& operator=(const NubrikX11FileDialog&) = delete;

  // A cancel when the dialog cannot be shown.
  NubrikPanelAnswer Run(const NubrikPanelShown& shown);

private:
  void Handle(XEvent& event);
  void Draw();

  NubrikX11Display& mDisplay;
  NubrikX11Painter& mPainter;
  NubrikX11Window& mEditor;
  std::vector<NubrikX11Window*> mEditors;
  std::unique_ptr<NubrikX11FilePanelState> mState;
  std::unique_ptr<NubrikX11Surface> mSurface;
  NubrikX11ClickCounter mClicks;
};
