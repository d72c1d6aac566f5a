/*
 * A knob drawn as a background bitmap with the parameter's value as text and, optionally, as a
 * horizontal bar filled in proportion to the value. Drags along the chosen axis and wheel turns
 * change mValue by steps that Shift makes finer and Control makes coarser. Alt resets to the
 * default, and a right click opens a text prompt. The displayed text comes from mDisplayParam's
 * host display, and with ratio display it becomes "N : 1", or "inf" at the maximum.
 */
#include "editor/IKnobControlExt.h"

#include "editor/EditorControlLayout.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <cstdio>
#include <cstring>

namespace
{
// Shift makes a drag ten times finer, Control twice as coarse.
constexpr double kFineGearing = 10.0;
constexpr double kCoarseGearing = 0.5;
// Wheel steps of the normalised value: plain, Shift, Control.
constexpr double kWheelStep = 0.01;
constexpr double kWheelStepFine = 0.001;
constexpr double kWheelStepCoarse = 0.05;
// Grayed out, bar and text draw at this alpha.
constexpr int kGrayedAlpha = 128;
}  // namespace

IKnobControlExt::IKnobControlExt(IPlugBase* plug, int x, int y, int paramIdx,
                                 const IBitmap* background, const IText* style,
                                 const IColor& barColor, bool drawBar, bool compact,
                                 bool ratioDisplay, int dragAxis, double gearing)
  : IControl(plug, paramIdx, IChannelBlend(IChannelBlend::kBlendNone),
             FrameLayout(x, y, *background)),
    mDragAxis(dragAxis),
    mGearing(5.0 * gearing),
    mBitmap(*background),
    mBitmapUnscaled(*background),
    mTextUnscaled(*style),
    mRatioDisplay(ratioDisplay),
    mDrawBar(drawBar),
    mBarColor(barColor),
    mDisplayParam(paramIdx)
{
  const IRECT& r = mRECT;
  mBackgroundRECT = r;
  if (compact)
  {
    // Compact controls get a tighter prompt and text area. For example, a 60 x 40 control at (0,
    // 0) has text at (2, 7, 58, 33), and at (2, 9, 58, 29) when not compact.
    mPromptRECT = IRECT(r.L + 2, r.T + 5, r.R - 2, r.B - 7);
    mTextRECT = IRECT(r.L + 2, r.T + 7, r.R - 2, r.B - 7);
  }
  else
  {
    mPromptRECT = mTextRECT = IRECT(r.L + 2, r.T + 9, r.R - 2, r.B - 11);
  }
  // The bar is inset 8 pixels at the sides and 10 at the top and bottom.
  mBarRECT = IRECT(r.L + 8, r.T + 10, r.R - 8, r.B - 10);
  // The unscaled copies are the base that Rescale scales from each time.
  mBackgroundRECTUnscaled = mBackgroundRECT;
  mPromptRECTUnscaled = mPromptRECT;
  mTextRECTUnscaled = mTextRECT;
  mBarRECTUnscaled = mBarRECT;

  // The drawn text is one point smaller than the given style.
  mText = StyleWithSize(*style, style->mSize - 1);
  mDisablePrompt = false;
}

const IParam* IKnobControlExt::Param() const
{
  // A negative display index gives no parameter, so the knob then draws no text and no bar.
  return (mPlug && mDisplayParam >= 0) ? mPlug->GetParam(mDisplayParam) : nullptr;
}

void IKnobControlExt::Rescale(double sx, double sy)
{
  IResize::Rescale(sx, sy);
  IGraphics* graphics = EditorOf(mPlug);
  mBitmap = RescaledBitmap(graphics, mBitmapUnscaled, sx, sy);
  // The inner rectangles follow the editor's GUI scale, which the layout
  // sets before it rescales.
  const double gx = graphics ? graphics->mGUIScaleX : sx;
  const double gy = graphics ? graphics->mGUIScaleY : sy;
  mBackgroundRECT = ScaleRECT(mBackgroundRECTUnscaled, gx, gy);
  mPromptRECT = ScaleRECT(mPromptRECTUnscaled, gx, gy);
  mTextRECT = ScaleRECT(mTextRECTUnscaled, gx, gy);
  mBarRECT = ScaleRECT(mBarRECTUnscaled, gx, gy);
  // Text size follows sy alone.
  mText = StyleWithSize(mTextUnscaled, static_cast<int>(mTextUnscaled.mSize * sy));
}

