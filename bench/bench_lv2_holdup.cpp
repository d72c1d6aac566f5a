// How long work on other threads holds up the LV2 plug-in's run(), one kind
// of holder a case, beside run() alone:
//   Alone             nothing else, at 4x oversampling, where run()'s own
//                     rendering takes longest;
//   Restores          a host thread restores two state documents by turns,
//                     every 100 ms while run() goes on (which the threading
//                     rules do not allow a host: the worst case);
//   OSModeRebuilds    every 16th block moves OS Mode, which the plug-in
//                     rebuilds on the host's worker thread;
//   HostSaves         a host thread saves the state every 50 ms;
//   OpenEditor        the editor open and nothing else: what its own 60 Hz
//                     timer holds up, beside which the preset loads run;
//   FactoryPresets    in the open editor, a user chooses the factory preset
//                     "Presence" and "Reset to Default" by turns from the
//                     preset bar's menu;
//   UserFiles         the same with two .nvx files of the user's, from the
//                     menu's "User" submenu.
// The editor is the bundle's LV2 UI in a window of the benchmark's own on an
// Xvfb of its own, idled by the host's UI thread, as a Linux host shows it;
// the user's mouse and keys reach it through XTest. The host's ports get the
// editor's changes through a mailbox that the audio thread empties before
// each block. Each case renders 256-frame blocks at 48 kHz on an audio thread
// of its own, paced as a sound card would (5.33 ms apart). Counters:
// "max_ms", the longest run() call (the block's own rendering included);
// "p99_ms", its 99th percentile; "silent", the share of blocks rendered
// silent (run() renders silence at once while a holder marks set-up work,
// and after 0.3 ms whoever holds the plug-in, and leaves the latency port
// alone then); "silent_max_ms", the longest run() of those; "acts", how often
// the holder acted.
#include "lv2/NubrikLV2URIs.h"
#include "tests/support/ControlMailbox.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LV2UIHost.h"
#include "tests/support/LilvHost.h"
#include "tests/support/ThreadWait.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbServer.h"
// After the hosts' headers: X's macros (None, Status) would meet their names.
#include "tests/support/UserThread.h"
#include "tests/support/XTopLevels.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr uint32_t kBlock = 256;
constexpr std::chrono::microseconds kBlockPeriod{5333};
// 4 s of blocks; the preset loads, which a user's gestures pace, 6 s.
constexpr int kBlocks = 750;
constexpr int kLoadBlocks = 1125;

lilvhost::HostConfig Config()
{
  lilvhost::HostConfig c;
  c.worker = lilvhost::WorkerMode::Threaded;
  c.maxBlockLength = int32_t(kBlock);
  c.nominalBlockLength = int32_t(kBlock);
  return c;
}

// The audio thread: `blocks` blocks of noise through run(), paced. Before
// each, `before` (the host's own port changes), then the controls that other
// threads posted; after each, the worker's replies.
class PacedRun
{
public:
  PacedRun(lilvhost::Instance& host, const ControlMailbox& controls, int blocks,
           std::function<void(int block)> before = {})
    : mHost(host), mControls(controls), mBlocks(blocks), mBefore(std::move(before))
  {
    uint32_t seed = 1;
    for (const uint32_t in : host.AudioInputs())
      if (float* to = host.Connection(in))
        for (uint32_t i = 0; i < kBlock; ++i)
        {
          seed = seed * 1664525u + 1013904223u;
          to[i] = float(double(seed >> 8) / 8388608.0 - 1.0) * 0.3f;
        }
    mMs.reserve(size_t(blocks));
    mThread = std::thread([this] { Loop(); });
  }
  ~PacedRun() { Wait(); }
  PacedRun(const PacedRun&) = delete;
  PacedRun& operator=(const PacedRun&) = delete;

