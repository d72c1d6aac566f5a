#include "dsp/CRealFFTPlan.h"

#include "dsp/DspMath.h"

#include <cmath>

namespace
{
using dspmath::kPi;

// GCC honours __restrict__ only on parameters, so every inner loop gets
// its streams as restrict-qualified parameters of its own (inlined) function;
// without that the loops would not vectorise.

// The odd outputs of a radix-4 butterfly: (a - c) -+ i (b - d), the sign by
// direction.
template <bool kInverse>
inline void OddOutputs(double amcr, double amci, double bmdr, double bmdi, double& t1r, double& t1i, double& t3r,
                       double& t3i)
{
  if (kInverse)
  {
    t1r = amcr - bmdi;
    t1i = amci + bmdr;
    t3r = amcr + bmdi;
    t3i = amci - bmdr;
  }
  else
  {
    t1r = amcr + bmdi;
    t1i = amci - bmdr;
    t3r = amcr - bmdi;
    t3i = amci + bmdr;
  }
}

// t times the twiddle w (forward) or its conjugate (inverse).
template <bool kInverse>
inline void Twiddle(double tr, double ti, double wr, double wi, double& outR, double& outI)
{
  if (kInverse)
  {
    outR = tr * wr + ti * wi;
    outI = ti * wr - tr * wi;
  }
  else
  {
    outR = tr * wr - ti * wi;
    outI = tr * wi + ti * wr;
  }
}

// First pass (stride 1): p runs over contiguous inputs and twiddles; the
// four outputs of p are adjacent.
template <bool kInverse, int kIn, int kOut>
inline void FirstRadix4Pass(const double* __restrict__ ar, const double* __restrict__ ai, double* __restrict__ yr,
                            double* __restrict__ yi, int32_t n4, const double* __restrict__ tw)
{
  const double* w1r = tw;
  const double* w1i = tw + n4;
  const double* w2r = tw + 2 * n4;
  const double* w2i = tw + 3 * n4;
  const double* w3r = tw + 4 * n4;
  const double* w3i = tw + 5 * n4;
  for (int32_t p = 0; p < n4; ++p)
  {
    const double ur = ar[kIn * p], ui = ai[kIn * p];
    const double vr = ar[kIn * (p + n4)], vi = ai[kIn * (p + n4)];
    const double cr = ar[kIn * (p + 2 * n4)], ci = ai[kIn * (p + 2 * n4)];
    const double dr = ar[kIn * (p + 3 * n4)], di = ai[kIn * (p + 3 * n4)];
    const double apcr = ur + cr, apci = ui + ci, amcr = ur - cr, amci = ui - ci;
    const double bpdr = vr + dr, bpdi = vi + di, bmdr = vr - dr, bmdi = vi - di;
    double t1r, t1i, t3r, t3i;
    OddOutputs<kInverse>(amcr, amci, bmdr, bmdi, t1r, t1i, t3r, t3i);
    const double t2r = apcr - bpdr, t2i = apci - bpdi;
    double y1r, y1i, y2r, y2i, y3r, y3i;
    Twiddle<kInverse>(t1r, t1i, w1r[p], w1i[p], y1r, y1i);
    Twiddle<kInverse>(t2r, t2i, w2r[p], w2i[p], y2r, y2i);
    Twiddle<kInverse>(t3r, t3i, w3r[p], w3i[p], y3r, y3i);
    yr[kOut * (4 * p)] = apcr + bpdr;
    yi[kOut * (4 * p)] = apci + bpdi;
    yr[kOut * (4 * p + 1)] = y1r;
    yi[kOut * (4 * p + 1)] = y1i;
    yr[kOut * (4 * p + 2)] = y2r;
    yi[kOut * (4 * p + 2)] = y2i;
    yr[kOut * (4 * p + 3)] = y3r;
    yi[kOut * (4 * p + 3)] = y3i;
  }
}

// One column group of a later pass: s butterflies sharing one set of
// twiddles (unit twiddles when kUnit), every stream contiguous.
template <bool kInverse, bool kUnit, int kIn, int kOut>
inline void Radix4Columns(const double* __restrict__ ar, const double* __restrict__ ai,
                          const double* __restrict__ br, const double* __restrict__ bi,
                          const double* __restrict__ cr, const double* __restrict__ ci,
                          const double* __restrict__ dr, const double* __restrict__ di, double* __restrict__ y0r,
                          double* __restrict__ y0i, double* __restrict__ y1r, double* __restrict__ y1i,
                          double* __restrict__ y2r, double* __restrict__ y2i, double* __restrict__ y3r,
                          double* __restrict__ y3i, int32_t s, const double* w)
{
  const double c1r = w[0], c1i = w[1], c2r = w[2], c2i = w[3], c3r = w[4], c3i = w[5];
  for (int32_t q = 0; q < s; ++q)
  {
    const double ur = ar[kIn * q], ui = ai[kIn * q], vr = br[kIn * q], vi = bi[kIn * q];
    const double xr = cr[kIn * q], xi = ci[kIn * q], zr = dr[kIn * q], zi = di[kIn * q];
    const double apcr = ur + xr, apci = ui + xi, amcr = ur - xr, amci = ui - xi;
    const double bpdr = vr + zr, bpdi = vi + zi, bmdr = vr - zr, bmdi = vi - zi;
    double t1r, t1i, t3r, t3i;
    OddOutputs<kInverse>(amcr, amci, bmdr, bmdi, t1r, t1i, t3r, t3i);
    const double t2r = apcr - bpdr, t2i = apci - bpdi;
    y0r[kOut * q] = apcr + bpdr;
    y0i[kOut * q] = apci + bpdi;
    if (kUnit)
    {
      y1r[kOut * q] = t1r;
      y1i[kOut * q] = t1i;
      y2r[kOut * q] = t2r;
      y2i[kOut * q] = t2i;
      y3r[kOut * q] = t3r;
      y3i[kOut * q] = t3i;
    }
    else
    {
      double o1r, o1i, o2r, o2i, o3r, o3i;
      Twiddle<kInverse>(t1r, t1i, c1r, c1i, o1r, o1i);
      Twiddle<kInverse>(t2r, t2i, c2r, c2i, o2r, o2i);
      Twiddle<kInverse>(t3r, t3i, c3r, c3i, o3r, o3i);
      y1r[kOut * q] = o1r;
      y1i[kOut * q] = o1i;
      y2r[kOut * q] = o2r;
      y2i[kOut * q] = o2i;
      y3r[kOut * q] = o3r;
      y3i[kOut * q] = o3i;
    }
  }
}

// One radix-4 decimation-in-frequency Stockham pass: n-point sub-transforms
// interleaved with stride s. Element i of the input is (xr[i kIn], xi[i kIn]),
// of the output (yr[i kOut], yi[i kOut]); stride 2 reads or writes
// interleaved complex data, stride 1 split arrays. The inverse uses the
// conjugate twiddles.
template <bool kInverse, int kIn, int kOut>
void Radix4Pass(const double* xr, const double* xi, double* yr, double* yi, int32_t n, int32_t s, const double* tw)
{
  const int32_t n4 = n / 4;
  if (s == 1)
  {
    FirstRadix4Pass<kInverse, kIn, kOut>(xr, xi, yr, yi, n4, tw);
    return;
  }
  for (int32_t p = 0; p < n4; ++p)
  {
    const int32_t i0 = s * p, i1 = s * (p + n4), i2 = s * (p + 2 * n4), i3 = s * (p + 3 * n4);
    const int32_t o0 = s * 4 * p, o1 = o0 + s, o2 = o1 + s, o3 = o2 + s;
    const double w[6] = {tw[p], tw[n4 + p], tw[2 * n4 + p], tw[3 * n4 + p], tw[4 * n4 + p], tw[5 * n4 + p]};
    if (p == 0)
      Radix4Columns<kInverse, true, kIn, kOut>(
          xr + kIn * i0, xi + kIn * i0, xr + kIn * i1, xi + kIn * i1, xr + kIn * i2, xi + kIn * i2, xr + kIn * i3,
          xi + kIn * i3, yr + kOut * o0, yi + kOut * o0, yr + kOut * o1, yi + kOut * o1, yr + kOut * o2,
          yi + kOut * o2, yr + kOut * o3, yi + kOut * o3, s, w);
    else
      Radix4Columns<kInverse, false, kIn, kOut>(
          xr + kIn * i0, xi + kIn * i0, xr + kIn * i1, xi + kIn * i1, xr + kIn * i2, xi + kIn * i2, xr + kIn * i3,
          xi + kIn * i3, yr + kOut * o0, yi + kOut * o0, yr + kOut * o1, yi + kOut * o1, yr + kOut * o2,
          yi + kOut * o2, yr + kOut * o3, yi + kOut * o3, s, w);
  }
}

// The closing radix-2 pass (n = 2) when the point count is not a power of 4.
template <int kIn, int kOut>
inline void Radix2Columns(const double* __restrict__ ar, const double* __restrict__ ai,
                          const double* __restrict__ br, const double* __restrict__ bi, double* __restrict__ y0r,
                          double* __restrict__ y0i, double* __restrict__ y1r, double* __restrict__ y1i, int32_t s)
{
  for (int32_t q = 0; q < s; ++q)
  {
    const double ur = ar[kIn * q], ui = ai[kIn * q], vr = br[kIn * q], vi = bi[kIn * q];
    y0r[kOut * q] = ur + vr;
    y0i[kOut * q] = ui + vi;
    y1r[kOut * q] = ur - vr;
    y1i[kOut * q] = ui - vi;
  }
}

template <int kIn, int kOut>
void Radix2Pass(const double* xr, const double* xi, double* yr, double* yi, int32_t s)
{
  Radix2Columns<kIn, kOut>(xr, xi, xr + kIn * s, xi + kIn * s, yr, yi, yr + kOut * s, yi + kOut * s, s);
}

template <bool kInverse, int kIn, int kOut>
void RunPass(const double* xr, const double* xi, double* yr, double* yi, int32_t n, int32_t s, const double* tw)
{
  if (n == 2)
    Radix2Pass<kIn, kOut>(xr, xi, yr, yi, s);
  else
    Radix4Pass<kInverse, kIn, kOut>(xr, xi, yr, yi, n, s, tw);
}

// The real-split loops pair bin k with bin m - k (1 <= k < m / 2). The low
// bins are addressed from lo pointers with index k, the high bins from hi
// pointers (at m) with index -k: disjoint elements, so restrict holds even
// when both point into one array.

// Half-size complex spectrum Z to the packed real spectrum, stored to a.
inline void SplitForwardLoop(const double* __restrict__ zrLo, const double* __restrict__ ziLo,
                             const double* __restrict__ zrHi, const double* __restrict__ ziHi,
                             double* __restrict__ aLo, double* __restrict__ aHi, const double* __restrict__ cs,
                             const double* __restrict__ sn, int32_t half)
{
  for (int32_t k = 1; k < half; ++k)
  {
    const double c = cs[k], s = sn[k];
    const double ar = zrLo[k], ai = ziLo[k], br = zrHi[-k], bi = ziHi[-k];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
    const double orr = 0.5 * (ai + bi), oi = -0.5 * (ar - br);
    const double qr = c * orr + s * oi, qi = c * oi - s * orr;
    aLo[2 * k] = er + qr;
    aLo[2 * k + 1] = -(ei + qi);
    aHi[-2 * k] = er - qr;
    aHi[-2 * k + 1] = ei - qi;
  }
}

// The inverse of SplitForwardLoop (without its factor 1/2).
inline void SplitInverseLoop(const double* __restrict__ aLo, const double* __restrict__ aHi,
                             double* __restrict__ zrLo, double* __restrict__ ziLo, double* __restrict__ zrHi,
                             double* __restrict__ ziHi, const double* __restrict__ cs, const double* __restrict__ sn,
                             int32_t half)
{
  for (int32_t k = 1; k < half; ++k)
  {
    const double c = cs[k], s = sn[k];
    const double xr = aLo[2 * k], xi = aLo[2 * k + 1], yr = aHi[-2 * k], yi = aHi[-2 * k + 1];
    const double er = 0.5 * (xr + yr), ei = 0.5 * (yi - xi);
    const double fr = 0.5 * (xr - yr), fi = -0.5 * (xi + yi);
    const double orr = fr * c - fi * s, oi = fr * s + fi * c;
    zrLo[k] = er - oi;
    ziLo[k] = ei + orr;
    zrHi[-k] = er + oi;
    ziHi[-k] = orr - ei;
  }
}

// Forward split, product with the spectrum (split into hr, hi) and inverse
// split in one sweep over Z, in place.
inline void SplitConvolveLoop(double* __restrict__ zrLo, double* __restrict__ ziLo, double* __restrict__ zrHi,
                              double* __restrict__ ziHi, const double* __restrict__ hrLo,
                              const double* __restrict__ hiLo, const double* __restrict__ hrHi,
                              const double* __restrict__ hiHi, const double* __restrict__ cs,
                              const double* __restrict__ sn, int32_t half)
{
  for (int32_t k = 1; k < half; ++k)
  {
    const double c = cs[k], s = sn[k];
    const double ar = zrLo[k], ai = ziLo[k], br = zrHi[-k], bi = ziHi[-k];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
    const double orr = 0.5 * (ai + bi), oi = -0.5 * (ar - br);
    const double qr = c * orr + s * oi, qi = c * oi - s * orr;
    const double pkr = er + qr, pki = -(ei + qi), pjr = er - qr, pji = ei - qi;
    const double hkr = hrLo[k], hki = hiLo[k], hjr = hrHi[-k], hji = hiHi[-k];
    const double xr = pkr * hkr - pki * hki, xi = pkr * hki + pki * hkr;
    const double yr = pjr * hjr - pji * hji, yi = pjr * hji + pji * hjr;
    const double fer = 0.5 * (xr + yr), fei = 0.5 * (yi - xi);
    const double ffr = 0.5 * (xr - yr), ffi = -0.5 * (xi + yi);
    const double gr = ffr * c - ffi * s, gi = ffr * s + ffi * c;
    zrLo[k] = fer - gi;
    ziLo[k] = fei + gr;
    zrHi[-k] = fer + gi;
    ziHi[-k] = gr - fei;
  }
}

// As SplitConvolveLoop for a spectrum given in the packed layout of a
// half-size transform E whose bins repeat: X[k] = E[k], X[m - k] = conj E[k].
inline void RepeatConvolveLoop(double* __restrict__ zrLo, double* __restrict__ ziLo, double* __restrict__ zrHi,
                               double* __restrict__ ziHi, const double* __restrict__ e,
                               const double* __restrict__ hrLo, const double* __restrict__ hiLo,
                               const double* __restrict__ hrHi, const double* __restrict__ hiHi,
                               const double* __restrict__ cs, const double* __restrict__ sn, int32_t half)
{
  for (int32_t k = 1; k < half; ++k)
  {
    const double c = cs[k], s = sn[k];
    const double pkr = e[2 * k], pki = e[2 * k + 1], pjr = pkr, pji = -pki;
    const double hkr = hrLo[k], hki = hiLo[k], hjr = hrHi[-k], hji = hiHi[-k];
    const double xr = pkr * hkr - pki * hki, xi = pkr * hki + pki * hkr;
    const double yr = pjr * hjr - pji * hji, yi = pjr * hji + pji * hjr;
    const double fer = 0.5 * (xr + yr), fei = 0.5 * (yi - xi);
    const double ffr = 0.5 * (xr - yr), ffi = -0.5 * (xi + yi);
    const double gr = ffr * c - ffi * s, gi = ffr * s + ffi * c;
    zrLo[k] = fer - gi;
    ziLo[k] = fei + gr;
    zrHi[-k] = fer + gi;
    ziHi[-k] = gr - fei;
  }
}
}  // namespace

