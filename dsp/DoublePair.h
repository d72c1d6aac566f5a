#pragma once

// Two doubles handled side by side (the two channels of a stereo filter).
// Every operation is the plain IEEE operation on each lane, so a pair gives
// bit for bit what two scalar evaluations of the same expression give.
#if defined(__SSE2__)
#include <emmintrin.h>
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
#endif
};
