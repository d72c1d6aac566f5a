// The editor of the component loaded from its bundle, opened the way a host
// opens it: the CocoaUI property names the bundle and the factory class, the
// bundle's code makes the factory, the factory the view. The view's code is
// the component's own copy; this program's display shows it.
#include "MacTestKit.h"

#include "platform/audiounit/NubrikPlatform.h"
#include "platform/cocoa/AUCocoaUIView.h"
#include "platform/cocoa/NSBundle.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/CocoaViewFactory.h"

namespace
{
ComponentDescription ComponentDesc()
{
  return ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Zq58"), NubrikFourCC("Zqmv"), 0, 0};
}

class ComponentView : public ::testing::Test
{
protected:
  void SetUp() override
  {
    static const bool loaded = [] {
      const ComponentDescription desc = ComponentDesc();
      Component c = nullptr;
      std::string error;
      const OSStatus r = NubrikLoadComponentBundle(NUBRIK_COMPONENT_DIR, "Nubrik_Entry", &desc, &c, &error);
      EXPECT_EQ(r, noErr) << error;
      return r == noErr;
    }();
    ASSERT_TRUE(loaded);
    NSApplicationLoad();
    NSScreen::mainScreen()->setBackingScaleFactor(1.0);
    ComponentDescription looking = ComponentDesc();
    Component c = FindNextComponent(nullptr, &looking);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(OpenAComponent(c, &mUnit), noErr);
  }
  void TearDown() override
  {
    mWindow.reset();
    if (mUnit)
    {
      EXPECT_EQ(CloseComponent(mUnit), noErr);
    }
  }

  AudioUnit mUnit = nullptr;
  std::unique_ptr<NSWindow> mWindow;
};
}  // namespace

TEST_F(ComponentView, AHostMakesTheFactoryFromTheBundleAndShowsItsView)
{
  std::string className;
  const std::shared_ptr<NSBundle> bundle = CocoaViewBundle(mUnit, &className);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(className, "Nubrik_View");
  EXPECT_EQ(bundle->classNamed("NoSuchView"), nullptr);
  const NubrikClass factoryClass = bundle->classNamed(NSString(className));
  ASSERT_NE(factoryClass, nullptr);
  std::unique_ptr<NSObject> object(factoryClass());
  auto* factory = dynamic_cast<AUCocoaUIBase*>(object.get());
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->interfaceVersion(), 0u);
  EXPECT_EQ(factory->description(), NSString("Nubrik View"));

  const std::shared_ptr<NSView> view = factory->uiViewForAudioUnit(mUnit, NSMakeSize(0, 0));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(NSEqualRects(view->frame(), NSMakeRect(0, 0, 1060, 696)));
  mWindow = std::make_unique<NSWindow>(NSMakeRect(0, 0, 1060, 696), NSTitledWindowMask, NSBackingStoreBuffered, false);
  mWindow->makeKeyAndOrderFront();
  mWindow->contentView()->addSubview(view);
  EXPECT_EQ(mWindow->firstResponder(), view.get());
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(0.5));
  const NubrikFrame shot = NubrikCaptureView(view.get());
  EXPECT_EQ(shot.width, 1060);
  EXPECT_EQ(shot.height, 696);

  // The host closes its window.
  view->removeFromSuperview();
  EXPECT_EQ(view->superview(), nullptr);
}
