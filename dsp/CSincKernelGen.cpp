/*
 * Builds Kaiser-windowed sinc kernels. InitBand or InitFractional sets the window state first.
 * GenerateBand or GenerateFractional then draws one window sample per tap through
 * NextKaiserSample, so each generation uses up the counter and needs a fresh Init. Band taps get
 * their sines from a recurrence oscillator rather than a sin call per tap.
 */
#include "dsp/CSincKernelGen.h"

#include "dsp/DspMath.h"

#include <cmath>

namespace
{
using dspmath::kPi;

// Kaiser {beta, power} by half-length 3 .. 15 for the fractional kernels.
struct CKaiserParam
{
  double beta;
  double power;
};
const CKaiserParam kKaiserParamTable[13] = {
  {3.41547411, 1.41275111},  {3.72300147, 1.75212634},  {4.34839223, 1.85801372},
  {4.90860405, 1.97194591},  {5.17430411, 2.20609617},  {21.08445389, 0.59684098},
  {9.14552738, 1.57619894},  {22.02344341, 0.71669064}, {16.41763757, 1.05884118},
  {12.55262798, 1.51553897}, {9.8486121, 2.09912671},   {9.73150659, 2.29079494},
  {10.42657217, 2.29183875},
};

// Sine oscillator y_next = 2 cos(omega) y - y_prev, starting at sin(omega).
struct SineOsc
{
  double value;
  double prev;
  double twoCos;
  explicit SineOsc(double omega) : value(std::sin(omega)), prev(0.0), twoCos(2.0 * std::cos(omega)) {}
  double Step()
  {
    const double y = value;
    const double next = twoCos * value - prev;
    prev = value;
    value = next;
    return y;
  }
};
}  // namespace

double CSincKernelGen::BesselI0(double x)
{
  const double ax = std::fabs(x);
  // Below 3.75 a polynomial in (x / 3.75)^2 is used, above it an exp(x) / sqrt(x) series in 3.75 /
  // x; both work on |x|.
  if (ax < 3.75)
  {
    const double y = (ax / 3.75) * (ax / 3.75);
    return 1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 + y * (0.2659732 + y * (0.0360768 + y * 0.0045813)))));
  }
  const double y = 3.75 / ax;
  return (std::exp(ax) / std::sqrt(ax)) *
         (0.39894228 + y * (0.01328592 + y * (0.00225319 + y * (-0.00157565 + y * (0.00916281 +
          y * (-0.02057706 + y * (0.02635537 + y * (-0.01647633 + y * 0.00392377))))))));
}

void CSincKernelGen::InitBand(double width, int32_t halfLen, double w1, double w2, double kaiserBeta, double power)
{
  n = width;
  half = halfLen;
  length = 2 * halfLen + 1;
  omega1 = w1;
  omega2 = w2;
  d = 0.0;
  p = power;
  counter = 0;
  beta = kaiserBeta;
  i0Beta = BesselI0(beta);
  dOverN = 0.0;
}

void CSincKernelGen::InitFractional(bool usePower, bool startAtZero, double delay)
{
  half = 15;
  n = 15.0;
  length = 2 * half;
  d = delay;
  // half is fixed at 15, so this always reads the last row of the table.
  const CKaiserParam& kp = kKaiserParamTable[half - 3];
  beta = kp.beta;
  p = usePower ? std::fabs(kp.power) : -1.0;
  i0Beta = BesselI0(beta);
  // Starting at -half spreads the window over the taps; for example, with d = 0.5 the first tap
  // gets t = -14.5 / 15.
  counter = startAtZero ? 0 : -half;
  dOverN = d / n;
}

double CSincKernelGen::NextKaiserSample()
{
  const double t = counter / n + dOverN;
  ++counter;
  const double u = 1.0 - t * t;
  // Beyond |t| = 1 the window is 0, which also avoids the square root of a negative number.
  if (u < 0.0)
    return 0.0;
  return BesselI0(beta * std::sqrt(u)) / i0Beta;
}

double CSincKernelGen::Windowed(double w) const
{
  if (p < 0.0)
    return w;
  // Powering keeps the sign: w = -0.25 with p = 2 gives -0.0625.
  return w < 0.0 ? -std::pow(-w, p) : std::pow(w, p);
}

void CSincKernelGen::GenerateBand(double* out)
{
  SineOsc s1(omega1);
  SineOsc s2(omega2);
  // The centre tap is the k = 0 limit of the sine difference over pi k.
  out[half] = (omega2 - omega1) / kPi * Windowed(NextKaiserSample());
  for (int32_t k = 1; k <= half; ++k)
  {
    // s1 and s2 give sin(k omega) for k = 1, 2, ..., so each tap is (sin(k omega2) - sin(k
    // omega1)) / (pi k), mirrored to both sides.
    const double v = (s2.Step() - s1.Step()) / (kPi * k) * Windowed(NextKaiserSample());
    out[half + k] = v;
    out[half - k] = v;
  }
}

void CSincKernelGen::GenerateFractional(double* out, int32_t stride)
{
  // sin(pi (k + d)) is (-1)^k sin(pi d) for integer k, so this one sine serves every tap.
  const double sinPiD = std::sin(kPi * d);
  for (int32_t k = -half; k < half; ++k)
  {
    const double w = Windowed(NextKaiserSample());  // stepped for every tap
    const double x = k + d;
    double h;
    // Taps whose position falls past the edges at -half or half are zeroed; near x = 0 the sinc
    // limit of 1 leaves only the window.
    if ((k == -half && x < -half) || (k == half - 1 && x > half))
      h = 0.0;
    else if (std::fabs(x) < 1e-13)
      h = w;
    else
      h = ((k & 1) ? -sinPiD : sinPiD) / (kPi * x) * w;
    out[(k + half) * stride] = h;
  }
}
