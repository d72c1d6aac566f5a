#pragma once

// What the LV2 UI suites share: one Xvfb server for the program ($DISPLAY
// points at it, where the UI connects), the plug-in through lilv and its UI
// in the test's own host window, a user at the server's keyboard and mouse,
// and the parameters read back from the plug-in's state.

#include "gui/IGraphics.h"
#include "platform/imaging/LICE_IBitmap.h"
#include "platform/imaging/LICE_PNG.h"
#include "tests/lv2/LV2Suite.h"
#include "tests/support/LV2UIHost.h"
#include "tests/support/ThreadWait.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbServer.h"
// After the hosts' headers: X's macros (None, Status) would meet their names.
#include "tests/support/UserThread.h"
#include "tests/support/XTopLevels.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lv2uitest
{
using namespace lv2test;

inline const std::string kUIURI = kURI + ":ui";

// The program's X server, started on first use; the UI finds it through
// $DISPLAY.
inline XvfbServer& Server()
{
  static std::unique_ptr<XvfbServer> server;
  if (!server)
  {
    server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  return *server;
}

// The choices of "GUI Scale" for 50 %, 100 % and 200 %.
constexpr float kHalf = 0, kFull = 2, kDouble = 6;

// A window on the root as the user sees it.
using Seen = XSeenWindow;

// A plug-in instance at 48 kHz, activated, its side-chain unconnected (as
// nubrik-host runs it without one), with a UI in a host window of its own.
class Rig
{
public:
  static constexpr int kHostWidth = 2400;
  static constexpr int kHostHeight = 1500;

  explicit Rig(float guiScale = kFull, lv2uihost::UIFeatures features = lv2uihost::UIFeatures(),
               lv2uihost::UI::WriteHandler onWrite = {}, const lilvhost::HostConfig& config = lilvhost::HostConfig())
    : mPlugin(SharedWorld(), kURI, config), mWindow(Server().Name(), kHostWidth, kHostHeight)
  {
    if (!mPlugin.Valid())
      throw std::runtime_error("no instance");
    for (const char* sc : {"sc_l", "sc_r"})
      mPlugin.ConnectAudio(mPlugin.Port(sc), nullptr);
    mPlugin.Activate();
    mPlugin.Control("gui_scale") = guiScale;
    // The controls reach the plug-in before the editor opens, no audio yet.
    mPlugin.Run(0);
    mFeatures = features;
    mOnWrite = std::move(onWrite);
    OpenUI();
  }
  ~Rig()
  {
    mUI.reset();
  }

  void OpenUI() { mUI = std::make_unique<lv2uihost::UI>(mPlugin, kURI, kUIURI, mWindow.XWindow(), mFeatures, mOnWrite); }
  void CloseUI() { mUI.reset(); }

  lilvhost::Instance& Plugin() { return mPlugin; }
  lv2uihost::UI& UI() { return *mUI; }
  bool HasUI() const { return mUI && mUI->Valid(); }
  lv2uihost::HostWindow& HostWindow() { return mWindow; }

  // The window's pixels as the screen shows them, once the server has done
  // what the UI sent: the UI's presents end in a flush, not a round trip, and
  // its connection is its own, so the picture counts once it stays the same.
  lv2uihost::Picture Grab()
  {
    XSync(mWindow.XDisplay(), False);
    lv2uihost::Picture last = lv2uihost::GrabWindow(mWindow.XDisplay(), mUI->Widget());
    for (int k = 0; k < 100; ++k)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      lv2uihost::Picture now = lv2uihost::GrabWindow(mWindow.XDisplay(), mUI->Widget());
      if (now.width == last.width && now.height == last.height && now.rgb == last.rgb)
        break;
      last = std::move(now);
    }
    return last;
  }
  std::pair<int, int> WidgetSize()
  {
    XWindowAttributes a{};
    XGetWindowAttributes(mWindow.XDisplay(), mUI->Widget(), &a);
    return {a.width, a.height};
  }
  // Where a point of the UI's window is on the screen.
  std::pair<int, int> OnScreen(int x, int y)
  {
    Window child = 0;
    int sx = 0, sy = 0;
    XTranslateCoordinates(mWindow.XDisplay(), mUI->Widget(), DefaultRootWindow(mWindow.XDisplay()), x, y, &sx, &sy,
                          &child);
    return {sx, sy};
  }

  // The port that shows a parameter (every band's solo: the one solo port).
  uint32_t Port(const std::string& name) { return mPlugin.Port(PortSymbolOf(name)); }

  // A parameter's value as the plug-in holds it: its state document.
  float Value(const std::string& name)
  {
    std::vector<lilvhost::Instance::Property> properties;
    if (mPlugin.SaveProperties(&properties) != LV2_STATE_SUCCESS || properties.empty())
      throw std::runtime_error("the plug-in saves no state");
    for (const auto& p : properties)
      if (p.key == kURI + "#state")
        return DocumentValues(p.value.c_str()).at(name);
    throw std::runtime_error("no state document");
  }

  // Idle calls until the editor has ticked n times, a block of audio
  // (silence) before each.
  void Ticks(int n, bool audio = true)
  {
    for (int i = 0; i < n; ++i)
    {
      if (audio)
        RunBlock(kTickFrames);
      mUI->TickingIdle();
    }
  }
  // Idle calls without waiting for ticks, until `done` or the time runs out.
  bool IdleUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
  {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      mUI->Idle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // A block of silence through the plug-in, the host's ports as they are.
  void RunBlock(uint32_t frames) { RunSilence(mPlugin, frames); }

  static constexpr uint32_t kTickFrames = 800;  // 1/60 s at 48 kHz

private:
  lilvhost::Instance mPlugin;
  lv2uihost::HostWindow mWindow;
  lv2uihost::UIFeatures mFeatures;
  lv2uihost::UI::WriteHandler mOnWrite;
  std::unique_ptr<lv2uihost::UI> mUI;
};

// The user's gestures run on a thread of their own while the test's main
// thread keeps idling the UI (a menu or a dialog holds the main thread in its
// own loop inside an idle call). Whatever menu or dialog the steps leave up,
// failed or not, the user closes (UserThread), so that the idle call comes
// back.
inline void AsUser(Rig& rig, const std::function<void(XTestInput&)>& steps)
{
  XTestInput user(Server().Name());
  const std::string failure = UserThread::Run(
      Server().Name(), [&] { steps(user); },
      [&] {
        rig.UI().Idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      });
  // What the last steps sent reaches the UI.
  for (int i = 0; i < 5; ++i)
  {
    XSync(user.XDisplay(), False);
    rig.UI().Idle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!failure.empty())
    throw std::runtime_error(failure);
}

// How long the user's side waits for anything, far longer than it takes.
constexpr std::chrono::seconds kWaitLimit{20};

// Waits on the user's side until `done`.
inline void WaitFor(const char* what, const std::function<bool()>& done)
{
  if (!threadwait::Until(done, kWaitLimit, std::chrono::milliseconds(5)))
    throw std::runtime_error(std::string("gave up waiting for ") + what);
}

// A control of the editor as nubrik-host reports it (--controls), in the
// window's pixels.
struct Control
{
  std::string className;
  int left = 0, top = 0, right = 0, bottom = 0;
  int param = -1;
  bool hidden = false;
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

// The editor's controls at a GUI Scale choice, from nubrik-host's editor.
inline std::vector<Control> ControlMap(float guiScale)
{
  const HostInfo& info = DefaultHostInfo();
  std::string text;
  for (const HostParameter& p : info.parameters)
    if (p.name == "GUI Scale")
      text = p.texts.at(size_t(guiScale));
  const TempDir dir;
  const std::string json = dir.Folder() + "controls.json";
  const RunResult r =
      RunHost({"editor", dir.Folder() + "e.png", "--ticks", "1", "--set", "GUI Scale=" + text, "--controls", json});
  if (r.status != 0)
    throw std::runtime_error("nubrik-host editor failed: " + r.err);
  std::vector<Control> controls;
  const Json map = Json::Parse(ReadFile(json));
  for (const Json& c : map["controls"].items)
  {
    Control k;
    k.className = c["class"].text;
    const auto& rect = c["rect"].items;
    k.left = std::atoi(rect.at(0).text.c_str());
    k.top = std::atoi(rect.at(1).text.c_str());
    k.right = std::atoi(rect.at(2).text.c_str());
    k.bottom = std::atoi(rect.at(3).text.c_str());
    k.param = std::atoi(c["param"].text.c_str());
    k.hidden = c["hidden"].boolean;
    controls.push_back(k);
  }
  return controls;
}

// The visible control of a parameter (by its name), or of a class.
inline Control FindControl(const std::vector<Control>& controls, const std::string& paramName,
                           const std::string& className = "")
{
  const HostInfo& info = DefaultHostInfo();
  for (const Control& c : controls)
  {
    if (c.hidden)
      continue;
    if (!className.empty() && c.className == className)
      return c;
    if (className.empty() && c.param >= 0 && size_t(c.param) < info.parameters.size() &&
        info.parameters[size_t(c.param)].name == paramName)
      return c;
  }
  throw std::runtime_error("no control for " + paramName + className);
}

// A point of the editor that no control but the background covers, well
// inside the window and away from every control: a press there is no
// gesture on anything.
inline std::pair<int, int> HarmlessSpot(const std::vector<Control>& controls)
{
  constexpr int kMargin = 6;
  const Control& background = controls.at(0);
  const auto near = [&](const Control& c, int x, int y) {
    return x >= c.left - kMargin && x < c.right + kMargin && y >= c.top - kMargin && y < c.bottom + kMargin;
  };
  for (int y = background.top + kMargin; y < background.bottom - kMargin; y += 2)
    for (int x = background.left + kMargin; x < background.right - kMargin; x += 2)
      if (std::none_of(controls.begin(), controls.end(), [&](const Control& c) {
            const bool whole = c.left == background.left && c.top == background.top &&
                               c.right == background.right && c.bottom == background.bottom;
            return !c.hidden && !whole && near(c, x, y);
          }))
        return {x, y};
  throw std::runtime_error("the editor has no spot free of controls");
}

// The user's left button held down on a harmless spot of the editor for as
// long as this lives, through XTest: the editor's mouse is down, and no
// control has it. Keys (Shift, say) go down before the button, so that the
// press carries them, and up after it.
class HeldButton
{
public:
  explicit HeldButton(Rig& rig, float guiScale = kFull, const std::vector<KeySym>& keys = {})
    : mRig(rig), mUser(Server().Name()), mKeys(keys)
  {
    const auto [x, y] = HarmlessSpot(ControlMap(guiScale));
    const auto [sx, sy] = rig.OnScreen(x, y);
    mUser.MoveTo(sx, sy);
    for (const KeySym key : mKeys)
      mUser.Key(key, true);
    mUser.Button(Button1, true);
    if (!rig.IdleUntil([this] { return Down(); }))
      throw std::runtime_error("the editor did not see the button go down");
  }
  ~HeldButton()
  {
    mUser.Button(Button1, false);
    for (const KeySym key : mKeys)
      mUser.Key(key, false);
    mRig.IdleUntil([this] { return !Down(); });
  }
  HeldButton(const HeldButton&) = delete;
  HeldButton& operator=(const HeldButton&) = delete;

  // The editor's mouse, as the plug-in reads it.
  bool Down() const { return PlugOf(mRig.Plugin()).GetGUI()->mMouseDown; }
  IMouseMod Mod() const { return PlugOf(mRig.Plugin()).GetGUI()->mMouseMod; }

private:
  Rig& mRig;
  XTestInput mUser;
  const std::vector<KeySym> mKeys;
};

// "" when the shot shows the PNG's pixels everywhere in [left, right) x
// [top, bottom) (the whole picture by default); else where they differ.
inline std::string PictureDifference(const lv2uihost::Picture& shot, const LICE_IBitmap& png, int left = 0,
                                     int top = 0, int right = -1, int bottom = -1)
{
  std::ostringstream out;
  if (shot.width != png.getWidth() || shot.height != png.getHeight())
  {
    out << "the window is " << shot.width << " x " << shot.height << ", the picture " << png.getWidth() << " x "
        << png.getHeight();
    return out.str();
  }
  if (right < 0)
    right = shot.width;
  if (bottom < 0)
    bottom = shot.height;
  long differ = 0;
  int l = right, t = bottom, r = -1, b = -1;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      const LICE_pixel p = png.getBits()[size_t(y) * size_t(png.getRowSpan()) + size_t(x)];
      const uint32_t want = (uint32_t(LICE_GETR(p)) << 16) | (uint32_t(LICE_GETG(p)) << 8) | LICE_GETB(p);
      if (shot.At(x, y) == want)
        continue;
      l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      if (differ++ == 0)
        out << "first at " << x << "," << y << ": window " << std::hex << shot.At(x, y) << ", picture " << want
            << std::dec;
    }
  if (differ)
    out << "; " << differ << " pixels differ, within " << l << "," << t << " to " << r << "," << b;
  return out.str();
}

// nubrik-host's editor picture (null when it fails, with its message).
inline std::unique_ptr<LICE_IBitmap> HostPicture(const std::vector<std::string>& options, std::string* error)
{
  const TempDir dir;
  const std::string png = dir.Folder() + "editor.png";
  std::vector<std::string> args{"editor", png};
  args.insert(args.end(), options.begin(), options.end());
  const RunResult r = RunHost(args);
  *error = r.err;
  return r.status == 0 ? LICE_LoadPNG(png.c_str()) : nullptr;
}

// The display text of a GUI Scale choice, as --set takes it.
inline std::string ScaleText(float choice)
{
  for (const HostParameter& p : DefaultHostInfo().parameters)
    if (p.name == "GUI Scale")
      return p.texts.at(size_t(choice));
  throw std::runtime_error("no GUI Scale");
}

class LV2UITest : public LV2Test
{
protected:
  void SetUp() override
  {
    LV2Test::SetUp();
    Server();
  }
};
}  // namespace lv2uitest
