// The meter readings the editor's meter display shows, published once per
// meter period.
#include "plugin/Nubrik.h"

// Copies each band's gain-computer envelope, peak, gain-reduction value and hold, then both
// over-LED values, into atomics with relaxed stores. Last, it raises mMeterUpdateDue so a reader
// knows new readings are available.
void Nubrik::SignalMeterUpdate()
{
  for (int b = 0; b < kNumBands; ++b)
  {
    const CGainComputer& gc = mBands[b].gainComputer;
    NubrikBandReadings& r = mBandReadings[b];
    r.envelope.store(gc.envelope, std::memory_order_relaxed);
    r.peak.store(gc.peak, std::memory_order_relaxed);
    r.value.store(gc.grValue, std::memory_order_relaxed);
    r.hold.store(gc.grHold, std::memory_order_relaxed);
  }
  mInputOverLedValue.store(mInputOverLed.mValue, std::memory_order_relaxed);
  mOutputOverLedValue.store(mOutputOverLed.mValue, std::memory_order_relaxed);
  mMeterUpdateDue.store(true, std::memory_order_relaxed);
}
