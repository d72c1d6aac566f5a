#pragma once

#include "plugin/Nubrik.h"

#include <atomic>
#include <cmath>
#include <vector>

// What a host's threads do to the plug-in.

// As the host's parameter callback: store, then the handler, under the mutex.
inline void SetParamAsHost(Nubrik& p, int idx, double value)
{
  WDL_MutexLock lock(&p.GetMutex());
  p.GetParam(idx)->Set(value);
  p.OnParamChange(idx);
}

// A host's render thread: blocks of n frames of a sine (phase step per
// frame) on all four inputs, each under the plug-in mutex, until stop is
// set; onBlock(outL, outR, n) sees each block's output.
template <class OnBlock>
void RenderSineUntil(Nubrik& p, const std::atomic<bool>& stop, int n, double step, OnBlock onBlock)
{
  std::vector<double> in[4], out[2];
  for (auto& v : in)
    v.assign(static_cast<size_t>(n), 0.0);
  for (auto& v : out)
    v.assign(static_cast<size_t>(n), 0.0);
  double phase = 0.0;
  while (!stop.load())
  {
    for (int i = 0; i < n; ++i, phase += step)
      in[0][i] = in[1][i] = in[2][i] = in[3][i] = 0.5 * std::sin(phase);
    double* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    double* outs[2] = {out[0].data(), out[1].data()};
    {
      WDL_MutexLock lock(&p.GetMutex());
      p.ProcessDoubleReplacing(ins, outs, n);
    }
    onBlock(out[0].data(), out[1].data(), n);
  }
}
