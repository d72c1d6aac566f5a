#pragma once

// The run loops of the headless platform. The main run loop owns the virtual
// clock: it runs only when the host or a test runs it (runUntilDate), and
// each turn hands over what other threads queued (performBlock), fires the
// timers that are due, then lets the application display its windows.
// A thread other than the main one has a run loop of its own that nothing
// runs: a timer added there never fires, as on the platform.

#include "platform/cocoa/NSDate.h"
#include "platform/cocoa/NSString.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class NSTimer;

constexpr const char* NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
constexpr const char* NSRunLoopCommonModes = "kCFRunLoopCommonModes";
constexpr const char* NSEventTrackingRunLoopMode = "NSEventTrackingRunLoopMode";
constexpr const char* NSModalPanelRunLoopMode = "NSModalPanelRunLoopMode";

class NSRunLoop
{
public:
  explicit NSRunLoop(bool isMain = false) : mIsMain(isMain) {}
  NSRunLoop(const NSRunLoop&) = delete;
  NSRunLoop& operator=(const NSRunLoop&) = delete;

  static NSRunLoop* mainRunLoop();
  static NSRunLoop* currentRunLoop();

  // The run loop keeps the timer until it is invalidated or, when it does not
  // repeat, has fired. Modes are recorded; a headless run serves them all
  // (menus and panels return at once, so no tracking mode ever runs alone).
  void addTimer(std::shared_ptr<NSTimer> timer, const NSString& mode);
  // The modes the timer was added in here; empty when it is not here (any more).
  std::vector<NSString> modesForTimer(const NSTimer* timer) const;

  // Any thread: block runs on the main thread at the main run loop's next
  // turn, in the order given.
  void performBlock(std::function<void()> block);

  // Main run loop on the main thread only (elsewhere nothing happens): moves the clock to limit,
  // turn by turn. Each turn runs the queued blocks, fires every timer due at
  // the earliest pending fire date (ties in the order they were added), runs
  // what they queued, then displays the windows that need it. A last turn at
  // limit itself runs the queue and the display even when no timer is due.
  // A call from inside a turn returns at once.
  void runUntilDate(const NSDate& limit);

  NSTimeInterval clock() const { return mClock.load(std::memory_order_acquire); }

  // Stand-in, for windowed sides that run the main run loop from a host's
  // idle calls, several in one process: runs it on by interval when at least
  // interval of real time passed (now, a steady clock's) since any caller's
  // last paced run, so that the windows' timers never run faster than real
  // time however many sides call. False when not due. Main thread only.
  bool NubrikRunPaced(NSTimeInterval interval, std::chrono::steady_clock::time_point now);

private:
  struct Entry
  {
    std::shared_ptr<NSTimer> timer;
    std::vector<NSString> modes;
    std::uint64_t order;
  };

  void RunQueue();
  // Fires the timers due at the earliest fire date not after limit; false when none is due.
  bool FireEarliest(NSTimeInterval limit);
  void DropInvalid();

  const bool mIsMain;
  std::atomic<NSTimeInterval> mClock{0};
  bool mRunning = false;
  mutable std::mutex mMutex;
  std::vector<Entry> mTimers;
  std::uint64_t mNextOrder = 0;
  std::vector<std::function<void()>> mQueue;
  std::optional<std::chrono::steady_clock::time_point> mLastPaced;
};
