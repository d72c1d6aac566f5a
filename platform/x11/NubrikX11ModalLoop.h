#pragma once

// The loop a menu, dialog or alert runs while it waits for the user, on the
// editor's own connection: the events of its windows go to it; the editor's
// windows are repainted from their backing stores where the server exposes
// them; their other input is dropped, but for button releases, which stay
// queued for the editor (a held button is let go of there). Everything else
// stays queued for the display's next pump. The main run loop keeps running
// at the editors' frame rate meanwhile, and the editors present what their
// timers drew. A click in the editor after the loop is a first click,
// however soon it comes. Main thread only.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <vector>

class NubrikX11Display;
class NubrikX11Image;
class NubrikX11Window;

class NubrikX11ModalLoop
{
public:
  // Whether an event is the loop owner's.
  using Mine = std::function<bool(const XEvent& event)>;
  using Handle = std::function<void(XEvent& event)>;
  using Finished = std::function<bool()>;

  NubrikX11ModalLoop(NubrikX11Display& display, std::vector<NubrikX11Window*> editors);
  ~NubrikX11ModalLoop();
  NubrikX11ModalLoop(const NubrikX11ModalLoop&) = delete;
  NubrikX11ModalLoop& operator=(const NubrikX11ModalLoop&) = delete;

  // Hands handle the owner's events until finished() says so, or the
  // connection breaks.
  void Run(const Mine& mine, const Handle& handle, const Finished& finished);

private:
  struct Take
  {
    NubrikX11ModalLoop* loop;
    const Mine* mine;
  };
  static Bool Taken(Display* display, XEvent* event, XPointer take);
  NubrikX11Window* EditorOf(::Window window) const;
  void Repaint(NubrikX11Window& editor, const XExposeEvent& expose);

  NubrikX11Display& mDisplay;
  std::vector<NubrikX11Window*> mEditors;
  // The editor window last repainted and the image and GC for it.
  NubrikX11Window* mPainted = nullptr;
  std::unique_ptr<NubrikX11Image> mImage;
  GC mGC = nullptr;
};
