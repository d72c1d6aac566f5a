#include "platform/x11/NubrikX11ModalLoop.h"

#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikPixelRect.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Image.h"
#include "platform/x11/NubrikX11Window.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

namespace
{
// Pointer and key input, which a modal question keeps from the editor.
bool IsInput(int type)
{
  return type == ButtonPress || type == MotionNotify || type == KeyPress || type == KeyRelease ||
         type == EnterNotify || type == LeaveNotify;
}

// The editors' frame timer while a question is up, as outside it.
constexpr double kTickSeconds = 1.0 / 60.0;
constexpr int kPollMs = 5;
}  // namespace

NubrikX11ModalLoop::NubrikX11ModalLoop(NubrikX11Display& display, std::vector<NubrikX11Window*> editors)
  : mDisplay(display), mEditors(std::move(editors))
{
}

NubrikX11ModalLoop::~NubrikX11ModalLoop()
{
  mImage.reset();
  if (mGC)
    XFreeGC(mDisplay.XDisplay(), mGC);
}

NubrikX11Window* NubrikX11ModalLoop::EditorOf(::Window window) const
{
  for (NubrikX11Window* e : mEditors)
    if (e->XWindow() != None && e->XWindow() == window)
      return e;
  return nullptr;
}

Bool NubrikX11ModalLoop::Taken(Display*, XEvent* event, XPointer take)
{
  // Called with the connection locked: no requests from here.
  const Take* t = reinterpret_cast<const Take*>(take);
  if ((*t->mine)(*event))
    return True;
  return t->loop->EditorOf(event->xany.window) && (event->type == Expose || IsInput(event->type));
}

void NubrikX11ModalLoop::Run(const Mine& mine, const Handle& handle, const Finished& finished)
{
  Display* d = mDisplay.XDisplay();
  Take take{this, &mine};
  while (!finished())
  {
    XEvent event;
    if (XCheckIfEvent(d, &event, &Taken, reinterpret_cast<XPointer>(&take)))
    {
      if (mine(event))
        handle(event);
      else if (event.type == Expose)
        if (NubrikX11Window* editor = EditorOf(event.xany.window))
          Repaint(*editor, event.xexpose);
      continue;
    }
    // The editors' timers run on while the question is up, as they do while
    // the platform tracks a menu: the scope and the meters keep moving.
    if (NSRunLoop::mainRunLoop()->NubrikRunPaced(kTickSeconds, std::chrono::steady_clock::now()))
      for (NubrikX11Window* e : mEditors)
        e->Present();
    XFlush(d);
    pollfd p{mDisplay.Fd(), POLLIN, 0};
    if (poll(&p, 1, kPollMs) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
      break;
  }
  // The user clicked elsewhere meanwhile: no double click spans the question.
  for (NubrikX11Window* e : mEditors)
    e->ForgetClicks();
  XFlush(d);
}

void NubrikX11ModalLoop::Repaint(NubrikX11Window& editor, const XExposeEvent& expose)
{
  Display* d = mDisplay.XDisplay();
  const NubrikFrame& store = editor.StandInWindow().backingStore();
  if (store.width <= 0 || store.height <= 0)
    return;
  if (mPainted != &editor || !mImage || mImage->Width() != store.width || mImage->Height() != store.height)
  {
    mImage.reset();
    if (mGC)
      XFreeGC(d, mGC);
    mGC = nullptr;
    mPainted = &editor;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, editor.XWindow(), &a))
      return;
    mImage = NubrikX11Image::Create(d, a.visual, mDisplay.HasShm(), store.width, store.height);
    mGC = XCreateGC(d, editor.XWindow(), 0, nullptr);
  }
  if (!mImage)
    return;
  const int x = std::max(0, expose.x);
  const int y = std::max(0, expose.y);
  const NubrikPixelRect r{x, y, std::min(store.width, expose.x + expose.width) - x,
                          std::min(store.height, expose.y + expose.height) - y};
  if (r.IsEmpty())
    return;
  mImage->Fill(store, r);
  mImage->Put(editor.XWindow(), mGC, r);
}
