/*
 * Takes "now" from the main run loop's clock, so every relative date and interval is measured
 * against that clock.
 */
#include "platform/cocoa/NSDate.h"

#include "platform/cocoa/NSRunLoop.h"

NSDate NSDate::date() { return NSDate(NSRunLoop::mainRunLoop()->clock()); }

NSDate NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval seconds) { return NSDate(date().mSeconds + seconds); }

NSTimeInterval NSDate::timeIntervalSinceNow() const { return mSeconds - date().mSeconds; }
