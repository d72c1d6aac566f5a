/*
 * Turns a cutoff, a transition band and an attenuation into a low-pass FIR kernel and its
 * spectrum. Design picks one of three families from the transition band and takes a correction
 * from a table row chosen by attenuation. Fitted formulas then turn the corrected value D into P,
 * a length scale L and an edge term Tp, and from these come the half-width, the FFT order and the
 * upper band edge. Build runs Design, then Taps, then zero-pads the taps and transforms them with
 * a pooled plan.
 */
#include "dsp/CLowPassKernel.h"

#include "dsp/CRealFFTPlan.h"
#include "dsp/CRealFFTPlanPool.h"
#include "dsp/CSincKernelGen.h"
#include "dsp/DspMath.h"

#include <cmath>

namespace
{
using dspmath::kPi;
const double kPowerSplit = 0.067665322581;
const double kKaiserBeta = 125.0;
// Keeps absurd requests (a zero transition band, a tiny cutoff) from asking
// for a kernel of unbounded length.
const double kMaxHalfWidth = 1 << 20;

double WidePowerLow(double P, double T, double D, double& Tp)
{
  const double L = 300.547590563091 * std::atan(std::atan(2.68959772209918 * P)) /
                     (5.5099277187035 * T - T * std::tanh(std::cos(std::asinh(D)))) +
                   2.6778150875894 / T;
  const double inner = std::pow(0.9521145021664,
                                std::pow(std::atan2(1.12018764830637, T), 2.10988901686912 * L - 20.9691278378345));
  Tp = 1.00011788929851 * std::atan2(-6.19131357321578 * std::sqrt(P) - 0.321432067051302,
                                     L - 1.14861472207245 / (L - 14.1821147585957) + inner) +
       0.987205355829873 * T;
  return L;
}

double WidePowerHigh(double P, double T, double D, double& Tp)
{
  const double L = (158.556968859477 * std::asinh(P) * std::tanh(57.9466246871383 * std::tanh(P)) + 1.50258368698213 -
                    0.0105440479814834 * D) /
                   T;
  Tp = (-6.8724924545387 * std::sqrt(std::sin(P)) - 0.236282717577215) / L + 0.994024401639321 * T;
  return L;
}

double MediumPowerLow(double P, double T, double D, double& Tp)
{
  const double L = (142.064321294568 * P + 1.56688617018066 + 0.00419441117131136 * std::cos(243.633511747297 * P) -
                    0.022953443903576 * D - 0.026629568860284 * std::cos(127.715550622571 * P)) /
                   T;
  Tp = 0.999441744774215 * std::asinh((-5.80540593623676 * std::sqrt(P) - 0.361783054039583) / L) +
       0.982299356642411 * T;
  return L;
}

double MediumPowerHigh(double P, double T, double D, double& Tp)
{
  const double L = (158.222625721046 * std::asinh(P) * std::tanh(42.072277322604 * P + 1.02875299001715) +
                    1.50277377248945 - 0.0108380943845632 * D) /
                   T;
  Tp = (-6.74159892452584 * std::sqrt(std::tanh(std::tanh(std::tan(P)))) - 0.251747813037178) / L +
       0.992539376734551 * T;
  return L;
}

double NarrowPowerLow(double P, double T, double /*D*/, double& Tp)
{
  const double L = (269.183679500541 * P *
                        std::cos(std::atan2(std::cosh(0.988861169868941 - 17.2201556280744 * P), 1.08340138240431 * P) +
                                 5.73225668178813) +
                    2.45739657014937) /
                   T;
  Tp = 2.291956939 * T + 0.01942450693 * T * T * L - 4.67538973161837 * P * T - 1.668433124 * T * std::pow(P, P);
  return L;
}

double NarrowPowerHigh(double P, double T, double D, double& Tp)
{
  const double L =
      (1.15990238966306 * P - 5.02124037125213 * P * P -
       0.158676856669827 * D * std::cos(1.1609073390614 * P - 6.33932586197475 * P * P * P)) /
      T;
  Tp = 0.867344453126885 * T + 0.052693817907757 * T * std::log(P) +
       0.0895511178735932 * T * std::atan(59.7538527741309 * P) - 0.0745653568081453 * P * T;
  return L;
}
}  // namespace

