#pragma once

#include "plugin/Nubrik.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/Noise.h"
#include "tests/support/NubrikStandInLayout.h"

#include <memory>
#include <vector>

// Drives a Nubrik like the render path: blocks under the plug-in mutex,
// four input channels (main pair, side-chain pair) and two outputs.
struct NubrikTestHost
{
  std::unique_ptr<Nubrik> plug = std::make_unique<Nubrik>(IPlugInstanceInfo());

  NubrikTestHost() { BindEveryParameter(*plug); }

  // A host parameter change: the value is stored (clamped), the editor's
  // controls follow and the handler runs, under the plug-in mutex.
  void Set(int idx, double value) { SetFromHost(*plug, idx, value); }

  void SetBand(int band, EParams field, double value) { Set(BandParam(field, band), value); }

  // Renders in blocks of blockSize; sc may be empty (silence).
  void Render(const std::vector<double>& L, const std::vector<double>& R, std::vector<double>& outL,
              std::vector<double>& outR, int blockSize, const std::vector<double>* scL = nullptr,
              const std::vector<double>* scR = nullptr)
  {
    const size_t n = L.size();
    outL.assign(n, 0.0);
    outR.assign(n, 0.0);
    std::vector<double> zero(static_cast<size_t>(blockSize), 0.0);
    std::vector<double> in[4];
    for (size_t pos = 0; pos < n; pos += static_cast<size_t>(blockSize))
    {
      const int count = static_cast<int>(std::min(n - pos, static_cast<size_t>(blockSize)));
      // Copies: the process may not rely on its inputs staying untouched elsewhere.
      in[0].assign(L.begin() + pos, L.begin() + pos + count);
      in[1].assign(R.begin() + pos, R.begin() + pos + count);
      if (scL && scR)
      {
        in[2].assign(scL->begin() + pos, scL->begin() + pos + count);
        in[3].assign(scR->begin() + pos, scR->begin() + pos + count);
      }
      else
      {
        in[2].assign(count, 0.0);
        in[3].assign(count, 0.0);
      }
      double* inputs[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
      double* outputs[2] = {outL.data() + pos, outR.data() + pos};
      WDL_MutexLock lock(&plug->GetMutex());
      plug->ProcessDoubleReplacing(inputs, outputs, count);
    }
  }
};
