/*
 * The LV2 editor. It shows the component's own view in a borderless window embedded in the host's
 * X11 parent, and carries the editor's changes to the host's control ports. Listeners on the
 * plug-in's Audio Unit queue parameter, gesture and preset events under a mutex. Idle, which the
 * host calls on its main thread, pumps the display, ticks the editor's timer, redraws, and turns
 * the queued events into port writes and touch calls. mHostValues mirrors what the host's ports
 * show, from PortEvent and from this editor's own writes, so only values that differ are written.
 * The solo bands are several parameters behind one port, and OneSolo reduces them to a single
 * choice.
 */
#include "lv2/ui/NubrikLV2UI.h"

#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSThread.h"
#include "platform/cocoa/NSView.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Presenter.h"
#include "platform/x11/NubrikX11Window.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

namespace
{
// Walks the null-terminated feature array and returns the data of the first URI that matches, or
// null when the array is null or has no such feature.
const void* Feature(const LV2_Feature* const* features, const char* uri)
{
  for (; features && *features; ++features)
    if (std::strcmp((*features)->URI, uri) == 0)
      return (*features)->data;
  return nullptr;
}

// The editor's view reports a point 2 to the left and 3 above where the
// pointer is (as nubrik-host's window meets it).
constexpr NSPoint kViewPointerOffset{2, -3};
}  // namespace

std::unique_ptr<NubrikLV2UI> NubrikLV2UI::Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                                 LV2UI_Widget* widget, const LV2_Feature* const* features,
                                                 FactoryMaker makeFactory)
{
  // The map and log features are optional and serve only for log messages. The parent window and
  // instance access are required, and so is the main thread.
  auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(Feature(features, LV2_URID__map)));
  const LV2Log log(static_cast<LV2_Log_Log*>(const_cast<void*>(Feature(features, LV2_LOG__log))), map);
  const void* parent = Feature(features, LV2_UI__parent);
  auto* plugin = static_cast<NubrikLV2*>(const_cast<void*>(Feature(features, LV2_INSTANCE_ACCESS_URI)));
  if (!parent)
  {
    log.Error("Nubrik: the host gives the editor no parent window (%s)\n", LV2_UI__parent);
    return nullptr;
  }
  if (!plugin)
  {
    log.Error("Nubrik: the host gives the editor no access to the plug-in (%s)\n", LV2_INSTANCE_ACCESS_URI);
    return nullptr;
  }
  if (!NSThread::isMainThread())
  {
    log.Error("Nubrik: the editor opens on the host's first thread only\n");
    return nullptr;
  }
  std::unique_ptr<NubrikLV2UI> ui(new NubrikLV2UI(*plugin, write, controller, log));
  // Resize and touch are optional. They are set before Open because Open already calls ui_resize.
  ui->mResize = static_cast<const LV2UI_Resize*>(Feature(features, LV2_UI__resize));
  ui->mTouch = static_cast<const LV2UI_Touch*>(Feature(features, LV2_UI__touch));
  // If Open fails partway, returning null destroys ui here, and the destructor takes down whatever
  // was made.
  if (!ui->Open(static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)), makeFactory))
    return nullptr;
  if (widget)
    *widget = reinterpret_cast<LV2UI_Widget>(uintptr_t(ui->mX11Window->XWindow()));
  return ui;
}

NubrikLV2UI::NubrikLV2UI(NubrikLV2& plugin, LV2UI_Write_Function write, LV2UI_Controller controller,
                         const LV2Log& log)
  : mPlugin(plugin), mWrite(write), mController(controller), mLog(log)
{
  // NaN equals no value, so the first comparison for each control always writes it to the host.
  mHostValues.assign(mPlugin.Layout().NumControls(), std::nanf(""));
}

