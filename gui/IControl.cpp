/*
 * Base control behaviour: the value, the dirty and redraw flags that drawing reads, pushing user
 * changes to the plug-in and to linked display controls, the value prompt and aux parameters.
 * User-side changes go through SetDirty(true), which clamps the value, marks the control and sends
 * it to the plug-in. Plug-side changes use SetDirty(false) plus mRedraw, so nothing is sent back.
 */
#include "gui/IControl.h"

#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "framework/TextUtils.h"
#include "gui/IGraphics.h"
#include "gui/ITextHolderControl.h"

#include <algorithm>

namespace
{
// The opacity of a grayed-out control's drawing.
constexpr float kGrayedWeight = 0.25f;
constexpr float kNormalWeight = 1.0f;

// The default prompt box: 40 x 16 around the control's centre.
constexpr int kPromptHalfWidth = 20;
constexpr int kPromptHalfHeight = 8;

IRECT LayoutRECT(const IRECTResize& layout)
{
  // Right is L + W and bottom is T + H, so L 10 with W 40 gives R 50.
  return IRECT(layout.L.mValue, layout.T.mValue, layout.L.mValue + layout.W.mValue,
               layout.T.mValue + layout.H.mValue);
}

// The text a display control shows for a parameter: its display (with the
// parameter's display texts), a blank, its label.
void ValueDisplayText(const IParam& param, WDL_String* out)
{
  char display[128];
  param.GetDisplayForHost(param.Value(), false, display);
  out->Set(display);
  out->Append(" ");
  out->Append(param.GetLabelForHost());
}
}  // namespace

IControl::IControl(IPlugBase* plug, int paramIdx, IChannelBlend blend, const IRECTResize& layout)
  : IResize(layout, true),
    mPlug(plug),
    mRECT(LayoutRECT(layout)),
    mTargetRECT(mRECT),
    mParamIdx(paramIdx),
    mBlend(blend)
{
  // The normalized default of the parameter, or -1 when there is none.
  mDefaultValue = ParamDefault();
}

IControl::IControl(IPlugBase* plug, const IRECT& rect, int paramIdx, IChannelBlend blend)
  : IResize(IRECTResize(), false),
    mPlug(plug),
    mRECT(rect),
    mTargetRECT(rect),
    mParamIdx(paramIdx),
    mBlend(blend)
{
  mDefaultValue = ParamDefault();
}

IControl::~IControl() = default;

void IControl::SetTooltip(const char* text, int maxLen)
{
  // A positive maxLen limits the copy to the byte count Utf8PrefixBytes returns; otherwise 0 goes
  // to Set.
  mTooltip.Set(text, maxLen > 0 ? int(Utf8PrefixBytes(text, size_t(maxLen))) : 0);
}

double IControl::ParamDefault() const
{
  // An index the plug-in does not have counts as no parameter for the
  // default, rather than reading past its list.
  const IParam* param = (mPlug && mParamIdx >= 0) ? mPlug->GetParam(mParamIdx) : nullptr;
  return param ? param->ToNormalized(param->GetDefault()) : -1.0;
}

void IControl::OnMouseDown(int, int, IMouseMod* mod)
{
  if (mod && mod->R)
    PromptUserInput();
}

void IControl::OnMouseUp(int, int, IMouseMod*) {}

void IControl::OnMouseDrag(int, int, int, int, IMouseMod*) {}

void IControl::OnMouseDblClick(int, int, IMouseMod*)
{
  const double def = mDefaultValue;
  // A negative default means none is known, so the double click leaves the value unchanged.
  if (def < 0.0)
    return;
  mValue = def;
  SetDirty(true);
}

void IControl::OnMouseWheel(int, int, IMouseMod*, int) {}

bool IControl::OnKeyDown(int, int, int)
{
  return false;
}

void IControl::OnMouseOver(int, int, IMouseMod*) {}

void IControl::OnMouseOut() {}

void IControl::OnDrop(const char*) {}

void IControl::SetValueFromPlug(double normalized)
{
  // The first value from the plug-in becomes the default when none was found at construction.
  if (mDefaultValue < 0.0)
  {
    mValue = normalized;
    mDefaultValue = normalized;
  }
  // An equal value causes no redraw; SetDirty(false) never sends the value back to the plug-in.
  if (normalized != mValue)
  {
    mValue = normalized;
    SetDirty(false);
    mRedraw = true;
  }
}

double IControl::GetValue()
{
  return mValue;
}

void IControl::SetValueFromUserInput(double normalized)
{
  if (normalized == mValue)
    return;
  mValue = normalized;
  SetDirty(true);
  mRedraw = true;
}

void IControl::SetDefaultValue(double normalized)
{
  mDefaultValue = normalized;
}

void IControl::SetTargetAndDrawRECTs(IRECT r)
{
  mRECT = mTargetRECT = r;
}

void IControl::TextFromTextEntry(const char*) {}

void IControl::Hide(bool hide)
{
  mHide = hide;
  mRedraw = true;
  SetDirty(false);
}

void IControl::ExcludeFromDraw(bool exclude)
{
  mExcludeFromDraw = exclude;
  mRedraw = true;
  SetDirty(false);
}

void IControl::GrayOut(bool gray)
{
  mGrayed = gray;
  // Unlike SetGrayLook, this also records the grayed state in mGrayed.
  mBlend.mWeight = gray ? kGrayedWeight : kNormalWeight;
  SetDirty(false);
}