CRealFFTPlan::CRealFFTPlan(int32_t order)
  : mOrder(order < 2 ? 2 : order),
    mSize(int32_t(1) << mOrder),
    mScale(2.0 / mSize),
    mComplexSize(mSize / 2)
{
  int32_t s = 1;
  for (int32_t n = mComplexSize; n >= 2; n /= 4)
  {
    mPasses.push_back(Pass{n, s, mTwiddles.size()});
    if (n == 2)
      break;
    const int32_t n4 = n / 4;
    for (int32_t m = 1; m <= 3; ++m)
    {
      const size_t re = mTwiddles.size();
      mTwiddles.resize(re + 2 * size_t(n4));
      for (int32_t p = 0; p < n4; ++p)
      {
        const double a = 2.0 * kPi * double(m * p) / double(n);
        mTwiddles[re + size_t(p)] = std::cos(a);
        mTwiddles[re + size_t(n4 + p)] = -std::sin(a);
      }
    }
    s *= 4;
  }

  for (int32_t k = 0; k <= mSize / 4; ++k)
  {
    const double a = 2.0 * kPi * k / mSize;
    mCos.push_back(std::cos(a));
    mSin.push_back(std::sin(a));
  }
  mWork.assign(2 * size_t(mSize), 0.0);
}

// Forward passes: the first reads the interleaved data, the rest ping-pong
// between the two split buffers. Inverse passes: from split buffer `first`,
// the last one writing the interleaved data. Returns the buffer of a forward
// result.
template <bool kInverse>
int CRealFFTPlan::ComplexPasses(const double* data, int first, double* out) const
{
  const int32_t m = mComplexSize;
  const size_t count = mPasses.size();
  int cur = first;
  for (size_t i = 0; i < count; ++i)
  {
    const Pass& pass = mPasses[i];
    const double* tw = mTwiddles.data() + pass.twiddles;
    if (!kInverse)
    {
      double* y = Buffer(int(i & 1));
      if (i == 0)
        RunPass<false, 2, 1>(data, data + 1, y, y + m, pass.n, pass.s, tw);
      else
      {
        const double* x = Buffer(int((i - 1) & 1));
        RunPass<false, 1, 1>(x, x + m, y, y + m, pass.n, pass.s, tw);
      }
      cur = int(i & 1);
    }
    else
    {
      const double* x = Buffer(cur);
      if (i + 1 == count)
        RunPass<true, 1, 2>(x, x + m, out, out + 1, pass.n, pass.s, tw);
      else
      {
        double* y = Buffer(cur ^ 1);
        RunPass<true, 1, 1>(x, x + m, y, y + m, pass.n, pass.s, tw);
        cur ^= 1;
      }
    }
  }
  return cur;
}

