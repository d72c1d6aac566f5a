/*
 * Builds one value-bar control and attaches it to the editor. Every kind shares the
 * simple-parameter background, the layout's bar text style, vertical drag with gearing 8 and the
 * same drawing flags. Only the class chosen by bar.kind, the position, the parameter, the colour
 * and the tooltip differ, and the stepped kind also takes the wheel steps below.
 * NubrikLayout::Attach adds the control with its tooltip and gives the index that AttachBar
 * returns.
 */
#include "plugin/NubrikValueBars.h"

#include "editor/EditorBitmaps.h"
#include "editor/IKnobControlExt.h"
#include "editor/IParameterButton_ColoredBar.h"
#include "editor/IParameterButton_ColoredBarHz.h"
#include "editor/IParameterButton_ColoredBarStepped.h"
#include "plugin/NubrikLayout.h"

namespace NubrikValueBars
{
namespace
{
constexpr bool kDrawBar = true;
constexpr bool kCompact = false;
constexpr bool kRatioDisplay = false;
constexpr double kGearing = 8.0;
// The stepped bars' spare argument, and their wheel steps without a key,
// with Shift and with Control.
constexpr int kSteppedSpare = 30;
// Wheel amounts in the parameter's plain units: 1 per step with no key, 0.1 with Shift and 3 with
// Control.
constexpr double kWheelStep = 1.0;
constexpr double kWheelStepFine = 0.1;
constexpr double kWheelStepCoarse = 3.0;
}  // namespace

int AttachBar(IGraphics* g, IPlugBase* plug, const Bar& bar)
{
  const IBitmap background = LoadEditorBitmap(g, kImgSimpleParameter);
  const IText style = NubrikLayout::BarStyle();
  const int axis = IKnobControlExt::kDragVertical;
  IControl* control = nullptr;
  switch (bar.kind)
  {
    case EBar::kPlain:
      control = new IParameterButton_ColoredBar(plug, bar.x, bar.y, bar.paramIdx, &background, &style, bar.color,
                                                kDrawBar, kCompact, kRatioDisplay, axis, kGearing);
      break;
    case EBar::kHz:
      control = new IParameterButton_ColoredBarHz(plug, bar.x, bar.y, bar.paramIdx, &background, &style, bar.color,
                                                  kDrawBar, kCompact, kRatioDisplay, axis, kGearing);
      break;
    case EBar::kStepped:
      control = new IParameterButton_ColoredBarStepped(plug, bar.x, bar.y, bar.paramIdx, &background, &style,
                                                       bar.color, kDrawBar, kCompact, kRatioDisplay, axis, kGearing,
                                                       kSteppedSpare, kWheelStep, kWheelStepFine, kWheelStepCoarse);
      break;
  }
  return NubrikLayout::Attach(g, control, bar.tooltip);
}
}  // namespace NubrikValueBars
