#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Low shelf, peak or high shelf whose coefficients follow a gain sample by
// sample. Coefficients are kept unnormalised; every tick divides by a0.
// The design fields are written by DesignGainPair only: the current
// coefficients are recomputed when the gain or the design changed.
class CShelfPeakFilter
{
public:
  struct Coeffs
  {
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;
  };

  // History; x1 and x2 include the 1e-24 offset.
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0, lastOut = 0.0;
  double sampleRate = 0.0;
  double alpha = 0.0;
  double cosW0 = 0.0;
  double type = 0.0;  // 0 LowShelf, 1 Peak, 2 HighShelf
  double freq = 0.0;
  double Q = 0.0;
  double gainDb = 0.0;
  Coeffs cur;   // at the gain of the last Process call
  Coeffs set1;  // at the designed gain
  Coeffs set2;  // at the designed gain plus the range
  double dbToA = 0.0;

  // Sets the rate and the dB constant and clears the history.
  void SetSampleRate(double rate);
  void ClearHistory();

  // Frequency limited to 1..20000 Hz and to 0.49 x sampleRate, Q to at least 0.1.
  // Changes neither the current coefficients nor the history.
  void DesignGainPair(int32_t designType, double freqHz, double q, double designGainDb, double rangeDb);

  // Coefficients for A = sqrt(linearGain); filters x when doTick is set,
  // else returns 0 and leaves the history alone.
  double ProcessWithGain(bool doTick, double x, double linearGain)
  {
    uint64_t key;
    std::memcpy(&key, &linearGain, sizeof key);
    // Same gain and design give the same coefficients: skip the recomputation.
    if (!mCacheValid || key != mCacheKey)
    {
      ComputeCoeffs(cur, std::sqrt(linearGain));
      mCacheKey = key;
      mCacheValid = true;
    }
    return doTick ? Tick(cur, x) : 0.0;
  }

  // As ProcessWithGain with A = exp(g ln10 / 40); |g| below 0.1 dB is taken
  // as 0.1 dB of its sign, 0 stays 0.
  double ProcessWithGainDb(bool doTick, double x, double g);

  // One tick with coefficients from another record (the band's second
  // channel borrows the first channel's current coefficients).
  double Tick(const Coeffs& c, double x)
  {
    const double in = x + 1e-24;
    const double y = (c.b0 * in + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2) / c.a0;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = y;
    lastOut = y;
    return y;
  }

  // Coefficients of the stored design for a given A; other types leave c alone.
  void ComputeCoeffs(Coeffs& c, double A) const;

  // The cookbook formulas of one type (0 LowShelf, 1 Peak, 2 HighShelf) for A,
  // with c = cos(w0) and alpha as designed.
  template <int Type>
  static Coeffs CoeffsFor(double A, double alpha, double cs)
  {
    static_assert(Type >= 0 && Type <= 2, "LowShelf, Peak or HighShelf");
    Coeffs c;
    if constexpr (Type == 1)
    {
      c.b0 = 1.0 + alpha * A;
      c.b1 = -2.0 * cs;
      c.b2 = 1.0 - alpha * A;
      c.a0 = 1.0 + alpha / A;
      c.a1 = -2.0 * cs;
      c.a2 = 1.0 - alpha / A;
    }
    else if constexpr (Type == 0)
    {
      const double sa = 2.0 * std::sqrt(A) * alpha;
      c.b0 = A * ((A + 1.0) - (A - 1.0) * cs + sa);
      c.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cs);
      c.b2 = A * ((A + 1.0) - (A - 1.0) * cs - sa);
      c.a0 = (A + 1.0) + (A - 1.0) * cs + sa;
      c.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cs);
      c.a2 = (A + 1.0) + (A - 1.0) * cs - sa;
    }
    else
    {
      const double sa = 2.0 * std::sqrt(A) * alpha;
      c.b0 = A * ((A + 1.0) + (A - 1.0) * cs + sa);
      c.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cs);
      c.b2 = A * ((A + 1.0) + (A - 1.0) * cs - sa);
      c.a0 = (A + 1.0) - (A - 1.0) * cs + sa;
      c.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cs);
      c.a2 = (A + 1.0) - (A - 1.0) * cs - sa;
    }
    return c;
  }

private:
  // Bit pattern of the gain the current coefficients were computed for.
  uint64_t mCacheKey = 0;
  bool mCacheValid = false;
};
