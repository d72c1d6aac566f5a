#pragma once

#include "editor/IKnobControlExt.h"

// A value bar showing the parameter's display text; its wheel moves the
// normalised value.
class IParameterButton_ColoredBar : public IKnobControlExt
{
public:
  IParameterButton_ColoredBar(IPlugBase* plug, int x, int y, int paramIdx,
                              const IBitmap* background, const IText* style,
                              const IColor& barColor, bool drawBar, bool compact,
                              bool ratioDisplay, int dragAxis, double gearing);
};