void CRealFFTPlan::Transform(int sign, double* a) const
{
  const int32_t m = mComplexSize;
  if (sign >= 0)
  {
    const double* z = Buffer(ComplexPasses<false>(a, 0, nullptr));
    RealSplitForward(z, z + m, a);
  }
  else
  {
    double* z = Buffer(0);
    RealPostProcess(a, z, z + m);
    ComplexPasses<true>(nullptr, 0, a);
  }
}

void CRealFFTPlan::SplitSpectrum(const double* packed, double* split) const
{
  const int32_t m = mComplexSize;
  double* hr = split;
  double* hi = split + m + 1;
  hr[0] = packed[0];
  hi[0] = 0.0;
  for (int32_t k = 1; k < m; ++k)
  {
    hr[k] = packed[2 * k];
    hi[k] = packed[2 * k + 1];
  }
  hr[m] = packed[1];
  hi[m] = 0.0;
}

void CRealFFTPlan::Convolve(double* a, const double* split) const
{
  const int32_t m = mComplexSize;
  const double* hr = split;
  const double* hi = split + m + 1;
  const int buf = ComplexPasses<false>(a, 0, nullptr);
  double* zr = Buffer(buf);
  double* zi = zr + m;
  {
    const double d0 = (zr[0] + zi[0]) * hr[0];
    const double d1 = (zr[0] - zi[0]) * hr[m];
    zr[0] = 0.5 * (d0 + d1);
    zi[0] = 0.5 * (d0 - d1);
  }
  SplitConvolveLoop(zr, zi, zr + m, zi + m, hr, hi, hr + m, hi + m, mCos.data(), mSin.data(), m / 2);
  {
    // k = size / 4 pairs with itself: the split leaves it unchanged.
    const int32_t k = m / 2;
    const double pr = zr[k], pi = zi[k];
    zr[k] = pr * hr[k] - pi * hi[k];
    zi[k] = pr * hi[k] + pi * hr[k];
  }
  ComplexPasses<true>(nullptr, buf, a);
}

