// Opening and closing the editor's view, its frame timer and rate, its
// tooltips and its size.
#include "MacTestKit.h"

#include <thread>

TEST_F(MacTest, OpenWindowMakesAViewOfTheEditorsSizeInTheParentAndCloseWindowRemovesIt)
{
  MakeEditor(300, 200);
  EXPECT_FALSE(mGraphics->WindowIsOpen());
  EXPECT_STREQ(mGraphics->GetGUIAPI(), "Cocoa GUI");
  IGraphicsCocoa_vNubrik_au* view = Show();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mGraphics->GetWindow(), view);
  EXPECT_TRUE(mGraphics->WindowIsOpen());
  EXPECT_EQ(view->superview(), mWindow->contentView());
  EXPECT_TRUE(NSEqualRects(view->frame(), NSMakeRect(0, 0, 300, 200)));
  EXPECT_TRUE(view->isOpaque());
  ASSERT_NE(view->GetTimer(), nullptr);
  // The frame timer fires every 1/60 s, the editor's default rate. It sits in the common run-loop
  // modes, so it keeps ticking during tracking loops such as a live resize.
  EXPECT_DOUBLE_EQ(view->GetTimer()->timeInterval(), 1.0 / 60);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->modesForTimer(view->GetTimer()), std::vector<NSString>{NSRunLoopCommonModes});

  // The shared reference keeps the view alive after CloseWindow detaches it, so its superview,
  // graphics link and old timer can still be inspected.
  const std::shared_ptr<NSView> keep = view->shared_from_this();
  NSTimer* timer = view->GetTimer();
  mGraphics->CloseWindow();
  EXPECT_FALSE(mGraphics->WindowIsOpen());
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(view->GetGraphics(), nullptr);
  // After close the old timer is no longer scheduled in any mode.
  EXPECT_TRUE(NSRunLoop::mainRunLoop()->modesForTimer(timer).empty());
  mGraphics->CloseWindow();  // nothing open: nothing happens
}

TEST_F(MacTest, OpeningAgainClosesThePreviousView)
{
  MakeEditor(100, 100);
  IGraphicsCocoa_vNubrik_au* first = Show();
  const std::shared_ptr<NSView> keep = first->shared_from_this();
  // Opening while a view is open should detach the first view from both its parent and the
  // graphics before the second one takes over.
  auto* second = static_cast<IGraphicsCocoa_vNubrik_au*>(mGraphics->OpenWindow(nullptr));
  EXPECT_NE(second, first);
  EXPECT_EQ(first->GetGraphics(), nullptr);
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(second->GetGraphics(), mGraphics);
  EXPECT_EQ(mGraphics->GetWindow(), second);
}

TEST_F(MacTest, AHostRemovingTheViewDisconnectsBothSides)
{
  MakeEditor(100, 100);
  IGraphicsCocoa_vNubrik_au* view = Show();
  const std::shared_ptr<NSView> keep = view->shared_from_this();
  auto* control = Attach<EventControl>(IRECT(0, 0, 100, 100));
  IRECT r(0, 0, 40, 16);
  // The pending text entry lets the test check that removing the view drops it instead of applying
  // it.
  mGraphics->CreateTextEntry(control, control->GetText(), &r, "7", nullptr);
  ASSERT_NE(view->GetTextField(), nullptr);

  // The host removing the view, not a CloseWindow call, is what clears the graphics' window, the
  // view's graphics link and its timer.
  view->removeFromSuperview();
  EXPECT_EQ(mGraphics->GetWindow(), nullptr);
  EXPECT_EQ(view->GetGraphics(), nullptr);
  EXPECT_EQ(view->GetTimer(), nullptr);
  // The field went unapplied.
  EXPECT_EQ(view->GetTextField(), nullptr);
  EXPECT_TRUE(control->mTexts.empty());
}

