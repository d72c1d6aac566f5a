/*
 * Implements the gain-reduction meter. Each of the three mode backgrounds is kept both as loaded
 * and scaled, and is rescaled together with the strip. Draw lays down the background of the
 * current meter mode and then the part of the strip between the 0 dB row and the value row. The
 * mode is read from an atomic that the plug-in's handler writes.
 */
#include "editor/IBitmapControlGRMeter.h"

#include "editor/EditorControlLayout.h"
#include "gui/IGraphics.h"

#include <algorithm>

IBitmapControlGRMeter::IBitmapControlGRMeter(IPlugBase* plug, int x, int y, const IBitmap* strip,
                                             int commandId,
                                             const IBitmap* backgrounds[kNumMeterModes],
                                             double minDb, double maxDb)
  : IBitmapControlExt(plug, x, y, strip), mCommandId(commandId), mMinDb(minDb), mMaxDb(maxDb)
{
  for (int i = 0; i < kNumMeterModes; ++i)
    mBackgrounds[i] = {*backgrounds[i], *backgrounds[i]};
}

void IBitmapControlGRMeter::Rescale(double sx, double sy)
{
  IBitmapControlExt::Rescale(sx, sy);
  IGraphics* graphics = EditorOf(mPlug);
  for (BitmapPair& bg : mBackgrounds)
    bg.mScaled = RescaledBitmap(graphics, bg.mUnscaled, sx, sy);
}

void IBitmapControlGRMeter::OnMouseDown(int, int, IMouseMod*)
{
  SendCommand(mPlug, mCommandId);
}

int IBitmapControlGRMeter::ZeroLine() const
{
  // In double precision as it stands: for -60 .. 12 dB over 216 pixels this
  // is 35, the row the value line of 0 dB reduction also falls on.
  return static_cast<int>((mMinDb / (mMaxDb - mMinDb) + 1.0) * mBitmap.H);
}

int IBitmapControlGRMeter::ValueLine() const
{
  // Value 1 is the top row and 0 the bottom; e.g. value 0.5 over 216 pixels gives row 108.
  return static_cast<int>((1.0 - mValue) * mBitmap.H);
}

IRECT IBitmapControlGRMeter::StripRECT(int* srcY) const
{
  // Either line can lie above the other, so min and max put the rectangle in order; for -60 .. 12
  // dB over 216 pixels, a value of 0.5 draws rows 35 .. 108 from source row 35.
  const int z = ZeroLine();
  const int v = ValueLine();
  *srcY = std::min(v, z);
  return IRECT(mRECT.L, mRECT.T + std::min(v, z), mRECT.L + mBitmap.W, mRECT.T + std::max(v, z));
}

const IBitmap* IBitmapControlGRMeter::Background() const
{
  // The mode is read once into a local, so the range check and the index use the same mode even if
  // the handler writes a new one in between.
  const int mode = mMeterMode;
  return (mode >= 0 && mode < kNumMeterModes) ? &mBackgrounds[mode].mScaled : nullptr;
}

bool IBitmapControlGRMeter::Draw(IGraphics* graphics)
{
  if (const IBitmap* bg = Background())
    graphics->DrawBitmap(bg, &mRECT, 0, 0, &mBlend);
  int srcY = 0;
  const IRECT strip = StripRECT(&srcY);
  graphics->DrawBitmap(&mBitmap, &strip, 0, srcY, &mBlend);
  return true;
}
