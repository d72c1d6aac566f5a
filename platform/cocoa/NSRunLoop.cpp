/*
 * Runs timers and queued blocks against a virtual clock that only the main run loop advances.
 * runUntilDate repeats turns of RunQueue, FireEarliest and a window display, and each turn jumps
 * the clock to the earliest due fire date; at the end the clock is parked at the limit. Other
 * threads reach the loop only through performBlock, and its queue, like the timer list, is guarded
 * by mMutex. Timers fire with the lock released, so their actions may add timers or queue blocks.
 * DropInvalid removes invalidated timers before each turn and at the end of a run.
 */
#include "platform/cocoa/NSRunLoop.h"

#include "platform/cocoa/NSApplication.h"
#include "platform/cocoa/NSThread.h"
#include "platform/cocoa/NSTimer.h"
#include "platform/cocoa/NubrikCocoaShared.h"

#include <algorithm>
#include <limits>

namespace
{
// Fire dates within this of the limit count as reached: n x (1/60) need not
// add up to exactly n/60.
constexpr NSTimeInterval kDueSlack = 1e-9;

struct MainRunLoop
{
  NSRunLoop loop{true};
};
}  // namespace

NSRunLoop* NSRunLoop::mainRunLoop() { return &NubrikCocoaShared<MainRunLoop>("NSRunLoop.main").loop; }

NSRunLoop* NSRunLoop::currentRunLoop()
{
  if (NSThread::isMainThread())
    return mainRunLoop();
  // Each non-main thread builds its own loop lazily, and nothing ever runs it: runUntilDate
  // returns at once unless mIsMain is set.
  thread_local std::unique_ptr<NSRunLoop> own;
  if (!own)
    own = std::make_unique<NSRunLoop>(false);
  return own.get();
}

void NSRunLoop::addTimer(std::shared_ptr<NSTimer> timer, const NSString& mode)
{
  if (!timer || !timer->isValid())
    return;
  std::lock_guard<std::mutex> lock(mMutex);
  // A timer added again keeps its first order and only gains the new mode, so it is never listed
  // twice.
  for (Entry& e : mTimers)
    if (e.timer == timer)
    {
      if (std::find(e.modes.begin(), e.modes.end(), mode) == e.modes.end())
        e.modes.push_back(mode);
      return;
    }
  mTimers.push_back(Entry{std::move(timer), {mode}, mNextOrder++});
}

std::vector<NSString> NSRunLoop::modesForTimer(const NSTimer* timer) const
{
  if (!timer || !timer->isValid())
    return {};
  std::lock_guard<std::mutex> lock(mMutex);
  for (const Entry& e : mTimers)
    if (e.timer.get() == timer)
      return e.modes;
  return {};
}

void NSRunLoop::performBlock(std::function<void()> block)
{
  if (!block)
    return;
  NSRunLoop* main = mainRunLoop();
  // Blocks always go to the main loop's queue, whichever loop performBlock is called on.
  std::lock_guard<std::mutex> lock(main->mMutex);
  main->mQueue.push_back(std::move(block));
}

void NSRunLoop::RunQueue()
{
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // The queue is swapped out under the lock, so blocks run unlocked and can call performBlock
    // without deadlocking on mMutex.
    batch.swap(mQueue);
  }
  // What these blocks queue runs at the next turn.
  for (auto& block : batch)
    block();
}

void NSRunLoop::DropInvalid()
{
  std::vector<std::shared_ptr<NSTimer>> dropped;  // released outside the lock
  std::lock_guard<std::mutex> lock(mMutex);
  for (auto it = mTimers.begin(); it != mTimers.end();)
  {
    if (!it->timer->isValid())
    {
      dropped.push_back(std::move(it->timer));
      it = mTimers.erase(it);
    }
    else
      ++it;
  }
}

bool NSRunLoop::FireEarliest(NSTimeInterval limit)
{
  DropInvalid();
  std::vector<std::pair<NSTimeInterval, Entry>> due;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    NSTimeInterval earliest = std::numeric_limits<NSTimeInterval>::infinity();
    for (const Entry& e : mTimers)
      earliest = std::min(earliest, e.timer->fireDate().timeIntervalSinceReferenceDate());
    // An empty timer list leaves earliest infinite, and the call returns false.
    if (!(earliest <= limit + kDueSlack))
      return false;
    for (const Entry& e : mTimers)
    {
      const NSTimeInterval at = e.timer->fireDate().timeIntervalSinceReferenceDate();
      // Example: timers at 0.05 and 0.05 + 1e-10 fire together in one turn, while one at 0.06
      // waits for a later turn.
      if (at <= earliest + kDueSlack)
        due.emplace_back(at, e);
    }
    // The clock never goes back: a fire date already behind it leaves the clock where it is.
    mClock.store(std::max(clock(), earliest), std::memory_order_release);
  }
  // The entries in due are copies holding their own shared_ptr, so each due timer stays alive
  // through its action even if an earlier action invalidates it.
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  for (auto& d : due)
  {
    NSTimer* timer = d.second.timer.get();
    // An earlier action of this turn may have invalidated it.
    if (NSTimer::Action action = timer->TakeDueAction(clock()))
      action(timer);
  }
  return true;
}

bool NSRunLoop::NubrikRunPaced(NSTimeInterval interval, std::chrono::steady_clock::time_point now)
{
  // Refuses non-main loops, reentry from inside a turn and calls from other threads, the same as
  // runUntilDate, and leaves mLastPaced untouched in those cases.
  if (!mIsMain || mRunning || !NSThread::isMainThread())
    return false;
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<NSTimeInterval>(interval));
  // Example: with interval 1/60 and two calls 10 ms apart, the second returns false. Each accepted
  // call advances the virtual clock by exactly interval.
  if (mLastPaced && now - *mLastPaced < period)
    return false;
  mLastPaced = now;
  runUntilDate(NSDate::dateWithTimeIntervalSinceReferenceDate(clock() + interval));
  return true;
}

void NSRunLoop::runUntilDate(const NSDate& limitDate)
{
  if (!mIsMain || mRunning || !NSThread::isMainThread())
    return;
  mRunning = true;
  const NSTimeInterval limit = limitDate.timeIntervalSinceReferenceDate();
  for (;;)
  {
    RunQueue();
    if (!FireEarliest(limit))
      break;
    RunQueue();
    NSApplication::sharedApplication()->displayWindowsIfNeeded();
  }
  // Brings the clock to limit even when no timer was due. A limit behind the clock leaves it
  // unchanged.
  if (limit > clock())
    mClock.store(limit, std::memory_order_release);
  RunQueue();
  NSApplication::sharedApplication()->displayWindowsIfNeeded();
  DropInvalid();
  // mRunning is cleared only here, so any runUntilDate or NubrikRunPaced call made during the
  // turns returns at once.
  mRunning = false;
}
