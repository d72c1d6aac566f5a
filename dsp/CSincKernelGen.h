#pragma once

#include <cstdint>

// Short-lived generator of windowed-sinc taps with a Kaiser window: the
// low-pass design's band kernels and the fractional-delay kernels.
class CSincKernelGen
{
public:
  // Abramowitz and Stegun polynomial approximation of the modified Bessel
  // function I0.
  static double BesselI0(double x);

  // Band kernel of 2 half + 1 taps over the window half-width n with the
  // Kaiser beta and the window power p (a negative power uses the window as is).
  void InitBand(double n, int32_t half, double omega1, double omega2, double beta, double p);
  // Fractional-delay kernel of 30 taps (half-width 15) for the delay d, Kaiser
  // beta and power from the half-length table; without usePower the window is
  // used unpowered. The counter starts at -half, or at 0 with startAtZero.
  void InitFractional(bool usePower, bool startAtZero, double d);

  double NextKaiserSample();
  // out[0 .. 2 half], symmetric.
  void GenerateBand(double* out);
  // 2 half taps for k = -half .. half - 1, written every stride doubles.
  void GenerateFractional(double* out, int32_t stride);

  int32_t Half() const { return half; }

private:
  double Windowed(double w) const;

  double n = 0.0;
  int32_t length = 0;
  int32_t half = 0;
  double omega1 = 0.0;
  double omega2 = 0.0;
  double d = 0.0;
  double p = -1.0;
  int32_t counter = 0;
  double beta = 0.0;
  double i0Beta = 1.0;
  double dOverN = 0.0;
};
