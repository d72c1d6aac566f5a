// A host thread moving and graying the editor's controls while the main
// thread draws them, and reading the mouse state the main thread records:
// every field the two share is read and written whole; a host thread's
// frame-rate change waits for the main thread (run under ThreadSanitizer
// too).
#include "gui/IColor.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"
#include "gui/mac/IGraphicsMac.h"
#include "platform/cocoa/NSRunLoop.h"
#include "platform/imaging/LICE_IBitmap.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(EditorThreads, HostValuesReachControlsWhileTheMainThreadDraws)
{
  TestGUIPlug plug;
  TestGraphics gui(&plug, 100, 100);
  auto* a = new TestControl(&plug, IRECT(0, 0, 50, 50), TestGUIPlug::kGain);
  auto* b = new TestControl(&plug, IRECT(50, 0, 100, 50), TestGUIPlug::kGain);
  a->AddAuxParam(TestGUIPlug::kFreq);
  gui.AttachControl(a);
  gui.AttachControl(b);

  constexpr int kChanges = 4000;
  std::atomic<bool> done{false};
  // The main thread records one of two events; the host never reads a mix.
  const IMouseMod shiftLeft(true, false, true, false);
  const IMouseMod controlRight(false, true, false, true);
  std::atomic<int> mixed{0};
  std::thread host([&] {
    for (int i = 1; i <= kChanges; ++i)
    {
      gui.SetParameterFromPlug(TestGUIPlug::kGain, (i % 100) / 100.0, true);
      gui.SetParameterFromPlug(TestGUIPlug::kFreq, (i % 7) / 7.0, true);
      gui.SetControlFromPlug(1, (i % 3) / 3.0);
      const IMouseMod m = gui.mMouseMod;
      if (m != IMouseMod() && m != shiftLeft && m != controlRight)
        mixed.fetch_add(1, std::memory_order_relaxed);
    }
    gui.SetParameterFromPlug(TestGUIPlug::kGain, 0.125, true);
    done = true;
  });

  for (int frame = 0; !done; ++frame)
  {
    gui.mMouseMod = (frame % 2) ? shiftLeft : controlRight;
    gui.mMouseDown = true;
    IRECT area;
    if (gui.IsDirty(&area))
      gui.Draw(&area);
    gui.mMouseDown = false;
  }
  host.join();

  EXPECT_EQ(a->GetValue(), 0.125);
  EXPECT_EQ(mixed.load(), 0);
}

// Paints its rectangle black, then white through its blend: the grayed
// weight shows as the white's share.
class BlendedFill : public IControl
{
public:
  BlendedFill(IPlugBase* plug, const IRECT& r, int paramIdx) : IControl(plug, r, paramIdx) {}
  bool Draw(IGraphics* graphics) override
  {
    const IColor black(255, 0, 0, 0), white(255, 255, 255, 255);
    graphics->FillIRect(&black, &mRECT);
    return graphics->FillIRect(&white, &mRECT, &mBlend);
  }
};

TEST(EditorThreads, GrayingFromAHostThreadReachesTheDrawnBlend)
{
  TestGUIPlug plug;
  TestGraphics gui(&plug, 20, 20);
  gui.PrepDraw();
  gui.AttachControl(new BlendedFill(&plug, IRECT(0, 0, 20, 20), TestGUIPlug::kGain));

  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < 2000; ++i)
      gui.GrayOutControl(TestGUIPlug::kGain, i % 2 == 0);
    gui.GrayOutControl(TestGUIPlug::kGain, true);
    done = true;
  });
  while (!done)
  {
    IRECT area;
    if (gui.IsDirty(&area))
      gui.Draw(&area);
  }
  host.join();

  gui.SetAllControlsDirty(false);
  IRECT area;
  ASSERT_TRUE(gui.IsDirty(&area));
  gui.Draw(&area);
  // A quarter of full white over black.
  EXPECT_NEAR(LICE_GETR(gui.GetDrawBitmap()->getBits()[0]), 255 * 0.25, 1.0);
}

TEST(EditorThreads, FrameRatesFromAHostThreadReachTheViewOnTheMainThread)
{
  TestGUIPlug plug;
  auto* gui = new IGraphicsMac(&plug, 50, 50, 60);
  plug.AttachGraphics(gui);
  auto* view = static_cast<IGraphicsCocoa_vNubrik_au*>(gui->OpenWindow(nullptr));

  // The host's resets change the rate while the main thread's timer runs.
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < 300; ++i)
      gui->UpdateFPS(i % 2 ? 6 : 60);
    gui->UpdateFPS(30);
    done = true;
  });
  while (!done)
    NSRunLoop::mainRunLoop()->runUntilDate(NSDate::dateWithTimeIntervalSinceNow(1.0 / 60));
  host.join();
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::date());

  EXPECT_EQ(gui->FPS(), 30);
  ASSERT_NE(view->GetTimer(), nullptr);
  EXPECT_DOUBLE_EQ(view->GetTimer()->timeInterval(), 1.0 / 30);
  gui->CloseWindow();
}
