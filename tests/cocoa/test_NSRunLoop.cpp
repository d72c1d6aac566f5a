/*
 * Tests NSRunLoop and NSTimer against the virtual clock of the CocoaTest fixture, whose Run
 * advances that clock and turns the main run loop; NSDate::date() reads that clock. The tests pin
 * how often timers fire and that invalidation stops them. They also check that blocks queued from
 * other threads run on the main thread, that only the main loop is run, and that each turn ends
 * with a display.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/NSThread.h"
#include "platform/cocoa/NSTimer.h"

#include <chrono>
#include <thread>

namespace
{
double Now() { return NSDate::date().timeIntervalSinceReferenceDate(); }

// A timer on the main run loop that records the clock at each fire.
std::shared_ptr<NSTimer> Recorder(double interval, std::vector<double>* fires, bool repeats = true)
{
  auto timer = NSTimer::timerWithTimeInterval(interval, repeats, [fires](NSTimer*) { fires->push_back(Now()); });
  NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
  return timer;
}
}  // namespace

using RunLoop = CocoaTest;

TEST_F(RunLoop, ARepeatingTimerFiresOnceAnIntervalOnTheVirtualClockOnly)
{
  const double start = Now();
  std::vector<double> fires;
  auto timer = Recorder(0.25, &fires);
  // This turn passes no time, and the first fire is not due until start + 0.25.
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::date());
  EXPECT_TRUE(fires.empty());

  Run(1.0);
  // Fires fall at 0.25, 0.5, 0.75 and 1.0; the one at exactly the end of the run is included.
  ASSERT_EQ(fires.size(), 4u);
  for (size_t k = 0; k < fires.size(); ++k)
    EXPECT_DOUBLE_EQ(fires[k], start + 0.25 * double(k + 1));
  EXPECT_DOUBLE_EQ(Now(), start + 1.0);
  timer->invalidate();
}

TEST_F(RunLoop, SixtyFramesASecondAddUpToSixtyTicksInOneSecond)
{
  std::vector<double> fires;
  auto timer = Recorder(1.0 / 60.0, &fires);
  for (int k = 0; k < 10; ++k)
    Run(0.1);
  // Ten runs of 0.1 s must give six ticks each, with none lost to rounding at the run boundaries.
  EXPECT_EQ(fires.size(), 60u);
  timer->invalidate();
}

// Two windowed sides idling every 8 ms of real time, each asking for a
// 60 Hz turn: the loop runs on once per 1/60 s of real time in all, not
// once per side, so the timers keep real time.
TEST_F(RunLoop, PacedRunsFromSeveralCallersKeepToRealTime)
{
  using namespace std::chrono;
  std::vector<double> fires;
  auto timer = Recorder(1.0 / 60.0, &fires);
  const double start = Now();
  const steady_clock::time_point t0 = steady_clock::now();
  int ran = 0;
  // The loop makes thirteen steps from 0 to 96 ms with two calls each. A second call at the same
  // moment finds the turn already taken. Each run that goes ahead moves the virtual clock on by
  // 1/60 s and fires the timer once.
  for (int ms = 0; ms <= 96; ms += 8)
    for (int side = 0; side < 2; ++side)
      ran += NSRunLoop::mainRunLoop()->NubrikRunPaced(1.0 / 60.0, t0 + milliseconds(ms)) ? 1 : 0;
  // Due at 0, then at the first call 1/60 s after the last run: 24, 48, 72, 96.
  EXPECT_EQ(ran, 5);
  EXPECT_EQ(fires.size(), 5u);
  EXPECT_NEAR(Now(), start + 5.0 / 60.0, 1e-9);
  timer->invalidate();
}

TEST_F(RunLoop, AnInvalidatedTimerNeverFiresAgainEvenWhenItStopsItself)
{
  int count = 0;
  auto timer = NSTimer::timerWithTimeInterval(0.1, true, [&count](NSTimer* t) {
    // The second fire invalidates the timer from inside its own callback; without that, Run(1.0)
    // would give ten fires.
    if (++count == 2)
      t->invalidate();
  });
  NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->modesForTimer(timer.get()), std::vector<NSString>{NSRunLoopCommonModes});
  Run(1.0);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(timer->isValid());
  // Invalidation also takes the timer out of every mode of the loop.
  EXPECT_TRUE(NSRunLoop::mainRunLoop()->modesForTimer(timer.get()).empty());
}

TEST_F(RunLoop, ReplacingATimerTakesTheNewIntervalFromTheReplacementOn)
{
  const double start = Now();
  std::vector<double> oldFires, newFires;
  auto old = Recorder(0.1, &oldFires);
  Run(0.3);
  old->invalidate();
  auto replacement = Recorder(0.05, &newFires);
  Run(0.5);
  EXPECT_EQ(oldFires.size(), 3u);
  ASSERT_EQ(newFires.size(), 10u);
  // The replacement is added at start + 0.3, so its first fire is at 0.35 and its tenth at 0.8;
  // the tolerance covers the summed steps of 0.05.
  EXPECT_NEAR(newFires.front(), start + 0.35, 1e-9);
  EXPECT_NEAR(newFires.back(), start + 0.8, 1e-9);
  replacement->invalidate();
}

TEST_F(RunLoop, AOneShotTimerFiresOnceAndTimersDueTogetherFireInTheOrderAdded)
{
  std::vector<int> order;
  auto a = NSTimer::timerWithTimeInterval(0.2, false, [&order](NSTimer*) { order.push_back(1); });
  auto b = NSTimer::timerWithTimeInterval(0.2, false, [&order](NSTimer*) { order.push_back(2); });
  NSRunLoop::mainRunLoop()->addTimer(a, NSDefaultRunLoopMode);
  NSRunLoop::mainRunLoop()->addTimer(b, NSDefaultRunLoopMode);
  Run(1.0);
  // Both are due at 0.2 and fire in the order added; each appears only once over the whole second
  // because neither repeats.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(a->isValid());
}

TEST_F(RunLoop, BlocksQueuedFromAnotherThreadRunOnTheMainThreadInOrderAtTheNextTurn)
{
  std::vector<int> ran;
  bool allOnMain = true;
  std::thread other([&] {
    for (int k = 0; k < 100; ++k)
      NSRunLoop::mainRunLoop()->performBlock([&, k] {
        ran.push_back(k);
        allOnMain = allOnMain && NSThread::isMainThread();
      });
  });
  other.join();
  // join has returned, so all 100 blocks are queued, but none runs before the main loop turns.
  EXPECT_TRUE(ran.empty());
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::date());
  ASSERT_EQ(ran.size(), 100u);
  for (int k = 0; k < 100; ++k)
    EXPECT_EQ(ran[size_t(k)], k);
  EXPECT_TRUE(allOnMain);
}

TEST_F(RunLoop, ATimerAddedToAnotherThreadsRunLoopNeverFires)
{
  bool fired = false;
  std::shared_ptr<NSTimer> timer;
  bool ownLoop = false;
  std::thread other([&] {
    ownLoop = NSRunLoop::currentRunLoop() != NSRunLoop::mainRunLoop();
    // This thread's current run loop is its own, so the timer is scheduled there, and Run only
    // turns the main loop.
    timer = NSTimer::scheduledTimerWithTimeInterval(0.01, true, [&fired](NSTimer*) { fired = true; });
  });
  other.join();
  Run(1.0);
  EXPECT_TRUE(ownLoop);
  EXPECT_FALSE(fired);
}

TEST_F(RunLoop, EveryTurnEndsWithADisplayOfTheWindows)
{
  auto window = MakeWindow(100, 50);
  auto view = AddView(window->contentView(), NSMakeRect(0, 0, 100, 50));

  std::vector<size_t> drawnBeforeTick;
  auto timer = NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer*) {
    // Each tick logs how many draws came before it. The display at the end of every turn draws the
    // dirty view, which gives 0, 1, 2, and three draws in all after 0.3 s.
    drawnBeforeTick.push_back(view->drawn.size());
    view->setNeedsDisplayInRect(NSMakeRect(1, 2, 3, 4));
  });
  NSRunLoop::mainRunLoop()->addTimer(timer, NSRunLoopCommonModes);
  Run(0.3);
  EXPECT_EQ(drawnBeforeTick, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(view->drawn.size(), 3u);
  timer->invalidate();
}
