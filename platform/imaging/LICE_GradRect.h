#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Fills the dstw x dsth block at (dstx, dsty) with a linear gradient: each
// channel starts at its value (0..1) in the block's top-left pixel and
// changes by its d/dx per pixel to the right and its d/dy per pixel down,
// held to 0..1. The gradient's own alpha counts under LICE_BLIT_USE_ALPHA, as
// with fills. Clipped to dest.
void LICE_GradRect(LICE_IBitmap* dest, int dstx, int dsty, int dstw, int dsth, float ir, float ig, float ib, float ia,
                   float drdx, float dgdx, float dbdx, float dadx, float drdy, float dgdy, float dbdy, float dady,
                   int mode);
