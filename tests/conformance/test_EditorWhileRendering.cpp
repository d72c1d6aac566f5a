// Plug-in validation: the editor opened and closed again and again, as a host
// opens it (the CocoaUI property, the factory class from the bundle, a view
// in a window, frame ticks on the main run loop), while a render thread
// renders with oversampling and side-chain detectors and a host thread sets
// parameters and resets the unit. Every render succeeds and comes out
// finite, and the editor keeps drawing (run under ThreadSanitizer too).
#include "NubrikHost.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSView.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikCapture.h"
#include "tests/support/CocoaViewFactory.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/TestSignals.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
constexpr double kRate = 44100.0;
constexpr UInt32 kMaxFrames = 512;
constexpr UInt32 kSlice = 256;
constexpr size_t kSignalLength = 1 << 15;
constexpr int kOpenings = 4;
// Each opening lasts at least this many frame ticks, and until the other two
// threads have done this much while the view was up.
constexpr int kMinTicks = 8;
constexpr int kMinRendersPerOpening = 40;
constexpr int kMinSetsPerOpening = 60;
// A stalled thread fails the test rather than hanging it.
constexpr std::chrono::seconds kMaxOpening{120};

// What the host thread does, in turn: a parameter by name, a Reset of the
// unit, or the offline-render switch (whose reset changes the editor's frame
// rate), stepping through its values.
enum class EHostAction
{
  kParameter,
  kReset,
  kOfflineRender
};

struct HostStep
{
  EHostAction action;
  const char* name;
  std::vector<Float32> values;
};

const std::vector<HostStep>& HostSteps()
{
  static const std::vector<HostStep> kSteps = {
      {EHostAction::kParameter, "Freq 1", {60.0f, 180.0f, 1200.0f, 45.0f}},
      {EHostAction::kParameter, "Makeup 2", {-12.0f, 6.0f, 0.0f}},
      {EHostAction::kParameter, "Threshold 1", {-40.0f, -20.0f, -55.0f}},
      // Oversampling stays on: 2x and 4x in turn rebuild the resamplers and
      // change the latency.
      {EHostAction::kParameter, "OS Mode", {1.0f, 2.0f}},
      {EHostAction::kParameter, "ExtSC 2", {2.0f, 3.0f}},
      {EHostAction::kParameter, "Q 3", {0.3f, 4.0f, 12.0f}},
      {EHostAction::kParameter, "HiRes Analyzer", {1.0f, 0.0f}},
      {EHostAction::kParameter, "Spectrogram Mode", {1.0f, 2.0f, 0.0f}},
      {EHostAction::kReset, nullptr, {0.0f}},
      // A short offline bounce: the editor's frame rate drops and comes back.
      {EHostAction::kOfflineRender, nullptr, {1.0f}},
      {EHostAction::kParameter, "Large Scope", {1.0f, 0.0f}},
      {EHostAction::kParameter, "Solo 4", {1.0f, 0.0f}},
      {EHostAction::kOfflineRender, nullptr, {0.0f}},
      {EHostAction::kParameter, "Analyzer Mode", {3.0f, 0.0f}},
      {EHostAction::kParameter, "GR Meter Mode", {1.0f, 2.0f, 0.0f}},
      {EHostAction::kParameter, "Main Meter Mode", {2.0f, 4.0f, 0.0f}},
      {EHostAction::kParameter, "Smooth Spectrum Curve", {3.0f, 0.0f}},
      {EHostAction::kParameter, "Active 5", {1.0f, 2.0f}},
      {EHostAction::kParameter, "Pelvo Lite Mode", {1.0f, 2.0f}},
      {EHostAction::kParameter, "Toggle Tooltips", {0.0f, 1.0f}},
      {EHostAction::kParameter, "FScale", {60.0f, 100.0f}},
      // Small scales keep the drawing short under the thread sanitizer.
      {EHostAction::kParameter, "GUI Scale", {0.0f, 1.0f}},
  };
  return kSteps;
}

class EditorWhileRendering : public NubrikHost
{
protected:
  void SetUp() override
  {
    ResetHeadlessDisplay();
    NubrikHost::SetUp();
  }

  void TearDown() override
  {
    mWindow.reset();
    NubrikHost::TearDown();
  }

  // The view in a window of its size, displayed once.
  void Show(const std::shared_ptr<NSView>& view)
  {
    const NSRect frame = view->frame();
    mWindow = std::make_unique<NSWindow>(NSMakeRect(40, 40, NSWidth(frame), NSHeight(frame)),
                                         NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered, false);
    view->setFrameOrigin(NSMakePoint(0, 0));
    mWindow->contentView()->addSubview(view);
    mWindow->makeKeyAndOrderFront();
    Tick(view, 0.0);
  }

  // One turn of the main run loop over seconds of the virtual clock; the
  // window follows the view when the editor resizes it, as a host's does.
  void Tick(const std::shared_ptr<NSView>& view, double seconds)
  {
    NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(seconds));
    const NSRect frame = view->frame();
    if (NSWidth(frame) != NSWidth(mWindow->frame()) || NSHeight(frame) != NSHeight(mWindow->frame()))
    {
      mWindow->setContentSize(frame.size);
      view->setFrameOrigin(NSMakePoint(0, 0));
    }
    mWindow->displayIfNeeded();
  }

  std::unique_ptr<NSWindow> mWindow;
};

// Threads that run until Stop, which the end of the test calls however the
// test ends.
class Workers
{
public:
  ~Workers() { Stop(); }

  template <class Body>
  void Start(Body body)
  {
    mThreads.emplace_back([this, body] {
      while (!mStop.load())
        body();
    });
  }