void IControl::SetGrayLook(bool gray)
{
  mBlend.mWeight = gray ? kGrayedWeight : kNormalWeight;
  SetDirty(false);
}

bool IControl::IsHit(int x, int y)
{
  return mTargetRECT.Contains(x, y);
}

void IControl::SetDirty(bool pushParamToPlug)
{
  // min/max rather than std::clamp: limits set the wrong way round give the
  // upper one instead of undefined behaviour.
  mValue = std::min(std::max(double(mValue), mClampLo), mClampHi);
  mDirty = true;
  // By now the value is clamped, so 1.3 with limits 0 and 1 has become 1. Pushing needs the flag,
  // a plug-in and a parameter index.
  if (!pushParamToPlug || !mPlug || mParamIdx < 0)
    return;
  mPlug->SetParameterFromGUI(mParamIdx, mValue);
  const IParam* param = mPlug->GetParam(mParamIdx);
  // Without the parameter object the linked display controls are left as they were.
  if (!param)
    return;
  if (mValDisplayControl)
  {
    WDL_String text;
    ValueDisplayText(*param, &text);
    mValDisplayControl->SetTextFromPlug(text.Get());
  }
  if (mNameDisplayControl)
    mNameDisplayControl->SetTextFromPlug(param->GetNameForHost());
}

void IControl::SetClean()
{
  // A redraw requested since the last pass keeps the control dirty for one more pass.
  mDirty = bool(mRedraw);
  mRedraw = false;
}

bool IControl::IsDirty()
{
  return mDirty;
}

void IControl::OnGUIIdle() {}

void IControl::SetAuxParamValueFromPlug(int auxIdx, double normalized)
{
  AuxParam* aux = GetAuxParam(auxIdx);
  if (!aux || aux->mValue == normalized)
    return;
  aux->mValue = normalized;
  SetDirty(false);
  mRedraw = true;
}

IGraphics* IControl::PromptingGraphics() const
{
  // Prompting needs a valid parameter, an enabled prompt and a plug-in; the plug-in's GUI receives
  // the prompt.
  if (mParamIdx < 0 || mDisablePrompt || !mPlug || !mPlug->GetParam(mParamIdx))
    return nullptr;
  return mPlug->GetGUI();
}

IRECT IControl::PromptRECT(bool hasDisplayTexts) const
{
  if (hasDisplayTexts)
    return mRECT;
  // For a rectangle 0..100 by 0..40 the centre is (50, 20), giving the box 30, 12, 70, 28.
  const int cx = static_cast<int>((mRECT.L + mRECT.R) * 0.5);
  const int cy = static_cast<int>((mRECT.T + mRECT.B) * 0.5);
  return IRECT(cx - kPromptHalfWidth, cy - kPromptHalfHeight, cx + kPromptHalfWidth,
               cy + kPromptHalfHeight);
}

void IControl::PromptUserInput()
{
  IGraphics* graphics = PromptingGraphics();
  if (!graphics)
    return;
  IParam* param = mPlug->GetParam(mParamIdx);
  // A parameter with display texts is prompted over the whole control; any other gets the small
  // centred box.
  IRECT r = PromptRECT(param->GetNDisplayTexts() > 0);
  graphics->PromptUserInput(this, param, &r);
  mRedraw = true;
}

void IControl::PromptUserInputInRect(IRECT* rect)
{
  IGraphics* graphics = PromptingGraphics();
  if (!graphics)
    return;
  graphics->PromptUserInput(this, mPlug->GetParam(mParamIdx), rect);
  mRedraw = true;
}

IControl::AuxParam* IControl::GetAuxParam(int idx)
{
  // An index outside the list yields null rather than an out-of-range access.
  return (idx >= 0 && idx < NAuxParams()) ? &mAuxParams[static_cast<size_t>(idx)] : nullptr;
}

int IControl::AuxParamIdx(int paramIdx) const
{
  // Returns the first aux entry for the parameter, or -1 when none refers to it.
  for (int i = 0; i < NAuxParams(); ++i)
    if (mAuxParams[static_cast<size_t>(i)].mParamIdx == paramIdx)
      return i;
  return -1;
}

void IControl::AddAuxParam(int paramIdx)
{
  // Until the plug-in sets it, an aux value reads as the parameter's
  // current value (0 without a parameter).
  const IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
  mAuxParams.emplace_back(paramIdx, param ? param->GetNormalized() : 0.0);
  // The attached control is asked to reindex its parameter controls once the list has grown.
  if (mAttachedTo)
    mAttachedTo->ReindexParamControls();
}

void IControl::SetAllAuxParamsFromGUI()
{
  if (!mPlug)
    return;
  // Sends every aux value in the order the aux parameters were added.
  for (const AuxParam& aux : mAuxParams)
    mPlug->SetParameterFromGUI(aux.mParamIdx, aux.mValue);
}

void IControl::SetValueFromParam()
{
  const IParam* param = (mPlug && mParamIdx >= 0) ? mPlug->GetParam(mParamIdx) : nullptr;
  if (!param)
    return;
  // Reads the value without SetDirty, so it is neither clamped nor sent back; mRedraw alone
  // schedules the draw.
  mValue = param->GetNormalized();
  mRedraw = true;
}
