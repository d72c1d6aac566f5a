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
  // A logarithm only for what moved: idle bands stay at one gain.
  for (int b = 0; b < kNumBands; ++b)
  {
    const double gain = plug->mBandReadings[b].value.load(std::memory_order_relaxed);
    double& last = readings->linear[2 + b];
    if (!(gain == last))
    {
      last = gain;
      readings->gainReductionDb[b] = float(MS::LevelToDb(gain));
    }
  }
  const auto main = [](const Nubrik::MeterWithFactor& m, double& last, float& db) {
    const double level = m.mMeter.GetValue() * m.mMeter.GetOffsetGain();
    if (!(level == last))
    {
      last = level;
      db = float(MS::MainLevelToDb(level, m.mDbFactor));
    }
  };
  // The offsets change with the meter mode, under the mutex.
  WDL_MutexLock lock(&plug->GetMutex());
  main(plug->mInputMeter, readings->linear[0], readings->inputDb);
  main(plug->mOutputMeter, readings->linear[1], readings->outputDb);
  return true;
}
