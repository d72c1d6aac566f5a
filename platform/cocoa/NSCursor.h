#pragma once

// The cursor's look. Showing, hiding and moving it are CGDisplay calls.

#include "platform/cocoa/NSImage.h"

#include <memory>

class NSCursor : public std::enable_shared_from_this<NSCursor>
{
public:
  // The cursor the system starts with.
  static std::shared_ptr<NSCursor> arrowCursor();
  static std::shared_ptr<NSCursor> currentCursor();

  // A cursor of image, with its hot spot in image points from the top left.
  NSCursor(std::shared_ptr<NSImage> image, NSPoint hotSpot) : mImage(std::move(image)), mHotSpot(hotSpot) {}

  // Makes this the current cursor.
  void set();

  const NSImage* image() const { return mImage.get(); }
  NSPoint hotSpot() const { return mHotSpot; }

private:
  std::shared_ptr<NSImage> mImage;
  NSPoint mHotSpot;
};
