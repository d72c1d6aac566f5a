#pragma once

#include "editor/IBitmapControlExt.h"
#include "gui/IText.h"

// A band's mode switch (Off, Static, Dynamic) with the band number drawn
// over it: in the inactive style while it shows its first frame (Off),
// else in the active style. A plain left click steps forward, a right click
// back; Control-click toggles Off and Static, Option-click Off and Dynamic,
// and either one turns a band in the other mode off.
class ISwitchControl_ExtActive1 : public IBitmapControlExt
{
public:
  static constexpr int kLabelLen = 24;  // terminator included

  ISwitchControl_ExtActive1(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                            const IText* active, const IText* inactive, const char* label,
                            int blendMethod = IChannelBlend::kBlendNone);

  // The bitmap and both styles.
  void Rescale(double sx, double sy) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  // The value (normalised) a press with these buttons and keys leads to.
  double ClickValue(const IMouseMod& mod) const;
  // The style the label is drawn in now.
  const IText& LabelStyle() const;
  const char* GetLabel() const { return mLabel; }

protected:
  // The value of a Control- or Option-click: the plain mode otherMode when
  // the band is off, else off.
  double ToggleValue(int otherMode) const;

  char mLabel[kLabelLen] = {};
  IText mInactiveText;
  IText mInactiveTextUnscaled;
  IText mActiveTextUnscaled;
};
