#pragma once

#include "lv2/LV2Log.h"
#include "lv2/NubrikLV2.h"
#include "platform/audiounit/AudioUnitUtilities.h"
#include "platform/cocoa/AUCocoaUIView.h"

#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class NSView;
class NSWindow;
class NubrikX11Display;
class NubrikX11Presenter;
class NubrikX11Window;

// The editor inside an LV2 host: the view the component's Cocoa view factory
// makes for the plug-in instance (reached through instance-access), in a
// stand-in window shown as a child of the host's parent window. The host's
// idle calls run the editor's timer and present what it drew; what the
// editor changes goes to the host's control ports. The host's own changes
// reach the plug-in through its ports in run() alone, so that opening or
// closing the editor never changes a setting. Main thread only.
class NubrikLV2UI
{
public:
  using FactoryMaker = AUCocoaUIBase* (*)();
  // The editor's frame rate: one timer tick per idle call at most, and no
  // more often than this.
  static constexpr double kTicksPerSecond = 60.0;

  // Null, with a log message when the host gives the log feature, when the
  // host lacks ui:parent or instance-access, or no window can be made.
  static std::unique_ptr<NubrikLV2UI> Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                             LV2UI_Widget* widget, const LV2_Feature* const* features,
                                             FactoryMaker makeFactory);
  ~NubrikLV2UI();
  NubrikLV2UI(const NubrikLV2UI&) = delete;
  NubrikLV2UI& operator=(const NubrikLV2UI&) = delete;

  // A control port's value from the host (automation, a preset, a change in
  // the host's own controls, or the values the host sends a new UI): kept as
  // what the port holds; run() applies it.
  void PortEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer);
  // 0 while the window is open.
  int Idle();

private:
  struct ParameterEvent
  {
    AudioUnitEventType type;
    AudioUnitParameterID id;
    AudioUnitParameterValue value;
  };

  NubrikLV2UI(NubrikLV2& plugin, LV2UI_Write_Function write, LV2UI_Controller controller, const LV2Log& log);
  bool Open(unsigned long parent, FactoryMaker makeFactory);
  void Listen();
  static void EventProc(void* refCon, void* object, const AudioUnitEvent* event, UInt64 hostTime,
                        AudioUnitParameterValue value);
  // The editor's changes, in order, to the host (on the main thread).
  void FlushParameterEvents();
  void SendToHost(uint32_t control, float value);
  // The host's solo is one choice: a Solo parameter at position changed to
  // value, and the host hears which band is soloed now.
  void SendSolo(uint32_t position, float value);
  // The band soloed, 0 for none. Where several are (the band menu solos one
  // band alone), only one keeps its solo, as the host's one control shows:
  // the band turnedOn (kNone when no band was), else the band the host
  // shows, else the first.
  float OneSolo(uint32_t turnedOn);
  // A preset the editor loaded tells of no single parameter: the host hears
  // of every value that differs from its port's.
  void SendChangedValues();
  // The window follows the view when the editor changes size.
  void FitWindow();
  int PositionOf(AudioUnitParameterID id) const;

  NubrikLV2& mPlugin;
  LV2UI_Write_Function mWrite;
  LV2UI_Controller mController;
  LV2Log mLog;
  const LV2UI_Resize* mResize = nullptr;
  const LV2UI_Touch* mTouch = nullptr;

  std::unique_ptr<AUCocoaUIBase> mFactory;
  std::shared_ptr<NSView> mView;
  std::unique_ptr<NSWindow> mWindow;
  std::unique_ptr<NubrikX11Display> mDisplay;
  std::unique_ptr<NubrikX11Window> mX11Window;
  // Menus, file panels and alerts in windows of their own on the display.
  std::unique_ptr<NubrikX11Presenter> mPresenter;

  AUEventListenerRef mListener = nullptr;
  std::vector<AudioUnitEvent> mListened;
  std::mutex mEventsMutex;
  std::deque<ParameterEvent> mEvents;
  // Per control, the value its port holds as far as the editor knows
  // (NaN: unknown).
  std::vector<float> mHostValues;

};
