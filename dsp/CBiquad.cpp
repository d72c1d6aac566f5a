/*
 * Computes second-order section coefficients for 22 design types and reads back their magnitude
 * response. Design fills six raw coefficients from one formula family: bilinear cookbook,
 * prescribed-Nyquist-gain peaking through DesignNyquist, magnitude-matched poles through
 * MatchedPoles, first-order, unity or plain gain. It then divides them by rawA0 for Process. The
 * Nyquist-gain types scale their bandwidth by a factor from a table built on first use.
 * GetMagnitudeDb works from the raw set, and ProcessInterpolating runs the half-rate low-pass at
 * double rate.
 */
#include "dsp/CBiquad.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
using dspmath::kPi;

// Index i stands for (i + 10) / 44100, so the last entry, i = 22040, is 22050 / 44100 = 0.5.
constexpr int kQTableSize = 22041;

// Pairs (normalised frequency, factor) on the 1/44100 grid from 10/44100 to
// 0.5. The factor w0 / sin(w0) corrects the bandwidth w0 / Q of the
// prescribed-Nyquist-gain designs to sin(w0) / Q, the half-gain bandwidth of
// the bilinear (cookbook) peaking filter of the same Q, which narrows towards
// Nyquist; above the 0.49 design limit the factor stays at its 0.49 value.
const std::vector<std::pair<double, double>>& QCorrectionTable()
{
  static const std::vector<std::pair<double, double>> table = [] {
    std::vector<std::pair<double, double>> t(kQTableSize);
    for (int i = 0; i < kQTableSize; ++i)
    {
      const double fn = (i + 10) / 44100.0;
      // fn is at least 10/44100 and w0 at most 2π × kMaxDesignFraction, so sin(w0) stays above 0
      // and the factor stays finite; it is near 1 at low frequencies and grows towards the top.
      const double w0 = 2.0 * kPi * std::min(fn, dspmath::kMaxDesignFraction);
      t[i] = {fn, w0 / std::sin(w0)};
    }
    return t;
  }();
  return table;
}

// Orfanidis' peaking design with the Nyquist gain of the analogue prototype:
// reference gain G0, peak gain G at w0, gain GB (given squared) at the edges
// of the bandwidth dw.
void DesignNyquist(CBiquad& s, double G0, double G, double GB2, double w0, double dw)
{
  const double G2 = G * G;
  const double G02 = G0 * G0;
  const double F = std::fabs(G2 - GB2);
  const double G00 = std::fabs(G2 - G02);
  const double F00 = std::fabs(GB2 - G02);
  const double pi2 = kPi * kPi;
  const double wd = w0 * w0 - pi2;
  const double num = wd * wd * G02 + G2 * F00 * pi2 * dw * dw / F;
  const double den = wd * wd + F00 * pi2 * dw * dw / F;
  // G1 is the prototype's gain at Nyquist: it tends to G0 as dw shrinks, and to G as w0 nears π,
  // where wd = w0² − π² goes to 0.
  const double G1 = std::sqrt(num / den);
  const double G01 = std::fabs(G2 - G0 * G1);
  const double G11 = std::fabs(G2 - G1 * G1);
  const double F01 = std::fabs(GB2 - G0 * G1);
  const double F11 = std::fabs(GB2 - G1 * G1);
  const double t0 = std::tan(w0 / 2.0);
  const double W2 = std::sqrt(G11 / G00) * t0 * t0;
  const double DW = (1.0 + std::sqrt(F00 / F11) * W2) * std::tan(dw / 2.0);
  const double C = F11 * DW * DW - 2.0 * W2 * (F01 - std::sqrt(F00 * F11));
  const double D = 2.0 * W2 * (G01 - std::sqrt(G00 * G11));
  const double A = std::sqrt((C + D) / F);
  const double B = std::sqrt((G2 * C + GB2 * D) / F);
  s.rawB0 = G1 + G0 * W2 + B;
  s.rawB1 = -2.0 * (G1 - G0 * W2);
  s.rawB2 = G1 - B + G0 * W2;
  s.rawA0 = 1.0 + W2 + A;
  s.rawA1 = -2.0 * (1.0 - W2);
  s.rawA2 = 1.0 + W2 - A;
}

