/*
 * Timers fire on fixed dates origin + n × interval. They are made alone or added at once to the
 * current run loop. The run loop calls TakeDueAction when a timer is due. That call advances the
 * count or ends a one-shot timer, and returns a copy of the action to call outside the timer's
 * mutex. invalidate and the run loop may race; both hold mMutex.
 */
#include "platform/cocoa/NSTimer.h"

#include "platform/cocoa/NSRunLoop.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr NSTimeInterval kShortestInterval = 0.0001;
}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, bool repeats, Action action)
{
  return std::make_shared<NSTimer>(interval, repeats, std::move(action));
}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats, Action action)
{
  auto timer = timerWithTimeInterval(interval, repeats, std::move(action));
  NSRunLoop::currentRunLoop()->addTimer(timer, NSDefaultRunLoopMode);
  return timer;
}

NSTimer::NSTimer(NSTimeInterval interval, bool repeats, Action action) :
    mInterval(interval > 0 ? interval : kShortestInterval),  // NaN too
    mRepeats(repeats),
    mAction(std::move(action)),
    mOrigin(NSDate::date().timeIntervalSinceReferenceDate())
{
}

void NSTimer::invalidate()
{
  Action dropped;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mValid = false;
    dropped.swap(mAction);
  }
  // dropped goes out of scope here, outside the lock: it may own objects
  // whose destructors touch this timer.
}

bool NSTimer::isValid() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return mValid;
}

NSDate NSTimer::fireDate() const
{
  std::lock_guard<std::mutex> lock(mMutex);
  return NSDate::dateWithTimeIntervalSinceReferenceDate(mOrigin + mCount * mInterval);
}

NSTimer::Action NSTimer::TakeDueAction(NSTimeInterval now)
{
  std::unique_lock<std::mutex> lock(mMutex);
  if (!mValid)
    return {};
  // A copy, so the action can run after the lock is released.
  Action action = mAction;
  if (!mRepeats)
  {
    mValid = false;
    Action dropped;
    dropped.swap(mAction);
    // Unlocking before return lets the dropped action be destroyed outside the lock, as in
    // invalidate.
    lock.unlock();
    return action;
  }
  // The next fire date after now, skipping those already missed.
  const double next = std::floor((now - mOrigin) / mInterval) + 1;
  mCount = std::max(mCount + 1, next);
  return action;
}