  bool Done() const { return mDone.load(); }
  void Wait()
  {
    if (mThread.joinable())
      mThread.join();
  }
  // Once the blocks are done.
  void Report(benchmark::State& state, long acts)
  {
    Wait();
    std::vector<double> ms = mMs;
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
      return;
    state.counters["max_ms"] = ms.back();
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    state.counters["silent"] = double(mSilent) / double(ms.size());
    state.counters["silent_max_ms"] = mSilentMax;
    state.counters["acts"] = double(acts);
  }

private:
  void Loop()
  {
    float& latency = mHost.Control("latency");
    auto due = Clock::now();
    for (int block = 1; block <= mBlocks; ++block)
    {
      due += kBlockPeriod;
      std::this_thread::sleep_until(due);
      if (mBefore)
        mBefore(block);
      mControls.Deliver(mHost);
      latency = -1.0f;
      const auto start = Clock::now();
      lilv_instance_run(mHost.Get(), kBlock);
      const auto end = Clock::now();
      mHost.Work().AfterRun();
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      mMs.push_back(ms);
      if (latency == -1.0f)
      {
        ++mSilent;
        mSilentMax = std::max(mSilentMax, ms);
      }
    }
    mDone = true;
  }

  lilvhost::Instance& mHost;
  const ControlMailbox& mControls;
  const int mBlocks;
  const std::function<void(int)> mBefore;
  std::vector<double> mMs;
  long mSilent = 0;
  double mSilentMax = 0.0;
  std::atomic<bool> mDone{false};
  std::thread mThread;
};

