/*
 * Turns meter readings into decibels, and decibels into the 0..1 values and texts that the meter
 * controls take, using the range constants of NubrikMeterScale.h. No function keeps state.
 */
#include "plugin/NubrikMeterScale.h"

#include "plugin/NubrikParamValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace NubrikMeterScale
{
double LevelToDb(double x)
{
  const double a = std::fabs(x);
  return a > kFloorLevel ? kDbPerNeper * std::log(a) : kFloorDb;
}

double MainLevelToDb(double x, double dbFactor)
{
  return x > 0.0 ? dbFactor * std::log(x) : kFloorDb;
}

double BarValue(double db)
{
  // -24 dB gives 36/72 = 0.5.
  return db < kTopDb ? (std::max(db, kBottomDb) - kBottomDb) / kSpanDb : 1.0;
}

double MarkerValue(double db)
{
  return db < kTopDb ? 1.0 - (std::max(db, kBottomDb) - kBottomDb) / kSpanDb : 0.0;
}

double ThresholdSliderValue(double thresholdDb)
{
  return thresholdDb < 0.0 ? 1.0 - (std::max(thresholdDb, -kSliderSpanDb) + kSliderSpanDb) / kSliderSpanDb : 0.0;
}

double GRMeterZoom(int grMeterMode)
{
  switch (grMeterMode)
  {
    case kGRMeter6dB:
      return 2.0;
    case kGRMeter3dB:
      return 4.0;
    default:
      return 1.0;
  }
}

// A reduction of -6 dB gives 1 - 54/72 = 0.25; 0 dB or more gives 1 - 60/72, about 0.167.
double GRMarkerValue(double db)
{
  return 1.0 - (db < 0.0 ? std::max(db, kBottomDb) - kBottomDb : -kBottomDb) / kSpanDb;
}

// -3.25 becomes floor(-32.0)/10 = -3.2, so halves go toward plus.
double RoundToTenth(double db)
{
  return std::floor(db * 10.0 + 0.5) / 10.0;
}

void FormatMaxLevel(double roundedDb, char* out, size_t outSize)
{
  if (roundedDb > kFloorDb)
    std::snprintf(out, outSize, "%.1lf", roundedDb);
  else
    std::snprintf(out, outSize, "-inf");
}

void FormatMaxReduction(double roundedDb, char* out, size_t outSize)
{
  std::snprintf(out, outSize, "%.1lf", roundedDb);
}
}  // namespace NubrikMeterScale
