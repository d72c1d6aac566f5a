#pragma once

// What a drag over a view carries: the pasteboard's types, the file names
// when it holds files, and where the drag is (window coordinates).

#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"

#include <algorithm>
#include <vector>

typedef NSUInteger NSDragOperation;
enum : NSDragOperation
{
  NSDragOperationNone = 0,
  NSDragOperationCopy = 1,
  NSDragOperationLink = 2,
  NSDragOperationGeneric = 4,
};

constexpr const char* NSFilenamesPboardType = "NSFilenamesPboardType";

class NSDraggingInfo
{
public:
  // A drag of files: its pasteboard holds file names.
  NSDraggingInfo(std::vector<NSString> filenames, NSPoint location) :
      mTypes{NSFilenamesPboardType}, mFilenames(std::move(filenames)), mLocation(location)
  {
  }
  // A drag of something else.
  NSDraggingInfo(std::vector<NSString> types, std::vector<NSString> filenames, NSPoint location) :
      mTypes(std::move(types)), mFilenames(std::move(filenames)), mLocation(location)
  {
  }

  const std::vector<NSString>& draggingPasteboardTypes() const { return mTypes; }
  bool hasType(const NSString& type) const { return std::find(mTypes.begin(), mTypes.end(), type) != mTypes.end(); }
  // The files, when the pasteboard holds file names.
  const std::vector<NSString>& filenames() const { return mFilenames; }
  NSPoint draggingLocation() const { return mLocation; }

private:
  std::vector<NSString> mTypes;
  std::vector<NSString> mFilenames;
  NSPoint mLocation;
};
