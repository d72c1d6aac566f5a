#pragma once

// A small X11 host for an LV2 UI, beside the lilv host of LilvHost.h: the
// UI's shared object as lilv names it (dlopen, lv2ui_descriptor), a
// top-level window of the host's on an X server that the UI goes into
// (ui:parent), the plug-in instance's handle (instance-access), and
// ui:resize, ui:touch, log and urid:map features that keep every call. The
// host keeps every write_function call and hands its values to the plug-in's
// port buffers, as hosts do; idle calls, port events and audio blocks run on
// the calling thread, which must be the process's first one for the UI
// (the editor belongs to it). The window's pixels come back through
// XGetImage. No test framework.

#include "tests/support/LilvHost.h"
#include "tests/support/XWindowGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <lv2/instance-access/instance-access.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lv2uihost
{
// What the host gives the UI.
struct UIFeatures
{
  bool parent = true;
  bool instanceAccess = true;
  bool resize = true;
  bool touch = true;
  bool log = true;
  bool map = true;
};

struct Write
{
  uint32_t port;
  float value;
};

struct Touch
{
  uint32_t port;
  bool grabbed;
};

struct Size
{
  int width;
  int height;
};

// An RGB picture read from a window (A is always 255).
struct Picture
{
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// The pixels of a window on the screen.
inline Picture GrabWindow(Display* display, Window window)
{
  const NubrikFrame frame = GrabXWindow(display, window);
  Picture shot;
  shot.width = frame.width;
  shot.height = frame.height;
  shot.rgb.resize(size_t(frame.width) * size_t(frame.height));
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
    {
      const std::uint8_t* p = frame.Pixel(x, y);
      shot.rgb[size_t(y) * size_t(frame.width) + size_t(x)] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  return shot;
}

// The host's own connection to the X server and its top-level window, in
// which the UI puts its own. Not override-redirect, so that it never looks
// like one of the UI's popups.
class HostWindow
{
public:
  static constexpr int kX = 30;
  static constexpr int kY = 20;

  HostWindow(const std::string& displayName, int width, int height) : mDisplay(XOpenDisplay(displayName.c_str()))
  {
    if (!mDisplay)
      throw std::runtime_error("no X server at " + displayName);
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(mDisplay, DefaultScreen(mDisplay));
    mWindow = XCreateWindow(mDisplay, DefaultRootWindow(mDisplay), kX, kY, unsigned(width), unsigned(height), 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
    XMapWindow(mDisplay, mWindow);
    XSync(mDisplay, False);
  }
  ~HostWindow()
  {
    XDestroyWindow(mDisplay, mWindow);
    XCloseDisplay(mDisplay);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  Display* XDisplay() const { return mDisplay; }
  Window XWindow() const { return mWindow; }

private:
  Display* mDisplay;
  Window mWindow = 0;
};

// The UI's shared object, as lilv names it for the plug-in's first UI, and
// its descriptor with this URI. The library stays loaded (hosts keep the
// plug-in's object loaded; the UI shares it).
inline const LV2UI_Descriptor* FindUIDescriptor(const lilvhost::Instance& instance, const std::string& uiURI,
                                                std::string* bundlePath = nullptr)
{
  LilvUIs* uis = lilv_plugin_get_uis(instance.Plugin());
  const LV2UI_Descriptor* found = nullptr;
  LILV_FOREACH(uis, i, uis)
  {
    const LilvUI* ui = lilv_uis_get(uis, i);
    if (uiURI != lilv_node_as_uri(lilv_ui_get_uri(ui)))
      continue;
    char* binary = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr);
    char* bundle = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_bundle_uri(ui)), nullptr);
    if (bundlePath && bundle)
      *bundlePath = bundle;
    void* library = binary ? dlopen(binary, RTLD_NOW | RTLD_LOCAL) : nullptr;
    lilv_free(binary);
    lilv_free(bundle);
    const auto entry = library ? reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"))
                               : nullptr;
    for (uint32_t k = 0; entry; ++k)
    {
      const LV2UI_Descriptor* d = entry(k);
      if (!d)
        break;
      if (uiURI == d->URI)
      {
        found = d;
        break;
      }
    }
    break;
  }
  lilv_uis_free(uis);
  return found;
}

// One UI on one plug-in instance. The host's control ports are the
// instance's buffers: each write_function value goes into its port (or to
// OnWrite when set, for a host that hands it to another thread).
class UI
{
public:
  using WriteHandler = std::function<void(uint32_t port, float value)>;

  UI(lilvhost::Instance& plugin, const std::string& pluginURI, const std::string& uiURI, Window parent,
     const UIFeatures& features = UIFeatures(), WriteHandler onWrite = {})
    : mPlugin(plugin), mLog(plugin.Map()), mOnWrite(std::move(onWrite))
  {
    mDescriptor = FindUIDescriptor(plugin, uiURI, &mBundlePath);
    if (!mDescriptor)
      throw std::runtime_error("no UI " + uiURI);
    mResize = {this, &ResizeProc};
    mTouch = {this, &TouchProc};
    const auto add = [this](bool on, const char* uri, void* data) {
      if (on)
        mFeatureList.push_back({uri, data});
    };
    add(features.parent, LV2_UI__parent, reinterpret_cast<void*>(uintptr_t(parent)));
    add(features.instanceAccess, LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(plugin.Get()));
    add(features.resize, LV2_UI__resize, &mResize);
    add(features.touch, LV2_UI__touch, &mTouch);
    add(features.log, LV2_LOG__log, mLog.Feature());
    add(features.map, LV2_URID__map, plugin.Map().MapFeature());
    add(true, LV2_UI__idleInterface, nullptr);
    for (const LV2_Feature& f : mFeatureList)
      mFeatures.push_back(&f);
    mFeatures.push_back(nullptr);
    mHandle = mDescriptor->instantiate(mDescriptor, pluginURI.c_str(), mBundlePath.c_str(), &WriteProc, this,
                                       &mWidget, mFeatures.data());
    if (mHandle && mDescriptor->extension_data)
      mIdle = static_cast<const LV2UI_Idle_Interface*>(mDescriptor->extension_data(LV2_UI__idleInterface));
  }
  ~UI() { Close(); }
  UI(const UI&) = delete;
  UI& operator=(const UI&) = delete;

  bool Valid() const { return mHandle != nullptr; }
  void Close()
  {
    if (mHandle)
      mDescriptor->cleanup(mHandle);
    mHandle = nullptr;
  }
  // The UI's own X window (the widget it gave back).
  Window Widget() const { return Window(reinterpret_cast<uintptr_t>(mWidget)); }
  bool HasIdleInterface() const { return mIdle != nullptr; }

  // One idle call; its result (0 while the UI is open).
  int Idle()
  {
    const int r = mIdle->idle(mHandle);
    LastIdle() = std::chrono::steady_clock::now();
    return r;
  }
  // An idle call once a tick's time has passed since the last one of any UI
  // in the process, so that it runs one tick of the editor's timer: the
  // editors share one clock, which any UI's idle may have run on.
  int TickingIdle()
  {
    const auto period = std::chrono::duration<double>(1.0 / 60.0) + std::chrono::microseconds(200);
    const auto due = LastIdle() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    std::this_thread::sleep_until(due);
    return Idle();
  }
  // A control changed by the host: its port buffer, then the UI told.
  void PortEvent(uint32_t port, float value)
  {
    mPlugin.Control(port) = value;
    SendPortEvent(port, value);
  }
  // Only the UI told (a host whose buffer another thread owns).
  void SendPortEvent(uint32_t port, float value)
  {
    mDescriptor->port_event(mHandle, port, sizeof value, 0, &value);
  }
  // Every control input's value, as hosts tell a UI that has just opened.
  void SendAllControls()
  {
    for (const uint32_t port : mPlugin.ControlInputs())
      SendPortEvent(port, mPlugin.Control(port));
  }

  // A port event as given, for formats and sizes a host should not send.
  static void RawPortEvent(UI& ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
  {
    ui.mDescriptor->port_event(ui.mHandle, port, size, format, buffer);
  }

  const std::vector<Write>& Writes() const { return mWrites; }
  const std::vector<Touch>& Touches() const { return mTouches; }
  const std::vector<Size>& Resizes() const { return mResizes; }
  lilvhost::LogCapture& Log() { return mLog; }
  void ClearRecords()
  {
    mWrites.clear();
    mTouches.clear();
    mResizes.clear();
  }

private:
  static void WriteProc(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
                        const void* buffer)
  {
    auto* self = static_cast<UI*>(controller);
    // Anything but one float is kept as NaN, for the test to see.
    float value = std::nanf("");
    if (format == 0 && size == sizeof(float) && buffer)
      std::memcpy(&value, buffer, sizeof value);
    self->mWrites.push_back({port, value});
    if (self->mOnWrite)
      self->mOnWrite(port, value);
    else
      self->mPlugin.Control(port) = value;
  }
  static int ResizeProc(LV2UI_Feature_Handle h, int width, int height)
  {
    static_cast<UI*>(h)->mResizes.push_back({width, height});
    return 0;
  }
  static void TouchProc(LV2UI_Feature_Handle h, uint32_t port, bool grabbed)
  {
    static_cast<UI*>(h)->mTouches.push_back({port, grabbed});
  }

  lilvhost::Instance& mPlugin;
  lilvhost::LogCapture mLog;
  WriteHandler mOnWrite;
  std::string mBundlePath;
  const LV2UI_Descriptor* mDescriptor = nullptr;
  const LV2UI_Idle_Interface* mIdle = nullptr;
  LV2UI_Resize mResize{};
  LV2UI_Touch mTouch{};
  std::vector<LV2_Feature> mFeatureList;
  std::vector<const LV2_Feature*> mFeatures;
  LV2UI_Handle mHandle = nullptr;
  LV2UI_Widget mWidget = nullptr;
  static std::chrono::steady_clock::time_point& LastIdle()
  {
    static std::chrono::steady_clock::time_point last{};
    return last;
  }
  std::vector<Write> mWrites;
  std::vector<Touch> mTouches;
  std::vector<Size> mResizes;
};

// Audio through the instance as `nubrik-host editor` feeds its editor: for
// tick t (from 1), the frames up to round(t * rate / 60), in blocks of at
// most kBlock; silence after the signal's end. betweenRuns, when given, runs
// after each run() (what the host waits for there).
class TickFeed
{
public:
  static constexpr uint32_t kBlock = 512;

  TickFeed(lilvhost::Instance& plugin, std::vector<std::vector<float>> signal, double rate,
           std::function<void()> betweenRuns = {})
    : mPlugin(plugin), mSignal(std::move(signal)), mRate(rate), mBetweenRuns(std::move(betweenRuns))
  {
  }

  void RenderTick()
  {
    ++mTicks;
    const long long due = std::llround(double(mTicks) * mRate / 60.0);
    const std::vector<uint32_t> ins = mPlugin.AudioInputs();
    while (mRendered < due)
    {
      const auto n = uint32_t(std::min<long long>(kBlock, due - mRendered));
      for (size_t k = 0; k < 2 && k < ins.size(); ++k)
        if (float* to = mPlugin.Connection(ins[k]))
          for (uint32_t i = 0; i < n; ++i)
          {
            const size_t at = size_t(mRendered) + i;
            to[i] = k < mSignal.size() && at < mSignal[k].size() ? mSignal[k][at] : 0.0f;
          }
      mPlugin.Run(n);
      mRendered += n;
      if (mBetweenRuns)
        mBetweenRuns();
    }
  }

private:
  lilvhost::Instance& mPlugin;
  std::vector<std::vector<float>> mSignal;
  double mRate;
  std::function<void()> mBetweenRuns;
  long long mTicks = 0;
  long long mRendered = 0;
};
}  // namespace lv2uihost