  void Stop()
  {
    mStop.store(true);
    for (std::thread& t : mThreads)
      if (t.joinable())
        t.join();
  }

private:
  std::atomic<bool> mStop{false};
  std::vector<std::thread> mThreads;
};

// Pixels of the frame that are not black.
size_t LitPixels(const NubrikFrame& frame)
{
  size_t lit = 0;
  for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4)
    lit += frame.rgba[i] || frame.rgba[i + 1] || frame.rgba[i + 2] ? 1 : 0;
  return lit;
}
}  // namespace

TEST_F(EditorWhileRendering, OpensAndClosesWhileAudioRendersAndTheHostSetsParameters)
{
  SignalSource main{{testsignals::WhiteNoise(kSignalLength, 5u, 0.5f),
                     testsignals::SineSweep(kSignalLength, kRate, 20.0, 18000.0, 0.5f)}};
  SignalSource sidechain{{testsignals::SineSweep(kSignalLength, kRate, 18000.0, 20.0),
                          testsignals::WhiteNoise(kSignalLength, 6u)}};
  Prepare(kRate, kMaxFrames, &main, &sidechain);
  const auto params = validation::Parameters(mUnit);
  // 4x oversampling; dynamic bands whose detectors hear the side-chain,
  // filtered and whole; the side-chain spectrum shown.
  validation::SetNamed(mUnit, params,
                       {{"OS Mode", 2.0f},
                        {"Active 1", 2.0f},
                        {"ExtSC 1", 2.0f},
                        {"Threshold 1", -30.0f},
                        {"Makeup 1", 6.0f},
                        {"Active 2", 2.0f},
                        {"ExtSC 2", 3.0f},
                        {"Threshold 2", -40.0f},
                        {"Active 3", 1.0f},
                        {"Makeup 3", -6.0f},
                        {"Sidechain Spectrum", 1.0f},
                        {"Show Pre-Filter Curves", 1.0f}});

  // What the two threads use lives longer than they do.
  std::atomic<int> renders{0}, refused{0}, nonFinite{0};
  std::vector<float> left(kSlice), right(kSlice);
  double sampleTime = 0.0;
  std::vector<AudioUnitParameterID> stepIDs;
  for (const HostStep& step : HostSteps())
    stepIDs.push_back(step.action == EHostAction::kParameter ? validation::Named(params, step.name).mID : 0);
  std::atomic<int> sets{0}, hostFailures{0};
  size_t step = 0;

  Workers workers;
  workers.Start([&] {
    if (RenderInto(sampleTime, kSlice, left.data(), right.data()) != noErr)
      refused.fetch_add(1);
    else if (!validation::AllFinite(left) || !validation::AllFinite(right))
      nonFinite.fetch_add(1);
    sampleTime += kSlice;
    renders.fetch_add(1);
    // A host's render thread waits for the device between blocks, and
    // other threads get the plug-in's mutex then.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  });

  workers.Start([&] {
    const std::vector<HostStep>& steps = HostSteps();
    const size_t k = step % steps.size();
    const Float32 value = steps[k].values[step / steps.size() % steps[k].values.size()];
    OSStatus r = noErr;
    switch (steps[k].action)
    {
      case EHostAction::kParameter: r = validation::SetParam(mUnit, stepIDs[k], value); break;
      case EHostAction::kReset: r = AudioUnitReset(mUnit, kAudioUnitScope_Global, 0); break;
      case EHostAction::kOfflineRender: r = SetUInt32(kAudioUnitProperty_OfflineRender, UInt32(value)); break;
    }
    if (r != noErr)
      hostFailures.fetch_add(1);
    ++step;
    sets.fetch_add(1);
    // A host's automation comes in steps, not in a busy loop.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  });

  for (int opening = 0; opening < kOpenings; ++opening)
  {
    SCOPED_TRACE(opening);
    // A host makes the factory anew whenever it opens the editor.
    const std::unique_ptr<AUCocoaUIBase> factory = MakeCocoaViewFactory(mUnit);
    ASSERT_NE(factory, nullptr);
    const std::shared_ptr<NSView> view = factory->uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
    ASSERT_NE(view, nullptr);
    Show(view);

    const int rendersAtOpen = renders.load();
    const int setsAtOpen = sets.load();
    const auto deadline = std::chrono::steady_clock::now() + kMaxOpening;
    for (int ticks = 0; ticks < kMinTicks || renders.load() < rendersAtOpen + kMinRendersPerOpening ||
                        sets.load() < setsAtOpen + kMinSetsPerOpening;
         ++ticks)
    {
      Tick(view, 1.0 / 60.0);
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "renders " << renders.load() << ", sets " << sets.load();
    }

    const NubrikFrame shot = NubrikCaptureView(view.get());
    EXPECT_EQ(shot.width, int(NSWidth(view->frame())));
    EXPECT_EQ(shot.height, int(NSHeight(view->frame())));
    // The layout covers the view at whatever scale the host left it: black
    // only where the design is.
    const size_t pixels = shot.rgba.size() / 4;
    EXPECT_GE(LitPixels(shot) * 100, pixels * 99) << LitPixels(shot) << " of " << pixels << " pixels drawn";

    // The host closes its window: the view leaves it, then the window goes.
    view->removeFromSuperview();
    EXPECT_EQ(view->superview(), nullptr);
    mWindow.reset();
    // The editor keeps no timer of the closed view: turns of the run loop
    // without a view while audio goes on.
    NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(0.1));
  }

  workers.Stop();

  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(nonFinite.load(), 0);
  EXPECT_EQ(hostFailures.load(), 0);
  EXPECT_GE(renders.load(), kOpenings * kMinRendersPerOpening);
}
