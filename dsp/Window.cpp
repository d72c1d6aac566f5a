/*
 * Builds analysis windows of n points. MakeWindow evaluates the chosen kind at each index, with x
 * running from 0 to 2 pi so the cosine windows are symmetric with equal end values. The Kaiser
 * kinds take their beta from KaiserBeta and divide by BesselI0(beta). The result can be scaled to
 * sum to 1. Sinc returns its limit 1 near zero instead of dividing 0 by 0.
 */
#include "dsp/Window.h"

#include "dsp/DspMath.h"

#include <cmath>

namespace
{
using dspmath::kPi;

double Kaiser(int i, int n, double beta, double i0Beta)
{
  // t uses the integer n / 2, so the point i = n / 2 gives t = 0 and the value 1.
  const double t = (i - n / 2) / static_cast<double>(n - 1);
  return BesselI0(beta * std::sqrt(1.0 - t * t)) / i0Beta;
}

double KaiserBeta(int kind)
{
  switch (kind)
  {
  case kWindowKaiser4: return 4.0;
  case kWindowKaiser5: return 5.0;
  case kWindowKaiser6: return 6.0;
  default: return 8.0;
  }
}
} // namespace

double Sinc(double x)
{
  if (std::fabs(x) < 1e-14)
    return 1.0;
  return std::sin(x) / x;
}

double BesselI0(double z)
{
  const double half = z / 2.0;
  double sum = 1.0;
  double term = 1.0;
  // Series sum of ((z/2)^k / k!)^2, each term made from the last by (z/2k)^2; it stops once a term
  // falls under 1e-21 of the sum, so z = 0 returns 1 after one step.
  for (int k = 1;; ++k)
  {
    const double r = half / k;
    term = term * (r * r);
    if (term < 1e-21 * sum)
      break;
    sum += term;
  }
  return sum;
}

std::unique_ptr<double[]> MakeWindow(int n, int kind, int normalise)
{
  if (n < 1)
    return nullptr;
  auto w = std::make_unique<double[]>(n);
  if (n == 1)
  {
    // x = 2 pi i / (n - 1) has no meaning for one point.
    w[0] = 1.0;
    return w;
  }

  // Beta and its I0 are computed once here rather than per point.
  const bool kaiser = kind >= kWindowKaiser4 && kind <= kWindowKaiser8;
  const double beta = kaiser ? KaiserBeta(kind) : 0.0;
  const double i0Beta = kaiser ? BesselI0(beta) : 1.0;

  for (int i = 0; i < n; ++i)
  {
    const double x = 2.0 * kPi * i / (n - 1);
    double v;
    switch (kind)
    {
    case kWindowBlackman:
      v = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x);
      break;
    case kWindowKaiser4:
    case kWindowKaiser5:
    case kWindowKaiser6:
    case kWindowKaiser8:
      v = Kaiser(i, n, beta, i0Beta);
      break;
    case kWindowRectangular:
      v = 1.0;
      break;
    case kWindowHann:
      v = 0.5 - 0.5 * std::cos(x);
      break;
    case kWindowTriangular:
      v = 1.0 - 2.0 * std::fabs(i - (n - 1) / 2.0) / (n - 1);
      break;
    case kWindowBlackmanHarris4:
      v = 0.358750287312166 - 0.4882901074726 * std::cos(x) + 0.141279712970519 * std::cos(2.0 * x)
          - 0.011679892244715 * std::cos(3.0 * x);
      break;
    case kWindowFlatTop5:
      v = 1.0 - 1.93 * std::cos(x) + 1.29 * std::cos(2.0 * x) - 0.388 * std::cos(3.0 * x)
          + 0.028 * std::cos(4.0 * x);
      break;
    case kWindowHannSquared:
    {
      const double h = 0.5 - 0.5 * std::cos(x);
      v = h * h;
      break;
    }
    case kWindowSinc:
      v = Sinc((i - n / 2.0) / (4.0 * kPi));
      break;
    case kWindowFlatTop7:
      v = 0.2712203605850388 - 0.4334446123274422 * std::cos(x) + 0.2180041228929303 * std::cos(2.0 * x)
          - 0.06578534329560609 * std::cos(3.0 * x) + 0.01076186730534183 * std::cos(4.0 * x)
          - 0.0007700127105808265 * std::cos(5.0 * x) + 1.368088305992921e-5 * std::cos(6.0 * x);
      break;
    // Any kind not listed, including unknown values, gets this two-term raised cosine.
    default:
      v = 0.53836 - 0.46164 * std::cos(x);
      break;
    }
    w[i] = v;
  }

  if (normalise)
  {
    // Dividing by the sum makes the window's values add up to 1.
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
      sum += w[i];
    for (int i = 0; i < n; ++i)
      w[i] /= sum;
  }
  return w;
}
