#pragma once

#include "gui/IColor.h"

// The editor's colour constants beyond the toolkit's named colours
// (kColorTransparent ... kColorOrange, gui/IColor.h), which the editor uses
// as they stand.

// The text style defaults (IText).
inline constexpr IColor kDefaultTextColor = kColorBlack;
inline constexpr IColor kDefaultTextEntryBGColor = kColorWhite;
inline constexpr IColor kDefaultTextEntryFGColor = kColorBlack;

// The twelve colours the scope's colour table starts from, in this order.
inline constexpr int kNumScopeSeedColors = 12;
inline constexpr IColor kScopeSeedColors[kNumScopeSeedColors] = {
  IColor(127, 63, 63, 63),    IColor(64, 255, 255, 255), IColor(64, 255, 255, 127),
  IColor(255, 255, 196, 53),  IColor(32, 255, 196, 53),  IColor(255, 205, 146, 3),
  IColor(16, 205, 146, 3),    IColor(255, 79, 79, 79),   IColor(255, 151, 151, 151),
  IColor(255, 55, 55, 55),    IColor(255, 243, 101, 101), IColor(32, 243, 101, 101),
};
