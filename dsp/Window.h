#pragma once

#include <memory>

// Analysis window kinds of MakeWindow; any other kind gives the Hamming window.
enum EWindowKind
{
  kWindowHamming = 0,
  kWindowBlackman = 1,
  kWindowKaiser4 = 2,
  kWindowKaiser5 = 3,
  kWindowKaiser6 = 4,
  kWindowKaiser8 = 5,
  kWindowRectangular = 6,
  kWindowHann = 7,
  kWindowTriangular = 8,
  kWindowBlackmanHarris4 = 9,
  kWindowFlatTop5 = 10,
  kWindowHannSquared = 11,
  kWindowSinc = 12,
  kWindowFlatTop7 = 13
};

// A new window of n points (null for n < 1; the single point of n = 1 is 1).
// With normalise != 0 every value is divided by the sum of all values.
std::unique_ptr<double[]> MakeWindow(int n, int kind, int normalise);

// sin(x) / x, 1 near 0.
double Sinc(double x);

// Modified Bessel function of order 0 by its power series, stopped once a
// term falls below 1e-21 of the running sum.
double BesselI0(double z);
