#pragma once

#include "gui/IColor.h"

// The scope's colour table; entries are cited by number where they are drawn.
constexpr int kScopeNumColors = 51;

void FillScopeColors(IColor (&colors)[kScopeNumColors]);

// Colour of a frequency on the scope's eight-colour palette, shared by the
// cheat sheets, the band curves and the handles: red at 10 Hz and below,
// through orange, yellow, greens and blues, to purple at 22 kHz and above.
// The alpha is the caller's (returned as 255).
IColor FrequencyPaletteColor(double freq);
