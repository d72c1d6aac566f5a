#pragma once

#include "editor/IBitmapControlExt.h"
#include "gui/IBitmap.h"
#include "gui/IPopupMenu.h"

#include <cstdint>

// A drop-down bound to an enumerated parameter: a click opens the list of
// its display texts with the current one checked, a choice goes to the
// plug-in as any edit does (the host is told), and the wheel steps through
// the values.
class IMyPopupMenu : public IBitmapControlExt
{
public:
  // At (x, y) with the size of one frame of the bitmap. With pressedFrame the
  // bitmap shows frame 2 while the menu is open, else the frame of the value;
  // with leftClickOnly only the left button opens the menu.
  IMyPopupMenu(IPlugBase* plug, int x, int y, int paramIdx, const IBitmap* bitmap, bool drawBitmap,
               bool pressedFrame, bool leftClickOnly);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // The release that follows the menu carries the choice to the plug-in.
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  // A step up (positive d) selects the previous text.
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  bool OnKeyDown(int x, int y, int key) override;
  // Nothing without mDrawBitmap.
  bool Draw(IGraphics* graphics) override;

  // The frame (1-based) the bitmap shows: the pressed frame or the value's.
  int DrawnFrame() const;

  const IPopupMenu& GetMenu() const { return mMenu; }
  int GetMenuParam() const { return mMenuParam; }
  bool IsMenuOpen() const { return mMenuOpen; }

private:
  // trunc of the parameter's value.
  int ParamIndex() const;
  // The normalised value of item i of n.
  static double ValueOfIndex(int i, int n);
  // Sends the value (item i when i >= 0, else the unchanged value) to the
  // plug-in with the mouse-down flag set, as a click would.
  void PushChoice(int i);

  int32_t mMenuParam = -1;
  int32_t mNumItems = 0;
  IPopupMenu mMenu;
  bool mDrawBitmap;
  bool mPressedFrame;
  bool mMenuOpen = false;
  bool mLeftClickOnly;
  // The value of the open menu went to the plug-in already.
  bool mChoicePushed = false;
};
