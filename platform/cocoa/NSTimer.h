#pragma once

// A timer on the virtual clock: it fires when a run loop it was added to is
// run past its fire date; a repeating one then moves on by whole intervals
// (missed fires are skipped, not caught up).

#include "platform/cocoa/NSDate.h"

#include <functional>
#include <memory>
#include <mutex>

class NSTimer
{
public:
  using Action = std::function<void(NSTimer* timer)>;

  // Not yet in a run loop; first fire one interval from now. An interval that
  // is not positive becomes 0.1 ms.
  static std::shared_ptr<NSTimer> timerWithTimeInterval(NSTimeInterval interval, bool repeats, Action action);
  // The same, added to the current run loop in the default mode.
  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(NSTimeInterval interval, bool repeats,
                                                                 Action action);

  NSTimer(NSTimeInterval interval, bool repeats, Action action);
  NSTimer(const NSTimer&) = delete;
  NSTimer& operator=(const NSTimer&) = delete;

  // Never fires again; the action is let go. Any thread.
  void invalidate();
  bool isValid() const;
  NSTimeInterval timeInterval() const { return mInterval; }
  bool repeats() const { return mRepeats; }
  NSDate fireDate() const;

private:
  friend class NSRunLoop;
  // The run loop's side: the action to call now, empty when the timer is no
  // longer valid; the fire date moves on (or the timer ends) first.
  Action TakeDueAction(NSTimeInterval now);

  const NSTimeInterval mInterval;
  const bool mRepeats;
  mutable std::mutex mMutex;
  Action mAction;
  bool mValid = true;
  // Fire dates are origin + n x interval, so that they never drift.
  NSTimeInterval mOrigin;
  double mCount = 1;
};
