// The readings a plug-in shell reports (NubrikHostReadings.h).
#include "hosting/NubrikHostReadings.h"

#include "plugin/Nubrik.h"
#include "plugin/NubrikMeterScale.h"

static_assert(kNubrikReadingBands == kNumBands, "one reading per band");

extern "C" __attribute__((visibility("default"))) bool Nubrik_HostReadings(AudioUnit unit,
                                                                          NubrikHostReadings* readings)
{
  auto* plug = dynamic_cast<Nubrik*>(static_cast<IPlugAU*>(GetComponentInstanceStorage(unit)));
  if (!plug || !readings)
    return false;
  namespace MS = NubrikMeterScale;
  readings->latency = plug->GetLatencyRequest();
  for (int b = 0; b < kNumBands; ++b)
    readings->gainReductionDb[b] =
        float(MS::LevelToDb(plug->mBandReadings[b].value.load(std::memory_order_relaxed)));
  const auto main = [](const Nubrik::MeterWithFactor& m) {
    return float(MS::MainLevelToDb(m.mMeter.GetValue() * m.mMeter.GetOffsetGain(), m.mDbFactor));
  };
  // The offsets change with the meter mode, under the mutex.
  WDL_MutexLock lock(&plug->GetMutex());
  readings->inputDb = main(plug->mInputMeter);
  readings->outputDb = main(plug->mOutputMeter);
  return true;
}
