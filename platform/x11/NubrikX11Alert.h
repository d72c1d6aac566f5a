#pragma once

// An alert on the X server: a dialog transient for the editor's window with
// the header, the message and the buttons of NubrikX11AlertState, taking the
// keyboard once it is mapped, and a modal loop that returns the response of
// the button pressed. The editor's windows repaint meanwhile. Main thread
// only.

#include "platform/cocoa/CFUserNotification.h"
#include "platform/x11/NubrikX11Dialog.h"

#include <X11/Xlib.h>

#include <memory>
#include <vector>

class NubrikX11AlertState;
class NubrikX11Painter;

class NubrikX11Alert : public NubrikX11Dialog
{
public:
  NubrikX11Alert(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                 std::vector<NubrikX11Window*> editors);
  ~NubrikX11Alert() override;

  // The default response when the alert cannot be shown, as headless.
  NubrikAlertAnswer Run(const NubrikAlertShown& shown);

private:
  void Draw() override;
  bool CloseRequested() override;
  bool Input(XEvent& event) override;

  NubrikX11Painter& mPainter;
  std::unique_ptr<NubrikX11AlertState> mState;
};
