#pragma once

// The save and open panels on the X server: a dialog transient for the
// editor's window, drawn from NubrikX11FilePanelState, taking the keyboard
// once it is mapped, and a modal loop that returns the user's answer. The
// editor's windows repaint meanwhile. Main thread only.

#include "platform/cocoa/NubrikPanelScript.h"
#include "platform/x11/NubrikX11ClickCounter.h"
#include "platform/x11/NubrikX11Dialog.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

class NubrikX11FilePanelState;
class NubrikX11Painter;

class NubrikX11FileDialog : public NubrikX11Dialog
{
public:
  NubrikX11FileDialog(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                      std::vector<NubrikX11Window*> editors);
  ~NubrikX11FileDialog() override;

  // A cancel when the dialog cannot be shown.
  NubrikPanelAnswer Run(const NubrikPanelShown& shown);

private:
  void Draw() override;
  bool CloseRequested() override;
  bool Input(XEvent& event) override;

  NubrikX11Painter& mPainter;
  std::unique_ptr<NubrikX11FilePanelState> mState;
  NubrikX11ClickCounter mClicks;
};
