#pragma once

// What the user does in each file panel, given in advance, and the record of
// every panel shown.

#include "platform/cocoa/NSString.h"
#include "platform/cocoa/NubrikScript.h"

#include <vector>

struct NubrikPanelAnswer
{
  bool ok = false;
  NSString path;

  static NubrikPanelAnswer Choose(const NSString& path) { return NubrikPanelAnswer{true, path}; }
  static NubrikPanelAnswer Cancel() { return NubrikPanelAnswer{}; }
};

struct NubrikPanelShown
{
  bool open;  // an open panel, else a save panel
  NSString directory;
  NSString name;
  std::vector<NSString> allowedTypes;
  bool allowsOtherTypes;
  bool canChooseFiles;
  bool canChooseDirectories;
  bool resolvesAliases;
  bool scripted;    // an answer was waiting
  bool matched;     // the answer was a cancel, or a path the panel could take
  NSString chosen;  // "" when cancelled
};

using NubrikPanelScriptType = NubrikScript<NubrikPanelAnswer, NubrikPanelShown>;
NubrikPanelScriptType& NubrikPanelScript();
