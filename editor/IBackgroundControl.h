#pragma once

#include "editor/IBitmapControlExt.h"

// A whole-window background picture; it takes no part in any gesture.
class IBackgroundControl : public IBitmapControlExt
{
public:
  IBackgroundControl(IPlugBase* plug, const IBitmap* bitmap);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
};
