#pragma once

#include <cmath>
#include <complex>

// The frequency response of a second-order section, evaluated on the unit
// circle: H(e^jw) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2) with
// w = 2 pi f / fs. A reference for every filter test, independent of how the
// code computes magnitudes.
inline std::complex<double> SectionResponse(double b0, double b1, double b2, double a0, double a1, double a2,
                                            double f, double fs)
{
  const std::complex<double> z1 = std::polar(1.0, -2.0 * M_PI * f / fs);
  const std::complex<double> z2 = z1 * z1;
  return (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2);
}

inline double SectionDb(double b0, double b1, double b2, double a0, double a1, double a2, double f, double fs)
{
  return 20.0 * std::log10(std::abs(SectionResponse(b0, b1, b2, a0, a1, a2, f, fs)));
}

// The same for any record with fields b0, b1, b2, a0, a1, a2.
template <class Coeffs>
std::complex<double> SectionResponse(const Coeffs& c, double f, double fs)
{
  return SectionResponse(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, f, fs);
}

template <class Coeffs>
double SectionDb(const Coeffs& c, double f, double fs)
{
  return SectionDb(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, f, fs);
}
