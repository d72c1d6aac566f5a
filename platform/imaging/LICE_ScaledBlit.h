#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Resamples the source rectangle (srcx, srcy, srcw, srch; fractional) of src
// onto the destination rectangle (dstx, dsty, dstw, dsth) of dest, blended by
// the blend word at the given opacity. Pixel centres map onto pixel centres;
// with LICE_BLIT_FILTER_BILINEAR the four nearest source pixels are mixed,
// never reading outside the source rectangle (edges are repeated), else the
// nearest one is taken. The destination is clipped to dest.
void LICE_ScaledBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth, float srcx,
                     float srcy, float srcw, float srch, float alpha, int mode);
