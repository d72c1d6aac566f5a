/*
 * Draws a band's mode switch with a text label over its bitmap and turns mouse presses into a new
 * normalised value. A press goes through ClickValue, which either steps with ISwitchControl_Ext's
 * wrap rules or asks ToggleValue to work from the parameter's integer mode. The label style
 * follows the frame being shown. Rescale rebuilds both styles from their unscaled copies, so
 * repeated rescales never compound.
 */
#include "editor/ISwitchControl_ExtActive1.h"

#include "editor/EditorControlLayout.h"
#include "editor/ISwitchControl_Ext.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <cstring>

namespace
{
// The band's modes, as the parameter counts them.
enum EBandMode
{
  kBandOff = 0,
  kBandStatic = 1,
  kBandDynamic = 2
};
}  // namespace

ISwitchControl_ExtActive1::ISwitchControl_ExtActive1(IPlugBase* plug, int x, int y, int paramIdx,
                                                     const IBitmap* bitmap, const IText* active,
                                                     const IText* inactive, const char* label,
                                                     int blendMethod)
  : IBitmapControlExt(plug, x, y, paramIdx, bitmap, blendMethod),
    mInactiveText(*inactive),
    mInactiveTextUnscaled(*inactive),
    mActiveTextUnscaled(*active)
{
  mText = *active;
  // strncpy copies at most kLabelLen - 1 characters, and the last byte of mLabel stays zero from
  // its initializer. A long label is therefore cut but stays terminated.
  if (label)
    std::strncpy(mLabel, label, kLabelLen - 1);
}

void ISwitchControl_ExtActive1::Rescale(double sx, double sy)
{
  IBitmapControlExt::Rescale(sx, sy);
  // Sized from the unscaled copy and truncated. At sy 1.25 a 12-point style becomes 15, and an
  // 11-point one becomes 13 (13.75 truncated).
  mText = StyleWithSize(mActiveTextUnscaled, static_cast<int>(mActiveTextUnscaled.mSize * sy));
  mInactiveText =
    StyleWithSize(mInactiveTextUnscaled, static_cast<int>(mInactiveTextUnscaled.mSize * sy));
}

double ISwitchControl_ExtActive1::ToggleValue(int otherMode) const
{
  const IParam* param = (mPlug && mParamIdx >= 0) ? mPlug->GetParam(mParamIdx) : nullptr;
  // With no parameter, or with fewer than two frames, a toggle leaves the value unchanged.
  if (!param || mBitmap.N < 2)
    return mValue;
  const int mode = param->Int();
  // A band that is off goes to otherMode. Any other mode, including the other non-off mode, goes
  // to off, normalised by the parameter's own mapping.
  return param->ToNormalized(mode == kBandOff ? otherMode : kBandOff);
}

double ISwitchControl_ExtActive1::ClickValue(const IMouseMod& mod) const
{
  // Modifier combinations are tested before the plain left click, so Control wins when Control and
  // Option are both held.
  if (mod.L && mod.C)
    return ToggleValue(kBandStatic);
  if (mod.L && mod.A)
    return ToggleValue(kBandDynamic);
  if (mod.L)
    return ISwitchControl_Ext::NextState(mValue, mBitmap.N);
  if (mod.R)
    return ISwitchControl_Ext::PreviousState(mValue, mBitmap.N);
  return mValue;
}

void ISwitchControl_ExtActive1::OnMouseDown(int, int, IMouseMod* mod)
{
  if (mod)
    mValue = ClickValue(*mod);
  SetDirty(true);
}

void ISwitchControl_ExtActive1::OnMouseDblClick(int x, int y, IMouseMod* mod)
{
  OnMouseDown(x, y, mod);
}

const IText& ISwitchControl_ExtActive1::LabelStyle() const
{
  // Frame 1 gets the inactive style; every other frame uses the active style in mText.
  return Frame() == 1 ? mInactiveText : mText;
}

bool ISwitchControl_ExtActive1::Draw(IGraphics* graphics)
{
  IBitmapControlExt::Draw(graphics);
  // The member itself, so that it keeps the glyph font it finds.
  IText* style = Frame() == 1 ? &mInactiveText : &mText;
  // A local copy of mRECT is passed, so whatever DrawIText does with the rectangle leaves mRECT
  // unchanged.
  IRECT r = mRECT;
  return graphics->DrawIText(style, mLabel, &r, false);
}
