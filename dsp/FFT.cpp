/*
 * Radix-2 transforms in place. ComplexFFT reorders the values by bit-reversed index, then merges
 * them in butterfly passes of doubling span. RealFFT treats n reals as n/2 complex values. It runs
 * ComplexFFT before (forward) or after (inverse) a pass that separates or re-merges the two
 * interleaved half-length spectra.
 */
#include "dsp/FFT.h"

#include "dsp/DspMath.h"

#include <cmath>
#include <utility>

namespace
{
using dspmath::kPi;
}

void ComplexFFT(double* data, int nComplex, int isign)
{
  if (!data || nComplex < 1)
    return;
  const int n = 2 * nComplex;

  // Bit-reversal permutation of the complex values.
  int j = 0;
  for (int i = 0; i < n; i += 2)
  {
    if (j > i)
    {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int m = nComplex;
    // j walks the bit-reversed index in doubles: for nComplex 4 it visits 0, 4, 2, 6, so only
    // complex values 1 and 2 swap, and the j > i test swaps each pair once.
    while (m >= 2 && j >= m)
    {
      j -= m;
      m >>= 1;
    }
    j += m;
  }

  // Butterflies; one sine pair per pass, twiddles by recurrence.
  for (int mmax = 2; mmax < n; mmax <<= 1)
  {
    const int istep = mmax << 1;
    const double theta = isign * 2.0 * kPi / mmax;
    const double s = std::sin(0.5 * theta);
    // wpr = cos(theta) - 1 and wpi = sin(theta), so each update below multiplies w by e^(i theta)
    // without calling sin or cos per step.
    const double wpr = -2.0 * s * s;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (int m = 0; m < mmax; m += 2)
    {
      for (int i = m; i < n; i += istep)
      {
        const int k = i + mmax;
        const double tr = wr * data[k] - wi * data[k + 1];
        const double ti = wr * data[k + 1] + wi * data[k];
        data[k] = data[i] - tr;
        data[k + 1] = data[i + 1] - ti;
        data[i] = data[i] + tr;
        data[i + 1] = data[i + 1] + ti;
      }
      const double wOld = wr;
      wr = wr + wr * wpr - wi * wpi;
      wi = wi + wi * wpr + wOld * wpi;
    }
  }

  if (isign == -1)
  {
    const double scale = 1.0 / nComplex;
    for (int i = 0; i < n; ++i)
      data[i] *= scale;
  }
}

void RealFFT(double* data, int n, int isign)
{
  if (!data || n < 4)
    return;
  const double theta = isign * kPi / (n / 2);
  const double s = std::sin(0.5 * theta);
  const double wpr = -2.0 * s * s;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;

  if (isign == 1)
    ComplexFFT(data, n / 2, 1);

  const double c1 = 0.5;
  const double c2 = -0.5 * isign;
  // Each k fixes bins k and n/2 - k together; bin n/4 maps onto itself, so the loop stops before
  // it.
  for (int k = 1; k < n / 4; ++k)
  {
    const int a = 2 * k;
    const int b = n - 2 * k;
    const double h1r = c1 * (data[a] + data[b]);
    const double h1i = c1 * (data[a + 1] - data[b + 1]);
    const double h2r = -c2 * (data[a + 1] + data[b + 1]);
    const double h2i = c2 * (data[a] - data[b]);
    data[a] = h1r + wr * h2r - wi * h2i;
    data[a + 1] = h1i + wr * h2i + wi * h2r;
    data[b] = h1r - wr * h2r + wi * h2i;
    data[b + 1] = -h1i + wr * h2i + wi * h2r;
    const double wOld = wr;
    wr = wr + wr * wpr - wi * wpi;
    wi = wi + wi * wpr + wOld * wpi;
  }

  if (isign == 1)
  {
    // DC and Nyquist are the sum and difference of the two parts held in the first complex value;
    // Nyquist goes to [n], so the buffer needs n + 2 doubles.
    const double h = data[0];
    data[0] = h + data[1];
    data[n] = h - data[1];
    data[1] = 0.0;
    data[n + 1] = 0.0;
  }
  else
  {
    // Re-packs DC and Nyquist into the first complex value before the inverse complex transform,
    // undoing the forward split.
    const double d0 = data[0];
    data[0] = (data[n] + d0) / 2.0;
    data[1] = (d0 - data[n]) / 2.0;
    data[n] = 0.0;
    data[n + 1] = 0.0;
    ComplexFFT(data, n / 2, -1);
  }
}