bool NubrikLV2UI::Open(unsigned long parent, FactoryMaker makeFactory)
{
  mDisplay = NubrikX11Display::Open("");
  if (!mDisplay)
  {
    mLog.Error("Nubrik: the editor cannot reach the X server\n");
    return false;
  }
  NSApplicationLoad();
  // A null maker or factory leaves mView null, and Open then fails.
  mFactory.reset(makeFactory ? makeFactory() : nullptr);
  AudioUnit unit = mPlugin.Unit().Unit();
  // The view is asked for with no size; the window then takes the view's own frame.
  mView = mFactory ? mFactory->uiViewForAudioUnit(unit, NSMakeSize(0, 0)) : nullptr;
  if (!mView)
  {
    mLog.Error("Nubrik: the plug-in gives no editor\n");
    return false;
  }
  const NSRect frame = mView->frame();
  mWindow = std::make_unique<NSWindow>(NSMakeRect(0, 0, NSWidth(frame), NSHeight(frame)), NSBorderlessWindowMask,
                                       NSBackingStoreBuffered, false);
  mView->setFrameOrigin(NSMakePoint(0, 0));
  mWindow->contentView()->addSubview(mView);
  mWindow->makeKeyAndOrderFront();
  mWindow->displayIfNeeded();
  // The X11 window is made as a child of the host's parent window, showing the borderless window's
  // content.
  mX11Window = NubrikX11Window::Create(*mDisplay, ::Window(parent), *mWindow);
  if (!mX11Window)
  {
    mLog.Error("Nubrik: the editor's window cannot be made in the host's window\n");
    return false;
  }
  mX11Window->SetPointerOffset(kViewPointerOffset);
  mPresenter = std::make_unique<NubrikX11Presenter>(*mDisplay);
  mPresenter->Attach(*mX11Window);
  // Later size changes go to the host only if it gave the resize feature. The call just below
  // reports the first size.
  mX11Window->SetResizeHandler([this](int width, int height) {
    if (mResize)
      mResize->ui_resize(mResize->handle, width, height);
  });
  if (mResize)
    mResize->ui_resize(mResize->handle, mX11Window->Width(), mX11Window->Height());
  mX11Window->Present();
  // Listening starts last, once there is a window. A failure to listen does not fail Open: the
  // editor still opens without events.
  Listen();
  return true;
}

// Each step checks for, or resets, only what exists, so a UI whose Open stopped partway can be
// destroyed.
NubrikLV2UI::~NubrikLV2UI()
{
  // Listeners go before the window, the window before the view it shows.
  if (mListener)
  {
    // mListened holds only the event types that registration accepted, so only those are removed.
    for (const AudioUnitEvent& e : mListened)
      AUEventListenerRemoveEventType(mListener, this, &e);
    AUListenerDispose(mListener);
  }
  if (mPresenter && mX11Window)
    mPresenter->Detach(*mX11Window);
  mPresenter.reset();
  mX11Window.reset();
  if (mView)
    mView->removeFromSuperview();
  mView.reset();
  mWindow.reset();
  mFactory.reset();
  mDisplay.reset();
}

void NubrikLV2UI::Listen()
{
  // The listener is bound to the current run loop, which is the main thread's, since Create
  // refuses any other thread. On failure mListener is null and no event is queued.
  if (AUEventListenerCreate(EventProc, this, CFRunLoopGetCurrent(), kCFRunLoopDefaultMode, 0.0f, 0.0f,
                            &mListener) != noErr)
  {
    mListener = nullptr;
    return;
  }
  AudioUnit unit = mPlugin.Unit().Unit();
  // Three event types per parameter (value change, gesture begin, gesture end), plus the plug-in's
  // present-preset property.
  for (const HostUnit::ParameterDesc& p : mPlugin.Layout().Parameters())
    for (const AudioUnitEventType type : {kAudioUnitEvent_ParameterValueChange,
                                          kAudioUnitEvent_BeginParameterChangeGesture,
                                          kAudioUnitEvent_EndParameterChangeGesture})
    {
      AudioUnitEvent e{};
      e.mEventType = type;
      e.mArgument.mParameter = AudioUnitParameter{unit, p.mID, kAudioUnitScope_Global, 0};
      if (AUEventListenerAddEventType(mListener, this, &e) == noErr)
        mListened.push_back(e);
    }
  AudioUnitEvent preset{};
  preset.mEventType = kAudioUnitEvent_PropertyChange;
  preset.mArgument.mProperty = AudioUnitProperty{unit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0};
  if (AUEventListenerAddEventType(mListener, this, &preset) == noErr)
    mListened.push_back(preset);
}

