// The EQ curves the scope draws. The scope evaluates them point by point on
// the editor's thread while the audio thread and the handler go on; they
// read a copy of the bands taken under the plug-in mutex once per frame and
// again when the scope holds the live display filters.
#include "plugin/Nubrik.h"

#include "plugin/NubrikParamValues.h"

#include <algorithm>
#include <cmath>

namespace
{
enum ECurveKind
{
  kCurveLive = 0,
  kCurveStatic = 1,
  kCurveFullRange = 2
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kMagnitudeFloor = 1e-24;

// |H(e^jw)|^2 of a section, numerator or denominator alone, with
// phi = 4 sin^2(w / 2).
double SquaredMagnitude(double c0, double c1, double c2, double phi)
{
  const double s = c0 + c1 + c2;
  return std::max(s * s + phi * (phi * c0 * c2 - (4.0 * c0 * c2 + c1 * (c0 + c2))), kMagnitudeFloor);
}
}  // namespace

void Nubrik::CaptureCurveState()
{
  WDL_MutexLock lock(&mMutex);
  mCurveState.sampleRate = mSampleRate;
  mCurveState.oversampling = mOversampling;
  for (int k = 0; k < kNumBands; ++k)
  {
    CurveBand& c = mCurveState.bands[k];
    c.active = mBandActive[k];
    c.solo = mBandSolo[k];
    c.source = mBandSource[k];
    c.live = mBands[k].liveDisplay.cur;
    c.static1 = mDisplayBands[k].audioFilter.set1;
    c.full2 = mDisplayBands[k].audioFilter.set2;
    c.detector = mDisplayBands[k].detector1;
  }
}

double Nubrik::GetCurveResponse(int channelMode, int band, int kind, double freqHz) const
{
  const CurveState& s = mCurveState;
  const double fs = s.sampleRate * s.oversampling;
  const double f = std::min(freqHz, fs / 2.0);
  const bool anySolo = std::any_of(std::begin(s.bands), std::end(s.bands), [](const CurveBand& c) { return c.solo != 0; });
  const auto shown = [anySolo](const CurveBand& c) { return c.active > 0 && (!anySolo || c.solo > 0); };
  const bool knownKind = kind == kCurveLive || kind == kCurveStatic || kind == kCurveFullRange;

  if (band >= 0)
  {
    if (band >= kNumBands || !knownKind || !shown(s.bands[band]))
      return 0.0;
    return s.bands[band].detector.GetMagnitudeDb(f, fs);
  }
  if (band != -1 || !knownKind)
    return 0.0;

  const double sn = std::sin(kPi * f / fs);
  const double phi = 4.0 * sn * sn;
  double sum = 0.0;
  for (const CurveBand& c : s.bands)
  {
    if (!shown(c) || (c.source != channelMode && c.source != CDynamicEQBand::kModeAll))
      continue;
    const CShelfPeakFilter::Coeffs& k = kind == kCurveLive     ? c.live
                                        : kind == kCurveStatic ? c.static1
                                        : c.active == kBandDynamic ? c.full2
                                                                   : c.static1;
    sum += 10.0 * std::log10(SquaredMagnitude(k.b0, k.b1, k.b2, phi) / SquaredMagnitude(k.a0, k.a1, k.a2, phi));
  }
  return sum;
}
