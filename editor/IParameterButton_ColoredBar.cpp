/*
 * Only the constructor, which hands every argument unchanged to IKnobControlExt and stores nothing
 * itself; dragging, wheel, text and drawing all come from the base class.
 */
#include "editor/IParameterButton_ColoredBar.h"

IParameterButton_ColoredBar::IParameterButton_ColoredBar(IPlugBase* plug, int x, int y,
                                                         int paramIdx, const IBitmap* background,
                                                         const IText* style,
                                                         const IColor& barColor, bool drawBar,
                                                         bool compact, bool ratioDisplay,
                                                         int dragAxis, double gearing)
  : IKnobControlExt(plug, x, y, paramIdx, background, style, barColor, drawBar, compact,
                    ratioDisplay, dragAxis, gearing)
{
}
