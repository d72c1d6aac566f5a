#pragma once

// The whole equaliser as a host runs it, built into this program: the unit
// opened through the Component Manager, a factory preset ("Presence" unless
// the options say otherwise) and parameter settings, audio rendered through
// the unit (pink-ish noise and a slow sweep, or silence), and its editor view
// in a window of the headless display at a chosen GUI scale. One Tick is one
// frame-timer period: 1/60 s of audio, then the run loop (the editor's timer)
// and the window's display. Main thread only; no test framework, so that the
// benchmarks use it too.

#include "framework/au/IPlugAU.h"
#include "framework/au/Nubrik_View.h"
#include "gui/mac/IGraphicsMac.h"
#include "platform/audiounit/AudioUnitUtilities.h"
#include "platform/audiounit/NubrikPlatform.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSScreen.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikCapture.h"
#include "plugin/MakePlug.h"
#include "plugin/Nubrik.h"
#include "tests/support/Noise.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

enum class LiveEditorAudio
{
  kSilence,
  // Low-passed noise plus a sine sweeping from 20 Hz to 20 kHz in 10 s.
  kNoiseAndSweep,
  // The sweep alone, at half scale.
  kSweep,
};

struct LiveEditorOptions
{
  // The choices of "GUI Scale": 0 for 50 %, 2 for 100 %, 6 for 200 %.
  int guiScaleIndex = 2;
  // The straightforward way: one invalid rectangle over every dirty control.
  bool reference = false;
  LiveEditorAudio audio = LiveEditorAudio::kNoiseAndSweep;
  // A factory preset by name; none when empty.
  std::string preset = "Presence";
  // Parameters by name and plain value, after the preset.
  std::vector<std::pair<std::string, double>> settings;
};

class LiveEditor
{
public:
  static constexpr double kRate = 48000.0;
  static constexpr UInt32 kBlock = 512;
  static constexpr double kTickSeconds = 1.0 / 60.0;

  // guiScaleIndex counts the choices of "GUI Scale": 0 for 50 %, 2 for 100 %,
  // 6 for 200 %. With reference set, the editor draws the straightforward
  // way: one invalid rectangle over every dirty control.
  explicit LiveEditor(int guiScaleIndex, bool reference = false)
    : LiveEditor(Options(guiScaleIndex, reference))
  {
  }

  explicit LiveEditor(const LiveEditorOptions& options) : mAudio(options.audio)
  {
    NSApplicationLoad();
    NSScreen::mainScreen()->setBackingScaleFactor(1.0);
    NubrikBundleRegister(NUBRIK_BUNDLE_ID, NUBRIK_COMPONENT_DIR);
    const ComponentDescription desc{kAudioUnitType_Effect, NubrikFourCC("Tq58"), NubrikFourCC("Zqmv"), 0, 0};
    ComponentDescription looking = desc;
    Component c = FindNextComponent(nullptr, &looking);
    if (!c)
      c = NubrikRegisterComponent(&desc, &Entry, "Nubrik in process");
    if (!c || OpenAComponent(c, &mUnit) != noErr)
      throw std::runtime_error("the unit does not open");
    auto* plug = static_cast<IPlugAU*>(GetComponentInstanceStorage(mUnit));

    const AudioStreamBasicDescription f{kRate, kAudioFormatLinearPCM, 41, 4, 1, 4, 2, 32, 0};
    AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, &f, sizeof f);
    AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &f, sizeof f);
    const UInt32 maxFrames = kBlock;
    AudioUnitSetProperty(mUnit, kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &maxFrames,
                         sizeof maxFrames);
    AURenderCallbackStruct cb{&Source, this};
    AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb, sizeof cb);
    if (AudioUnitInitialize(mUnit) != noErr ||
        (!options.preset.empty() && !plug->RestorePresetByName(options.preset.c_str())))
      throw std::runtime_error("the unit does not start");
    AudioUnitSetParameter(mUnit, 0, kAudioUnitScope_Global, 0, Float32(options.guiScaleIndex), 0);
    for (const auto& [name, value] : options.settings)
      AudioUnitSetParameter(mUnit, AudioUnitParameterID(ParamIndex(*plug, name)), kAudioUnitScope_Global, 0,
                            Float32(value), 0);

    mEditor = static_cast<IGraphicsMac*>(plug->GetGUI());
    mEditor->mReferenceDrawing = options.reference;
    Nubrik_View factory;
    mView = factory.uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
    if (!mView)
      throw std::runtime_error("the unit gives no view");
    mWindow = std::make_unique<NSWindow>(NSMakeRect(0, 0, NSWidth(mView->frame()), NSHeight(mView->frame())),
                                         NSTitledWindowMask, NSBackingStoreBuffered, false);
    mWindow->makeKeyAndOrderFront();
    mWindow->contentView()->addSubview(mView);
    Run(0);
  }

  ~LiveEditor()
  {
    if (mView)
      mView->removeFromSuperview();
    mView.reset();
    mWindow.reset();
    if (mUnit)
      CloseComponent(mUnit);
  }
  LiveEditor(const LiveEditor&) = delete;
  LiveEditor& operator=(const LiveEditor&) = delete;

  // The audio of one tick, rendered in host blocks.
  void RenderTick()
  {
    ++mTicks;
    const long long due = std::llround(double(mTicks) * kRate * kTickSeconds);
    while (mRendered < due)
    {
      const UInt32 n = UInt32(std::min<long long>(kBlock, due - mRendered));
      AudioBufferListN<2> list;
      list.get()->mNumberBuffers = 2;
      for (UInt32 k = 0; k < 2; ++k)
        list.get()->mBuffers[k] = AudioBuffer{1, n * 4, mOut[k].data()};
      AudioUnitRenderActionFlags flags = 0;
      AudioTimeStamp ts{};
      ts.mSampleTime = double(mRendered);
      ts.mFlags = kAudioTimeStampSampleTimeValid;
      AudioUnitRender(mUnit, &flags, &ts, 0, n, list.get());
      mRendered += n;
    }
  }

  // The editor's part of a tick: its timer fires and the window, which
  // follows the view's size as a host's does, displays.
  void Run(double seconds)
  {
    NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(seconds));
    const NSRect frame = mView->frame();
    if (NSWidth(frame) != NSWidth(mWindow->frame()) || NSHeight(frame) != NSHeight(mWindow->frame()))
    {
      mWindow->setContentSize(frame.size);
      mView->setFrameOrigin(NSMakePoint(0, 0));
    }
    mWindow->displayIfNeeded();
  }

  void Tick()
  {
    RenderTick();
    Run(kTickSeconds);
  }

  // A mouse event at editor pixel (x, y), as the view reports it.
  void Mouse(NSEventType type, int x, int y, NSEventModifierFlags flags = 0, NSInteger clickCount = 1)
  {
    mWindow->sendEvent(NSEvent::mouseEventWithType(type, At(x, y), flags, mWindow->windowNumber(), clickCount));
  }
  void Wheel(int x, int y, NSEventModifierFlags flags, double steps)
  {
    mWindow->sendEvent(NSEvent::scrollWheelEvent(At(x, y), flags, mWindow->windowNumber(), 0, steps));
  }
  void Key(unichar character, NSEventModifierFlags flags = 0)
  {
    mWindow->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, character, flags, mWindow->windowNumber()));
  }

  // The presented frame of the view.
  NubrikFrame Capture() const { return NubrikCaptureView(mView.get()); }
  IGraphicsMac* Editor() const { return mEditor; }
  NSView* View() const { return mView.get(); }
  NSWindow* Window() const { return mWindow.get(); }

