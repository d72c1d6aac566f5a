/*
 * Designs and runs the gain-following shelf or peak biquad. DesignGainPair stores frequency, Q,
 * alpha and cos(w0) and precomputes coefficients at two gains. The Process calls rebuild the
 * current coefficients for a gain and tick through the shared history. A design or a dB-gain call
 * drops the linear-gain cache.
 */
#include "dsp/CShelfPeakFilter.h"

#include "dsp/DspMath.h"

#include <algorithm>

void CShelfPeakFilter::SetSampleRate(double rate)
{
  sampleRate = rate;
  dbToA = dspmath::kDbToShelfA;
  ClearHistory();
}

void CShelfPeakFilter::ClearHistory()
{
  x1 = x2 = y1 = y2 = lastOut = 0.0;
}

void CShelfPeakFilter::DesignGainPair(int32_t designType, double freqHz, double q, double designGainDb, double rangeDb)
{
  double f = std::clamp(freqHz, 1.0, 20000.0);
  // Above Nyquist sin(w0) turns negative and the filter unstable.
  if (sampleRate > 0.0 && f > dspmath::kMaxDesignFraction * sampleRate)
    f = dspmath::kMaxDesignFraction * sampleRate;
  freq = f;
  Q = std::max(q, 0.1);
  gainDb = designGainDb;
  const double w0 = 2.0 * dspmath::kPi * freq / sampleRate;
  alpha = std::sin(w0) / (2.0 * Q);
  cosW0 = std::cos(w0);
  type = static_cast<double>(designType);
  mCacheValid = false;
  // An unknown type keeps set1 and set2 as they were.
  if (designType < 0 || designType > 2)
    return;
  // A = 10^(dB / 40); for example, 6 dB gives A of about 1.41.
  ComputeCoeffs(set1, std::pow(10.0, designGainDb / 40.0));
  ComputeCoeffs(set2, std::pow(10.0, (designGainDb + rangeDb) / 40.0));
}

double CShelfPeakFilter::ProcessWithGainDb(bool doTick, double x, double g)
{
  // A nonzero gain below 0.1 dB is pushed out to 0.1 dB of its sign; for example, g = -0.03
  // becomes -0.1.
  if (g != 0.0 && std::fabs(g) < 0.1)
    g = g < 0.0 ? -0.1 : 0.1;
  ComputeCoeffs(cur, std::exp(g * dbToA));
  mCacheValid = false;
  return doTick ? Tick(cur, x) : 0.0;
}

void CShelfPeakFilter::ComputeCoeffs(Coeffs& c, double A) const
{
  if (type == 0.0)
    c = CoeffsFor<0>(A, alpha, cosW0);
  else if (type == 1.0)
    c = CoeffsFor<1>(A, alpha, cosW0);
  else if (type == 2.0)
    c = CoeffsFor<2>(A, alpha, cosW0);
}
