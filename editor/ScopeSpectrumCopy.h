#pragma once

#include "dsp/ScopeBinSet.h"
#include "dsp/ScopeSpectrumSet.h"

#include <vector>

// The scope's own copy of one analyser's result arrays. The analyser frees
// and reallocates its arrays when its resolution or sample rate changes, so
// the scope draws from a copy taken while the analyser is held still.
class ScopeSpectrumCopy
{
public:
  // Copies the arrays (a null array reads as zeros); reallocates only to grow.
  void Take(const ScopeSpectrumSet& display, const ScopeBinSet& bins);

  // Records over the copy; valid until the next Take.
  const ScopeSpectrumSet& Display() const { return mDisplay; }
  const ScopeBinSet& Bins() const { return mBins; }

private:
  std::vector<double> mStorage;
  ScopeSpectrumSet mDisplay;
  ScopeBinSet mBins;
};