CLowPassKernelDesign CLowPassKernel::Design(double normFreq, double transBandPct, double attenDb, const double* table)
{
  CLowPassKernelDesign r;
  const double T = transBandPct / 100.0;
  const double A = attenDb;

  double c;
  double divisor;
  // T is a fraction, so a transBandPct of 30 gives 0.3 and the wide family, 15 gives the medium
  // family and anything below 10 the narrow one; c then steps at 60 and 117 dB of attenuation.
  if (T >= 0.25)
  {
    r.family = CKernelDesignTable::kWide;
    c = A < 60.0 ? -2.25 : (A < 117.0 ? -1.91 : -1.6);
    divisor = 101.0;
  }
  else if (T >= 0.1)
  {
    r.family = CKernelDesignTable::kMedium;
    c = A < 60.0 ? -1.13 : (A < 117.0 ? -0.73 : -0.69);
    divisor = 210.0;
  }
  else
  {
    r.family = CKernelDesignTable::kNarrow;
    c = A < 60.0 ? -0.36 : (A < 117.0 ? -0.25 : -0.21);
    divisor = 196.0;
  }

  const double D0 = c - A;
  // Maps D0 onto the 265 rows, 264 steps over 176.25 dB, rounded to nearest and clamped, with NaN
  // going to 0; narrow at 100 dB gives D0 = -100.25 and floor(51.25 × 264 / 176.25 + 0.5) = 77.
  double fi = std::floor((-49.0 - D0) * 264.0 / 176.25 + 0.5);
  if (!(fi >= 0.0))
    fi = 0.0;
  if (fi > 264.0)
    fi = 264.0;
  r.index = int32_t(fi);
  // A caller's table is read at the index alone, whatever the family, so it must hold at least 265
  // entries, and its value is subtracted unscaled; the built-in byte is divided by the family's
  // divisor, so narrow row 100 gives 59 / 196 ≈ 0.30.
  if (table)
  {
    r.q = table[r.index];
    r.D = D0 - r.q;
  }
  else
  {
    r.q = CKernelDesignTable::Entry(r.family, r.index);
    r.D = D0 - r.q / divisor;
  }
  const double D = r.D;

  const double P = 7.43932822146293e-08 * D * D +
                   0.000102747434588003 * std::cos(0.00785021930010397 * D) *
                       std::cos(0.103208573657699 * D + 0.633854318781239) -
                   0.00798132247867036 - 0.000903555213543865 * D - 0.0969365532127236 * std::exp(0.0779275237937911 * D) -
                   1.37304948662012e-05 * D * std::cos(0.00785021930010397 * D);
  r.P = P;

  // Each family has two fitted formulas, chosen by whether P is at most kPowerSplit; each returns
  // L and writes Tp through its last argument.
  const bool low = P <= kPowerSplit;
  double Tp = 0.0;
  double L;
  switch (r.family)
  {
  case CKernelDesignTable::kWide:
    L = low ? WidePowerLow(P, T, D, Tp) : WidePowerHigh(P, T, D, Tp);
    break;
  case CKernelDesignTable::kMedium:
    L = low ? MediumPowerLow(P, T, D, Tp) : MediumPowerHigh(P, T, D, Tp);
    break;
  default:
    L = low ? NarrowPowerLow(P, T, D, Tp) : NarrowPowerHigh(P, T, D, Tp);
    break;
  }
  r.L = L;
  r.Tprime = Tp;

  // The negated test also sends NaN to 0, and the cap bounds half at 2^20, which keeps the FFT
  // size within int32.
  double n = L * 0.25 / normFreq;
  if (!(n >= 0.0))
    n = 0.0;
  if (n > kMaxHalfWidth)
    n = kMaxHalfWidth;
  r.n = n;
  r.half = int32_t(std::floor(n));
  r.length = 2 * r.half + 1;
  // order counts the bits of 2·half, so 2^order exceeds it; half = 50 gives 100, seven bits, order
  // 7, and Build's 256-point FFT holds the 101 taps; half = 0 is lifted to order 1.
  int32_t order = 0;
  for (int32_t v = 2 * r.half; v > 0; v >>= 1)
    ++order;
  r.order = order == 0 ? 1 : order;
  r.omega2 = (1.0 - Tp) * kPi * normFreq;
  return r;
}

std::vector<double> CLowPassKernel::Taps(const CLowPassKernelDesign& design)
{
  std::vector<double> taps(size_t(design.length), 0.0);
  CSincKernelGen gen;
  gen.InitBand(design.n, design.half, 0.0, design.omega2, kKaiserBeta, std::fabs(design.P));
  gen.GenerateBand(taps.data());

  double sum = 0.0;
  for (double t : taps)
    sum += t;
  // Scales the taps to sum to 2/N, where N is Build's FFT size; order 7 gives N = 256 and a tap
  // sum of 1/128.
  const double N = double(int64_t(1) << (design.order + 1));
  const double g = (2.0 / N) / sum;
  for (double& t : taps)
    t *= g;
  return taps;
}

void CLowPassKernel::Build(CLowPassKernel& kernel, const double* table)
{
  const CLowPassKernelDesign design = Design(kernel.normFreq, kernel.transBandPct, kernel.attenDb, table);
  const std::vector<double> taps = Taps(design);

  const int32_t N = int32_t(1) << (design.order + 1);
  // assign zero-fills all N points, so every point after the taps is zero padding for the
  // transform.
  kernel.spectrum.assign(size_t(N), 0.0);
  for (size_t i = 0; i < taps.size(); ++i)
    kernel.spectrum[i] = taps[i];

  CRealFFTPlanPool& pool = CRealFFTPlanPool::Shared();
  // The plan is taken from the shared pool by size exponent and is returned once spectrum has been
  // transformed in place.
  CRealFFTPlan* plan = pool.Get(design.order + 1);
  plan->Transform(1, kernel.spectrum.data());
  pool.Return(plan);

  // The latency is half, the index of the centre of the 2·half + 1 taps, with no fractional part.
  kernel.latency = design.half;
  kernel.latencyFraction = 0.0;
  kernel.length = design.length;
  kernel.order = design.order;
}
