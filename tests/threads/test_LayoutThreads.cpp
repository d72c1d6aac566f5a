// The editor's timer and drawing on the main thread while a render thread
// processes and a host thread switches what the layout shows: the scope size,
// the graying, the gain-reduction meters' mode, tooltips and the GUI scale.
// The handler only records the layout changes; the timer applies them (run
// under ThreadSanitizer too).
#include "editor/IScope.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/NubrikHostThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

TEST(LayoutThreads, TheTimerAppliesLayoutChangesWhileTheHostMakesThem)
{
  auto plug = std::make_unique<Nubrik>(IPlugInstanceInfo());
  Nubrik& p = *plug;
  IGraphics* gui = p.GetGUI();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(p.Editor().mScope, nullptr);
  p.OnGUIOpen();
  for (int b = 0; b < kNumBands; ++b)
    SetFromHost(p, BandParam(kFilter_Active, b), 2);

  std::atomic<bool> stop{false};
  std::atomic<int> ticks{0};
  std::thread render([&] { RenderSineUntil(p, stop, 256, 0.05, [](const double*, const double*, int) {}); });

  std::thread hostThread([&] {
    for (int round = 0; round < 12 || ticks.load() < 30; ++round)
    {
      SetFromHost(p, kLargeScope, round % 2);
      SetFromHost(p, kLinkEQ, (round / 2) % 2);
      SetFromHost(p, kMainChannelMode, round % 6);
      SetFromHost(p, kGRMeterMode, round % 3);
      SetFromHost(p, kToggleTooltips, (round / 3) % 2);
      SetFromHost(p, kAB, (round / 4) % 2);
      SetFromHost(p, kGUIScale, round % 3 == 0 ? 1 : 2);
      for (int b = 0; b < kNumBands; ++b)
        SetFromHost(p, BandParam(kFilter_Threshold, b), -6.0 * (round % 5));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SetFromHost(p, kLargeScope, 1);
    SetFromHost(p, kGUIScale, 2);
    stop.store(true);
  });

  while (!stop.load())
  {
    p.OnGUITimer();
    IRECT all(0, 0, gui->Width(), gui->Height());
    gui->Draw(&all);
    ticks.fetch_add(1);
  }
  render.join();
  hostThread.join();

  EXPECT_GE(ticks.load(), 30);
  // The next tick takes the last state.
  p.OnGUITimer();
  EXPECT_EQ(gui->Width(), 1060);
  EXPECT_EQ(p.Editor().mScope->GetRECT(), IRECT(98, 54, 962, 678));
  EXPECT_TRUE(gui->GetControl(p.Editor().mBandFrameIdx[0])->IsHidden());
}
