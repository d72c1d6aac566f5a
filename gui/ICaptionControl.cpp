/*
 * Shows its parameter's display text, rebuilt before each draw, and opens the value prompt on a
 * left, right or double click.
 */
#include "gui/ICaptionControl.h"

#include "framework/IParam.h"
#include "framework/IPlugBase.h"

ICaptionControl::ICaptionControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IText* style,
                                 bool showParamLabel)
  : ITextControl(plug, rect, style, ""), mShowParamLabel(showParamLabel)
{
  // Set in the body after the base constructors have run, so the default the base computed does
  // not come from this parameter.
  mParamIdx = paramIdx;
}

void ICaptionControl::OnMouseDown(int, int, IMouseMod* mod)
{
  // A click with no modifier data, or with neither button flag set, does nothing.
  if (mod && (mod->L || mod->R))
    PromptUserInput();
}

void ICaptionControl::OnMouseDblClick(int, int, IMouseMod*)
{
  PromptUserInput();
}

void ICaptionControl::UpdateCaption()
{
  const IParam* param = (mPlug && mParamIdx >= 0) ? mPlug->GetParam(mParamIdx) : nullptr;
  if (!param)
    return;
  char display[128];
  param->GetDisplayForHost(param->Value(), false, display);
  mStr.Set(display);
  if (mShowParamLabel)
  {
    mStr.Append(" ");
    mStr.Append(param->GetLabelForHost());
  }
}

bool ICaptionControl::Draw(IGraphics* graphics)
{
  // Rebuilding before every draw lets the caption follow the parameter without a separate update
  // call.
  UpdateCaption();
  return ITextControl::Draw(graphics);
}
