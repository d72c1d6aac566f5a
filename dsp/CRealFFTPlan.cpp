#include "dsp/CRealFFTPlan.h"

#include <cmath>

namespace
{
const double kPi = 3.14159265358979323846;
}

CRealFFTPlan::CRealFFTPlan(int32_t order)
  : mOrder(order < 2 ? 2 : order),
    mSize(int32_t(1) << mOrder),
    mScale(2.0 / mSize),
    mComplexSize(mSize / 2)
{
  const int32_t m = mComplexSize;
  int32_t bits = 0;
  while ((int32_t(1) << bits) < m)
    ++bits;
  mOddPasses = (bits & 1) != 0;

  for (int32_t i = 0; i < m; ++i)
  {
    int32_t r = 0;
    for (int32_t b = 0; b < bits; ++b)
      if (i & (int32_t(1) << b))
        r |= int32_t(1) << (bits - 1 - b);
    if (i < r)
    {
      mSwaps.push_back(i);
      mSwaps.push_back(r);
    }
  }

  // Radix-4 passes combine the radix-2 passes of half-sizes h and 2h; each
  // stores its twiddles contiguously so the inner loop reads them in order.
  for (int32_t h = mOddPasses ? 2 : 1; 4 * h <= m; h *= 4)
  {
    for (int32_t k = 0; k < h; ++k)
    {
      const double a1 = 2.0 * kPi * k / (4.0 * h);
      const double a2 = 2.0 * kPi * k / (2.0 * h);
      mTwiddles.push_back(std::cos(a1));
      mTwiddles.push_back(-std::sin(a1));
      mTwiddles.push_back(std::cos(a2));
      mTwiddles.push_back(-std::sin(a2));
    }
  }

  for (int32_t k = 0; k <= mSize / 4; ++k)
  {
    const double a = 2.0 * kPi * k / mSize;
    mSplit.push_back(std::cos(a));
    mSplit.push_back(std::sin(a));
  }
}

void CRealFFTPlan::Transform(int sign, double* a) const
{
  if (sign >= 0)
  {
    ComplexForward(a);
    RealSplitForward(a);
  }
  else
  {
    RealPostProcess(a);
    ComplexBackward(a);
  }
}

void CRealFFTPlan::BitReverse(double* a) const
{
  const size_t n = mSwaps.size();
  for (size_t s = 0; s < n; s += 2)
  {
    const int32_t i = 2 * mSwaps[s];
    const int32_t j = 2 * mSwaps[s + 1];
    const double re = a[i];
    const double im = a[i + 1];
    a[i] = a[j];
    a[i + 1] = a[j + 1];
    a[j] = re;
    a[j + 1] = im;
  }
}

void CRealFFTPlan::ComplexForward(double* a) const
{
  BitReverse(a);
  FirstRadix4Stage(a, false);
  MiddleRadix4Stages(a, false);
}

void CRealFFTPlan::ComplexBackward(double* a) const
{
  BitReverse(a);
  FirstRadix4Stage(a, true);
  MiddleRadix4Stages(a, true);
}

// The twiddle-free leading pass: radix 2 when the pass count is odd,
// otherwise radix 4 over groups of four points.
void CRealFFTPlan::FirstRadix4Stage(double* a, bool inverse) const
{
  const int32_t m = mComplexSize;
  if (mOddPasses)
  {
    for (int32_t i = 0; i < 2 * m; i += 4)
    {
      const double r0 = a[i], i0 = a[i + 1], r1 = a[i + 2], i1 = a[i + 3];
      a[i] = r0 + r1;
      a[i + 1] = i0 + i1;
      a[i + 2] = r0 - r1;
      a[i + 3] = i0 - i1;
    }
    return;
  }
  // Multiplication by -i (forward) or +i (inverse) for the odd quarter.
  const double s = inverse ? -1.0 : 1.0;
  for (int32_t i = 0; i < 2 * m; i += 8)
  {
    const double x0r = a[i], x0i = a[i + 1], x1r = a[i + 2], x1i = a[i + 3];
    const double x2r = a[i + 4], x2i = a[i + 5], x3r = a[i + 6], x3i = a[i + 7];
    const double t0r = x0r + x1r, t0i = x0i + x1i, t1r = x0r - x1r, t1i = x0i - x1i;
    const double t2r = x2r + x3r, t2i = x2i + x3i, t3r = x2r - x3r, t3i = x2i - x3i;
    const double v3r = s * t3i, v3i = -s * t3r;
    a[i] = t0r + t2r;
    a[i + 1] = t0i + t2i;
    a[i + 4] = t0r - t2r;
    a[i + 5] = t0i - t2i;
    a[i + 2] = t1r + v3r;
    a[i + 3] = t1i + v3i;
    a[i + 6] = t1r - v3r;
    a[i + 7] = t1i - v3i;
  }
}

