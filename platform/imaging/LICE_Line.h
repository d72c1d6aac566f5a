#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Lines from one end point to the other, both ends included; coordinates
// name pixels (an integer coordinate is a pixel's centre). The colour is drawn
// as opaque at the given opacity (its alpha byte is not used), blended by the
// blend word. With aa each step along the line shares its weight between the
// two pixels nearest the exact line; without, the nearest pixel takes it all,
// so integer lines come out the same either way when they run along an axis
// or a diagonal. Clipped to dest.
void LICE_Line(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, LICE_pixel color, float alpha, int mode, bool aa);
void LICE_FLine(LICE_IBitmap* dest, float x1, float y1, float x2, float y2, LICE_pixel color, float alpha, int mode,
                bool aa);

// Connected line segments through n points, each joint drawn once.
void LICE_Polyline(LICE_IBitmap* dest, const double* x, const double* y, int n, LICE_pixel color, float alpha,
                   int mode, bool aa);