void CRealFFTPlan::ConvolveRepeated(const double* e, double* out, const double* split) const
{
  const int32_t m = mComplexSize;
  const double* hr = split;
  const double* hi = split + m + 1;
  double* zr = Buffer(0);
  double* zi = zr + m;
  {
    const double d0 = e[0] * hr[0];
    const double d1 = e[0] * hr[m];
    zr[0] = 0.5 * (d0 + d1);
    zi[0] = 0.5 * (d0 - d1);
  }
  RepeatConvolveLoop(zr, zi, zr + m, zi + m, e, hr, hi, hr + m, hi + m, mCos.data(), mSin.data(), m / 2);
  {
    // Bin size / 4 is the half transform's Nyquist term, real.
    const int32_t k = m / 2;
    zr[k] = e[1] * hr[k];
    zi[k] = e[1] * hi[k];
  }
  ComplexPasses<true>(nullptr, 0, out);
}

// Turns the half-size complex spectrum Z of z_j = x_2j + i x_2j+1 into the
// packed real spectrum (imaginary parts stored with a positive sine).
void CRealFFTPlan::RealSplitForward(const double* zr, const double* zi, double* a) const
{
  const int32_t m = mComplexSize;
  a[0] = zr[0] + zi[0];
  a[1] = zr[0] - zi[0];
  SplitForwardLoop(zr, zi, zr + m, zi + m, a, a + 2 * m, mCos.data(), mSin.data(), m / 2);
  // k = size / 4 pairs with itself and keeps its values.
  a[m] = zr[m / 2];
  a[m + 1] = zi[m / 2];
}

// The inverse of RealSplitForward (without its factor 1/2), ahead of the
// backward complex passes.
void CRealFFTPlan::RealPostProcess(const double* a, double* zr, double* zi) const
{
  const int32_t m = mComplexSize;
  const double d0 = a[0], d1 = a[1];
  zr[0] = 0.5 * (d0 + d1);
  zi[0] = 0.5 * (d0 - d1);
  SplitInverseLoop(a, a + 2 * m, zr, zi, zr + m, zi + m, mCos.data(), mSin.data(), m / 2);
  zr[m / 2] = a[m];
  zi[m / 2] = a[m + 1];
}
