#pragma once

#include "platform/imaging/NativeFont.h"

// The glue's native font handle.
using HFONT = NativeFont*;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr unsigned int DEFAULT_CHARSET = 1;
constexpr unsigned int OUT_DEFAULT_PRECIS = 0;
constexpr unsigned int CLIP_DEFAULT_PRECIS = 0;
constexpr unsigned int DEFAULT_QUALITY = 0;
constexpr unsigned int NONANTIALIASED_QUALITY = 3;
constexpr unsigned int ANTIALIASED_QUALITY = 4;
constexpr unsigned int DEFAULT_PITCH = 0;
constexpr unsigned int FF_DONTCARE = 0;

// A native font: height as NativeFont::Create takes it; escapement in tenths
// of a degree counter-clockwise (the glyphs follow the baseline, so
// orientation adds nothing); weight 600 and above bold; italic when non-zero;
// NONANTIALIASED_QUALITY renders without antialiasing, any other quality
// antialiased; the face by name, a missing one replaced by DejaVu Sans.
// Width, underline, strike-out, character set, precisions and pitch are
// accepted and not used. Null when no font can be loaded at all. The caller
// owns the handle (DeleteObject) until a glyph font takes it over.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, unsigned int italic,
                 unsigned int underline, unsigned int strikeOut, unsigned int charSet, unsigned int outPrecision,
                 unsigned int clipPrecision, unsigned int quality, unsigned int pitchAndFamily, const char* faceName);

void DeleteObject(HFONT font);
