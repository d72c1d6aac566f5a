// The editor's worker thread: it asks the plug-in about every 10 ms to
// publish a pending latency, from the editor's construction to its
// destruction.
#include "gui/IGraphics.h"
#include "tests/framework/TestPlug.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"
#include "tests/support/ThreadWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr double kPeriodMs = 10.0;

double MsSince(Clock::time_point t0)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The worker's calls over a window of about ms milliseconds, and the
// window's measured length.
int CallsOver(const TestGUIPlug& plug, int ms, double* elapsed)
{
  const int before = plug.mLatencyCalls;
  const Clock::time_point t0 = Clock::now();
  std::this_thread::sleep_for(milliseconds(ms));
  const int calls = plug.mLatencyCalls - before;
  *elapsed = MsSince(t0);
  return calls;
}

// Each call follows a full period's sleep: never more than one per period
// (and one already due at the start).
double MostCalls(double elapsed)
{
  return elapsed / kPeriodMs + 1.0;
}

TEST(IGraphicsWorker, CallsThePlugInAboutAHundredTimesASecond)
{
  TestGUIPlug plug;
  TestGraphics gui(&plug, 10, 10);
  ASSERT_TRUE(gui.IsWorkerRunning());

  double elapsed = 0.0;
  const int calls = CallsOver(plug, 500, &elapsed);
  EXPECT_LE(calls, MostCalls(elapsed));
  // Only a period far off 10 ms falls below this: a loaded machine may
  // stretch the sleeps.
  EXPECT_GE(calls, elapsed / kPeriodMs / 4.0);
  gui.StopWorkerThread();
}

TEST(IGraphicsWorker, AnEditorDestroyedAtOnceStopsPromptlyAfterAtMostOneCall)
{
  TestGUIPlug plug;
  const Clock::time_point t0 = Clock::now();
  auto gui = std::make_unique<TestGraphics>(&plug, 10, 10);
  gui.reset();
  // A hang or a stop that waits for some long time-out would show here; a
  // single period (plus the call) is what the stop may take.
  EXPECT_LT(MsSince(t0), 1000.0);
  EXPECT_LE(plug.mLatencyCalls, 1);
  double elapsed = 0.0;
  EXPECT_EQ(CallsOver(plug, 50, &elapsed), 0);
}

TEST(IGraphicsWorker, StartingTwiceKeepsOneThreadAndStoppingTwiceIsHarmless)
{
  TestGUIPlug plug;
  TestGraphics gui(&plug, 10, 10);
  EXPECT_TRUE(gui.StartWorkerThread());

  double elapsed = 0.0;
  const int running = CallsOver(plug, 200, &elapsed);
  EXPECT_LE(running, MostCalls(elapsed));

  gui.StopWorkerThread();
  gui.StopWorkerThread();
  EXPECT_FALSE(gui.IsWorkerRunning());
  EXPECT_EQ(CallsOver(plug, 50, &elapsed), 0);
}

// The base's own ApplyPendingLatency: a latency the audio thread asked for
// reaches the host from the worker, with no window open.
class LatencyPlug : public TestPlug
{
public:
  ~LatencyPlug() override
  {
    if (IGraphics* gui = GetGUI())
      gui->StopWorkerThread();
  }
  void SetLatency(int samples) override
  {
    TestPlug::SetLatency(samples);
    mReported = samples;
  }
  std::atomic<int> mReported{-1};
};

TEST(IGraphicsWorker, PublishesTheLatencyTheAudioThreadRequested)
{
  LatencyPlug plug;
  plug.AttachGraphics(new TestGraphics(&plug, 10, 10));
  plug.SetLatencyRequest(64);
  const Clock::time_point t0 = Clock::now();
  while (plug.mReported != 64 && MsSince(t0) < 5000.0)
    std::this_thread::sleep_for(milliseconds(5));
  EXPECT_EQ(plug.mReported, 64);
  EXPECT_EQ(plug.GetLatency(), 64);
}

// The worker marks its pass while it asks the plug-in, so that whoever waits
// for it to be done with a latency (a test between blocks) can tell.
class PassPlug : public LatencyPlug
{
public:
  void SetLatency(int samples) override
  {
    mInPass = GetGUI()->IsWorkerInPass();
    LatencyPlug::SetLatency(samples);
  }
  std::atomic<bool> mInPass{false};
};

TEST(IGraphicsWorker, MarksItsPassWhileItAsksThePlugIn)
{
  PassPlug plug;
  plug.AttachGraphics(new TestGraphics(&plug, 10, 10));
  plug.SetLatencyRequest(64);
  EXPECT_TRUE(threadwait::Until([&plug] { return plug.mReported == 64; }));
  EXPECT_TRUE(plug.mInPass);
  EXPECT_TRUE(threadwait::Until([&plug] { return !plug.GetGUI()->IsWorkerInPass(); }));
}
}  // namespace
