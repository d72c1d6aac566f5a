#pragma once

// The glue's text records: the rectangle text is drawn or measured in, and the
// flags of a text drawing call.

// left and top inside, right and bottom outside.
struct RECT
{
  int left;
  int top;
  int right;
  int bottom;
};

constexpr unsigned int DT_LEFT = 0;
constexpr unsigned int DT_TOP = 0;
// Only compute the text's extent: right and bottom are set, nothing is drawn.
constexpr unsigned int DT_CALCRECT = 1;
constexpr unsigned int DT_VCENTER = 2;
constexpr unsigned int DT_CENTER = 4;
constexpr unsigned int DT_BOTTOM = 16;
constexpr unsigned int DT_RIGHT = 32;
// Draw outside the rectangle too.
constexpr unsigned int DT_NOCLIP = 0x100;
// Weight the glyphs by the text colour's alpha.
constexpr unsigned int LICE_DT_USEFGALPHA = 0x40000000;
// Draws nothing: sets rect to the box of the pixels the text would touch
// (empty when none), the clip to rect included unless DT_NOCLIP.
constexpr unsigned int LICE_DT_INKRECT = 0x20000000;
