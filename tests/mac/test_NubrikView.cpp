// The equaliser's editor as a host opens it through the Audio Unit: the
// CocoaUI property, the view factory, the Carbon view component, and a view
// that takes events and presents frames. The plug-in is built into this
// program here; test_ComponentView loads it from its bundle.
#include "MacTestKit.h"

#include "framework/au/IPlugAU.h"
#include "framework/au/Nubrik_View.h"
#include "platform/audiounit/AudioUnitUtilities.h"
#include "platform/audiounit/NubrikPlatform.h"
#include "plugin/MakePlug.h"
#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"

namespace
{
// This component entry builds the equaliser inside this test program. It is used only when no
// registered bundle already supplies the component.
ComponentResult InProcessEntry(ComponentParameters* params, void* storage)
{
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { return MakePlug(); });
}

// Nubrik opened through the Component Manager, its bundle registered.
class NubrikUnit : public MacTest
{
protected:
  void SetUp() override
  {
    MacTest::SetUp();
    // Registering the bundle first lets FindNextComponent find the plug-in's component. If it does
    // not, the in-process entry is registered under the same description.
    NubrikBundleRegister(NUBRIK_BUNDLE_ID, NUBRIK_COMPONENT_DIR);
    const ComponentDescription desc{kAudioUnitType_Effect, NubrikFourCC("Tq58"), NubrikFourCC("Zqmv"), 0, 0};
    ComponentDescription looking = desc;
    Component c = FindNextComponent(nullptr, &looking);
    if (!c)
      c = NubrikRegisterComponent(&desc, &InProcessEntry, "Nubrik in process");
    ASSERT_EQ(OpenAComponent(c, &mUnit), noErr);
    // The component instance storage is the IPlugAU object itself, so the test reaches the plug-in
    // and its editor directly.
    mNubrik = static_cast<IPlugAU*>(GetComponentInstanceStorage(mUnit));
    ASSERT_NE(mNubrik, nullptr);
    mEditor = static_cast<IGraphicsMac*>(mNubrik->GetGUI());
    ASSERT_NE(mEditor, nullptr);
  }
  void TearDown() override
  {
    // The window holding the view goes before the unit closes. A unit the test already closed has
    // mUnit set to null and is skipped.
    mWindow.reset();
    if (mUnit)
    {
      EXPECT_EQ(CloseComponent(mUnit), noErr);
    }
    MacTest::TearDown();
  }

  // The view in a key window of its size, displayed once.
  void PutInWindow(const std::shared_ptr<NSView>& view)
  {
    // The window is sized to the view so the view fills its content area, and running the loop
    // once lets it display.
    mWindow = std::make_unique<NSWindow>(NSMakeRect(0, 0, NSWidth(view->frame()), NSHeight(view->frame())),
                                         NSTitledWindowMask, NSBackingStoreBuffered, false);
    mWindow->makeKeyAndOrderFront();
    mWindow->contentView()->addSubview(view);
    Run(0);
  }

  AudioUnit mUnit = nullptr;
  IPlugAU* mNubrik = nullptr;
  IGraphicsMac* mEditor = nullptr;
};
}  // namespace

TEST_F(NubrikUnit, TheEditorIsACocoaEditorOfTheBundle)
{
  EXPECT_STREQ(mEditor->GetGUIAPI(), "Cocoa GUI");
  EXPECT_STREQ(mEditor->mBundleID.Get(), NUBRIK_BUNDLE_ID);
  EXPECT_EQ(mEditor->Width(), 1060);
  EXPECT_EQ(mEditor->Height(), 696);
  EXPECT_EQ(mEditor->FPS(), 60);
  EXPECT_TRUE(mEditor->IsWorkerRunning());
  // The editor's images come from the bundle.
  EXPECT_NE(mEditor->LoadPNGResourceFromBundle("resources/img/background.png"), nullptr);
}

