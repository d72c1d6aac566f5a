#pragma once

#include "platform/imaging/LICE_IBitmap.h"

// Fills take the colour's alpha into account under LICE_BLIT_USE_ALPHA (a
// colour of alpha 128 covers half); without it the colour word is put as it
// stands (at full opacity in copy mode, exactly). Clipped to dest.

// The w x h block whose top-left pixel is (x, y).
void LICE_FillRect(LICE_IBitmap* dest, int x, int y, int w, int h, LICE_pixel color, float alpha, int mode);

// One pixel.
void LICE_PutPixel(LICE_IBitmap* dest, int x, int y, LICE_pixel color, float alpha, int mode);

// Keeps only the bits of keepMask in every pixel word of dest (0xFFFFFF00
// clears the alpha byte, the lowest of the word).
void LICE_ClearChannels(LICE_IBitmap* dest, LICE_pixel keepMask);