// Poles of the magnitude-matched designs and the terms their numerators share.
struct MatchedTerms
{
  double a1, a2, A0, A1, A2, phi0, phi1, phi2;
};

// e = exp(−π wn / (2Q)) is the pole radius, so a2 = e². cosBranch picks cos for a complex pole
// pair and cosh for a real one. The square roots are clamped at 0, so rounding near Q = 0.5 gives
// no NaN.
MatchedTerms MatchedPoles(double wn, double Q, bool cosBranch, double invFourQ2)
{
  MatchedTerms m{};
  const double e = std::exp(-(kPi / 2.0) * wn / Q);
  if (cosBranch)
    m.a1 = -2.0 * e * std::cos(kPi * wn * std::sqrt(std::max(0.0, 1.0 - invFourQ2)));
  else
    m.a1 = -2.0 * e * std::cosh(kPi * wn * std::sqrt(std::max(0.0, invFourQ2 - 1.0)));
  m.a2 = e * e;
  // s0 and s1 are the denominator's values at z = 1 and z = −1 (DC and Nyquist); A0 and A1 are
  // their squares.
  const double s0 = 1.0 + m.a1 + m.a2;
  const double s1 = 1.0 - m.a1 + m.a2;
  m.A0 = s0 * s0;
  m.A1 = s1 * s1;
  m.A2 = -4.0 * m.a2;
  const double sh = std::sin(kPi * wn / 2.0);
  m.phi1 = sh * sh;
  m.phi0 = 1.0 - m.phi1;
  m.phi2 = 4.0 * m.phi0 * m.phi1;
  return m;
}
}  // namespace

double CBiquadQCorrection(double freqHz, double sampleRate)
{
  // Maps the frequency onto the 44.1 kHz grid: 1000 Hz at 48000 Hz gives 1000 / 48000 × 44100 − 10
  // = 908.75, truncated to index 908.
  const double pos = freqHz / sampleRate * 44100.0 - 10.0;
  // No interpolation: pos at or below 0, or NaN, uses entry 0, and pos from 22040 up uses the last
  // entry.
  int idx = 0;
  if (pos >= static_cast<double>(kQTableSize - 1))
    idx = kQTableSize - 1;
  else if (pos > 0.0)
    idx = static_cast<int>(pos);
  return QCorrectionTable()[idx].second;
}