TEST_F(MacTest, TheTimerCallsThePlugInOncePerFrameAndDrawsWhatIsDirty)
{
  MakeEditor(200, 100);
  auto* left = Attach<FillControl>(IRECT(0, 0, 100, 100), std::array<std::uint8_t, 3>{200, 10, 10});
  auto* right = Attach<FillControl>(IRECT(150, 0, 200, 100), std::array<std::uint8_t, 3>{10, 200, 10});
  Show();
  EXPECT_GT(left->mDraws, 0);
  EXPECT_GT(right->mDraws, 0);
  // Show draws every control once. Resetting the counts isolates the redraws caused by later
  // frames.
  left->mDraws = right->mDraws = 0;

  const int ticks = mPlug.mTimerTicks;
  // Sixty frames give sixty plug-in timer calls, one per tick, but no redraw of controls that
  // nothing marked dirty.
  Frames(60);
  EXPECT_EQ(mPlug.mTimerTicks - ticks, 60);
  EXPECT_EQ(left->mDraws, 0);  // clean: not drawn again

  // A dirty (10, 20, 30, 40) is invalidated as the view rectangle
  // (10, 100 - 1 - 40, 21, 21), which drawRect: hands back as (10, 20, 31, 41).
  auto* small = Attach<FillControl>(IRECT(10, 20, 30, 40), std::array<std::uint8_t, 3>{1, 2, 3});
  Frames(1);
  EXPECT_EQ(small->mDraws, 1);
  // The draw rectangle is one wider and taller than the dirty one. So left (x 0 to 100) overlaps
  // it, while right, starting at x 150, does not.
  EXPECT_EQ(mGraphics->GetDrawRECT(), IRECT(10, 20, 31, 41));
  EXPECT_EQ(left->mDraws, 1);   // under the invalid area
  EXPECT_EQ(right->mDraws, 0);  // outside it
}

TEST_F(MacTest, OnlyTheViewsOwnTimerCounts)
{
  MakeEditor(100, 100);
  IGraphicsCocoa_vNubrik_au* view = Show();
  const int ticks = mPlug.mTimerTicks;
  // A timer that is not the view's own, and a null one, must not reach the plug-in.
  const auto other = NSTimer::timerWithTimeInterval(1, true, nullptr);
  view->onTimer(other.get());
  view->onTimer(nullptr);
  EXPECT_EQ(mPlug.mTimerTicks, ticks);
  view->onTimer(view->GetTimer());
  EXPECT_EQ(mPlug.mTimerTicks, ticks + 1);
}

TEST_F(MacTest, FrameRateChangesReplaceTheTimerOnlyForANewRateAndOnlyWithAView)
{
  MakeEditor(100, 100, 60);
  // No view: nothing happens and the rate is not remembered.
  mGraphics->UpdateFPS(30);
  EXPECT_EQ(mGraphics->FPS(), 60);

  IGraphicsCocoa_vNubrik_au* view = Show();
  NSTimer* timer = view->GetTimer();
  // Asking for the rate already in effect keeps the same timer object and leaves it valid.
  mGraphics->UpdateFPS(60);
  EXPECT_EQ(view->GetTimer(), timer);
  EXPECT_TRUE(timer->isValid());

  // A new rate invalidates the old timer and schedules a replacement at 1/6 s in the common modes.
  mGraphics->UpdateFPS(6);
  EXPECT_EQ(mGraphics->FPS(), 6);
  ASSERT_NE(view->GetTimer(), nullptr);
  EXPECT_FALSE(timer->isValid());
  EXPECT_DOUBLE_EQ(view->GetTimer()->timeInterval(), 1.0 / 6);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->modesForTimer(view->GetTimer()), std::vector<NSString>{NSRunLoopCommonModes});
  const int ticks = mPlug.mTimerTicks;
  // Running the main loop for one second at 6 fps gives exactly six ticks.
  Run(1.0);
  EXPECT_EQ(mPlug.mTimerTicks - ticks, 6);

  // A rate that makes no timer is refused.
  timer = view->GetTimer();
  mGraphics->UpdateFPS(0);
  EXPECT_EQ(view->GetTimer(), timer);
  EXPECT_EQ(mGraphics->FPS(), 6);
}

