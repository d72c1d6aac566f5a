#pragma once

#include "dsp/CKernelDesignTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Intermediate values of a low-pass design (kept for inspection).
struct CLowPassKernelDesign
{
  CKernelDesignTable::EFamily family = CKernelDesignTable::kWide;
  int32_t index = 0;   // design-table row
  double q = 0.0;      // design-table entry
  double D = 0.0;      // corrected attenuation measure
  double P = 0.0;      // window power
  double L = 0.0;      // length factor
  double Tprime = 0.0; // adjusted transition
  double n = 0.0;      // window half-width
  int32_t half = 0;
  int32_t length = 1;
  int32_t order = 1;   // block B = 2^order exceeds 2 half
  double omega2 = 0.0; // cutoff, radians per sample
};

// A linear-phase low-pass kernel, stored as the spectrum of its zero-padded
// taps (2^(order + 1) points, packed real FFT layout) scaled so that a
// forward/inverse pair needs no further scaling. Owned by the kernel cache.
struct CLowPassKernel
{
  // key
  double normFreq = 0.5;     // cutoff region; 1 is the Nyquist frequency
  double transBandPct = 0.0;
  double attenDb = 0.0;
  int32_t phase = 0;         // part of the key only
  const double* table = nullptr;

  int32_t refCount = 0;
  int32_t latency = 0;       // half the length
  double latencyFraction = 0.0;
  int32_t length = 0;
  int32_t order = 0;
  std::vector<double> spectrum;

  // Length, window and cutoff from the fitted formulas. table, when given,
  // replaces the family's design table (265 entries, used undivided).
  static CLowPassKernelDesign Design(double normFreq, double transBandPct, double attenDb,
                                     const double* table = nullptr);
  // The taps of a design, summing to 2 / 2^(order + 1).
  static std::vector<double> Taps(const CLowPassKernelDesign& design);
  // Fills latency, length, order and spectrum from the key.
  static void Build(CLowPassKernel& kernel, const double* table);
};
