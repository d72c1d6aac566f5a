#pragma once

// Conversions between interleaved (re, im) and (magnitude, phase) pairs.
// count is a number of doubles (count / 2 pairs). Source and destination may
// be the same array, also shifted: the pairs are then converted in the order
// that reads every pair before it is overwritten.
void RectToPolar(const double* src, int srcStart, double* dst, int dstStart, int count);
void PolarToRect(const double* src, int srcStart, double* dst, int dstStart, int count);
