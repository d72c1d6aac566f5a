/*
 * Checks RealFFT and ComplexFFT against direct sums. RealFFT works in place on n + 2 doubles,
 * packing the n / 2 + 1 bins as real and imaginary pairs with a positive exponent. Both inverses
 * divide by the length, so a round trip gives back the samples.
 */
#include "dsp/DspMath.h"
#include "dsp/FFT.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using dspmath::kPi;
} // namespace

class RealFFTSizes : public ::testing::TestWithParam<int>
{
};

// data[2k] = sum x_j cos(2 pi jk/n), data[2k + 1] = sum x_j sin(2 pi jk/n), Nyquist at data[n].
TEST_P(RealFFTSizes, ForwardMatchesDirectDftInPackedLayout)
{
  const int n = GetParam();
  const std::vector<double> x = Noise(n, 1.0, 7u + n);
  std::vector<double> data(x);
  // The two extra slots start at 123.0, so the zero imaginary parts at DC and Nyquist must be
  // written by the transform.
  data.resize(n + 2, 123.0);
  RealFFT(data.data(), n, 1);

  const double tol = 1e-12 * n;
  for (int k = 0; k <= n / 2; ++k)
  {
    long double re = 0.0L, im = 0.0L;
    for (int j = 0; j < n; ++j)
    {
      // jk is reduced modulo n in 64 bits before scaling, keeping the angle below 2 pi so the long
      // double reference stays accurate at n = 2048.
      const long double a = 2.0L * kPi * static_cast<long double>((static_cast<long long>(j) * k) % n) / n;
      re += x[j] * std::cos(a);
      im += x[j] * std::sin(a);
    }
    if (k == 0)
    {
      EXPECT_NEAR(data[0], static_cast<double>(re), tol);
      EXPECT_EQ(data[1], 0.0);
    }
    else if (k == n / 2)
    {
      EXPECT_NEAR(data[n], static_cast<double>(re), tol);
      EXPECT_EQ(data[n + 1], 0.0);
    }
    else
    {
      EXPECT_NEAR(data[2 * k], static_cast<double>(re), tol) << "bin " << k;
      EXPECT_NEAR(data[2 * k + 1], static_cast<double>(im), tol) << "bin " << k;
    }
  }
}

TEST_P(RealFFTSizes, InverseGivesBackTheSamples)
{
  const int n = GetParam();
  const std::vector<double> x = Noise(n, 1.0, 99u + n);
  std::vector<double> data(x);
  data.resize(n + 2, 0.0);
  RealFFT(data.data(), n, 1);
  RealFFT(data.data(), n, -1);
  for (int j = 0; j < n; ++j)
    ASSERT_NEAR(data[j], x[j], 1e-13) << j;
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, RealFFTSizes, ::testing::Values(4, 8, 16, 64, 1024, 2048));

TEST(RealFFT, ConstantGoesToDcOnly)
{
  const int n = 256;
  const double c = 0.375;
  std::vector<double> data(n + 2, c);
  // The Nyquist slots start at -5 and must come out zero.
  data[n] = data[n + 1] = -5.0;
  RealFFT(data.data(), n, 1);
  EXPECT_NEAR(data[0], n * c, 1e-12);
  for (int k = 1; k < n + 2; ++k)
    ASSERT_NEAR(data[k], 0.0, 1e-12) << k;
}

TEST(RealFFT, AlternatingSequenceGoesToNyquistOnly)
{
  const int n = 512;
  std::vector<double> data(n + 2, 0.0);
  for (int j = 0; j < n; ++j)
    data[j] = j % 2 == 0 ? 1.0 : -1.0;
  RealFFT(data.data(), n, 1);
  // The +1, -1 alternation is cos(pi j), so all n units land in the Nyquist bin at data[n].
  EXPECT_NEAR(data[n], n, 1e-12);
  for (int k = 0; k < n; ++k)
    ASSERT_NEAR(data[k], 0.0, 1e-12) << k;
  EXPECT_EQ(data[n + 1], 0.0);
}

TEST(ComplexFFT, ForwardUsesPositiveExponentAndInverseDivides)
{
  const int nc = 32;
  const std::vector<double> x = Noise(2 * nc, 1.0, 3u);
  std::vector<double> data(x);
  ComplexFFT(data.data(), nc, 1);
  for (int k = 0; k < nc; ++k)
  {
    double re = 0.0, im = 0.0;
    for (int j = 0; j < nc; ++j)
    {
      // The forward sum uses e^(+i angle), so the imaginary part adds x_re sin and x_im cos.
      const double a = 2.0 * kPi * ((j * k) % nc) / nc;
      re += x[2 * j] * std::cos(a) - x[2 * j + 1] * std::sin(a);
      im += x[2 * j] * std::sin(a) + x[2 * j + 1] * std::cos(a);
    }
    EXPECT_NEAR(data[2 * k], re, 1e-12);
    EXPECT_NEAR(data[2 * k + 1], im, 1e-12);
  }
  ComplexFFT(data.data(), nc, -1);
  for (int i = 0; i < 2 * nc; ++i)
    EXPECT_NEAR(data[i], x[i], 1e-14);
}
