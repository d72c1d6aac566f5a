#pragma once

// GUI scale state of the plug-in: the handler sets a pending scale, the GUI
// timer performs the resize.
class IPlugGUIScale
{
public:
  bool mResizeEnabled = false;
  bool mResizePending = false;
  double mRefWidth = 1060.0;
  double mRefHeight = 696.0;
  double mScaleX = 1.0;
  double mScaleY = 1.0;
  double mDefaultScale = 1.0;
  double mMinScale = 0.5;
  double mMaxScale = 2.0;
};
