#pragma once

#include "gui/IControl.h"
#include "gui/IGraphics.h"

#include <string>
#include <vector>

// A control that records what the editor does to it: every draw (with the
// clip of the pass) into a log the test shares between controls, idle calls
// and its destruction. It can ask for another frame while drawing.
class TestControl : public IControl
{
public:
  struct Log
  {
    std::vector<std::string> draws;  // names, in drawing order
    std::vector<IRECT> clips;        // the editor's draw rectangle at each draw
    int destroyed = 0;
  };

  TestControl(IPlugBase* plug, const IRECT& r, int paramIdx = -1, const char* name = "",
              Log* log = nullptr)
    : IControl(plug, r, paramIdx), mName(name), mLog(log)
  {
  }
  TestControl(IPlugBase* plug, int paramIdx, const IRECTResize& layout, const char* name = "",
              Log* log = nullptr)
    : IControl(plug, paramIdx, IChannelBlend(), layout), mName(name), mLog(log)
  {
  }
  ~TestControl() override
  {
    if (mLog)
      ++mLog->destroyed;
  }

  bool Draw(IGraphics* graphics) override
  {
    ++mDraws;
    if (mLog)
    {
      mLog->draws.push_back(mName);
      mLog->clips.push_back(graphics->GetDrawRECT());
    }
    if (mRedrawWhileDrawing)
      mRedraw = true;
    return true;
  }
  void OnGUIIdle() override { ++mIdles; }

  // Test access to the control's own state.
  using IControl::mDefaultValue;
  using IControl::mDirty;
  using IControl::mRedraw;
  using IControl::mValue;

  std::string mName;
  Log* mLog;
  int mDraws = 0;
  int mIdles = 0;
  bool mRedrawWhileDrawing = false;
};
