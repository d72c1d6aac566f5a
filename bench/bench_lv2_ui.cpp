// A tick of the LV2 editor as a Linux host runs it against a tick of the
// editor as nubrik-host runs it, both at 100 % with "Presence" and the same
// audio flowing (low-passed noise and a sweep). The LV2 side: the plug-in
// instantiated through lilv, its UI from the bundle in a child of a window
// on an Xvfb of the benchmark's own (ui:parent, instance-access); per tick,
// 1/60 s of audio through run(), then one idle() that ticks the editor's
// timer once and presents. The host side: LiveEditor, as bench_editor_frame
// times it. Audio is rendered outside the timing; the main thread's CPU time
// of the editor's part is timed. Both run in alternating ticks of one
// iteration, so that both see the same machine.
#include "lv2/NubrikLV2URIs.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LilvHost.h"
#include "tests/support/LiveEditor.h"
#include "tests/support/Noise.h"
#include "tests/support/XvfbServer.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr uint32_t kBlock = 512;
constexpr int kWarmUpTicks = 30;

double Now()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// LiveEditor's signal: noise through a one-pole low-pass plus a sine
// sweeping from 20 Hz to 20 kHz in 10 s.
class Signal
{
public:
  void Fill(long long start, uint32_t frames, float* left, float* right)
  {
    float* out[2] = {left, right};
    for (int k = 0; k < 2; ++k)
      for (uint32_t i = 0; i < frames; ++i)
      {
        const double t = double(start + i) / kRate;
        mLow[k] += 0.05 * (mNoise[k].Next() - mLow[k]);
        const double phase = 2.0 * 3.141592653589793 * 20.0 * 10.0 / std::log(1000.0) *
                             (std::exp(std::log(1000.0) * std::fmod(t, 10.0) / 10.0) - 1.0);
        out[k][i] = float(0.6 * mLow[k] + 0.2 * std::sin(phase));
      }
  }

private:
  NoiseGenerator mNoise[2]{NoiseGenerator(1u), NoiseGenerator(2u)};
  double mLow[2] = {0.0, 0.0};
};

// The plug-in and its editor as a Linux host holds them, on the Xvfb named
// by DISPLAY.
class LV2Editor
{
public:
  LV2Editor()
    : mWorld(NUBRIK_LV2_PATH), mInstance(mWorld, kNubrikLV2URI, Config())
  {
    if (!mInstance.Valid())
      throw std::runtime_error("the LV2 plug-in does not instantiate: " + mInstance.Log().All());
    const lilvhost::State presence = mInstance.LoadState(std::string(kNubrikLV2URI) + ":preset:presence");
    if (!presence)
      throw std::runtime_error("no preset Presence");
    mInstance.RestoreState(presence.get());
    mInstance.Control("gui_scale") = 2.0f;
    mInstance.Activate();
    mIn[0] = mInstance.Port("in_l");
    mIn[1] = mInstance.Port("in_r");
    OpenParent();
    OpenUI();
  }

  ~LV2Editor()
  {
    if (mUI && mUIDescriptor)
      mUIDescriptor->cleanup(mUI);
    if (mDisplay)
    {
      XDestroyWindow(mDisplay, mParent);
      XCloseDisplay(mDisplay);
    }
    mInstance.Deactivate();
    if (mLibrary)
      dlclose(mLibrary);
  }
  LV2Editor(const LV2Editor&) = delete;
  LV2Editor& operator=(const LV2Editor&) = delete;

  // The audio of one tick, in host blocks.
  void RenderTick()
  {
    ++mTicks;
    const long long due = std::llround(double(mTicks) * kRate * LiveEditor::kTickSeconds);
    while (mRendered < due)
    {
      const uint32_t n = uint32_t(std::min<long long>(kBlock, due - mRendered));
      mSignal.Fill(mRendered, n, mInstance.Buffer(mIn[0]), mInstance.Buffer(mIn[1]));
      mInstance.Run(n);
      mRendered += n;
    }
  }

  // The editor ticks only when a period has passed since its last tick:
  // the wait is outside the timing.
  void AwaitPeriod()
  {
    const auto due = mLastIdle + std::chrono::microseconds(17000);
    std::this_thread::sleep_until(due);
  }

  int Idle()
  {
    mLastIdle = std::chrono::steady_clock::now();
    return mIdle->idle(mUI);
  }

private:
  static lilvhost::HostConfig Config()
  {
    lilvhost::HostConfig c;
    c.sampleRate = kRate;
    c.maxBlockLength = int32_t(kBlock);
    c.nominalBlockLength = int32_t(kBlock);
    c.worker = lilvhost::WorkerMode::Deferred;
    return c;
  }

