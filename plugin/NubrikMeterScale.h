#pragma once

#include <cstddef>

// How the meter display maps readings onto its controls. The bars and
// markers show -60 .. +12 dB (72 dB); a marker's value is measured from the
// top. The threshold slider shows 0 .. -60 dB from the top.
namespace NubrikMeterScale
{
constexpr double kDbPerNeper = 8.685889638065037;  // 20 / ln 10
constexpr double kFloorDb = -144.0;
constexpr double kFloorLevel = 6.309e-08;  // -144 dB
constexpr double kBottomDb = -60.0;
constexpr double kTopDb = 12.0;
constexpr double kSpanDb = kTopDb - kBottomDb;
constexpr double kSliderSpanDb = 60.0;

// A band meter's linear reading in dB, -144 at and below the floor.
double LevelToDb(double x);
// A main meter's reading times its offset gain in dB; a reading that is
// not above 0 (or not a number) counts as silence, -144.
double MainLevelToDb(double x, double dbFactor);
// Bar value 0..1 (1 from +12 dB on).
double BarValue(double db);
// Marker value from the top (0 from +12 dB on).
double MarkerValue(double db);
// The threshold slider's line from the top (0 from 0 dB on).
double ThresholdSliderValue(double thresholdDb);
// The gain-reduction meter's zoom for its mode (12, 6 or 3 dB full scale).
double GRMeterZoom(int grMeterMode);
// The gain-reduction marker from the top; a reduction of 0 dB or more
// sits on the 0 dB line.
double GRMarkerValue(double db);
// Rounded to 0.1 dB, halves up.
double RoundToTenth(double db);
// "%.1lf" of a rounded level, or "-inf" at -144 and below.
void FormatMaxLevel(double roundedDb, char* out, size_t outSize);
// "%.1lf" of a rounded gain reduction.
void FormatMaxReduction(double roundedDb, char* out, size_t outSize);
}  // namespace NubrikMeterScale
