#pragma once

#include "gui/IColor.h"
#include "gui/IText.h"

class IControl;
class IGraphics;

// What the pieces of the editor's layout share: the text styles, the bar
// colours and attaching a control with its tooltip.
namespace NubrikLayout
{
// Tooltips are cut to this many characters.
constexpr int kTooltipMaxLen = 79;

// Value bars.
IText BarStyle();
// Band number on the mode switch, band on and off.
IText BandNumberActiveStyle();
IText BandNumberInactiveStyle();
// Max-input and max-gain-reduction texts under the band meters.
IText BandMeterTextStyle();
// Max texts under the main meters.
IText MainMeterTextStyle();
// The preset name.
IText PresetNameStyle();

// Bar colours: a band's frequency, Q and gain; its dynamics; the side bars.
inline constexpr IColor kBandColor1(255, 75, 101, 62);
inline constexpr IColor kBandColor2(255, 117, 86, 65);
inline constexpr IColor kSideColor(255, 69, 69, 69);
// Marker lines and the threshold slider's line.
inline constexpr IColor kMarkerLineColor = kColorGray;
inline constexpr IColor kThresholdLineColor = kColorYellow;

// Attaches the control, then gives it the tooltip (none when null).
// Returns the control's index.
int Attach(IGraphics* g, IControl* control, const char* tooltip = nullptr);
}  // namespace NubrikLayout
