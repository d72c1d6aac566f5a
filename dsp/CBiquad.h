#pragma once

#include <cstdint>

enum EBiquadType : int32_t
{
  kBiquadPeak = 0,
  kBiquadHighPass = 1,
  kBiquadLowPass = 2,
  kBiquadHighShelf = 3,
  kBiquadLowShelf = 4,
  kBiquadBandPassSkirt = 5,
  kBiquadBandPass = 6,
  kBiquadNotch = 7,
  kBiquadAllPass = 8,
  kBiquadPeakNyquist = 9,
  kBiquadBandPassNyquist = 10,
  kBiquadNotchNyquist = 11,
  kBiquadLowPassHalf = 12,
  kBiquadHighPass1 = 13,
  kBiquadLowPass1 = 14,
  kBiquadLowPass1Half = 15,
  kBiquadUnity = 16,
  kBiquadMatchedPeak = 17,
  kBiquadMatchedHighPass = 18,
  kBiquadMatchedLowPass = 19,
  kBiquadMatchedBandPass = 20,
  kBiquadGain = 21,
};

// Bandwidth correction factor q(f) of the prescribed-Nyquist-gain designs
// (types 9 to 11), looked up like the original 44.1 kHz grid table.
double CBiquadQCorrection(double freqHz, double sampleRate);

// General second-order section, designed for one of 22 types and run one
// sample at a time. A plain record: the history survives a new design.
struct CBiquad
{
  // Input history (each including the anti-denormal offset), x0 the current one.
  double x1 = 0.0, x2 = 0.0, x0 = 0.0;
  // Output history, y0 the last output.
  double y1 = 0.0, y2 = 0.0, y0 = 0.0;
  // Coefficients as designed; the magnitude query reads these.
  double rawA0 = 0.0, rawA1 = 0.0, rawA2 = 0.0, rawB0 = 0.0, rawB1 = 0.0, rawB2 = 0.0;
  // Divided by rawA0; a0 is 1 after any design.
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
  int32_t type = 0;

  // Clears history, coefficients and type.
  void Reset() { *this = CBiquad{}; }

  // Frequencies above 0.49 x sampleRate are designed at 0.49 x sampleRate.
  void Design(int32_t designType, double freqHz, double gainDb, double Q, double sampleRate);

  // Takes over type and coefficients of a section with the same design; the
  // history stays. Same result as repeating that Design call.
  void CopyDesign(const CBiquad& from);

  double Process(double x)
  {
    if (type == kBiquadLowPassHalf)
      return ProcessInterpolating(x);
    const double in = x + 1e-24;
    x0 = in;
    double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-24;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = y;
    y0 = y;
    if (type == kBiquadLowPass1Half)
    {
      y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-24;
      x2 = x1;
      x1 = in;
      y2 = y1;
      y1 = y;
      y0 = y;
    }
    return y;
  }

  // False for the two half-rate types, whose Process runs more than one step.
  bool IsSingleStep() const { return type != kBiquadLowPassHalf && type != kBiquadLowPass1Half; }

  double GetMagnitudeDb(double freqHz, double sampleRate) const;

private:
  double ProcessInterpolating(double x);
};