TEST_F(MacTest, AFrameRateChangeFromAnotherThreadWaitsForTheMainThread)
{
  MakeEditor(100, 100, 60);
  IGraphicsCocoa_vNubrik_au* view = Show();
  NSTimer* timer = view->GetTimer();
  // The second thread is joined before the checks, so anything not yet done here was deferred to
  // the main thread.
  std::thread([this] { mGraphics->UpdateFPS(6); }).join();
  // The host thread did not touch the timer.
  EXPECT_EQ(view->GetTimer(), timer);
  EXPECT_TRUE(timer->isValid());
  EXPECT_EQ(mGraphics->FPS(), 60);
  // Running the main loop once lets the queued change run: the timer is replaced and the rate
  // becomes 6.
  Run(0);
  EXPECT_NE(view->GetTimer(), timer);
  EXPECT_EQ(mGraphics->FPS(), 6);
}

TEST_F(MacTest, AFrameRateChangeQueuedForAnEditorThatIsGoneDoesNothing)
{
  auto plug = std::make_unique<TestGUIPlug>();
  // The editor is made by hand and given to the plug-in. Resetting the plug-in below then removes
  // the editor while a rate change is still queued for it.
  auto* g = new IGraphicsMac(plug.get(), 50, 50, 60);
  plug->AttachGraphics(g);
  g->OpenWindow(nullptr);
  std::thread([g] { g->UpdateFPS(6); }).join();
  plug.reset();
  Run(0);  // the queued change finds no editor
  // Reaching this point means the deferred call did not act on the editor that is gone.
  SUCCEED();
}

TEST_F(MacTest, TooltipsAreRegisteredForShownControlsAndFollowARescale)
{
  MakeEditor(200, 100);
  // Tooltips and mouse-over tracking are switched on before the view opens, so areas are
  // registered when it opens.
  mGraphics->mEnableTooltips = true;
  mGraphics->mHandleMouseOver = true;
  auto* a = Attach<EventControl>(IRECT(10, 20, 30, 40));
  a->SetTooltip("Filter solo");
  auto* hidden = Attach<EventControl>(IRECT(50, 20, 70, 40));
  hidden->SetTooltip("hidden");
  hidden->Hide(true);
  Attach<EventControl>(IRECT());
  // Only the visible control with a non-empty rectangle should get an area; the hidden one and the
  // one with an empty rectangle get none.
  IGraphicsCocoa_vNubrik_au* view = Show();
  const std::shared_ptr<NSView> keep = view->shared_from_this();

  ASSERT_EQ(view->toolTipAreas().size(), 1u);
  // The view's y axis runs upward. In a 100-high view, IRECT (10, 20, 30, 40) becomes origin y 100
  // - 1 - 40 = 59, with width and height 30 - 10 + 1 = 21.
  EXPECT_TRUE(NSEqualRects(view->toolTipAreas()[0].rect, NSMakeRect(10, 59, 21, 21)));
  // The text is the one of the control under the mouse.
  EXPECT_EQ(view->toolTipAtPoint(NSMakePoint(15, 65)), NSString(""));
  // Before any mouse-over, no control is under the mouse and the tip is empty. Moving to editor
  // point (15, 25) makes the control the one under the mouse.
  Mouse(NSMouseMoved, 15, 25, 0, 0);
  EXPECT_EQ(view->toolTipAtPoint(NSMakePoint(15, 65)), NSString("Filter solo"));
  // Turned off while open, as the editor's switch does: the area stays and
  // says nothing until turned on again.
  mGraphics->mEnableTooltips = false;
  EXPECT_EQ(view->toolTipAtPoint(NSMakePoint(15, 65)), NSString(""));
  mGraphics->mEnableTooltips = true;
  EXPECT_EQ(view->toolTipAtPoint(NSMakePoint(15, 65)), NSString("Filter solo"));

  // A resize moves the controls (here by hand, as a rescale does): the areas follow.
  a->SetTargetAndDrawRECTs(IRECT(100, 50, 120, 70));
  // After resizing to 150 high, the moved rectangle (100, 50, 120, 70) maps to y 150 - 1 - 70 =
  // 79.
  mGraphics->Resize(300, 150, true);
  ASSERT_EQ(view->toolTipAreas().size(), 1u);
  EXPECT_TRUE(NSEqualRects(view->toolTipAreas()[0].rect, NSMakeRect(100, 79, 21, 21)));
  EXPECT_TRUE(NSEqualRects(view->frame(), NSMakeRect(0, 0, 300, 150)));
  // The plug-in is told of the resize exactly once, with the new width.
  ASSERT_EQ(mPlug.mResizes.size(), 1u);
  EXPECT_EQ(mPlug.mResizes[0].w, 300);

  mGraphics->CloseWindow();
  // Closing the window removes every registered area.
  EXPECT_TRUE(view->toolTipAreas().empty());
}

