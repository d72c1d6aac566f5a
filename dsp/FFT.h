#pragma once

// In-place radix-2 FFT of nComplex interleaved complex values (a power of
// two). isign +1: X_k = sum_j x_j e^(+2 pi i jk / nComplex); isign -1: the
// opposite sign, divided by nComplex.
void ComplexFFT(double* data, int nComplex, int isign);

// In-place FFT of n real values (n a power of two, at least 4). The spectrum
// takes n + 2 doubles: [0] DC, [1] 0, [2k], [2k + 1] bin k for 0 < k < n/2,
// [n] Nyquist, [n + 1] 0. isign -1 turns such a spectrum back into the n
// samples, so forward then inverse returns the input.
void RealFFT(double* data, int n, int isign);
