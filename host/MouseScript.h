#pragma once

#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/cocoa/NubrikPanelScript.h"

#include <functional>
#include <string>
#include <vector>

class EditorView;

// The steps of `editor --mouse` (the syntax is in Options::EditorUsage):
// parsed in full before the plug-in is opened, replayed on an editor view.
class MouseScript
{
public:
  struct Point
  {
    int x = 0;
    int y = 0;
  };

  struct Step
  {
    // click, dblclick, rclick, down, up, rdown, rup, drag, rdrag, move,
    // wheel, key, type, menu, file, tick
    std::string verb;
    NSEventModifierFlags flags = 0;
    std::vector<Point> points;
    int count = 0;     // drag steps, wheel steps, ticks
    unichar key = 0;   // key
    std::string text;  // type: the text; menu: the path; file: the path
    NubrikMenuAnswer menu;
    NubrikPanelAnswer file;
    int line = 0;
  };

  // text, or "@FILE": the steps; throws HostError naming the line at fault.
  static MouseScript Parse(const std::string& script);

  // Replays every step on view, calling tick after each (and for `tick N`, N
  // times). Throws HostError for a point the view cannot receive, and for a
  // menu or file answer that names nothing the menu or panel offers or that
  // no menu or panel takes: each must be taken by the next step other than
  // move and tick.
  void Replay(EditorView& view, const std::function<void()>& tick) const;

  const std::vector<Step>& Steps() const { return mSteps; }

private:
  std::vector<Step> mSteps;
};
