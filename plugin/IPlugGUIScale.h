#pragma once

#include <atomic>

// GUI scale state of the plug-in: the handler sets a pending scale (on
// whatever thread changes the parameter), the GUI timer performs the resize
// on the editor's thread. The scale is stored before the pending flag.
class IPlugGUIScale
{
public:
  bool mResizeEnabled = false;  // editor thread only
  std::atomic<bool> mResizePending{false};
  double mRefWidth = 1060.0;
  double mRefHeight = 696.0;
  std::atomic<double> mScaleX{1.0};
  std::atomic<double> mScaleY{1.0};
  double mDefaultScale = 1.0;
  double mMinScale = 0.5;
  double mMaxScale = 2.0;
};