void CRealFFTPlan::MiddleRadix4Stages(double* a, bool inverse) const
{
  const int32_t m = mComplexSize;
  const double s = inverse ? -1.0 : 1.0;
  const double* tw = mTwiddles.data();
  for (int32_t h = mOddPasses ? 2 : 1; 4 * h <= m; h *= 4)
  {
    if (h == 1)
    {
      tw += 4;  // handled by FirstRadix4Stage
      continue;
    }
    for (int32_t b = 0; b < m; b += 4 * h)
    {
      double* p0 = a + 2 * b;
      double* p1 = p0 + 2 * h;
      double* p2 = p1 + 2 * h;
      double* p3 = p2 + 2 * h;
      for (int32_t k = 0; k < h; ++k)
      {
        const double w1r = tw[4 * k], w1i = s * tw[4 * k + 1];
        const double w2r = tw[4 * k + 2], w2i = s * tw[4 * k + 3];
        const int32_t j = 2 * k;
        const double x0r = p0[j], x0i = p0[j + 1];
        const double x1r = p1[j], x1i = p1[j + 1];
        const double x2r = p2[j], x2i = p2[j + 1];
        const double x3r = p3[j], x3i = p3[j + 1];
        const double u1r = w2r * x1r - w2i * x1i, u1i = w2r * x1i + w2i * x1r;
        const double u3r = w2r * x3r - w2i * x3i, u3i = w2r * x3i + w2i * x3r;
        const double t0r = x0r + u1r, t0i = x0i + u1i, t1r = x0r - u1r, t1i = x0i - u1i;
        const double t2r = x2r + u3r, t2i = x2i + u3i, t3r = x2r - u3r, t3i = x2i - u3i;
        const double v2r = w1r * t2r - w1i * t2i, v2i = w1r * t2i + w1i * t2r;
        // w1 times -i (forward) or +i (inverse), applied to t3
        const double q3r = w1r * t3r - w1i * t3i, q3i = w1r * t3i + w1i * t3r;
        const double v3r = s * q3i, v3i = -s * q3r;
        p0[j] = t0r + v2r;
        p0[j + 1] = t0i + v2i;
        p2[j] = t0r - v2r;
        p2[j + 1] = t0i - v2i;
        p1[j] = t1r + v3r;
        p1[j + 1] = t1i + v3i;
        p3[j] = t1r - v3r;
        p3[j + 1] = t1i - v3i;
      }
    }
    tw += 4 * h;
  }
}

// Turns the half-size complex spectrum Z of z_j = x_2j + i x_2j+1 into the
// packed real spectrum (imaginary parts stored with a positive sine).
void CRealFFTPlan::RealSplitForward(double* a) const
{
  const int32_t half = mSize / 2;
  const double z0r = a[0], z0i = a[1];
  a[0] = z0r + z0i;
  a[1] = z0r - z0i;
  for (int32_t k = 1; k < mSize / 4; ++k)
  {
    const int32_t j = half - k;
    const double c = mSplit[2 * k], s = mSplit[2 * k + 1];
    const double ar = a[2 * k], ai = a[2 * k + 1], br = a[2 * j], bi = a[2 * j + 1];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
    const double orr = 0.5 * (ai + bi), oi = -0.5 * (ar - br);
    const double qr = c * orr + s * oi, qi = c * oi - s * orr;
    a[2 * k] = er + qr;
    a[2 * k + 1] = -(ei + qi);
    a[2 * j] = er - qr;
    a[2 * j + 1] = ei - qi;
  }
  // k = size / 4 pairs with itself and keeps its values.
}

// The inverse of RealSplitForward (without its factor 1/2), ahead of the
// backward complex pass.
void CRealFFTPlan::RealPostProcess(double* a) const
{
  const int32_t half = mSize / 2;
  const double d0 = a[0], d1 = a[1];
  a[0] = 0.5 * (d0 + d1);
  a[1] = 0.5 * (d0 - d1);
  for (int32_t k = 1; k < mSize / 4; ++k)
  {
    const int32_t j = half - k;
    const double c = mSplit[2 * k], s = mSplit[2 * k + 1];
    const double xr = a[2 * k], xi = a[2 * k + 1], yr = a[2 * j], yi = a[2 * j + 1];
    const double er = 0.5 * (xr + yr), ei = 0.5 * (yi - xi);
    const double fr = 0.5 * (xr - yr), fi = -0.5 * (xi + yi);
    const double orr = fr * c - fi * s, oi = fr * s + fi * c;
    a[2 * k] = er - oi;
    a[2 * k + 1] = ei + orr;
    a[2 * j] = er + oi;
    a[2 * j + 1] = orr - ei;
  }
}
