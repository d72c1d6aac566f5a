#include "editor/IParameterButton_ColoredBarStepped.h"

#include "editor/EditorControlLayout.h"
#include "framework/IParam.h"
#include "gui/IGraphics.h"

#include <cmath>

IParameterButton_ColoredBarStepped::IParameterButton_ColoredBarStepped(
  IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* background, const IText* style,
  const IColor& barColor, bool drawBar, bool compact, bool ratioDisplay, int dragAxis,
  double gearing, int, double wheelStep, double wheelStepFine, double wheelStepCoarse)
  : IKnobControlExt(plug, x, y, paramIdx, background, style, barColor, drawBar, compact,
                    ratioDisplay, dragAxis, gearing),
    mWheelStep(wheelStep),
    mWheelStepFine(wheelStepFine),
    mWheelStepCoarse(wheelStepCoarse)
{
}

double IParameterButton_ColoredBarStepped::WheelTarget(double v, const IMouseMod& mod,
                                                       int d) const
{
  const double s = mod.S ? mWheelStepFine : mod.C ? mWheelStepCoarse : mWheelStep;
  const double n = std::floor(v / s + 0.5);
  return d * s + n * s;
}

void IParameterButton_ColoredBarStepped::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  const IParam* param = Param();
  if (!param)
    return;
  // The handler treats a change while the flag is set as a mouse edit. The
  // flag goes back to what it was: a wheel turn during a press elsewhere
  // must not end that press for the handler.
  IGraphics* graphics = EditorOf(mPlug);
  const bool wasDown = graphics && graphics->mMouseDown;
  if (graphics)
    graphics->mMouseDown = true;
  const double v = param->GetNonNormalized(mValue);
  mValue = param->ToNormalized(WheelTarget(v, mod ? *mod : IMouseMod(), d));
  SetDirty(true);
  if (graphics)
    graphics->mMouseDown = wasDown;
}
