#pragma once

// A moment on the stand-in's virtual clock, which starts at 0 and moves only
// when the main run loop is run (NSRunLoop::runUntilDate).

typedef double NSTimeInterval;

class NSDate
{
public:
  NSDate() = default;
  static NSDate date();
  static NSDate dateWithTimeIntervalSinceNow(NSTimeInterval seconds);
  static NSDate dateWithTimeIntervalSinceReferenceDate(NSTimeInterval seconds) { return NSDate(seconds); }

  NSTimeInterval timeIntervalSinceReferenceDate() const { return mSeconds; }
  NSTimeInterval timeIntervalSinceNow() const;

private:
  explicit NSDate(NSTimeInterval seconds) : mSeconds(seconds) {}
  NSTimeInterval mSeconds = 0;
};
