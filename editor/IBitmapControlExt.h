#pragma once

#include "gui/IBitmap.h"
#include "gui/IControl.h"

// A bitmap control that follows the GUI scale: it keeps the image as loaded
// and draws a copy resampled at every rescale. It shows the frame of its
// value, and is the base of the editor's switches, buttons and meters.
class IBitmapControlExt : public IControl
{
public:
  // At (x, y) with the size of one frame; no parameter.
  IBitmapControlExt(IPlugBase* plug, int x, int y, const IBitmap* bitmap,
                    int blendMethod = IChannelBlend::kBlendNone);

  // The image at the new scale, from the image as loaded.
  void Rescale(double sx, double sy) override;
  // The frame of the value.
  bool Draw(IGraphics* graphics) override;

  // The frame (1-based) the value shows.
  int Frame() const;
  const IBitmap& GetBitmap() const { return mBitmap; }
  const IBitmap& GetBitmapUnscaled() const { return mBitmapUnscaled; }

protected:
  // Bound to paramIdx: the default is the parameter's.
  IBitmapControlExt(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap,
                    int blendMethod);

  IBitmap mBitmap;          // at the current scale: the one drawn
  IBitmap mBitmapUnscaled;  // as loaded: the source of every rescale
};
