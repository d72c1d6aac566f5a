#pragma once

// The real editor in an X window on an Xvfb server of the suite's own, with
// a presenter that answers its menus, panels and alerts on that server, and
// a user at the server's keyboard and mouse (XTest) on a thread of its own:
// while the editor's thread sits in a menu's or a dialog's modal loop, only
// another thread can answer it. The editor's window is at the root's top
// left and reports the pixel under the pointer, so root positions are editor
// positions.

// Before X11's headers, whose macros (None, Bool) would clash with their
// names.
#include <gtest/gtest.h>

#include "tests/support/HeadlessDisplay.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LiveEditor.h"
#include "tests/support/ThreadWait.h"

#include "platform/cocoa/NSApplication.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11MenuLayout.h"
#include "platform/x11/NubrikX11Presenter.h"
#include "platform/x11/NubrikX11QuietErrors.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Window.h"
#include "tests/support/UserThread.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XTopLevels.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// A window on the root as the user sees it.
using X11Seen = XSeenWindow;

// The user: XTest input on a connection of its own, and eyes for the windows
// the editor's side puts up. Every wait gives up after kWaitLimit.
class X11User
{
public:
  static constexpr std::chrono::seconds kWaitLimit{20};

  explicit X11User(const std::string& display) : mInput(display) {}

  XTestInput& Input() { return mInput; }
  Display* XDisplay() const { return mInput.XDisplay(); }

  void ClickAt(int x, int y, unsigned int button = Button1)
  {
    mInput.MoveTo(x, y);
    mInput.Click(button);
  }

  // The mapped popups (override-redirect windows but tooltips), bottom
  // first, once there are n of them.
  std::vector<X11Seen> WaitForPopups(std::size_t n)
  {
    std::vector<X11Seen> seen;
    Wait("popups", [&] { return (seen = Popups()).size() == n; });
    return seen;
  }
  void WaitForNoPopup()
  {
    Wait("no popup", [&] { return Popups().empty(); });
  }
  // The mapped dialog (a window transient for another), once it has the
  // keyboard.
  // One other than notThis.
  X11Seen WaitForDialog(Window notThis = None)
  {
    X11Seen dialog{};
    Wait("a focused dialog", [&] {
      const std::vector<X11Seen> dialogs = Dialogs();
      if (dialogs.size() != 1 || dialogs[0].window == notThis)
        return false;
      Window focus = None;
      int revert = 0;
      XGetInputFocus(XDisplay(), &focus, &revert);
      dialog = dialogs[0];
      return focus == dialog.window;
    });
    return dialog;
  }
  void WaitForNoDialog()
  {
    Wait("no dialog", [&] { return Dialogs().empty(); });
  }
  // The mapped tooltips (override-redirect windows marked as such).
  std::vector<X11Seen> Tooltips() { return MappedWindows(XDisplay(), XWindowKind::kTooltip); }
  // The title of a window.
  std::string Title(Window window) const
  {
    char* name = nullptr;
    std::string title;
    if (XFetchName(XDisplay(), window, &name) && name)
    {
      title = name;
      XFree(name);
    }
    return title;
  }

  // One pixel of a window (0xRRGGBB); ~0 once the window is gone.
  unsigned long Pixel(Window window, int x, int y) const
  {
    const NubrikX11QuietErrors quiet(XDisplay());
    XImage* image = XGetImage(XDisplay(), window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
      return ~0ul;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return p;
  }
  // Until that pixel of the window is rgb.
  void WaitForPixel(Window window, int x, int y, unsigned long rgb)
  {
    unsigned long seen = 0;
    Wait("a pixel", [&] { return (seen = Pixel(window, x, y)) == rgb; }, [&] {
      std::ostringstream out;
      out << std::hex << " (" << x << "," << y << " is " << seen << ", not " << rgb << ")";
      return out.str();
    });
  }

  // The centre of row `row` of a menu level at `menu`, with `separators` of
  // the rows above it separators.
  static std::pair<int, int> RowCentre(const X11Seen& menu, int row, int separators)
  {
    const int y = menu.y + NubrikX11MenuLayout::kPadding + (row - separators) * NubrikX11MenuLayout::kRowHeight +
                  separators * NubrikX11MenuLayout::kSeparatorHeight + NubrikX11MenuLayout::kRowHeight / 2;
    return {menu.x + menu.width / 2, y};
  }

private:
  // more, when given, tells what was seen instead.
  template <class Done>
  void Wait(const char* what, Done done, const std::function<std::string()>& more = {})
  {
    if (!threadwait::Until(done, kWaitLimit, std::chrono::milliseconds(5)))
      throw std::runtime_error(std::string("gave up waiting for ") + what + (more ? more() : std::string()));
  }

  std::vector<X11Seen> Popups() { return MappedWindows(XDisplay(), XWindowKind::kPopup); }
  std::vector<X11Seen> Dialogs() { return MappedWindows(XDisplay(), XWindowKind::kDialog); }

  XTestInput mInput;
};

class X11Modal : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { sServer = new XvfbServer(); }
  static void TearDownTestSuite()
  {
    delete sServer;
    sServer = nullptr;
  }

