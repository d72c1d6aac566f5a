/*
 * Frequency bar: its text is the plain value with decimals chosen by magnitude, and its drawing
 * leaves out the bar and text while grayed.
 */
#include "editor/IParameterButton_ColoredBarHz.h"

#include "framework/IParam.h"

#include <cstdio>

IParameterButton_ColoredBarHz::IParameterButton_ColoredBarHz(
  IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* background, const IText* style,
  const IColor& barColor, bool drawBar, bool compact, bool ratioDisplay, int dragAxis,
  double gearing)
  : IKnobControlExt(plug, x, y, paramIdx, background, style, barColor, drawBar, compact,
                    ratioDisplay, dragAxis, gearing)
{
}

void IParameterButton_ColoredBarHz::FormatFrequency(double hz, char* out, size_t outSize)
{
  // For example, 56.25 shows as 56.250, 440 as 440.00, 2500 as 2500.0 and 12000 as 12000; negative
  // values fall into the three-decimal case.
  const int decimals = hz < 100.0 ? 3 : hz < 1000.0 ? 2 : hz < 10000.0 ? 1 : 0;
  std::snprintf(out, outSize, "%.*f", decimals, hz);
}

void IParameterButton_ColoredBarHz::NumberText(const IParam& param, char* out,
                                               size_t outSize) const
{
  FormatFrequency(param.Value(), out, outSize);
}

bool IParameterButton_ColoredBarHz::Draw(IGraphics* graphics)
{
  DrawBackground(graphics);
  // When grayed, it returns right after the background, so neither bar nor value text is drawn.
  if (mGrayed)
    return true;
  char text[128];
  ValueText(text, sizeof(text));
  DrawValue(graphics, &mText, mBarColor, text);
  return true;
}
