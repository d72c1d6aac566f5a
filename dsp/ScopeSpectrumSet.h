#pragma once

// One analyser's spectra on its display grid, as the scope reads them. The
// analyser owns the arrays; a copy of this record is valid until the
// analyser is re-initialised, re-sized or its grid rebuilt.
struct ScopeSpectrumSet
{
  int count = 0;
  const double* freqs = nullptr;
  const double* max = nullptr;
  const double* average = nullptr;
  const double* smoothed = nullptr;
};