private:
  static LiveEditorOptions Options(int guiScaleIndex, bool reference)
  {
    LiveEditorOptions o;
    o.guiScaleIndex = guiScaleIndex;
    o.reference = reference;
    return o;
  }

  static int ParamIndex(const IPlugBase& plug, const std::string& name)
  {
    for (int i = 0; i < plug.NParams(); ++i)
      if (name == plug.GetParam(i)->GetNameForHost())
        return i;
    throw std::runtime_error("no parameter " + name);
  }

  // The view reports a point 2 pixels to the left and 3 up of where it lands.
  NSPoint At(int x, int y) const
  {
    return mView->convertPointToView(NSMakePoint(x + 2, NSHeight(mView->frame()) - 3 - y), nullptr);
  }

  static ComponentResult Entry(ComponentParameters* params, void* storage)
  {
    return IPlugAUEntry(params, storage, []() -> IPlugAU* { return MakePlug(); });
  }

  // Noise through a one-pole low-pass (a falling spectrum) plus a sine
  // sweeping up over ten seconds, the same on both channels but for the
  // noise's seed; or the sweep alone, or silence.
  static OSStatus Source(void* refCon, AudioUnitRenderActionFlags*, const AudioTimeStamp* ts, UInt32, UInt32 frames,
                         AudioBufferList* io)
  {
    auto* self = static_cast<LiveEditor*>(refCon);
    for (UInt32 k = 0; k < io->mNumberBuffers && k < 2; ++k)
    {
      auto* d = static_cast<float*>(io->mBuffers[k].mData);
      if (self->mAudio == LiveEditorAudio::kSilence)
      {
        std::memset(d, 0, frames * sizeof(float));
        continue;
      }
      for (UInt32 i = 0; i < frames; ++i)
      {
        const double t = (ts->mSampleTime + i) / kRate;
        self->mLow[k] += 0.05 * (self->mNoise[k].Next() - self->mLow[k]);
        const double phase = 2.0 * 3.141592653589793 * 20.0 * 10.0 / std::log(1000.0) *
                             (std::exp(std::log(1000.0) * std::fmod(t, 10.0) / 10.0) - 1.0);
        d[i] = self->mAudio == LiveEditorAudio::kSweep ? float(0.5 * std::sin(phase))
                                                       : float(0.6 * self->mLow[k] + 0.2 * std::sin(phase));
      }
    }
    return noErr;
  }

  LiveEditorAudio mAudio;
  AudioUnit mUnit = nullptr;
  IGraphicsMac* mEditor = nullptr;
  std::shared_ptr<NSView> mView;
  std::unique_ptr<NSWindow> mWindow;
  NoiseGenerator mNoise[2]{NoiseGenerator(1u), NoiseGenerator(2u)};
  double mLow[2] = {0.0, 0.0};
  std::vector<float> mOut[2]{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  long long mTicks = 0;
  long long mRendered = 0;
};