  void SetUp() override
  {
    ResetHeadlessDisplay();
    mDisplay = NubrikX11Display::Open(sServer->Name());
    ASSERT_NE(mDisplay, nullptr);
    mEditor = std::make_unique<LiveEditor>(EditorOptions());
    mWindow = NubrikX11Window::Create(*mDisplay, DefaultRootWindow(mDisplay->XDisplay()), *mEditor->Window());
    ASSERT_NE(mWindow, nullptr);
    mWindow->SetPointerOffset(NSMakePoint(2, -3));
    mPresenter = std::make_unique<NubrikX11Presenter>(*mDisplay);
    mPresenter->Attach(*mWindow);
    Settle();
  }

  // The editor's: silence, the rest as LiveEditor has it.
  virtual LiveEditorOptions EditorOptions() const
  {
    LiveEditorOptions options;
    options.audio = LiveEditorAudio::kSilence;
    return options;
  }

  void TearDown() override
  {
    mPresenter.reset();
    mWindow.reset();
    mEditor.reset();
    mDisplay.reset();
  }

  // steps, on a thread of their own, while this thread runs the editor's
  // side: its events, its run loop and its frames. Whatever menu or dialog
  // the steps leave up, failed or not, the user closes (UserThread), so that
  // this thread comes back.
  // editorSide, when given, runs on this thread once the user's has started
  // (a question the test asks itself).
  void AsUser(const std::function<void(X11User&)>& steps, const std::function<void()>& editorSide = {})
  {
    const std::string failure = UserThread::Run(
        sServer->Name(),
        [&] {
          X11User u(sServer->Name());
          // The editor's window never sees the clicks on a menu or a dialog:
          // a click on it this soon after the last one would be its second.
          std::this_thread::sleep_for(std::chrono::milliseconds(NubrikX11Window::kDoubleClickMs + 50));
          steps(u);
        },
        [&] {
          // All the user did so far is queued here before the turn.
          XSync(mDisplay->XDisplay(), False);
          Turn();
          pollfd p{mDisplay->Fd(), POLLIN, 0};
          poll(&p, 1, 10);
        },
        editorSide);
    Settle();
    EXPECT_EQ(failure, "");
  }

  // One turn of the editor's side.
  void Turn()
  {
    mDisplay->Pump();
    mEditor->Run(0);
    mWindow->Present();
  }
  void Settle()
  {
    for (int k = 0; k < 5; ++k)
    {
      XSync(mDisplay->XDisplay(), False);
      Turn();
    }
  }
  // Turns, as a host's idle calls come, until done or the limit has passed;
  // whether done.
  bool TurnUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
  {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
      XSync(mDisplay->XDisplay(), False);
      Turn();
      if (done())
        return true;
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      pollfd p{mDisplay->Fd(), POLLIN, 0};
      poll(&p, 1, 10);
    }
  }

  IPlugBase* Plug() const { return mEditor->Editor()->GetPlug(); }
  double Value(int param) const { return Plug()->GetParam(param)->Value(); }

  // The first control of type C, and its centre.
  template <class C>
  C* Control() const
  {
    IGraphicsMac* g = mEditor->Editor();
    for (int i = 0; i < g->NControls(); ++i)
      if (auto* c = dynamic_cast<C*>(g->GetControl(i)))
        return c;
    return nullptr;
  }
  static std::pair<int, int> Centre(const IRECT& r) { return {(r.L + r.R) / 2, (r.T + r.B) / 2}; }

  static XvfbServer* sServer;
  std::unique_ptr<NubrikX11Display> mDisplay;
  std::unique_ptr<LiveEditor> mEditor;
  std::unique_ptr<NubrikX11Window> mWindow;
  std::unique_ptr<NubrikX11Presenter> mPresenter;
};

inline XvfbServer* X11Modal::sServer = nullptr;