void CBiquad::Design(int32_t designType, double freqHz, double gainDb, double Q, double sampleRate)
{
  // Each design starts from zero coefficients with a0 = 1. type keeps the requested value even
  // when it is out of range and the design stops there.
  type = designType;
  rawA0 = rawA1 = rawA2 = rawB0 = rawB1 = rawB2 = 0.0;
  a1 = a2 = b0 = b1 = b2 = 0.0;
  a0 = 1.0;
  if (designType < 0 || designType > kBiquadGain)
    return;

  double f = freqHz;
  if (sampleRate > 0.0 && f > dspmath::kMaxDesignFraction * sampleRate)
    f = dspmath::kMaxDesignFraction * sampleRate;

  double w0 = 2.0 * kPi * f / sampleRate;
  // Process runs this type twice per input at double rate, so its angle is halved to keep the
  // cutoff at freqHz.
  if (designType == kBiquadLowPassHalf)
    w0 = w0 / 2.0;
  const double c = std::cos(w0);
  const double s = std::sin(w0);
  const double alpha = s / (2.0 * Q);
  // A is the square root of the linear gain: +6 dB gives A ≈ 1.413, and the peak or shelf reaches
  // A² ≈ 1.995.
  const double A = std::pow(10.0, gainDb / 40.0);

  switch (designType)
  {
    // Gain A² at w0 and 1 at DC and at Nyquist, where both sums equal 2 − 2c and both alternating
    // sums equal 2 + 2c.
    case kBiquadPeak:
      rawB0 = 1.0 + alpha * A;
      rawB1 = -2.0 * c;
      rawB2 = 1.0 - alpha * A;
      rawA0 = 1.0 + alpha / A;
      rawA1 = -2.0 * c;
      rawA2 = 1.0 - alpha / A;
      break;
    case kBiquadHighPass:
    case kBiquadLowPass:
    case kBiquadLowPassHalf:
    case kBiquadBandPassSkirt:
    case kBiquadBandPass:
    case kBiquadNotch:
    case kBiquadAllPass:
      rawA0 = 1.0 + alpha;
      rawA1 = -2.0 * c;
      rawA2 = 1.0 - alpha;
      switch (designType)
      {
        // The high-pass numerator sums to 0, a zero at DC; the low-pass one has b0 − b1 + b2 = 0,
        // a zero at Nyquist.
        case kBiquadHighPass:
          rawB0 = (1.0 + c) / 2.0;
          rawB1 = -(1.0 + c);
          rawB2 = rawB0;
          break;
        case kBiquadLowPass:
        case kBiquadLowPassHalf:
          rawB0 = (1.0 - c) / 2.0;
          rawB1 = 1.0 - c;
          rawB2 = rawB0;
          break;
        case kBiquadBandPassSkirt:
          // s/2 = Q·alpha, so this band-pass peaks at Q; the next one uses alpha and peaks at 1.
          rawB0 = s / 2.0;
          rawB2 = -s / 2.0;
          break;
        case kBiquadBandPass:
          rawB0 = alpha;
          rawB2 = -alpha;
          break;
        case kBiquadNotch:
          rawB0 = 1.0;
          rawB1 = -2.0 * c;
          rawB2 = 1.0;
          break;
        // The numerator is the denominator reversed, so the magnitude is 1 everywhere.
        default:  // all-pass
          rawB0 = 1.0 - alpha;
          rawB1 = -2.0 * c;
          rawB2 = 1.0 + alpha;
          break;
      }
      break;
    case kBiquadHighShelf:
    {
      const double sa = 2.0 * std::sqrt(A) * alpha;
      rawB0 = A * ((A + 1.0) + (A - 1.0) * c + sa);
      rawB1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
      rawB2 = A * ((A + 1.0) + (A - 1.0) * c - sa);
      rawA0 = (A + 1.0) - (A - 1.0) * c + sa;
      rawA1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
      rawA2 = (A + 1.0) - (A - 1.0) * c - sa;
      break;
    }
    case kBiquadLowShelf:
    {
      const double sa = 2.0 * std::sqrt(A) * alpha;
      rawB0 = A * ((A + 1.0) - (A - 1.0) * c + sa);
      rawB1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
      rawB2 = A * ((A + 1.0) - (A - 1.0) * c - sa);
      rawA0 = (A + 1.0) + (A - 1.0) * c + sa;
      rawA1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
      rawA2 = (A + 1.0) + (A - 1.0) * c - sa;
      break;
    }
    case kBiquadPeakNyquist:
    {
      // At 0 dB, G = 1 would make F = |G² − GB2| = 0, a divisor in DesignNyquist, so the gain is
      // kept at least 0.001 dB away from 0. GB2 = G puts the band edges at half the peak's dB
      // gain.
      const double db = std::fabs(gainDb) < 0.001 ? 0.001 : gainDb;
      const double G = std::pow(10.0, db / 20.0);
      DesignNyquist(*this, 1.0, G, G, w0, w0 / (Q * CBiquadQCorrection(f, sampleRate)));
      break;
    }
    case kBiquadBandPassNyquist:
    case kBiquadNotchNyquist:
    {
      // Band edges are at GB2 = 0.5, about −3 dB. The band-pass rises from 0 to 1 at w0, and the
      // notch falls from 1 to 0.
      const double dw = 2.0 * std::atan(std::sin(w0 / 2.0) / (Q * CBiquadQCorrection(f, sampleRate)));
      if (designType == kBiquadBandPassNyquist)
        DesignNyquist(*this, 0.0, 1.0, 0.5, w0, dw);
      else
        DesignNyquist(*this, 1.0, 0.0, 0.5, w0, dw);
      break;
    }
    case kBiquadHighPass1:
    case kBiquadLowPass1:
    case kBiquadLowPass1Half:
    {
      const double fd = designType == kBiquadLowPass1Half ? f / 2.0 : f;
      // K = cot(π fd / fs); e.g. fd = fs/4 gives K = 1, a1 = 0 and |b0| = |b1| = 0.5. Low-pass DC
      // gain and high-pass Nyquist gain both come out at 1.
      const double K = 1.0 / std::tan(kPi * fd / sampleRate);
      if (designType == kBiquadHighPass1)
      {
        rawB0 = K / (K + 1.0);
        rawB1 = -rawB0;
      }
      else
      {
        rawB0 = 1.0 / (K + 1.0);
        rawB1 = rawB0;
      }
      rawA0 = 1.0;
      rawA1 = (1.0 - K) / (1.0 + K);
      break;
    }
    case kBiquadUnity:
      rawB0 = 1.0 / std::tan(kPi * f / sampleRate);
      rawA0 = rawB0;
      break;
    case kBiquadMatchedPeak:
    {
      const double G = std::pow(10.0, gainDb / 20.0);
      const double wn = f / (sampleRate / 2.0);
      // The poles use Qp = Q√G, and 4GQ² > 1 is the complex-pole case 4Qp² > 1. wn is f over
      // Nyquist, e.g. about 0.0417 for 1000 Hz at 48000 Hz.
      const double Qp = Q * std::sqrt(std::max(0.0, G));
      const MatchedTerms m = MatchedPoles(wn, Qp, 4.0 * G * Q * Q > 1.0, 1.0 / (4.0 * G * Q * Q));
      const double G2 = G * G;
      const double R2 = ((m.A1 - m.A0) + 4.0 * (m.phi0 - m.phi1) * m.A2) * G2;
      const double B2 = ((m.A0 * m.phi0 + m.A1 * m.phi1 + m.A2 * m.phi2) * G2 - m.phi1 * R2 - m.A0) / (4.0 * m.phi1 * m.phi1);
      const double sA0 = std::sqrt(m.A0);
      rawB1 = (sA0 - std::sqrt(std::max(0.0, 4.0 * (m.phi1 - m.phi0) * B2 + R2 + m.A0))) / 2.0;
      const double W = sA0 - rawB1;
      rawB0 = (W + std::sqrt(std::max(0.0, W * W + B2))) / 2.0;
      rawB2 = -B2 / (4.0 * rawB0);
      rawA0 = 1.0;
      rawA1 = m.a1;
      rawA2 = m.a2;
      break;
    }
    case kBiquadMatchedHighPass:
    case kBiquadMatchedLowPass:
    case kBiquadMatchedBandPass:
    {
      const double wn = f / (sampleRate / 2.0);
      const MatchedTerms m = MatchedPoles(wn, Q, 2.0 * Q > 1.0, 1.0 / (4.0 * Q * Q));
      const double R1 = m.A0 * m.phi0 + m.A1 * m.phi1 + m.A2 * m.phi2;
      if (designType == kBiquadMatchedHighPass)
      {
        rawB0 = Q * std::sqrt(std::max(0.0, R1)) / (4.0 * m.phi1);
        rawB1 = -2.0 * rawB0;
        rawB2 = rawB0;
      }
      else if (designType == kBiquadMatchedLowPass)
      {
        const double B1 = (Q * Q * R1 - m.A0 * m.phi0) / m.phi1;
        const double s0 = 1.0 + m.a1 + m.a2;
        rawB0 = (std::sqrt(std::max(0.0, B1)) + s0) / 2.0;
        // b0 + b1 = s0, the denominator's sum at z = 1, so the DC gain is exactly 1.
        rawB1 = s0 - rawB0;
        rawB2 = 0.0;
      }
      else
      {
        const double R2 = (m.A1 - m.A0) + 4.0 * (m.phi0 - m.phi1) * m.A2;
        const double B2 = (R1 - m.phi1 * R2) / (4.0 * m.phi1 * m.phi1);
        const double B1 = R2 + 4.0 * (m.phi1 - m.phi0) * B2;
        rawB1 = -std::sqrt(std::max(0.0, B1)) / 2.0;
        rawB0 = (std::sqrt(std::max(0.0, rawB1 * rawB1 + B2)) - rawB1) / 2.0;
        rawB2 = -rawB0 - rawB1;
      }
      rawA0 = 1.0;
      rawA1 = m.a1;
      rawA2 = m.a2;
      break;
    }
    case kBiquadGain:
      // −144 dB or less is exact silence; otherwise the gain is linear, e.g. −6 dB ≈ 0.501.
      rawB0 = gainDb <= -144.0 ? 0.0 : std::pow(10.0, gainDb / 20.0);
      rawA0 = 1.0;
      break;
    default:
      break;
  }

  // A rawA0 of 0 or NaN skips normalising and leaves the zeroed set from the top; the raw values
  // stay for GetMagnitudeDb.
  if (rawA0 == 0.0 || std::isnan(rawA0))
    return;
  a0 = rawA0 / rawA0;
  a1 = rawA1 / rawA0;
  a2 = rawA2 / rawA0;
  b0 = rawB0 / rawA0;
  b1 = rawB1 / rawA0;
  b2 = rawB2 / rawA0;
}

