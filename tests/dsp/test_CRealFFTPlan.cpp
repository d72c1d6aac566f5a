/*
 * Checks a real-input power-of-two FFT plan against direct sums. It covers forward results in a
 * packed layout, a forward-then-inverse pair that returns n / 2 times the input, and two
 * convolution routines that take a spectrum prepared by SplitSpectrum. The parameterised tests run
 * at the listed orders from 2 to 12, so from 4 to 4096 points.
 */
#include "dsp/CRealFFTPlan.h"
#include "dsp/DspMath.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using dspmath::kPi;

// Direct evaluation of the packed layout.
std::vector<double> NaiveForward(const std::vector<double>& x)
{
  const size_t n = x.size();
  std::vector<double> out(n, 0.0);
  for (size_t j = 0; j < n; ++j)
  {
    // Index 0 gets the DC sum and index 1 the Nyquist term, the alternating sum; bins 1 to n / 2 -
    // 1 follow as cosine and sine pairs, the sine sum taken with a plus sign.
    out[0] += x[j];
    out[1] += (j % 2 == 0) ? x[j] : -x[j];
  }
  for (size_t k = 1; k < n / 2; ++k)
    for (size_t j = 0; j < n; ++j)
    {
      // Reducing j * k modulo n keeps the angle below 2 pi, so cos and sin get small arguments
      // even at large sizes.
      const double a = 2.0 * kPi * double((j * k) % n) / double(n);
      out[2 * k] += x[j] * std::cos(a);
      out[2 * k + 1] += x[j] * std::sin(a);
    }
  return out;
}
}  // namespace

class CRealFFTPlanOrders : public ::testing::TestWithParam<int>
{
};

TEST_P(CRealFFTPlanOrders, ForwardMatchesDirectTransform)
{
  const int order = GetParam();
  CRealFFTPlan plan(order);
  const auto x = Noise(size_t(1) << order, 1.0, 17u + unsigned(order));
  auto data = x;
  plan.Transform(1, data.data());
  const auto ref = NaiveForward(x);
  const double tol = 1e-12 * double(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_NEAR(data[i], ref[i], tol) << "index " << i;
}

TEST_P(CRealFFTPlanOrders, ForwardThenInverseGivesHalfSizeTimesInput)
{
  const int order = GetParam();
  CRealFFTPlan plan(order);
  const auto x = Noise(size_t(1) << order, 1.0, 99u + unsigned(order));
  auto data = x;
  plan.Transform(1, data.data());
  plan.Transform(-1, data.data());
  const double half = double(x.size()) / 2.0;
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_NEAR(data[i], half * x[i], 1e-12 * half) << "index " << i;
  // Scale() undoes the n / 2 gain: for 8 points it is 2 / 8 = 0.25 against a factor of 4.
  EXPECT_DOUBLE_EQ(plan.Scale(), 2.0 / double(x.size()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CRealFFTPlanOrders, ::testing::Values(2, 3, 4, 5, 6, 7, 10, 12));

TEST(CRealFFTPlan, EightPointRoundTripIsFourTimesInput)
{
  CRealFFTPlan plan(3);
  const std::vector<double> x{0.5, -1.25, 3.0, 0.125, -2.0, 1.0, 0.75, -0.5};
  auto data = x;
  plan.Transform(1, data.data());
  plan.Transform(-1, data.data());
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(data[i], 4.0 * x[i], 1e-13);
}

namespace
{
// n / 2 times the circular convolution of x and h, computed directly.
std::vector<double> NaiveCircularConvolution(const std::vector<double>& x, const std::vector<double>& h)
{
  const size_t n = x.size();
  std::vector<double> y(n, 0.0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      y[i] += x[j] * h[(i + n - j) % n];
  for (double& v : y)
    v *= double(n) / 2.0;
  return y;
}
}  // namespace

// Convolve and, for data with zero odd samples, ConvolveRepeated (fed the
// half-size transform of the even samples) against the direct convolution.
TEST_P(CRealFFTPlanOrders, ConvolutionsMatchDirectConvolution)
{
  const int order = GetParam();
  const size_t n = size_t(1) << order;
  CRealFFTPlan plan(order);
  auto x = Noise(n, 1.0, 5u + unsigned(order));
  // With the odd samples zero, the spectrum of x repeats with period n / 2 and equals the
  // half-size transform of its even samples, which is what ConvolveRepeated is fed.
  for (size_t i = 1; i < n; i += 2)
    x[i] = 0.0;
  const auto h = Noise(n, 1.0, 7u + unsigned(order));
  const auto ref = NaiveCircularConvolution(x, h);

  auto spectrum = h;
  plan.Transform(1, spectrum.data());
  // SplitSpectrum is given room for n + 2 values, two more than the packed spectrum.
  std::vector<double> split(n + 2);
  plan.SplitSpectrum(spectrum.data(), split.data());
  const double tol = 1e-12 * double(n) * double(n);

  auto data = x;
  plan.Convolve(data.data(), split.data());
  for (size_t i = 0; i < n; ++i)
    ASSERT_NEAR(data[i], ref[i], tol) << "Convolve, index " << i;

  if (order < 3)
    return;  // the half-size plan needs at least 4 points
  CRealFFTPlan half(order - 1);
  std::vector<double> even(n / 2);
  for (size_t i = 0; i < n / 2; ++i)
    even[i] = x[2 * i];
  half.Transform(1, even.data());
  // Filling the output with 1e300 makes any slot that ConvolveRepeated leaves unwritten fail the
  // comparison.
  std::vector<double> out(n, 1e300);
  plan.ConvolveRepeated(even.data(), out.data(), split.data());
  for (size_t i = 0; i < n; ++i)
    ASSERT_NEAR(out[i], ref[i], tol) << "ConvolveRepeated, index " << i;
}
