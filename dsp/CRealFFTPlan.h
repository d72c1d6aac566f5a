#pragma once

#include <cstdint>
#include <vector>

// In-place real FFT of 2^order points (order >= 2) in the packed layout the
// resampler's kernels and stages use:
//   forward: a[0] = sum x_j, a[1] = sum x_j (-1)^j,
//            a[2k] = sum x_j cos(2 pi j k / n), a[2k + 1] = sum x_j sin(2 pi j k / n)
//   inverse: the inverse of that layout scaled by n / 2.
// Every twiddle is computed once, when the plan is made; Transform itself
// neither allocates nor evaluates a trigonometric function.
class CRealFFTPlan
{
public:
  explicit CRealFFTPlan(int32_t order);

  CRealFFTPlan(const CRealFFTPlan&) = delete;
  CRealFFTPlan& operator=(const CRealFFTPlan&) = delete;

  // sign 1 forward, -1 inverse; data holds size doubles.
  void Transform(int sign, double* data) const;

  int32_t Order() const { return mOrder; }
  int32_t Size() const { return mSize; }
  // 2 / size: the factor that undoes a forward-then-inverse pair.
  double Scale() const { return mScale; }

private:
  void BitReverse(double* a) const;
  void ComplexForward(double* a) const;
  void ComplexBackward(double* a) const;
  void FirstRadix4Stage(double* a, bool inverse) const;
  void MiddleRadix4Stages(double* a, bool inverse) const;
  void RealSplitForward(double* a) const;
  void RealPostProcess(double* a) const;

  int32_t mOrder;
  int32_t mSize;
  double mScale;
  int32_t mComplexSize;            // size / 2 complex points
  bool mOddPasses;                 // log2(size / 2) odd: one radix-2 pass first
  std::vector<int32_t> mSwaps;     // bit-reversal pairs (i, j), i < j
  std::vector<double> mTwiddles;   // per radix-4 pass: (w1, w1^2) for k = 0 .. h - 1
  std::vector<double> mSplit;      // cos and sin of 2 pi k / size, k = 0 .. size / 4
};
