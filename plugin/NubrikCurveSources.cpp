/*
 * Computes the scope's EQ curves from a plain snapshot of band data. Response either reports one
 * band's detector filter or sums, in dB, the static or live sections of the bands shown for a
 * channel mode.
 */
#include "plugin/NubrikCurveSources.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>

namespace
{
using dspmath::kPi;
// Lower bound on each squared magnitude, so the log stays finite at a zero of a section; a clamped
// numerator term gives about -240 dB.
constexpr double kFloor = 1e-24;

// |H|^2 of one side of a section at phi = 4 sin^2(pi f / fs).
double PowerTerm(double c0, double c1, double c2, double phi)
{
  // At phi 0, which is DC, the result reduces to (c0+c1+c2)^2, the squared sum of the
  // coefficients.
  const double s = c0 + c1 + c2;
  return std::max(s * s + phi * (phi * c0 * c2 - (4.0 * c0 * c2 + c1 * (c0 + c2))), kFloor);
}
}  // namespace

double NubrikCurveSources::Response(int channelMode, int band, int kind, double freqHz) const
{
  // A band counts as soloed for any nonzero solo, but is shown only with solo above 0. Once one
  // band is soloed, every unsoloed band drops out.
  bool anySolo = false;
  for (const Band& b : bands)
    anySolo = anySolo || b.solo != 0;
  const auto inUse = [anySolo](const Band& b) { return b.active > 0 && (!anySolo || b.solo > 0); };
  // The frequency is clamped to Nyquist at the oversampled rate; at 88200 Hz any request above
  // 44100 Hz is evaluated at 44100 Hz.
  const double f = std::min(freqHz, bandRate / 2.0);
  const bool knownKind = kind == kLive || kind == kStatic || kind == kFullRange;

  if (band >= 0)
  {
    if (band >= kNumBands || !knownKind || !inUse(bands[band]))
      return 0.0;
    return bands[band].detector.GetMagnitudeDb(f, bandRate);
  }

  const double sn = std::sin(kPi * f / bandRate);
  const double phi = 4.0 * sn * sn;
  double sum = 0.0;
  for (const Band& b : bands)
  {
    // Source 0 is the All channel mode, so a band on All is added to every channel mode's curve.
    if (!inUse(b) || (b.source != channelMode && b.source != 0) || !knownKind)
      continue;
    // Static kind and full range on a static band both use the static coefficients; only a dynamic
    // band (active 2) in full range uses its full-range set.
    const CShelfPeakFilter::Coeffs& c = kind == kLive ? b.live : (kind == kFullRange && b.active == 2 ? b.full : b.stat);
    // Each section's dB gain is 10 log10 of numerator power over denominator power, and summing dB
    // multiplies the cascaded bands' responses.
    sum += 10.0 * std::log10(PowerTerm(c.b0, c.b1, c.b2, phi) / PowerTerm(c.a0, c.a1, c.a2, phi));
  }
  return sum;
}
