/*
 * Fills the plug-in's preset slots through the base's preset makers and names each band's
 * parameters by band number and field with P. The 67 after "Presence" counts its index-value
 * pairs: the mode plus 11 fields for each of 6 bands. It must match the list that follows.
 */
#include "plugin/FactoryPresets.h"

#include "framework/IPlugBase.h"
#include "plugin/NubrikParams.h"

namespace
{
constexpr int kOSMode = kos_mode;

// Band b from 1; field is a band enumerator (band 1's index).
constexpr int P(int band, EParams field)
{
  return BandParam(field, band - 1);
}

// Short names for band 1's field enumerators, so that each band's pairs fit on a few lines.
constexpr EParams kActive = kFilter_Active;
constexpr EParams kType = kFilter_Type;
constexpr EParams kSource = kFilter_Source;
constexpr EParams kFreq = kFilter_Freq;
constexpr EParams kQ = kFilter_Q;
constexpr EParams kGain = kFilter_Gain;
constexpr EParams kThreshold = kFilter_Threshold;
constexpr EParams kRatio = kFilter_Ratio;
constexpr EParams kAttack = kFilter_Attack;
constexpr EParams kRelease = kFilter_Release;
constexpr EParams kMaxGR = kFilter_MaxGR;
}

bool MakeNubrikFactoryPresets(IPlugBase* plug, const char* currentName)
{
  // Without a plug-in nothing is made, and the caller gets false.
  if (!plug)
    return false;
  // Zero named pairs, so no parameter is overridden in this slot.
  plug->MakePresetFromNamedParams(currentName, 0);

  // Enumerations as int, doubles as double.
  plug->AddPresetFromNamedParams("Presence", 67,
    kOSMode, 0,
    P(1, kActive), 0, P(1, kType), 0, P(1, kSource), 0, P(1, kFreq), 50.0, P(1, kQ), 0.7,
    P(1, kGain), 0.0, P(1, kThreshold), 0.0, P(1, kRatio), 2.0, P(1, kAttack), 35.0,
    P(1, kRelease), 80.0, P(1, kMaxGR), -9.0,
    P(2, kActive), 2, P(2, kType), 1, P(2, kSource), 0, P(2, kFreq), 275.0, P(2, kQ), 1.0,
    P(2, kGain), 0.0, P(2, kThreshold), -15.6, P(2, kRatio), 2.0, P(2, kAttack), 11.1,
    P(2, kRelease), 24.4, P(2, kMaxGR), -3.0,
    P(3, kActive), 0, P(3, kType), 1, P(3, kSource), 0, P(3, kFreq), 400.0, P(3, kQ), 0.7,
    P(3, kGain), 0.0, P(3, kThreshold), 0.0, P(3, kRatio), 2.0, P(3, kAttack), 10.0,
    P(3, kRelease), 20.0, P(3, kMaxGR), -9.0,
    P(4, kActive), 0, P(4, kType), 1, P(4, kSource), 0, P(4, kFreq), 1000.0, P(4, kQ), 0.7,
    P(4, kGain), 0.0, P(4, kThreshold), 0.0, P(4, kRatio), 2.0, P(4, kAttack), 5.0,
    P(4, kRelease), 11.0, P(4, kMaxGR), -9.0,
    P(5, kActive), 2, P(5, kType), 1, P(5, kSource), 0, P(5, kFreq), 2500.0, P(5, kQ), 1.0,
    P(5, kGain), 0.0, P(5, kThreshold), -15.2, P(5, kRatio), 0.8, P(5, kAttack), 2.5,
    P(5, kRelease), 5.3, P(5, kMaxGR), -3.0,
    P(6, kActive), 2, P(6, kType), 2, P(6, kSource), 0, P(6, kFreq), 4500.0, P(6, kQ), 0.7,
    P(6, kGain), 0.0, P(6, kThreshold), -16.5, P(6, kRatio), 2.0, P(6, kAttack), 1.0,
    P(6, kRelease), 2.0, P(6, kMaxGR), -2.0);
  return true;
}

void MakeNubrikFactoryDefaultPreset(IPlugBase* plug, IPreset* preset)
{
  // A null plug-in leaves the preset as it was.
  if (plug)
    plug->FillPresetWithDefaults(preset, "Factory Default");
}
