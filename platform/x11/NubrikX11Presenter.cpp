#include "platform/x11/NubrikX11Presenter.h"

#include "platform/cocoa/NSThread.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikModalPresenters.h"
#include "platform/x11/NubrikX11Alert.h"
#include "platform/x11/NubrikX11FileDialog.h"
#include "platform/x11/NubrikX11Menu.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Window.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
void AssertMainThread()
{
#if defined(NUBRIK_THREAD_CHECKS) || !defined(NDEBUG)
  // With thread checks on or in debug builds, a call off the main thread aborts at once.
  if (!NSThread::isMainThread())
  {
    std::fputs("Nubrik: an X11 presenter function ran off the main thread\n", stderr);
    std::abort();
  }
#endif
}

// Set while a question is up.
class Asking
{
public:
  // The flag is set on construction and cleared on destruction, also when leaving by exception, so
  // mAsking is false again however the question ends.
  explicit Asking(bool& flag) : mFlag(flag) { mFlag = true; }
  ~Asking() { mFlag = false; }
  Asking(const Asking&) = delete;
  Asking& operator=(const Asking&) = delete;

private:
  bool& mFlag;
};
}  // namespace

NubrikX11Presenter::NubrikX11Presenter(NubrikX11Display& display) : mDisplay(display) {}

NubrikX11Presenter::~NubrikX11Presenter()
{
  // Each number attached and not yet detached is unregistered, so the shared registry keeps no
  // pointer to this presenter.
  for (const NSInteger number : mNumbers)
    NubrikModalPresenters::Shared().Unregister(number, this);
}

void NubrikX11Presenter::Attach(NubrikX11Window& window)
{
  AssertMainThread();
  const NSInteger number = window.StandInWindow().windowNumber();
  // Attaching a window twice adds no second entry but registers its current number again. mWindows
  // and mNumbers stay parallel, index for index.
  if (std::find(mWindows.begin(), mWindows.end(), &window) == mWindows.end())
  {
    mWindows.push_back(&window);
    mNumbers.push_back(number);
  }
  NubrikModalPresenters::Shared().Register(number, this);
}

void NubrikX11Presenter::Detach(NubrikX11Window& window)
{
  AssertMainThread();
  const auto at = std::find(mWindows.begin(), mWindows.end(), &window);
  if (at == mWindows.end())
    return;
  const std::size_t i = std::size_t(at - mWindows.begin());
  // The number unregistered is the one recorded at Attach.
  NubrikModalPresenters::Shared().Unregister(mNumbers[i], this);
  mWindows.erase(at);
  mNumbers.erase(mNumbers.begin() + std::ptrdiff_t(i));
}

NubrikX11Window* NubrikX11Presenter::WindowOf(NSInteger windowNumber) const
{
  for (std::size_t i = 0; i < mWindows.size(); ++i)
    if (mNumbers[i] == windowNumber && mWindows[i]->XWindow() != None)
      return mWindows[i];
  return nullptr;
}

NubrikX11Painter& NubrikX11Presenter::Painter()
{
  // Made on first use, so no font is created until a question is first shown.
  if (!mPainter)
    mPainter = std::make_unique<NubrikX11Painter>();
  return *mPainter;
}

NubrikMenuAnswer NubrikX11Presenter::PopUpMenu(const NSMenu& menu, NSInteger windowNumber, NSPoint)
{
  AssertMainThread();
  NubrikX11Window* window = WindowOf(windowNumber);
  // The location argument is not used here.
  if (!window || mAsking)
    return NubrikMenuAnswer::Cancel();
  const Asking asking(mAsking);
  // Only menus actually shown are counted, not refused ones.
  ++mMenusShown;
  return NubrikX11Menu(mDisplay, Painter(), *window, mWindows).Run(menu);
}

NubrikPanelAnswer NubrikX11Presenter::RunPanel(NSInteger windowNumber, const NubrikPanelShown& shown)
{
  AssertMainThread();
  NubrikX11Window* window = WindowOf(windowNumber);
  if (!window || mAsking)
    return NubrikPanelAnswer::Cancel();
  const Asking asking(mAsking);
  return NubrikX11FileDialog(mDisplay, Painter(), *window, mWindows).Run(shown);
}

NubrikPanelAnswer NubrikX11Presenter::RunSavePanel(NSInteger windowNumber, const NubrikPanelShown& shown)
{
  return RunPanel(windowNumber, shown);
}

NubrikPanelAnswer NubrikX11Presenter::RunOpenPanel(NSInteger windowNumber, const NubrikPanelShown& shown)
{
  return RunPanel(windowNumber, shown);
}

NubrikAlertAnswer NubrikX11Presenter::DisplayAlert(NSInteger windowNumber, const NubrikAlertShown& shown)
{
  AssertMainThread();
  NubrikX11Window* window = WindowOf(windowNumber);
  // A refused alert answers with the default response rather than a cancel.
  if (!window || mAsking)
    return NubrikAlertAnswer::Response(kCFUserNotificationDefaultResponse);
  const Asking asking(mAsking);
  return NubrikX11Alert(mDisplay, Painter(), *window, mWindows).Run(shown);
}