void IKnobControlExt::OnMouseDown(int x, int y, IMouseMod* mod)
{
  const IMouseMod m = mod ? *mod : IMouseMod();
  if (m.A)
  {
    const double def = mDefaultValue;
    // A negative default means there is none, so Alt then leaves the value unchanged. Either way
    // the press starts no drag.
    if (def >= 0.0)
    {
      mValue = def;
      SetDirty(true);
    }
    return;
  }
  if (m.R)
  {
    PromptUserInputInRect(&mPromptRECT);
    return;
  }
  if (IGraphics* graphics = EditorOf(mPlug))
    graphics->HideMouseCursor();
  // Leaves the value as it is but hands it to the plug-in once.
  OnMouseDrag(x, y, 0, 0, mod);
}

void IKnobControlExt::OnMouseUp(int, int, IMouseMod*)
{
  if (IGraphics* graphics = EditorOf(mPlug))
    graphics->ShowMouseCursor();
}

double IKnobControlExt::DragDelta(int dX, int dY, const IMouseMod& mod) const
{
  double g = mGearing;
  if (mod.S)
    g *= kFineGearing;
  else if (mod.C)
    g *= kCoarseGearing;
  if (mDragAxis == kDragVertical)
    return (-dY / static_cast<double>(mRECT.H())) / g;
  return (-dX / static_cast<double>(mRECT.W())) / g;
}

void IKnobControlExt::OnMouseDrag(int, int, int dX, int dY, IMouseMod* mod)
{
  mValue += DragDelta(dX, dY, mod ? *mod : IMouseMod());
  SetDirty(true);
}

double IKnobControlExt::WheelDelta(const IMouseMod& mod, int d)
{
  if (mod.S)
    return d * kWheelStepFine;
  if (mod.C)
    return d * kWheelStepCoarse;
  // For example, d = 3 gives 0.03 plain, 0.003 with Shift and 0.15 with Control. Shift takes
  // precedence over Control.
  return d * kWheelStep;
}

void IKnobControlExt::OnMouseWheel(int, int, IMouseMod* mod, int d)
{
  mValue += WheelDelta(mod ? *mod : IMouseMod(), d);
  SetDirty(true);
}

IRECT IKnobControlExt::BarFillRECT() const
{
  // The width is truncated. For example, a 44-pixel bar at value 0.5 fills 22 pixels, and any
  // width below 1 gives an empty rectangle, which draws nothing.
  const int w = static_cast<int>(mBarRECT.W() * mValue);
  if (w == 0)
    return IRECT();
  return IRECT(mBarRECT.L, mBarRECT.T, mBarRECT.L + w, mBarRECT.B);
}

void IKnobControlExt::NumberText(const IParam& param, char* out, size_t outSize) const
{
  param.GetDisplayForHost(param.Value(), false, out, outSize, true);
}

void IKnobControlExt::ValueText(char* out, size_t outSize) const
{
  out[0] = '\0';
  const IParam* param = Param();
  if (!param)
    return;
  NumberText(*param, out, outSize);
  if (!mRatioDisplay || !out[0])
    return;
  if (param->Value() == param->GetMax())
    std::snprintf(out, outSize, "inf");
  else
    std::strncat(out, " : 1", outSize - std::strlen(out) - 1);
}

void IKnobControlExt::DrawBackground(IGraphics* graphics)
{
  graphics->DrawBitmapState(&mBitmap, &mBackgroundRECT, 1, &mBlend);
}

void IKnobControlExt::DrawValue(IGraphics* graphics, IText* style, const IColor& barColor,
                                const char* text)
{
  // Empty text skips the bar too, so a knob without a parameter shows only its background.
  if (!text[0])
    return;
  if (mDrawBar)
  {
    const IRECT fill = BarFillRECT();
    if (!fill.Empty())
      graphics->FillRoundRect(&barColor, &fill, &mBlend, 0, true);
  }
  IRECT r = mTextRECT;
  graphics->DrawIText(style, text, &r, false);
}

bool IKnobControlExt::Draw(IGraphics* graphics)
{
  DrawBackground(graphics);
  // The live style itself while it is not faded, so that it keeps the glyph
  // font it finds.
  IText* style = &mText;
  IText faded;
  IColor bar = mBarColor;
  if (mGrayed)
  {
    // The fade is applied to a copy, so mText keeps its colour. The bar colour is already a copy,
    // so the grayed alpha never reaches mBarColor.
    faded = mText;
    faded.mColor.A = bar.A = kGrayedAlpha;
    style = &faded;
  }
  char text[128];
  ValueText(text, sizeof(text));
  DrawValue(graphics, style, bar, text);
  return true;
}
