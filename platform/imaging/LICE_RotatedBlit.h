#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Draws the source rectangle of src into the destination rectangle of dest
// turned by angle radians clockwise (0 leaves it upright) about the
// rectangles' centres, each moved by (rotxcent, rotycent) source pixels
// (scaled to the destination). Only destination pixels whose source point
// falls inside the source rectangle are drawn, and only within the
// destination rectangle and dest. LICE_BLIT_FILTER_BILINEAR mixes the four
// nearest source pixels.
void LICE_RotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                      float srcy, float srcw, float srch, float angle, float alpha, int mode, float rotxcent,
                      float rotycent);
