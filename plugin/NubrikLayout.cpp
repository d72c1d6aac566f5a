/*
 * Builds the text styles the editor shares and attaches controls with their tooltips. Each style
 * is a Verdana IText made by Style, which also sets the vertical alignment that the constructor
 * does not take. Attach gives a tooltip only when the control got a non-negative index and a
 * tooltip was passed.
 */
#include "plugin/NubrikLayout.h"

#include "gui/IControl.h"
#include "gui/IGraphics.h"

namespace NubrikLayout
{
namespace
{
IText Style(int size, const IColor& color, int style, int align, int vAlign, int quality = IText::kQualityDefault)
{
  IText t(size, color, "Verdana", style, align, 0, quality);
  t.mVAlign = vAlign;
  return t;
}
}  // namespace

IText BarStyle()
{
  return Style(13, kColorWhite, IText::kStyleNormal, IText::kAlignCenter, IText::kVAlignMiddle);
}

IText BandNumberActiveStyle()
{
  return Style(15, kColorBlack, IText::kStyleBold, IText::kAlignCenter, IText::kVAlignMiddle);
}

IText BandNumberInactiveStyle()
{
  return Style(15, kColorGray, IText::kStyleBold, IText::kAlignCenter, IText::kVAlignMiddle);
}

IText BandMeterTextStyle()
{
  return Style(13, kColorWhite, IText::kStyleNormal, IText::kAlignCenter, IText::kVAlignTop);
}

IText MainMeterTextStyle()
{
  return Style(13, kColorWhite, IText::kStyleNormal, IText::kAlignFar, IText::kVAlignMiddle);
}

IText PresetNameStyle()
{
  // The only style here with ClearType quality and a custom grey colour.
  return Style(23, IColor(255, 129, 129, 129), IText::kStyleBold, IText::kAlignCenter, IText::kVAlignTop,
               IText::kQualityClearType);
}

int Attach(IGraphics* g, IControl* control, const char* tooltip)
{
  const int idx = g->AttachControl(control);
  if (idx >= 0 && tooltip)
    control->SetTooltip(tooltip, kTooltipMaxLen);
  return idx;
}
}  // namespace NubrikLayout