// The plug-in tells of the editor's changes on the thread that made them;
// they reach the host from the idle call.
void NubrikLV2UI::EventProc(void* refCon, void*, const AudioUnitEvent* event, UInt64, AudioUnitParameterValue value)
{
  auto* self = static_cast<NubrikLV2UI*>(refCon);
  if (!event)
    return;
  // A preset change is queued with id 0; its type alone marks it. Value changes and both gestures
  // have event types up to EndParameterChangeGesture. Anything else is dropped.
  const bool preset = event->mEventType == kAudioUnitEvent_PropertyChange &&
                      event->mArgument.mProperty.mPropertyID == kAudioUnitProperty_PresentPreset;
  if (!preset && event->mEventType > kAudioUnitEvent_EndParameterChangeGesture)
    return;
  // The mutex guards mEvents against FlushParameterEvents, which runs in Idle.
  std::lock_guard<std::mutex> lock(self->mEventsMutex);
  self->mEvents.push_back({event->mEventType, preset ? 0 : event->mArgument.mParameter.mParameterID, value});
}

// A linear search; it returns -1 for an id that is not in the layout.
int NubrikLV2UI::PositionOf(AudioUnitParameterID id) const
{
  const auto& params = mPlugin.Layout().Parameters();
  for (size_t i = 0; i < params.size(); ++i)
    if (params[i].mID == id)
      return int(i);
  return -1;
}

void NubrikLV2UI::FlushParameterEvents()
{
  // Swapping under the lock holds it only briefly. Events queued during the flush wait for the
  // next Idle.
  std::deque<ParameterEvent> events;
  {
    std::lock_guard<std::mutex> lock(mEventsMutex);
    events.swap(mEvents);
  }
  const LV2PortLayout& layout = mPlugin.Layout();
  for (const ParameterEvent& e : events)
  {
    // A preset can rewrite any parameter, so every control is compared with what the host shows.
    if (e.type == kAudioUnitEvent_PropertyChange)
    {
      SendChangedValues();
      continue;
    }
    const int position = PositionOf(e.id);
    if (position < 0)
      continue;
    // The parameter's position gives its control, and the control gives its port number.
    const uint32_t control = layout.ControlOf(uint32_t(position));
    const uint32_t port = layout.ControlPort(control);
    switch (e.type)
    {
      case kAudioUnitEvent_BeginParameterChangeGesture:
        // Gestures become touch begin and end on the port, but only when the host gave the touch
        // feature.
        if (mTouch)
          mTouch->touch(mTouch->handle, port, true);
        break;
      case kAudioUnitEvent_EndParameterChangeGesture:
        if (mTouch)
          mTouch->touch(mTouch->handle, port, false);
        break;
      default:
        // Solo parameters share one port, so they go through SendSolo rather than straight to the
        // host.
        if (layout.IsSolo(control))
          SendSolo(uint32_t(position), e.value);
        else
          SendToHost(control, e.value);
        break;
    }
  }
}

void NubrikLV2UI::SendToHost(uint32_t control, float value)
{
  // run() leaves the plug-in alone when the port brings this value back.
  mPlugin.NoteEditorValue(control, value);
  // Recording the value at once lets later comparisons in the same flush see it, before PortEvent
  // echoes it back. Format 0 is a plain float.
  mHostValues[control] = value;
  mWrite(mController, mPlugin.Layout().ControlPort(control), sizeof value, 0, &value);
}

// Reads every band's solo and counts those at 1 or above. With at most one on, SoloChoice gives
// the port value; otherwise one band is kept, the others are switched off on the unit, and keep +
// 1 is returned. Example: bands 0 and 1 on with turnedOn 1 keeps band 1, sets band 0 to 0 and
// returns 2.
float NubrikLV2UI::OneSolo(uint32_t turnedOn)
{
  const LV2PortLayout& layout = mPlugin.Layout();
  HostUnit& unit = mPlugin.Unit();
  float solos[LV2PortLayout::kNumSoloBands];
  uint32_t on = 0;
  for (uint32_t b = 0; b < LV2PortLayout::kNumSoloBands; ++b)
  {
    solos[b] = unit.GetParameter(layout.Parameters()[layout.SoloParameter(b)].mID);
    on += solos[b] >= 1.0f ? 1 : 0;
  }
  if (on <= 1)
    return LV2PortLayout::SoloChoice(solos);
  // Several bands soloed (the band menu's solo leaves the others on): the
  // band just turned on keeps its solo, else the one the host shows, else
  // the first.
  uint32_t keep = turnedOn;
  const float shown = mHostValues[layout.SoloControl()];
  // A shown value outside 1..kNumSoloBands, or NaN, fails the range test and falls to SoloChoice.
  // Example: turnedOn kNone, bands 0 and 1 on, host showing 1.0 gives keep 0, clears band 1 and
  // returns 1.
  if (keep == LV2PortLayout::kNone || solos[keep] < 1.0f)
    keep = shown >= 1.0f && shown <= float(LV2PortLayout::kNumSoloBands) && solos[uint32_t(shown) - 1] >= 1.0f
               ? uint32_t(shown) - 1
               : uint32_t(LV2PortLayout::SoloChoice(solos)) - 1;
  for (uint32_t b = 0; b < LV2PortLayout::kNumSoloBands; ++b)
    if (b != keep && solos[b] >= 1.0f)
      unit.SetParameter(layout.Parameters()[layout.SoloParameter(b)].mID, 0.0f);
  return float(keep + 1);
}