// A host thread that acts every `period` until the blocks are done; how often
// it acted.
long ActEvery(const PacedRun& run, std::chrono::milliseconds period, const std::function<void(long)>& act)
{
  long acts = 0;
  while (!run.Done())
  {
    act(acts++);
    const auto until = Clock::now() + period;
    while (!run.Done() && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return acts;
}

// Each case once, its failure reported rather than thrown.
void Once(benchmark::State& state, const std::function<void()>& body)
{
  for (auto _ : state)
  {
    try
    {
      body();
    }
    catch (const std::exception& e)
    {
      state.SkipWithError(e.what());
    }
  }
}

// An activated instance with the host's worker on a thread of its own.
struct Plugin
{
  Plugin() : world(NUBRIK_LV2_PATH), host(world, kNubrikLV2URI, Config())
  {
    if (!host.Valid())
      throw std::runtime_error("the LV2 plug-in does not instantiate");
    host.Activate();
  }
  // Controls moved by the host and applied, the worker's part included.
  void Settle(const std::vector<std::pair<const char*, float>>& controls)
  {
    for (const auto& c : controls)
      host.Control(c.first) = c.second;
    host.Run(kBlock);
    host.Work().Drain();
  }
  lilvhost::World world;
  lilvhost::Instance host;
};

// The reference: nothing holds run() up, at 4x, where its own rendering
// takes longest.
void BM_LV2RunAloneAt4x(benchmark::State& state)
{
  Once(state, [&] {
    Plugin p;
    p.Settle({{"os_mode", 2.0f}});
    const ControlMailbox controls(p.host);
    PacedRun run(p.host, controls, kBlocks);
    run.Wait();
    run.Report(state, 0);
  });
}

void BM_LV2RunHeldUpByRestores(benchmark::State& state)
{
  Once(state, [&] {
    Plugin p;
    lilvhost::Instance& host = p.host;
    // Two documents that differ in what a restore rebuilds.
    p.Settle({{"os_mode", 2.0f}, {"main_meter_mode", 3.0f}});
    const lilvhost::State first = host.SaveState(false);
    p.Settle({{"os_mode", 0.0f}, {"main_meter_mode", 0.0f}, {"active_2", 2.0f}});
    const lilvhost::State second = host.SaveState(false);

    const ControlMailbox controls(host);
    PacedRun run(host, controls, kBlocks);
    const long acts = ActEvery(run, std::chrono::milliseconds(100),
                               [&](long k) { host.RestoreState(k % 2 ? first.get() : second.get(), false); });
    run.Report(state, acts);
    host.Work().Drain();
  });
}

void BM_LV2RunHeldUpByOSModeRebuilds(benchmark::State& state)
{
  Once(state, [&] {
    Plugin p;
    lilvhost::Instance& host = p.host;
    ControlMailbox controls(host);
    const uint32_t osMode = host.Port("os_mode");
    PacedRun run(host, controls, kBlocks, [&](int block) {
      if (block % 16 == 0)
        controls.Post(osMode, float((block / 16) % 3));
    });
    run.Report(state, kBlocks / 16);
    host.Work().Drain();
  });
}

void BM_LV2RunHeldUpByHostSaves(benchmark::State& state)
{
  Once(state, [&] {
    Plugin p;
    lilvhost::Instance& host = p.host;
    p.Settle({{"os_mode", 1.0f}, {"active_2", 2.0f}});
    const ControlMailbox controls(host);
    PacedRun run(host, controls, kBlocks);
    const long acts = ActEvery(run, std::chrono::milliseconds(50), [&](long) {
      const lilvhost::State saved = host.SaveState(false);
      benchmark::DoNotOptimize(saved.get());
    });
    run.Report(state, acts);
  });
}

// ---- The editor ----

// The benchmark's X server, started on first use; the UI finds it through
// $DISPLAY.
XvfbServer& Server()
{
  static std::unique_ptr<XvfbServer> server;
  if (!server)
  {
    server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  return *server;
}

// The plug-in's editor at 100 % in a host window on the benchmark's X
// server, its changes on their way to the host's ports through controls.
class OpenEditor
{
public:
  OpenEditor(lilvhost::Instance& host, ControlMailbox& controls)
    : mWindow(Server().Name(), 1200, 800),
      mUI(host, kNubrikLV2URI, kNubrikLV2UIURI, mWindow.XWindow(), lv2uihost::UIFeatures(),
          [&controls](uint32_t port, float value) { controls.Post(port, value); })
  {
    if (!mUI.Valid())
      throw std::runtime_error("the UI does not instantiate: " + mUI.Log().All());
    for (int i = 0; i < 5; ++i)
      mUI.TickingIdle();
  }

  // Where a point of the editor's window is on the screen.
  std::pair<int, int> OnScreen(int x, int y) const
  {
    ::Window child = 0;
    int sx = 0, sy = 0;
    XTranslateCoordinates(mWindow.XDisplay(), mUI.Widget(), DefaultRootWindow(mWindow.XDisplay()), x, y, &sx, &sy,
                          &child);
    return {sx, sy};
  }

  // The user's `steps` on a thread of their own while this one, the host's
  // UI thread, idles the editor (a menu holds it in its own loop); their
  // failure, "" when none.
  std::string AsUser(const std::function<void(XTestInput&)>& steps)
  {
    return UserThread::Run(
        Server().Name(),
        [&] {
          XTestInput user(Server().Name());
          steps(user);
        },
        [&] {
          mUI.Idle();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
  }

private:
  lv2uihost::HostWindow mWindow;
  lv2uihost::UI mUI;
};

// The preset button at the left of the editor's preset bar, at 100 %.
constexpr int kPresetsX = 205;
constexpr int kPresetsY = 20;

// A menu is a popup taller than a tooltip.
bool MenuShown(Display* d)
{
  for (const XSeenWindow& p : MappedWindows(d, XWindowKind::kPopup))
    if (p.height > 60)
      return true;
  return false;
}

void WaitFor(const char* what, const std::function<bool()>& done)
{
  if (!threadwait::Until(done, std::chrono::seconds(20), std::chrono::milliseconds(2)))
    throw std::runtime_error(std::string("gave up waiting for ") + what);
}

// A click on the preset button (which the pointer enters first), then keys
// in the menu it opens; back once the menu is gone.
void ChooseInPresetMenu(XTestInput& user, std::pair<int, int> button, const std::vector<KeySym>& keys)
{
  user.MoveTo(button.first + 40, button.second + 200);
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  user.MoveTo(button.first, button.second);
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  user.Click(Button1);
  WaitFor("the preset menu", [&] { return MenuShown(user.XDisplay()); });
  for (const KeySym key : keys)
    user.Tap(key);
  WaitFor("the preset menu to close", [&] { return !MenuShown(user.XDisplay()); });
}

// The menu's rows, from the top: "Load Preset...", "Reset to Default", a
// separator, "Save Preset...", "Save as Default", a separator, "Factory"
// and, with files in the user's folder, a separator and "User". The first
// Down takes the first row.
std::vector<KeySym> Down(int n, std::vector<KeySym> then)
{
  std::vector<KeySym> keys(size_t(n), XK_Down);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// The gesture for load k, in the open editor, the user at its preset button.
using Load = std::function<void(XTestInput&, std::pair<int, int>, long k)>;

// The editor open while the blocks play; each load after the one before
// (100 ms apart), until the blocks are done. `prepare` first, when given.
void RunWithEditor(benchmark::State& state, int blocks, const Load& load, const std::function<void()>& prepare = {})
{
  Once(state, [&] {
    if (prepare)
      prepare();
    Server();
    Plugin p;
    lilvhost::Instance& host = p.host;
    host.Control("gui_scale") = 2.0f;  // 100 %
    host.Run(0);
    ControlMailbox controls(host);
    OpenEditor editor(host, controls);
    const std::pair<int, int> button = editor.OnScreen(kPresetsX, kPresetsY);

    PacedRun run(host, controls, blocks);
    long acts = 0;
    const std::string failure = editor.AsUser([&](XTestInput& user) {
      while (!run.Done())
      {
        if (load)
          load(user, button, acts++);
        const auto until = Clock::now() + std::chrono::milliseconds(100);
        while (!run.Done() && Clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
    run.Wait();
    host.Work().Drain();
    if (!failure.empty())
      throw std::runtime_error(failure);
    run.Report(state, acts);
  });
}

void BM_LV2RunHeldUpByTheOpenEditor(benchmark::State& state) { RunWithEditor(state, kBlocks, {}); }

void BM_LV2RunHeldUpByFactoryPresets(benchmark::State& state)
{
  RunWithEditor(state, kLoadBlocks, [](XTestInput& user, std::pair<int, int> button, long k) {
    // "Factory", its first entry "Presence"; or "Reset to Default".
    ChooseInPresetMenu(user, button, k % 2 == 0 ? Down(5, {XK_Return, XK_Return}) : Down(2, {XK_Return}));
  });
}

// Two .nvx files in the user's preset folder: the state documents of an
// instance with other settings (a document of the plug-in's state is a
// preset file), one at 4x with two dynamic bands, one without oversampling.
void WriteUserFiles()
{
  const std::string folder = gIsolatedDataHome.Path() + "/Nubrik/";
  std::filesystem::create_directories(folder);
  const struct
  {
    const char* file;
    std::vector<std::pair<const char*, float>> controls;
  } files[] = {
      {"A.nvx",
       {{"os_mode", 2.0f},
        {"active_2", 2.0f},
        {"freq_2", 2000.0f},
        {"active_4", 2.0f},
        {"makeup_4", 6.0f},
        {"threshold_4", -30.0f}}},
      {"B.nvx", {{"os_mode", 0.0f}, {"active_3", 1.0f}, {"freq_3", 300.0f}, {"makeup_3", -4.0f}}},
  };
  for (const auto& f : files)
  {
    Plugin p;
    p.Settle(f.controls);
    const std::string document = lilvhost::InstanceDocument(p.host);
    std::ofstream out(folder + f.file, std::ios::binary);
    out << document;
    if (document.empty() || !out)
      throw std::runtime_error(std::string("could not write ") + folder + f.file);
  }
}

void BM_LV2RunHeldUpByUserFiles(benchmark::State& state)
{
  RunWithEditor(
      state, kLoadBlocks,
      [](XTestInput& user, std::pair<int, int> button, long k) {
        // "User", its first file or its second.
        ChooseInPresetMenu(user, button,
                           k % 2 == 0 ? Down(6, {XK_Return, XK_Return}) : Down(6, {XK_Return, XK_Down, XK_Return}));
      },
      WriteUserFiles);
}
}  // namespace

BENCHMARK(BM_LV2RunAloneAt4x)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByRestores)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByOSModeRebuilds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByHostSaves)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByTheOpenEditor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByFactoryPresets)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LV2RunHeldUpByUserFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
