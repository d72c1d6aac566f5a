/*
 * Runs a dialog window over the editor. RunModal creates the surface, paints it once, feeds the
 * window's events through Handle until done() holds, then destroys the window and gives the focus
 * back to the editor. Handle sends exposures to Present and close requests and input to the
 * subclass, and it redraws only when the subclass reports a change.
 */
#include "platform/x11/NubrikX11Dialog.h"

#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11ModalLoop.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11TextInput.h"
#include "platform/x11/NubrikX11Window.h"

NubrikX11Dialog::NubrikX11Dialog(NubrikX11Display& display, NubrikX11Window& editor,
                                 std::vector<NubrikX11Window*> editors)
  : mDisplay(display), mEditor(editor), mEditors(std::move(editors))
{
}

NubrikX11Dialog::~NubrikX11Dialog() = default;

bool NubrikX11Dialog::RunModal(int width, int height, const std::string& title, const std::function<bool()>& done)
{
  mSurface = NubrikX11Surface::Create(mDisplay, NubrikX11Surface::Kind::kDialog, mEditor.XWindow(), 0, 0, width,
                                      height, title);
  if (!mSurface)
    return false;
  Draw();
  NubrikX11ModalLoop loop(mDisplay, mEditors);
  loop.Run([this](const XEvent& e) { return e.xany.window == mSurface->XWindow(); },
           [this, &done](XEvent& e) { Handle(e, done); }, done);
  mSurface.reset();
  NubrikX11TextInput::ReturnFocus(mDisplay.XDisplay(), mEditor.XWindow());
  return true;
}

void NubrikX11Dialog::Handle(XEvent& event, const std::function<bool()>& done)
{
  bool changed = false;
  switch (event.type)
  {
    case Expose:
      if (event.xexpose.count == 0)
        mSurface->Present();
      return;
    // Focus is taken on MapNotify because X refuses input focus to a window that is not yet
    // viewable.
    case MapNotify: NubrikX11TextInput::TakeFocus(mDisplay.XDisplay(), mSurface->XWindow()); return;
    case ClientMessage: changed = mSurface->IsCloseRequest(event) && CloseRequested(); break;
    case ButtonPress:
    case ButtonRelease:
    case KeyPress: changed = Input(event); break;
    default: return;
  }
  // Once done, the loop ends and the surface is about to go, so no final paint is made.
  if (changed && !done())
  {
    Draw();
    mSurface->Present();
  }
}
