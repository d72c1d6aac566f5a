#include "gui/IKnobLineControl.h"

#include "gui/IGraphics.h"

IKnobLineControl::IKnobLineControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IColor* color,
                                   double innerRadius, double outerRadius, float minAngle, float maxAngle,
                                   EDirection direction, double gearing)
  : IKnobControl(plug, rect, paramIdx, direction, gearing),
    mColor(*color),
    mMinAngle(minAngle),
    mMaxAngle(maxAngle),
    mInnerRadius(static_cast<float>(innerRadius)),
    mOuterRadius(static_cast<float>(outerRadius == 0.0 ? rect.W() * 0.5 : outerRadius))
{
  mBlend = IChannelBlend(IChannelBlend::kBlendClobber);
}

float IKnobLineControl::Angle() const
{
  return mMinAngle + static_cast<float>(mValue) * (mMaxAngle - mMinAngle);
}

bool IKnobLineControl::Draw(IGraphics* graphics)
{
  const float cx = (mRECT.L + mRECT.R) * 0.5f;
  const float cy = (mRECT.T + mRECT.B) * 0.5f;
  return graphics->DrawRadialLine(&mColor, cx, cy, Angle(), mInnerRadius, mOuterRadius, &mBlend, true);
}
