/*
 * Derives every metric from the scale factors. Font sizes and the handle radius follow sy, and the
 * other distances follow sx; each is truncated toward zero, so font 12 at 1.3 becomes 15. Label
 * widths come from measuring sample strings at the already scaled font size.
 */
#include "editor/ScopeTextMetrics.h"

namespace
{
int Scaled(double pixels, double scale)
{
  return static_cast<int>(pixels * scale);
}
}  // namespace

void ScopeTextMetrics::Update(double sx, double sy, const ScopeTextMeasure& measure)
{
  mFontSize = Scaled(12.0, sy);
  // Without a measure function, the three widths are 0.
  mLevelLabelW = measure ? measure("-144", mFontSize) : 0;
  mGainLabelW = measure ? measure("-48", mFontSize) : 0;
  mGainReadoutW = measure ? measure("-48.0", mFontSize) : 0;
  mSheetFontSize = Scaled(15.0, sy);
  mHandleRadius = Scaled(7.0, sy);
  // The diameter is taken from the truncated radius, so it is always even: radius 7 at 1.3 gives
  // 9, and diameter 18.
  mHandleDiameter = 2 * mHandleRadius;
  mShadowDepth = Scaled(32.0, sx);
  mPreStripOffset = Scaled(67.0, sx);
  mPostStripOffset = Scaled(48.0, sx);
  mStripHeight = Scaled(16.0, sx);
  mTrackerFontSize = Scaled(20.0, sy);
  mTrackerRightMargin = Scaled(32.0, sx);
  mBoxMargin = Scaled(5.0, sx);
  mTrackerGap = Scaled(10.0, sx);
  mBandLabelHeight = Scaled(15.0, sx);
  mBlackKeyHeight = Scaled(10.0, sx);
  mSheetLabelW = Scaled(20.0, sx);
  mSheetLabelH = Scaled(12.0, sx);
  mCurveThickness = Scaled(2.0, sx);
  mShadowOffset = Scaled(2.0, sx);
  mTriangleSize = Scaled(7.0, sx);
}