void CBiquad::CopyDesign(const CBiquad& from)
{
  rawA0 = from.rawA0;
  rawA1 = from.rawA1;
  rawA2 = from.rawA2;
  rawB0 = from.rawB0;
  rawB1 = from.rawB1;
  rawB2 = from.rawB2;
  a0 = from.a0;
  a1 = from.a1;
  a2 = from.a2;
  b0 = from.b0;
  b1 = from.b1;
  b2 = from.b2;
  type = from.type;
}

double CBiquad::ProcessInterpolating(double x)
{
  // 2x interpolator: the input, then a stuffed zero (the offset alone).
  const double in = x + 1e-24;
  x0 = in;
  const double first = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + 1e-24;
  const double zero = 1e-24;
  // The second step shifts history by one: in becomes x[n−1] and first becomes y[n−1].
  const double second = b0 * zero + b1 * in + b2 * x1 - a1 * first - a2 * y1 + 1e-24;
  x2 = in;
  x1 = zero;
  y2 = first;
  y1 = second;
  y0 = second;
  // Only the first step's output is returned, doubled to make up for the gain that zero stuffing
  // halves.
  return 2.0 * first;
}

double CBiquad::GetMagnitudeDb(double freqHz, double sampleRate) const
{
  const double fq = (type == kBiquadLowPassHalf || type == kBiquadLowPass1Half) ? freqHz / 2.0 : freqHz;
  const double sn = std::sin(kPi * fq / sampleRate);
  // phi = 4 sin²(w/2) turns |B|² into a polynomial in phi: phi = 0 gives (b0 + b1 + b2)², and phi
  // = 4 gives (b0 − b1 + b2)².
  const double phi = 4.0 * sn * sn;
  const double sb = rawB0 + rawB1 + rawB2;
  const double sa = rawA0 + rawA1 + rawA2;
  const double N = sb * sb + phi * (phi * rawB0 * rawB2 - (4.0 * rawB0 * rawB2 + rawB1 * (rawB0 + rawB2)));
  const double D = sa * sa + phi * (phi * rawA0 * rawA2 - (4.0 * rawA0 * rawA2 + rawA1 * (rawA0 + rawA2)));
  // The 1e-24 floor keeps log10 finite, so a response zero, such as a high-pass at DC, reads −240
  // dB.
  return 10.0 * std::log10(std::max(N, 1e-24)) - 10.0 * std::log10(std::max(D, 1e-24));
}
