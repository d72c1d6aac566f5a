#pragma once

#include "editor/IKnobControlExt.h"

#include <cstddef>

// A frequency bar: the plain value with fewer decimals the larger it is
// (three below 100, none from 10000 on). Grayed out it shows only its
// background.
class IParameterButton_ColoredBarHz : public IKnobControlExt
{
public:
  IParameterButton_ColoredBarHz(IPlugBase* plug, int x, int y, int paramIdx,
                                const IBitmap* background, const IText* style,
                                const IColor& barColor, bool drawBar, bool compact,
                                bool ratioDisplay, int dragAxis, double gearing);

  bool Draw(IGraphics* graphics) override;

  // The text of a frequency.
  static void FormatFrequency(double hz, char* out, size_t outSize);

protected:
  void NumberText(const IParam& param, char* out, size_t outSize) const override;
};
