/*
 * Shows a plug-in's Cocoa editor in a window and drives it with synthetic input. MakeFactory reads
 * the unit's CocoaUI property, loads the named class from the view bundle, and keeps it only if it
 * is an AUCocoaUIBase reporting interface version 0. The constructor asks that factory for a view,
 * builds a window sized to it and runs the loop once. Run then advances the main run loop, refits
 * the window to the view and redraws. Mouse, wheel and key calls address editor pixels counted
 * from the view's top-left corner, map them through WindowPoint and hand the events to the window.
 */
#include "host/EditorView.h"

#include "hosting/CFText.h"
#include "hosting/HostError.h"
#include "hosting/HostUnit.h"
#include "platform/cocoa/AUCocoaUIView.h"
#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSBundle.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikCapture.h"

namespace
{
// Where the host's window sits on the display.
constexpr CGFloat kWindowX = 40;
constexpr CGFloat kWindowY = 40;

// The factory the unit's CocoaUI property names, made from its bundle.
std::unique_ptr<AUCocoaUIBase> MakeFactory(AudioUnit unit)
{
  AudioUnitCocoaViewInfo info{};
  UInt32 size = sizeof info;
  if (AudioUnitGetProperty(unit, kAudioUnitProperty_CocoaUI, kAudioUnitScope_Global, 0, &info, &size) != noErr)
    throw HostError("the plug-in offers no Cocoa view", 1);
  // Copied out first, because the class name string is released a few lines below; only the first
  // entry of the class array is used.
  const std::string className = CFTextToString(info.mCocoaAUViewClass[0]);
  CFBundleRef bundle = info.mCocoaAUViewBundleLocation
                           ? CFBundleCreate(kCFAllocatorDefault, info.mCocoaAUViewBundleLocation)
                           : nullptr;
  // Both references from the property are released before the bundle check can throw, so neither
  // is leaked on that path.
  if (info.mCocoaAUViewBundleLocation)
    CFRelease(info.mCocoaAUViewBundleLocation);
  if (info.mCocoaAUViewClass[0])
    CFRelease(info.mCocoaAUViewClass[0]);
  if (!bundle)
    throw HostError("the plug-in's view bundle cannot be opened", 1);
  const NSBundle viewBundle(bundle);
  CFRelease(bundle);
  const NubrikClass viewClass = viewBundle.classNamed(NSString(className));
  std::unique_ptr<NSObject> object(viewClass ? viewClass() : nullptr);
  auto* factory = dynamic_cast<AUCocoaUIBase*>(object.get());
  // On this throw `object` still owns the instance and destroys it.
  if (!factory || factory->interfaceVersion() != 0)
    throw HostError("the plug-in's view class '" + className + "' is not a Cocoa view factory", 1);
  // Ownership moves to the returned pointer; without this release both smart pointers would delete
  // the same object.
  object.release();
  return std::unique_ptr<AUCocoaUIBase>(factory);
}
}  // namespace

EditorView::EditorView(const HostUnit& unit) : mFactory(MakeFactory(unit.Unit()))
{
  NSApplicationLoad();
  mView = mFactory->uiViewForAudioUnit(unit.Unit(), NSMakeSize(0, 0));
  if (!mView)
    throw HostError("the plug-in's view factory gives no view", 1);
  const NSRect frame = mView->frame();
  mWindow = std::make_unique<NSWindow>(NSMakeRect(kWindowX, kWindowY, NSWidth(frame), NSHeight(frame)),
                                       NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered, false);
  mView->setFrameOrigin(NSMakePoint(0, 0));
  mWindow->contentView()->addSubview(mView);
  mWindow->makeKeyAndOrderFront();
  // A zero-length run lets pending work happen and fits and draws the window before the
  // constructor returns.
  Run(0);
}

EditorView::~EditorView()
{
  // The view leaves the window before either is released, and the view goes before the window.
  if (mView)
    mView->removeFromSuperview();
  mView.reset();
  mWindow.reset();
}

int EditorView::Width() const
{
  return int(NSWidth(mView->frame()));
}

int EditorView::Height() const
{
  return int(NSHeight(mView->frame()));
}

void EditorView::FitWindow()
{
  const NSRect frame = mView->frame();
  if (NSWidth(frame) != NSWidth(mWindow->frame()) || NSHeight(frame) != NSHeight(mWindow->frame()))
  {
    mWindow->setContentSize(frame.size);
    // Keeps the view at the content's corner after the resize.
    mView->setFrameOrigin(NSMakePoint(0, 0));
  }
}

void EditorView::Run(double seconds)
{
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(seconds));
  // A host follows the view when the editor resizes it.
  FitWindow();
  mWindow->displayIfNeeded();
}

NSPoint EditorView::WindowPoint(int x, int y) const
{
  // The view reports a point 2 pixels to the left and 3 up of where it lands.
  return mView->convertPointToView(NSMakePoint(x + 2, Height() - 3 - y), nullptr);
}

bool EditorView::Reaches(int x, int y) const
{
  // Mirrors WindowPoint's offsets: for a 100 x 50 view, x runs 0 to 97 and y runs 0 to 47.
  return x >= 0 && y >= 0 && x + 2 < Width() && Height() - 3 - y >= 0;
}

void EditorView::Mouse(NSEventType type, int x, int y, NSEventModifierFlags flags, NSInteger clickCount)
{
  // Sent through the window with its number, so the window dispatches it as it would a real event.
  mWindow->sendEvent(NSEvent::mouseEventWithType(type, WindowPoint(x, y), flags, mWindow->windowNumber(), clickCount));
}

void EditorView::Wheel(int x, int y, NSEventModifierFlags flags, double steps)
{
  mWindow->sendEvent(NSEvent::scrollWheelEvent(WindowPoint(x, y), flags, mWindow->windowNumber(), 0, steps));
}

void EditorView::Key(unichar character, NSEventModifierFlags flags)
{
  mWindow->sendEvent(NSEvent::keyEventForCharacter(NSKeyDown, character, flags, mWindow->windowNumber()));
}

NubrikFrame EditorView::Capture() const
{
  return NubrikCaptureView(mView.get());
}
