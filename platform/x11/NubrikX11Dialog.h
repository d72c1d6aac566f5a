#pragma once

// What the X side's dialogs share: a window of their own transient for the
// editor's, taking the keyboard once it is mapped and giving it back to the
// editor when it goes, repainted when exposed, closed through the window
// manager as its owner says, drawn again after whatever changed it, and a
// modal loop until its owner is done. The editor's windows repaint and tick
// meanwhile. Main thread only.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class NubrikX11Display;
class NubrikX11Surface;
class NubrikX11Window;

class NubrikX11Dialog
{
public:
  NubrikX11Dialog(const NubrikX11Dialog&) = delete;
  NubrikX11Dialog& operator=(const NubrikX11Dialog&) = delete;

protected:
  NubrikX11Dialog(NubrikX11Display& display, NubrikX11Window& editor, std::vector<NubrikX11Window*> editors);
  virtual ~NubrikX11Dialog();

  // Shows the dialog, width x height and titled title, over the editor and
  // runs it until done() says so; false when it could not be shown.
  bool RunModal(int width, int height, const std::string& title, const std::function<bool()>& done);

  // Into the surface's canvas, all of it.
  virtual void Draw() = 0;
  // The window manager asks to close; whether that changed what shows.
  virtual bool CloseRequested() = 0;
  // A button or key event of the dialog's window; whether it changed what
  // shows.
  virtual bool Input(XEvent& event) = 0;

  NubrikX11Display& mDisplay;
  NubrikX11Surface& Surface() { return *mSurface; }

private:
  void Handle(XEvent& event, const std::function<bool()>& done);

  NubrikX11Window& mEditor;
  std::vector<NubrikX11Window*> mEditors;
  std::unique_ptr<NubrikX11Surface> mSurface;
};
