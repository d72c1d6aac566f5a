#pragma once

// Two doubles handled side by side (the two channels of a stereo filter).
// Every operation is the plain IEEE operation on each lane, so a pair gives
// bit for bit what two scalar evaluations of the same expression give.
#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <algorithm>
#include <cmath>
#endif

struct DoublePair
{
#if defined(__SSE2__)
  __m128d v;

  DoublePair() : v(_mm_setzero_pd()) {}
  explicit DoublePair(__m128d x) : v(x) {}
  DoublePair(double first, double second) : v(_mm_set_pd(second, first)) {}
  static DoublePair Both(double x) { return DoublePair(_mm_set1_pd(x)); }
  double First() const { return _mm_cvtsd_f64(v); }
  double Second() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

  friend DoublePair operator+(DoublePair a, DoublePair b) { return DoublePair(_mm_add_pd(a.v, b.v)); }
  friend DoublePair operator-(DoublePair a, DoublePair b) { return DoublePair(_mm_sub_pd(a.v, b.v)); }
  friend DoublePair operator*(DoublePair a, DoublePair b) { return DoublePair(_mm_mul_pd(a.v, b.v)); }
  friend DoublePair operator/(DoublePair a, DoublePair b) { return DoublePair(_mm_div_pd(a.v, b.v)); }

  // Two neighbouring doubles from memory (any alignment).
  static DoublePair Load(const double* p) { return DoublePair(_mm_loadu_pd(p)); }
  friend DoublePair Abs(DoublePair a) { return DoublePair(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
  // std::max(a, b) on each lane: (a < b) ? b : a, which keeps a for NaN and equal values.
  friend DoublePair Max(DoublePair a, DoublePair b) { return DoublePair(_mm_max_pd(b.v, a.v)); }
  // Lane masks: every bit set where the comparison holds (false for NaN).
  friend DoublePair GreaterMask(DoublePair a, DoublePair b) { return DoublePair(_mm_cmpgt_pd(a.v, b.v)); }
  friend DoublePair LessEqualMask(DoublePair a, DoublePair b) { return DoublePair(_mm_cmple_pd(a.v, b.v)); }
  friend DoublePair operator|(DoublePair a, DoublePair b) { return DoublePair(_mm_or_pd(a.v, b.v)); }
  friend DoublePair operator&(DoublePair a, DoublePair b) { return DoublePair(_mm_and_pd(a.v, b.v)); }
  // For masks: whether any lane, or both lanes, are set.
  bool AnySet() const { return _mm_movemask_pd(v) != 0; }
  bool AllSet() const { return _mm_movemask_pd(v) == 3; }
#else
  double a = 0.0, b = 0.0;

  DoublePair() = default;
  DoublePair(double first, double second) : a(first), b(second) {}
  static DoublePair Both(double x) { return DoublePair(x, x); }
  double First() const { return a; }
  double Second() const { return b; }

  friend DoublePair operator+(DoublePair x, DoublePair y) { return {x.a + y.a, x.b + y.b}; }
  friend DoublePair operator-(DoublePair x, DoublePair y) { return {x.a - y.a, x.b - y.b}; }
  friend DoublePair operator*(DoublePair x, DoublePair y) { return {x.a * y.a, x.b * y.b}; }
  friend DoublePair operator/(DoublePair x, DoublePair y) { return {x.a / y.a, x.b / y.b}; }

  static DoublePair Load(const double* p) { return {p[0], p[1]}; }
  friend DoublePair Abs(DoublePair x) { return {std::fabs(x.a), std::fabs(x.b)}; }
  friend DoublePair Max(DoublePair x, DoublePair y) { return {std::max(x.a, y.a), std::max(x.b, y.b)}; }
  friend DoublePair GreaterMask(DoublePair x, DoublePair y) { return {Mask(x.a > y.a), Mask(x.b > y.b)}; }
  friend DoublePair LessEqualMask(DoublePair x, DoublePair y) { return {Mask(x.a <= y.a), Mask(x.b <= y.b)}; }
  friend DoublePair operator|(DoublePair x, DoublePair y) { return {Mask(IsSet(x.a) || IsSet(y.a)), Mask(IsSet(x.b) || IsSet(y.b))}; }
  friend DoublePair operator&(DoublePair x, DoublePair y) { return {Mask(IsSet(x.a) && IsSet(y.a)), Mask(IsSet(x.b) && IsSet(y.b))}; }
  bool AnySet() const { return IsSet(a) || IsSet(b); }
  bool AllSet() const { return IsSet(a) && IsSet(b); }

 private:
  // A set mask lane is any non-zero bit pattern; 1.0 stands for it here.
  static double Mask(bool set) { return set ? 1.0 : 0.0; }
  static bool IsSet(double x) { return x != 0.0; }
#endif
};
