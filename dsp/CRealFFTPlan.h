#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// In-place real FFT of 2^order points (order >= 2) in the packed layout the
// resampler's kernels and stages use:
//   forward: a[0] = sum x_j, a[1] = sum x_j (-1)^j,
//            a[2k] = sum x_j cos(2 pi j k / n), a[2k + 1] = sum x_j sin(2 pi j k / n)
//   inverse: the inverse of that layout scaled by n / 2.
// Internally the n / 2 point complex FFT of z_j = x_2j + i x_2j+1 runs as
// radix-4 Stockham passes (natural order, no bit reversal) over separate real
// and imaginary arrays, so the inner loops are plain contiguous arithmetic
// the compiler can vectorise. Every twiddle is computed once, when the plan is
// made; transforms neither allocate nor evaluate a trigonometric function.
//
// A plan keeps a scratch area, so one plan serves one caller at a time (the
// pool hands each plan to a single owner).
class CRealFFTPlan
{
public:
  explicit CRealFFTPlan(int32_t order);

  CRealFFTPlan(const CRealFFTPlan&) = delete;
  CRealFFTPlan& operator=(const CRealFFTPlan&) = delete;

  // sign 1 forward, -1 inverse; data holds size doubles.
  void Transform(int sign, double* data) const;

  // Rearranges a spectrum in the packed layout (size doubles) for Convolve:
  // size + 2 doubles, the real parts of bins 0 .. size / 2, then their
  // imaginary parts.
  void SplitSpectrum(const double* packed, double* split) const;

  // Forward transform, multiplication by a spectrum (as made by
  // SplitSpectrum; DC and Nyquist real, every other bin a complex product),
  // inverse transform: the arithmetic of Transform(1), the product and
  // Transform(-1) in sequence, without storing the packed spectrum between.
  void Convolve(double* data, const double* splitSpectrum) const;

  // Convolve for data whose odd samples are all zero: e holds the forward
  // transform (by a plan of half this size) of the even samples, so the full
  // spectrum is e repeated; the filtered result is written to out (size
  // doubles).
  void ConvolveRepeated(const double* e, double* out, const double* splitSpectrum) const;

  int32_t Order() const { return mOrder; }
  int32_t Size() const { return mSize; }
  // 2 / size: the factor that undoes a forward-then-inverse pair.
  double Scale() const { return mScale; }

private:
  struct Pass
  {
    int32_t n;        // sub-transform length entering the pass
    int32_t s;        // stride (number of interleaved sub-transforms)
    size_t twiddles;  // offset in mTwiddles (radix-4 passes)
  };

  // Forward: from the interleaved data to a scratch buffer, whose index is
  // returned. Inverse: from scratch buffer first to the interleaved out.
  template <bool kInverse>
  int ComplexPasses(const double* data, int first, double* out) const;

  void RealSplitForward(const double* zr, const double* zi, double* a) const;
  void RealPostProcess(const double* a, double* zr, double* zi) const;

  double* Buffer(int i) const { return mWork.data() + size_t(i) * size_t(mSize); }

  int32_t mOrder;
  int32_t mSize;
  double mScale;
  int32_t mComplexSize;           // size / 2 complex points
  std::vector<Pass> mPasses;      // radix-4 passes, then one radix-2 pass when needed
  std::vector<double> mTwiddles;  // per radix-4 pass: w1, w2, w3 (re block, im block each) of n / 4
  std::vector<double> mCos;       // cos of 2 pi k / size, k = 0 .. size / 4
  std::vector<double> mSin;       // sin of the same angles
  mutable std::vector<double> mWork;  // two split buffers of size doubles (re half, im half)
};
