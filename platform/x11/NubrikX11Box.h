#pragma once

// A rectangle of a window of the X side's own (menus, dialogs, alerts), in
// pixels from its top left corner.
struct NubrikX11Box
{
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};