TEST_F(MacTest, TooltipsStayOffUntilTheEditorTurnsThemOn)
{
  MakeEditor(100, 100);
  Attach<EventControl>(IRECT(10, 10, 20, 20))->SetTooltip("tip");
  IGraphicsCocoa_vNubrik_au* view = Show();
  // Tooltips start off, so no area is registered when the view opens. UpdateTooltips after
  // switching them on adds the one area.
  EXPECT_TRUE(view->toolTipAreas().empty());
  mGraphics->mEnableTooltips = true;
  mGraphics->UpdateTooltips();
  EXPECT_EQ(view->toolTipAreas().size(), 1u);
}

TEST_F(MacTest, WindowTransparencyAppliesToTheViewsWindow)
{
  MakeEditor(100, 100);
  mGraphics->SetWindowTransparency(128);  // no view: nothing
  Show();
  EXPECT_TRUE(mWindow->isOpaque());
  mGraphics->SetWindowTransparency(51);
  // The argument is read as an alpha out of 255: 51 / 255 = 0.2. Any alpha below full leaves the
  // window no longer opaque.
  EXPECT_DOUBLE_EQ(mWindow->alphaValue(), 0.2);
  EXPECT_FALSE(mWindow->isOpaque());
}

TEST_F(MacTest, AttachedToACarbonHostWindowTheViewLivesInABorderlessChildCentredOverIt)
{
  MakeEditor(1060, 696);
  Rect bounds{100, 200, 700, 1400};  // top, left, bottom, right: 1200 x 600
  WindowRef carbon = nullptr;
  ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &carbon), noErr);
  const size_t windows = NSApplication::sharedApplication()->windows().size();

  mGraphics->AttachToHostWindow(carbon);
  // Attaching adds two windows to the application: one that wraps the Carbon window as the parent,
  // and the borderless child that holds the view.
  ASSERT_EQ(NSApplication::sharedApplication()->windows().size(), windows + 2);
  auto* view = static_cast<IGraphicsCocoa_vNubrik_au*>(mGraphics->GetWindow());
  ASSERT_NE(view, nullptr);
  NSWindow* child = view->window();
  ASSERT_NE(child, nullptr);
  NSWindow* host = child->parentWindow();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->windowRef(), carbon);
  EXPECT_TRUE(host->isVisible());
  // Centred: floor((1200 - 1060) / 2) = 70 right of the host's left edge; the
  // host's bottom is 1080 - 700 = 380 up the screen.
  EXPECT_TRUE(NSEqualRects(child->frame(), NSMakeRect(270, 380, 1060, 696)));
  EXPECT_EQ(child->styleMask(), NSWindowStyleMask(NSBorderlessWindowMask));
  EXPECT_TRUE(child->canBecomeKeyWindow());
  EXPECT_FALSE(child->hasShadow());
  EXPECT_TRUE(child->isOpaque());
  // The child comes to the front again a moment after the host.
  child->orderOut();
  // A short run of the loop is enough for the child to be put back in front.
  Run(0.05);
  EXPECT_TRUE(child->isVisible());

  // Detaching removes both added windows, so the count returns to what it was before attaching.
  mGraphics->DetachFromHostWindow();
  EXPECT_EQ(mGraphics->GetWindow(), nullptr);
  EXPECT_EQ(NSApplication::sharedApplication()->windows().size(), windows);
  DisposeWindow(carbon);
}
