#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Copies the srcw x srch block at (srcx, srcy) of src to (dstx, dsty) of dest,
// pixel for pixel, blended by the blend word at the given opacity. The block
// is clipped to both bitmaps; the parts that fall away shift the two corners
// together. dest and src may be the same bitmap.
void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int srcw,
               int srch, float alpha, int mode);

// dest becomes a word-for-word copy of src, resized to its size.
void LICE_Copy(LICE_IBitmap* dest, const LICE_IBitmap* src);

// Every pixel's alpha is 255; false for a null bitmap or one without pixels.
bool LICE_IsOpaque(const LICE_IBitmap* bitmap);