TEST_F(NubrikUnit, TheCocoaUIPropertyNamesTheBundleAndTheFactoryClass)
{
  UInt32 size = 0;
  Boolean writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(mUnit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &size, &writable),
            noErr);
  // 16 bytes fits the bundle URL and one class name, two pointers on a 64-bit build.
  EXPECT_EQ(size, 16u);
  AudioUnitCocoaViewInfo info{};
  size = sizeof info;
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size), noErr);
  ASSERT_NE(info.mCocoaAUViewBundleLocation, nullptr);
  ASSERT_NE(info.mCocoaAUViewClass[0], nullptr);
  char path[4096] = {};
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(info.mCocoaAUViewBundleLocation, true, reinterpret_cast<UInt8*>(path),
                                               sizeof path));
  // Both paths are made canonical, so links or relative parts cannot make the same location
  // compare unequal.
  EXPECT_EQ(std::filesystem::canonical(path), std::filesystem::canonical(NUBRIK_COMPONENT_DIR));
  char name[64] = {};
  CFStringGetCString(info.mCocoaAUViewClass[0], name, sizeof name, kCFStringEncodingUTF8);
  EXPECT_STREQ(name, "Nubrik_View");
  // The property hands back retained objects, and the caller releases them.
  CFRelease(info.mCocoaAUViewBundleLocation);
  CFRelease(info.mCocoaAUViewClass[0]);
}

TEST_F(NubrikUnit, EachFactoryCallMakesANewViewAndOnlyTheLastOneIsLive)
{
  Nubrik_View factory;
  EXPECT_EQ(factory.interfaceVersion(), 0u);
  EXPECT_EQ(factory.description(), NSString("Nubrik View"));
  const std::shared_ptr<NSView> first = factory.uiViewForAudioUnit(mUnit, NSMakeSize(10, 10));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(NSEqualRects(first->frame(), NSMakeRect(0, 0, 1060, 696)));  // the preferred size is not used
  const std::shared_ptr<NSView> second = factory.uiViewForAudioUnit(mUnit, NSMakeSize(10, 10));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // Each call opens a fresh view. The older one is cut from the editor and loses its timer.
  EXPECT_EQ(mEditor->GetWindow(), second.get());
  EXPECT_EQ(static_cast<IGraphicsCocoa_vNubrik_au*>(first.get())->GetGraphics(), nullptr);
  EXPECT_EQ(static_cast<IGraphicsCocoa_vNubrik_au*>(first.get())->GetTimer(), nullptr);
  EXPECT_EQ(static_cast<IGraphicsCocoa_vNubrik_au*>(second.get())->GetGraphics(), mEditor);

  // A null unit gives no view.
  EXPECT_EQ(factory.uiViewForAudioUnit(nullptr, NSMakeSize(0, 0)), nullptr);
}

TEST_F(NubrikUnit, AViewOpenedThroughTheUnitTakesEventsAndPresentsFrames)
{
  // Over the plug-in's own layout.
  const int layoutControls = mEditor->NControls();
  auto* panel = new FillControl(mNubrik, IRECT(0, 0, 1060, 696), {30, 60, 90});
  auto* button = new EventControl(mNubrik, IRECT(100, 200, 140, 220));
  mEditor->AttachControl(panel);
  mEditor->AttachControl(button);
  Nubrik_View factory;
  const std::shared_ptr<NSView> view = factory.uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
  PutInWindow(view);

  NubrikFrame shot = NubrikCaptureView(view.get());
  ASSERT_EQ(shot.width, 1060);
  ASSERT_EQ(shot.height, 696);
  EXPECT_EQ(PixelAt(shot, 0, 0), Opaque({30, 60, 90}));
  EXPECT_EQ(PixelAt(shot, 1059, 695), Opaque({30, 60, 90}));

  // A Shift-click on the button reaches it, and the plug-in's handler sees Shift.
  const NSPoint at = NSMakePoint(110 + 2, 696 - 3 - 210);
  mWindow->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseDown, at, NSShiftKeyMask, mWindow->windowNumber(), 1));
  // The editor's state is checked while the button is held, with Shift recorded in its modifiers.
  EXPECT_TRUE(mEditor->mMouseDown);
  EXPECT_TRUE(mEditor->mMouseMod.Get().S);
  mWindow->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseUp, at, NSShiftKeyMask, mWindow->windowNumber(), 1));
  // The down and the up each give the button one event.
  ASSERT_EQ(button->mEvents.size(), 2u);
  EXPECT_EQ(button->mEvents[0].x, 110);
  EXPECT_EQ(button->mEvents[0].y, 210);

  // A change drawn at the next frame.
  panel->SetColour({200, 100, 0});
  // One frame is enough to redraw the changed panel before the capture.
  Frames(1);
  shot = NubrikCaptureView(view.get());
  EXPECT_EQ(PixelAt(shot, 500, 300), Opaque({200, 100, 0}));

  // The host closes its window: the editor's window closes, its controls stay.
  view->removeFromSuperview();
  EXPECT_EQ(mEditor->GetWindow(), nullptr);
  // Closing leaves the controls attached: the layout's own plus the two added here.
  EXPECT_EQ(mEditor->NControls(), layoutControls + 2);
}

