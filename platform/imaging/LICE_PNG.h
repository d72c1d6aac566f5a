#pragma once

#include "platform/imaging/LICE_IBitmap.h"

#include <memory>

// Decodes a PNG file of any colour type and depth into a new memory bitmap
// (rows aligned to 4) of straight-alpha words; null when the file cannot be
// read or decoded.
std::unique_ptr<LICE_IBitmap> LICE_LoadPNG(const char* filename);

// Writes bmp as an 8-bit PNG, with its alpha channel or as opaque RGB. False
// on failure, and then no file is left behind.
bool LICE_WritePNG(const char* filename, const LICE_IBitmap* bmp, bool wantAlpha = true);
