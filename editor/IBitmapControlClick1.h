#pragma once

#include "editor/IBitmapControlExt.h"

// A level bar: a background drawing with the part of the coloured strip
// that the value fills, growing from the bottom or from the top edge. A
// press sends the command.
class IBitmapControlClick1 : public IBitmapControlExt
{
public:
  IBitmapControlClick1(IPlugBase* plug, int x, int y, const IBitmap* strip, int commandId,
                       const IBitmap* background, bool fromBottom);

  // The strip and the background.
  void Rescale(double sx, double sy) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  // The part of the strip the value fills, and the source row it is drawn
  // from.
  IRECT FillRECT(int* srcY) const;
  // The fill of the last drawing.
  const IRECT& GetLastFillRECT() const { return mFillRECT; }
  int GetCommandId() const { return mCommandId; }
  bool IsFromBottom() const { return mFromBottom; }
  const IBitmap& GetBackground() const { return mBackground; }

protected:
  int32_t mCommandId;
  IRECT mFillRECT;
  IBitmap mBackground;  // at the current scale
  bool mFromBottom;
  IBitmap mBackgroundUnscaled;
};