// In an Audio Unit host, a threshold that changes while the editor's mouse is
// down is the editor's drag, which makes the band dynamic, whether the host
// sets it or schedules it. (The LV2 shell's audio thread applies only the
// host's changes, and leaves the band as it was.)
TEST_F(NubrikUnit, AThresholdChangeWhileTheEditorsMouseIsDownMakesTheBandDynamic)
{
  const struct
  {
    int band;  // from 0
    float active;
    bool scheduled;
  } cases[] = {{0, 0.0f, false}, {1, 1.0f, false}, {2, 0.0f, true}, {3, 1.0f, true}};
  const auto id = [](int field, int band) { return AudioUnitParameterID(Nubrik::GetBandParamIndex(field, band)); };
  for (const auto& c : cases)
    ASSERT_EQ(AudioUnitSetParameter(mUnit, id(kFilter_Active, c.band), kAudioUnitScope_Global, 0, c.active, 0), noErr);
  Nubrik_View factory;
  const std::shared_ptr<NSView> view = factory.uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
  PutInWindow(view);
  // Above the preset bar, where only the background is.
  const NSPoint at = NSMakePoint(40 + 2, 696 - 3 - 8);
  mWindow->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseDown, at, 0, mWindow->windowNumber(), 1));
  // With the mouse held down in the editor, each threshold change below counts as an editor drag.
  ASSERT_TRUE(mEditor->mMouseDown);

  for (const auto& c : cases)
  {
    const AudioUnitParameterID threshold = id(kFilter_Threshold, c.band);
    if (c.scheduled)
    {
      AudioUnitParameterEvent e{};
      e.scope = kAudioUnitScope_Global;
      e.parameter = threshold;
      e.eventType = kParameterEvent_Immediate;
      e.eventValues.immediate.value = -30.0f;
      ASSERT_EQ(AudioUnitScheduleParameters(mUnit, &e, 1), noErr);
    }
    else
      ASSERT_EQ(AudioUnitSetParameter(mUnit, threshold, kAudioUnitScope_Global, 0, -30.0f, 0), noErr);
    AudioUnitParameterValue value = 0;
    ASSERT_EQ(AudioUnitGetParameter(mUnit, threshold, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, -30.0f);
    ASSERT_EQ(AudioUnitGetParameter(mUnit, id(kFilter_Active, c.band), kAudioUnitScope_Global, 0, &value), noErr);
    // The test expects Active to read 2, the dynamic mode, whatever the band started in and
    // however the threshold arrived.
    EXPECT_EQ(value, 2.0f) << "band " << c.band << (c.scheduled ? ", scheduled" : ", set");
  }
  mWindow->sendEvent(NSEvent::mouseEventWithType(NSLeftMouseUp, at, 0, mWindow->windowNumber(), 1));
  // Releasing the mouse ends the drag state.
  EXPECT_FALSE(mEditor->mMouseDown);
}

TEST_F(NubrikUnit, TheCarbonViewOffersNoEditorAndItsCloseClosesTheCocoaView)
{
  const ComponentDescription viewDesc{kAudioUnitCarbonViewComponentType, NubrikFourCC("Tq58"), NubrikFourCC("Zqmv"),
                                      0, 0};
  ComponentDescription looking = viewDesc;
  Component carbon = FindNextComponent(nullptr, &looking);
  if (!carbon)
    carbon = NubrikRegisterComponent(&viewDesc, &IPlugAUCarbonViewEntry, "Nubrik carbon view");
  ComponentInstance vi = nullptr;
  ASSERT_EQ(OpenAComponent(carbon, &vi), noErr);
  // The handle is seeded with a non-null value so the test can see the create call clear it: the
  // Carbon view offers no control.
  ControlRef control = reinterpret_cast<ControlRef>(1);
  EXPECT_EQ(AudioUnitCarbonViewCreate(vi, mUnit, nullptr, nullptr, nullptr, nullptr, &control), noErr);
  EXPECT_EQ(control, nullptr);

  Nubrik_View factory;
  const std::shared_ptr<NSView> view = factory.uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
  ASSERT_TRUE(mEditor->WindowIsOpen());
  // Closing the Carbon view component also closes the editor's Cocoa window.
  EXPECT_EQ(CloseComponent(vi), noErr);
  EXPECT_FALSE(mEditor->WindowIsOpen());

  // A view component that outlives its unit closes without touching it.
  ASSERT_EQ(OpenAComponent(carbon, &vi), noErr);
  EXPECT_EQ(AudioUnitCarbonViewCreate(vi, mUnit, nullptr, nullptr, nullptr, nullptr, &control), noErr);
  // The unit closes first, and mUnit is cleared so TearDown does not close it again.
  EXPECT_EQ(CloseComponent(mUnit), noErr);
  mUnit = nullptr;
  EXPECT_EQ(CloseComponent(vi), noErr);
}

