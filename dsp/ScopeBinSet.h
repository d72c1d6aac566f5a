#pragma once

// One analyser's spectra per FFT bin (0 Hz to the Nyquist frequency), as the
// scope reads them. The analyser owns the arrays.
struct ScopeBinSet
{
  int count = 0;
  const double* max = nullptr;
  const double* smoothed = nullptr;
  const double* average = nullptr;
};
