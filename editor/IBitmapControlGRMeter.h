#pragma once

#include "editor/IBitmapControlExt.h"
#include "gui/RelaxedAtomic.h"

// A band's gain-reduction meter: one of three scale drawings (by the meter
// mode) under the coloured strip, of which the part between the 0 dB line
// and the value line is drawn. A press sends the command.
class IBitmapControlGRMeter : public IBitmapControlExt
{
public:
  static constexpr int kNumMeterModes = 3;

  // strip is the coloured strip; backgrounds are the scale drawings of the
  // three meter modes; minDb and maxDb the dB values at the strip's bottom
  // and top.
  IBitmapControlGRMeter(IPlugBase* plug, int x, int y, const IBitmap* strip, int commandId,
                        const IBitmap* backgrounds[kNumMeterModes], double minDb, double maxDb);

  // The strip and the three backgrounds.
  void Rescale(double sx, double sy) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  // Distance of 0 dB from the strip's top, in scaled strip pixels.
  int ZeroLine() const;
  // Distance of the value from the strip's top.
  int ValueLine() const;
  // The part of the strip drawn: between the zero and the value line, at
  // the control's top left. The source row is its distance from the top.
  IRECT StripRECT(int* srcY) const;
  // The background drawn now; null for a mode other than 0, 1 or 2.
  const IBitmap* Background() const;

  // Written by the plug-in's change handler, which may run on a host
  // thread while the editor draws.
  void SetMeterMode(int mode) { mMeterMode = mode; }
  int GetMeterMode() const { return mMeterMode; }
  int GetCommandId() const { return mCommandId; }

protected:
  struct BitmapPair
  {
    IBitmap mScaled;
    IBitmap mUnscaled;
  };

  int32_t mCommandId;
  BitmapPair mBackgrounds[kNumMeterModes];
  double mMinDb;
  double mMaxDb;
  RelaxedAtomic<int32_t> mMeterMode{0};
};
