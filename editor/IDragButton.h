#pragma once

#include "editor/IBitmapControlExt.h"

// A button that the plug-in reads while it is dragged or turned with the
// wheel: each drag event and each wheel turn is sent as the command, with
// the vertical delta (or the wheel delta) in the amount. Pressing alone
// sends nothing; it shows the pressed frame until the release.
class IDragButton : public IBitmapControlExt
{
public:
  IDragButton(IPlugBase* plug, int x, int y, const IBitmap* bitmap, int commandId,
              int blendMethod = IChannelBlend::kBlendNone);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  // The second click of a double click changes nothing.
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;

  // Read by the plug-in's change handler while the command runs.
  int GetCommandId() const { return mCommandId; }
  int GetAmount() const { return mAmount; }
  bool InDrag() const { return mInDrag; }
  bool InWheel() const { return mInWheel; }

protected:
  int32_t mCommandId;
  int32_t mAmount = 0;
  bool mInDrag = false;
  bool mInWheel = false;
};
