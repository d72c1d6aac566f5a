#pragma once

#include "gui/IGraphics.h"
#include "gui/IMouseMod.h"
#include "gui/IRECT.h"

// Events as the platform view hands them to the editor: GUI pixels and the
// modifier records the view makes (a left-button event has L set, Command
// adds R; a right-button event has R alone; plain moves and wheel events
// are left-button events). Every GUI test drives the editor through these.
namespace GuiEvents
{
inline IMouseMod Left(bool shift = false, bool control = false, bool option = false)
{
  return IMouseMod(true, false, shift, control, option);
}
inline IMouseMod Right(bool shift = false, bool control = false, bool option = false)
{
  return IMouseMod(false, true, shift, control, option);
}
// The left button with Command held.
inline IMouseMod CommandLeft()
{
  return IMouseMod(true, true);
}

inline void Press(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  g.OnMouseDown(x, y, &mod);
}
inline void Release(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  g.OnMouseUp(x, y, &mod);
}
inline void Click(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  Press(g, x, y, mod);
  Release(g, x, y, mod);
}
inline void Drag(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  g.OnMouseDrag(x, y, &mod);
}
// Press at (x0, y0), drag to (x1, y1) in one step, release there.
inline void DragGesture(IGraphics& g, int x0, int y0, int x1, int y1, IMouseMod mod = Left())
{
  Press(g, x0, y0, mod);
  Drag(g, x1, y1, mod);
  Release(g, x1, y1, mod);
}
// A plain move; false while the editor ignores moves.
inline bool Move(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  return g.OnMouseOver(x, y, &mod);
}
inline void Wheel(IGraphics& g, int x, int y, int d, IMouseMod mod = Left())
{
  g.OnMouseWheel(x, y, &mod, d);
}
// A whole double click: the first click, then the second press reported
// only as a double click, then its release. Returns what the editor
// answered to the second press.
inline bool DoubleClick(IGraphics& g, int x, int y, IMouseMod mod = Left())
{
  Click(g, x, y, mod);
  const bool asPress = g.OnMouseDblClick(x, y, &mod);
  Release(g, x, y, mod);
  return asPress;
}

// Key codes as the view makes them.
enum EKey
{
  kKeySpace = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDigit0 = 5,  // to 14 for "9"
  kKeyA = 15       // to 40 for "Z"
};
// A digit or a letter (either case); -1 for a key the view passes on.
inline int KeyCode(char c)
{
  if (c >= '0' && c <= '9')
    return kKeyDigit0 + (c - '0');
  if (c >= 'A' && c <= 'Z')
    return kKeyA + (c - 'A');
  if (c >= 'a' && c <= 'z')
    return kKeyA + (c - 'a');
  return -1;
}
// (x, y): the last mouse position the view saw.
inline bool Key(IGraphics& g, int x, int y, int code)
{
  return g.OnKeyDown(x, y, code);
}

// One timer tick of an open view: the plug-in's hook, then, when controls
// are dirty, the drawing of their area. Returns whether anything was drawn.
// The editor needs its frame buffer (IGraphics::PrepDraw) for controls that
// draw pixels.
inline bool Tick(IGraphics& g)
{
  g.OnGUITimer();
  IRECT dirty;
  if (!g.IsDirty(&dirty))
    return false;
  g.Draw(&dirty);
  return true;
}
}  // namespace GuiEvents
