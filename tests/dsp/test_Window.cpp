/*
 * Checks MakeWindow against a closed-form reference for each window kind at odd and even lengths,
 * along with its unit-sum normalisation, the fallback for unknown kinds and degenerate lengths.
 * The BesselI0 and Sinc helpers are checked against the standard library and exact values.
 */
#include "dsp/Window.h"

#include "dsp/DspMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using dspmath::kPi;

// One window kind: its id, a name for the test instance, and the reference value at sample i of n.
struct WindowCase
{
  int kind;
  const char* name;
  std::function<double(int i, int n)> w;
};

// Phase of sample i over a symmetric window: 0 at the first sample, 2 pi at the last, across n - 1
// intervals.
double X(int i, int n)
{
  return 2.0 * kPi * i / (n - 1);
}

// Kaiser reference built on the C++17 std::cyl_bessel_i, the same I0 that BesselI0 is tested
// against below.
double KaiserRef(int i, int n, double beta)
{
  const double t = (i - n / 2) / static_cast<double>(n - 1);
  return std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - t * t)) / std::cyl_bessel_i(0.0, beta);
}

const WindowCase kCases[] = {
  {kWindowHamming, "Hamming", [](int i, int n) { return 0.53836 - 0.46164 * std::cos(X(i, n)); }},
  {kWindowBlackman, "Blackman",
   [](int i, int n) { return 0.42 - 0.5 * std::cos(X(i, n)) + 0.08 * std::cos(2 * X(i, n)); }},
  {kWindowKaiser4, "Kaiser4", [](int i, int n) { return KaiserRef(i, n, 4.0); }},
  {kWindowKaiser5, "Kaiser5", [](int i, int n) { return KaiserRef(i, n, 5.0); }},
  {kWindowKaiser6, "Kaiser6", [](int i, int n) { return KaiserRef(i, n, 6.0); }},
  {kWindowKaiser8, "Kaiser8", [](int i, int n) { return KaiserRef(i, n, 8.0); }},
  {kWindowRectangular, "Rectangular", [](int, int) { return 1.0; }},
  {kWindowHann, "Hann", [](int i, int n) { return std::pow(std::sin(kPi * i / (n - 1)), 2); }},
  {kWindowTriangular, "Triangular", [](int i, int n) { return 1.0 - std::fabs(2.0 * i - (n - 1)) / (n - 1); }},
  {kWindowBlackmanHarris4, "BlackmanHarris4",
   [](int i, int n) {
     const double x = X(i, n);
     return 0.358750287312166 - 0.4882901074726 * std::cos(x) + 0.141279712970519 * std::cos(2 * x)
            - 0.011679892244715 * std::cos(3 * x);
   }},
  {kWindowFlatTop5, "FlatTop5",
   [](int i, int n) {
     const double x = X(i, n);
     return 1 - 1.93 * std::cos(x) + 1.29 * std::cos(2 * x) - 0.388 * std::cos(3 * x) + 0.028 * std::cos(4 * x);
   }},
  {kWindowHannSquared, "HannSquared", [](int i, int n) { return std::pow(std::sin(kPi * i / (n - 1)), 4); }},
  {kWindowSinc, "Sinc",
   [](int i, int n) {
     const double u = (i - n / 2.0) / (4.0 * kPi);
     return u == 0.0 ? 1.0 : std::sin(u) / u;
   }},
  {kWindowFlatTop7, "FlatTop7",
   [](int i, int n) {
     const double a[] = {0.2712203605850388, -0.4334446123274422, 0.2180041228929303, -0.06578534329560609,
                         0.01076186730534183, -0.0007700127105808265, 1.368088305992921e-5};
     double v = 0.0;
     for (int k = 0; k < 7; ++k)
       v += a[k] * std::cos(k * X(i, n));
     return v;
   }},
};
} // namespace

class WindowKinds : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P(WindowKinds, MatchClosedFormForOddAndEvenLengths)
{
  const WindowCase& c = GetParam();
  // 9 and 1001 are odd and 64 even, so each formula's centre handling is checked both ways.
  for (int n : {9, 64, 1001})
  {
    // The third argument 0 asks for the raw window and 1 for the normalised one.
    const auto w = MakeWindow(n, c.kind, 0);
    ASSERT_TRUE(w);
    for (int i = 0; i < n; ++i)
      ASSERT_NEAR(w[i], c.w(i, n), 1e-12) << c.name << " n " << n << " i " << i;
  }
}

TEST_P(WindowKinds, NormalisedValuesSumToOne)
{
  const WindowCase& c = GetParam();
  const int n = 256;
  const auto raw = MakeWindow(n, c.kind, 0);
  const auto w = MakeWindow(n, c.kind, 1);
  double sum = 0.0, rawSum = 0.0;
  for (int i = 0; i < n; ++i)
  {
    sum += w[i];
    rawSum += raw[i];
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Normalising divides each raw value by the raw sum, checked here at sample n / 3.
  EXPECT_NEAR(w[n / 3], raw[n / 3] / rawSum, 1e-15);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(AllKinds, WindowKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

TEST(MakeWindow, UnknownKindsGiveHamming)
{
  const int n = 100;
  const auto ref = MakeWindow(n, kWindowHamming, 0);
  // 14, -1 and 1000 are not window kinds and must reproduce Hamming exactly.
  for (int kind : {14, -1, 1000})
  {
    const auto w = MakeWindow(n, kind, 0);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(w[i], ref[i]) << kind;
  }
}

TEST(MakeWindow, TriangularOddLengthIsZeroAtEndsAndOneInMiddle)
{
  // With 11 samples the centre is sample 5, where |2i - 10| is 0.
  const auto w = MakeWindow(11, kWindowTriangular, 0);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_EQ(w[10], 0.0);
  EXPECT_EQ(w[5], 1.0);
}

TEST(MakeWindow, DegenerateLengths)
{
  // Zero and negative lengths give a result that tests false.
  EXPECT_FALSE(MakeWindow(0, kWindowHann, 0));
  EXPECT_FALSE(MakeWindow(-4, kWindowHann, 1));
  for (int kind = 0; kind <= 13; ++kind)
  {
    // A single normalised sample is 1.0 for every kind 0 to 13.
    const auto w = MakeWindow(1, kind, 1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w[0], 1.0) << kind;
  }
}

TEST(BesselI0, MatchesLibraryFunction)
{
  for (double z : {0.0, 0.5, 1.0, 4.0, 8.0, 20.0})
    EXPECT_NEAR(BesselI0(z), std::cyl_bessel_i(0.0, z), 1e-14 * std::cyl_bessel_i(0.0, z)) << z;
}

TEST(Sinc, IsSinOverXAndOneAtZero)
{
  EXPECT_EQ(Sinc(0.0), 1.0);
  // An argument as small as 1e-15 must already give exactly 1.
  EXPECT_EQ(Sinc(1e-15), 1.0);
  EXPECT_DOUBLE_EQ(Sinc(kPi / 2), 2.0 / kPi);
  EXPECT_NEAR(Sinc(kPi), 0.0, 1e-16);
  EXPECT_DOUBLE_EQ(Sinc(-0.3), std::sin(0.3) / 0.3);
}