void NubrikLV2UI::SendSolo(uint32_t position, float value)
{
  const LV2PortLayout& layout = mPlugin.Layout();
  // Only an event that switches a band on names it. Switching one off passes kNone, so OneSolo
  // falls back to the shown value or SoloChoice.
  uint32_t turnedOn = LV2PortLayout::kNone;
  for (uint32_t b = 0; b < LV2PortLayout::kNumSoloBands; ++b)
    if (layout.SoloParameter(b) == position && value >= 1.0f)
      turnedOn = b;
  const float choice = OneSolo(turnedOn);
  // The negated equality also writes when the host's value is still NaN.
  if (!(choice == mHostValues[layout.SoloControl()]))
    SendToHost(layout.SoloControl(), choice);
}

void NubrikLV2UI::SendChangedValues()
{
  const LV2PortLayout& layout = mPlugin.Layout();
  HostUnit& unit = mPlugin.Unit();
  for (uint32_t c = 0; c < layout.NumControls(); ++c)
  {
    // The solo control is worked out with no band preferred; every other control reads its one
    // parameter from the unit.
    const float value = layout.IsSolo(c) ? OneSolo(LV2PortLayout::kNone)
                                         : unit.GetParameter(layout.Parameters()[layout.ParameterOf(c)].mID);
    if (!(value == mHostValues[c]))
      SendToHost(c, value);
  }
}

void NubrikLV2UI::PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
  const LV2PortLayout& layout = mPlugin.Layout();
  // Only float-format events on control input ports, from kFirstControl up to the latency port,
  // are taken. They change only the mirror, never the plug-in.
  if (format != 0 || size != sizeof(float) || !buffer || port < LV2PortLayout::kFirstControl ||
      port >= layout.LatencyPort())
    return;
  float value;
  std::memcpy(&value, buffer, sizeof value);
  mHostValues[port - LV2PortLayout::kFirstControl] = value;
}

void NubrikLV2UI::FitWindow()
{
  const NSRect frame = mView->frame();
  // When the view's size has changed, the window takes the new size and the view is put back at
  // the origin.
  if (NSWidth(frame) != NSWidth(mWindow->frame()) || NSHeight(frame) != NSHeight(mWindow->frame()))
  {
    mWindow->setContentSize(frame.size);
    mView->setFrameOrigin(NSMakePoint(0, 0));
  }
}

int NubrikLV2UI::Idle()
{
  // Returning 1 tells the host, as the LV2 idle interface defines, that the UI has closed. That
  // happens when the X window is missing or gone.
  if (!mX11Window || mX11Window->XWindow() == None)
    return 1;
  // The menu count is read before the pump, so a menu opened or closed by this pump's input shows
  // up as a difference below.
  const unsigned menus = mPresenter->MenusShown();
  mDisplay->Pump();
  // One tick of the editor's 60 Hz timer on the stand-in's clock when one is
  // due. Every editor in the process runs on that one clock, so the pace is
  // the process's: two UIs idling do not tick twice as fast.
  NSRunLoop::mainRunLoop()->NubrikRunPaced(1.0 / kTicksPerSecond, std::chrono::steady_clock::now());
  FitWindow();
  mWindow->displayIfNeeded();
  mX11Window->Present();
  // Flushed after redraw, so the events raised by this pump's input and by the timer tick go out
  // in this call.
  FlushParameterEvents();
  // The info and analyser menus set their parameters without a word to any
  // listener (as the Audio Unit's do): the host hears what they changed.
  if (mPresenter->MenusShown() != menus)
    SendChangedValues();
  return 0;
}
