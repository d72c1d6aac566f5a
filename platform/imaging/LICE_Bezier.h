#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Cubic curves from the start through two control points to the end, drawn
// as lines are (the colour opaque at the given opacity). The curve is cut
// into straight pieces that stray at most tol pixels from it.
void LICE_DrawBezier(LICE_IBitmap* dest, float xstart, float ystart, float xctl1, float yctl1, float xctl2,
                     float yctl2, float xend, float yend, LICE_pixel color, float alpha, int mode, bool aa, float tol);

// The same curve wid pixels wide: every pixel whose centre lies nearer to it
// than wid/2 (for an even width, measured from half a pixel up and left). A
// width of 1 or less draws the thin curve without antialiasing.
void LICE_DrawThickBezier(LICE_IBitmap* dest, float xstart, float ystart, float xctl1, float yctl1, float xctl2,
                          float yctl2, float xend, float yend, LICE_pixel color, float alpha, int mode, int wid,
                          float tol);
