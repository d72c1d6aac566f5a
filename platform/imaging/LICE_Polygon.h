#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Filled convex shapes with corners at integer coordinates that name pixel
// centres: every pixel whose centre lies inside or on an edge is filled.
// A fill takes the colour's alpha into account under LICE_BLIT_USE_ALPHA.
// Clipped to dest.
void LICE_FillTriangle(LICE_IBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3, LICE_pixel color,
                       float alpha, int mode);

// The corners in order (either direction). Each row is filled from its
// leftmost to its rightmost edge crossing.
void LICE_FillConvexPolygon(LICE_IBitmap* dest, const int* x, const int* y, int npoints, LICE_pixel color, float alpha,
                            int mode);