  void OpenParent()
  {
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay)
      throw std::runtime_error("no X display");
    mParent = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 1200, 800, 0, 0, 0);
    XMapWindow(mDisplay, mParent);
    XSync(mDisplay, False);
  }

  void OpenUI()
  {
    const LilvPlugin* plugin = mInstance.Plugin();
    LilvUIs* uis = lilv_plugin_get_uis(plugin);
    std::string binary;
    std::string bundle;
    LILV_FOREACH(uis, i, uis)
    {
      const LilvUI* ui = lilv_uis_get(uis, i);
      if (std::strcmp(lilv_node_as_uri(lilv_ui_get_uri(ui)), kNubrikLV2UIURI) != 0)
        continue;
      char* b = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
      char* d = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
      binary = b ? b : "";
      bundle = d ? d : "";
      lilv_free(b);
      lilv_free(d);
    }
    lilv_uis_free(uis);
    if (binary.empty())
      throw std::runtime_error("the bundle names no UI");
    mLibrary = dlopen(binary.c_str(), RTLD_NOW);
    const auto entry =
        mLibrary ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(mLibrary, "lv2ui_descriptor")) : nullptr;
    if (!entry)
      throw std::runtime_error("no lv2ui_descriptor in " + binary);
    for (uint32_t i = 0; (mUIDescriptor = entry(i)); ++i)
      if (std::strcmp(mUIDescriptor->URI, kNubrikLV2UIURI) == 0)
        break;
    if (!mUIDescriptor)
      throw std::runtime_error("the UI's descriptor is missing");
    mIdle = static_cast<const LV2UI_Idle_Interface*>(mUIDescriptor->extension_data(LV2_UI__idleInterface));
    if (!mIdle)
      throw std::runtime_error("the UI has no idle interface");

    mParentFeature = {LV2_UI__parent, reinterpret_cast<void*>(uintptr_t(mParent))};
    mAccessFeature = {LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(mInstance.Get())};
    mMapFeature = {LV2_URID__map, mInstance.Map().MapFeature()};
    mUnmapFeature = {LV2_URID__unmap, mInstance.Map().UnmapFeature()};
    mLogFeature = {LV2_LOG__log, mInstance.Log().Feature()};
    mIdleFeature = {LV2_UI__idleInterface, nullptr};
    const LV2_Feature* features[] = {&mParentFeature, &mAccessFeature, &mMapFeature, &mUnmapFeature,
                                     &mLogFeature,    &mIdleFeature,   nullptr};
    LV2UI_Widget widget = nullptr;
    mUI = mUIDescriptor->instantiate(mUIDescriptor, kNubrikLV2URI, bundle.c_str(), &Write, this, &widget, features);
    if (!mUI)
      throw std::runtime_error("the UI does not instantiate: " + mInstance.Log().All());
  }

  // What the editor changes reaches the plug-in's control ports.
  static void Write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
  {
    auto* self = static_cast<LV2Editor*>(controller);
    if (format == 0 && size == sizeof(float) && port < self->mInstance.NumPorts() && !self->mInstance.IsAudio(port) &&
        self->mInstance.IsInput(port))
      std::memcpy(&self->mInstance.Control(port), buffer, sizeof(float));
  }

  lilvhost::World mWorld;
  lilvhost::Instance mInstance;
  uint32_t mIn[2] = {0, 0};
  Signal mSignal;
  long long mTicks = 0;
  long long mRendered = 0;
  Display* mDisplay = nullptr;
  ::Window mParent = 0;
  void* mLibrary = nullptr;
  const LV2UI_Descriptor* mUIDescriptor = nullptr;
  const LV2UI_Idle_Interface* mIdle = nullptr;
  LV2UI_Handle mUI = nullptr;
  LV2_Feature mParentFeature{}, mAccessFeature{}, mMapFeature{}, mUnmapFeature{}, mLogFeature{}, mIdleFeature{};
  std::chrono::steady_clock::time_point mLastIdle{};
};

void BM_LV2UITickVersusHost(benchmark::State& state)
{
  std::unique_ptr<XvfbServer> xvfb;
  try
  {
    xvfb = std::make_unique<XvfbServer>();
  }
  catch (const std::exception& e)
  {
    state.SkipWithError((std::string("no Xvfb: ") + e.what()).c_str());
    return;
  }
  setenv("DISPLAY", xvfb->Name().c_str(), 1);
  LiveEditor host(2);
  LV2Editor lv2;
  for (int i = 0; i < kWarmUpTicks; ++i)
  {
    host.Tick();
    lv2.RenderTick();
    lv2.AwaitPeriod();
    lv2.Idle();
  }
  double hostSpent = 0.0;
  double lv2Spent = 0.0;
  for (auto _ : state)
  {
    state.PauseTiming();
    host.RenderTick();
    state.ResumeTiming();
    double t0 = Now();
    host.Run(LiveEditor::kTickSeconds);
    hostSpent += Now() - t0;

    state.PauseTiming();
    lv2.RenderTick();
    lv2.AwaitPeriod();
    state.ResumeTiming();
    t0 = Now();
    benchmark::DoNotOptimize(lv2.Idle());
    lv2Spent += Now() - t0;
  }
  const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["host_ms"] = hostSpent / n * 1e3;
  state.counters["lv2_ui_ms"] = lv2Spent / n * 1e3;
  state.counters["diff_ms"] = (lv2Spent - hostSpent) / n * 1e3;
  state.SetLabel("ms per tick, main thread CPU time");
}
}  // namespace

BENCHMARK(BM_LV2UITickVersusHost)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
