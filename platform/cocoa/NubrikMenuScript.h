#pragma once

// What the user picks each time a context menu pops up, given in advance by
// the host or a test, and the record of every menu shown.

#include "platform/cocoa/NSGeometry.h"
#include "platform/cocoa/NSString.h"
#include "platform/cocoa/NubrikScript.h"

#include <functional>
#include <vector>

class NSMenu;
class NSMenuItem;

struct NubrikMenuAnswer
{
  enum Kind
  {
    kCancel,
    kIndexPath,  // item indices (separators counted), one per menu level
    kTitlePath,  // exact item titles, one per menu level
    kPick,       // a function that inspects the menu and returns the item (null: cancel)
  };
  Kind kind = kCancel;
  std::vector<int> indices;
  std::vector<NSString> titles;
  std::function<NSMenuItem*(NSMenu& menu)> pick;

  static NubrikMenuAnswer Cancel() { return NubrikMenuAnswer{}; }
  static NubrikMenuAnswer IndexPath(std::vector<int> path);
  static NubrikMenuAnswer TitlePath(std::vector<NSString> path);
  static NubrikMenuAnswer Pick(std::function<NSMenuItem*(NSMenu& menu)> pick);

  // The item the answer names in menu, with its index path; null (path
  // emptied) when it names none that can be chosen, or cancels. Then
  // stoppedIn, when given, is the menu level where it named nothing.
  NSMenuItem* Resolve(NSMenu& menu, std::vector<int>* path, const NSMenu** stoppedIn = nullptr) const;
};

struct NubrikMenuShown
{
  NSPoint location;  // the event's, in its window
  NSInteger windowNumber;
  std::vector<NSString> titles;  // the top level's item titles
  bool scripted;                 // an answer was waiting
  bool matched;                  // the answer was a cancel or named an item that can be chosen
  std::vector<int> chosen;       // index path of the chosen item; empty when none
  std::vector<NSString> offered;  // unmatched: the titles of the level where the answer named nothing
};

using NubrikMenuScriptType = NubrikScript<NubrikMenuAnswer, NubrikMenuShown>;
NubrikMenuScriptType& NubrikMenuScript();