namespace
{
// The smallest plug-in on the Audio Unit binding, with or without an editor,
// that records when its editor is opened.
class ViewTestPlug : public IPlugAU
{
public:
  // The plug-in has one input, one output and one parameter. Whether it makes an editor is read
  // from the static flag set before each open.
  ViewTestPlug()
    : IPlugAU(IPlugInstanceInfo(), 1, 1, "2-2", 1, "ViewTest", "", "Maker", 0x010000, NubrikFourCC("Tvw1"),
              NubrikFourCC("Tmkr"), 0, false, false, false, 0)
  {
    GetParam(0)->InitDouble("Gain", 0.0, -1.0, 1.0, 0.1);
    if (sWithEditor)
      AttachGraphics(new IGraphicsMac(this, 120, 80, 30));
  }
  ~ViewTestPlug() override
  {
    // The editor's worker thread is stopped before the plug-in is torn down.
    if (IGraphics* gui = GetGUI())
      gui->StopWorkerThread();
  }
  // Each OnGUIOpen call records whether the editor's window was already open at that moment.
  void OnGUIOpen() override { mOpenedWithView.push_back(GetGUI()->WindowIsOpen()); }

  // The flag is static because the plug-in is constructed inside the component open, where no
  // argument can be passed.
  static inline bool sWithEditor = true;
  std::vector<bool> mOpenedWithView;
};

ComponentResult ViewTestEntry(ComponentParameters* params, void* storage)
{
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { return new ViewTestPlug; });
}

class ViewFactory : public MacTest
{
protected:
  AudioUnit Open(bool withEditor)
  {
    const ComponentDescription desc{kAudioUnitType_Effect, NubrikFourCC("Tvw1"), NubrikFourCC("Tmkr"), 0, 0};
    ComponentDescription looking = desc;
    Component c = FindNextComponent(nullptr, &looking);
    if (!c)
      c = NubrikRegisterComponent(&desc, &ViewTestEntry, "view test");
    // The flag is set before OpenAComponent, which constructs the plug-in that reads it.
    ViewTestPlug::sWithEditor = withEditor;
    AudioUnit unit = nullptr;
    EXPECT_EQ(OpenAComponent(c, &unit), noErr);
    return unit;
  }
};
}  // namespace

TEST_F(ViewFactory, ThePlugInHearsOfEveryViewOnceItIsOpen)
{
  AudioUnit unit = Open(true);
  auto* plug = static_cast<ViewTestPlug*>(GetComponentInstanceStorage(unit));
  Nubrik_View factory;
  const std::shared_ptr<NSView> first = factory.uiViewForAudioUnit(unit, NSMakeSize(0, 0));
  const std::shared_ptr<NSView> second = factory.uiViewForAudioUnit(unit, NSMakeSize(0, 0));
  EXPECT_TRUE(NSEqualRects(second->frame(), NSMakeRect(0, 0, 120, 80)));
  // Two views give two calls, each made after its view was open.
  EXPECT_EQ(plug->mOpenedWithView, (std::vector<bool>{true, true}));
  EXPECT_EQ(CloseComponent(unit), noErr);
  // The plug-in and its editor are gone; the host's view stands alone.
  EXPECT_EQ(static_cast<IGraphicsCocoa_vNubrik_au*>(second.get())->GetGraphics(), nullptr);
}

TEST_F(ViewFactory, AUnitWithoutAnEditorGivesNoView)
{
  AudioUnit unit = Open(false);
  Nubrik_View factory;
  // Without an editor there is no view, and the unit refuses the CocoaUI property.
  EXPECT_EQ(factory.uiViewForAudioUnit(unit, NSMakeSize(0, 0)), nullptr);
  AudioUnitCocoaViewInfo info{};
  UInt32 size = sizeof info;
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(CloseComponent(unit), noErr);
}
