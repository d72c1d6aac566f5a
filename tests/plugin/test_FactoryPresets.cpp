/*
 * Checks the factory preset list against a test plug-in whose band parameters copy the real
 * table's names, defaults and ranges. The test fills the list with MakeNubrikFactoryDefaultPreset
 * and MakeNubrikFactoryPresets. It then unserializes each preset's chunk into a second, fresh
 * plug-in and reads back the values. "Presence" is compared field by field with a table, and the
 * factory default must hold every parameter's default.
 */
#include "tests/framework/TestPlug.h"

#include "plugin/FactoryPresets.h"
#include "plugin/NubrikParams.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
// The band fields as the parameter table defines them, enough of the
// 120 parameters for the factory presets; the rest are plain doubles.
class FactoryPlug : public TestPlug
{
public:
  // Four globals sit at 0 to 3, and six bands of 13 fields start at index 4 and end at 81 (4 + 13
  // * 6 = 82). The loop from 82 therefore fills the rest.
  static constexpr int kParams = 120;

  FactoryPlug() : TestPlug(kParams, "2-2 4-2", 1)
  {
    // Per-band defaults, indexed by band: the untouched bands in kPresence must match these.
    static const double freq[6] = {50, 150, 400, 1000, 3000, 10000};
    static const double attack[6] = {35, 19, 10, 5, 2.4, 1};
    static const double release[6] = {80, 40, 20, 11, 5, 2};
    GetParam(0)->InitEnum("GUI Scale", 2, 7);
    GetParam(1)->InitEnum("OS Mode", 0, 3);
    GetParam(2)->InitEnum("AB", 1, 2);
    GetParam(3)->InitEnum("Analyzer Mode", 0, 5);
    for (int b = 0; b < 6; ++b)
    {
      char name[32];
      auto P = [&](EParams field, const char* fmt) {
        std::snprintf(name, sizeof(name), fmt, b + 1);
        return GetParam(BandParam(field, b));
      };
      P(kFilter_Active, "Active %d")->InitEnum(name, 0, 3);
      // Band 0 defaults to type 0, band 5 to type 2 and the others to 1. These are the Type values
      // kPresence keeps for its unchanged bands.
      P(kFilter_Type, "Type %d")->InitEnum(name, b == 0 ? 0 : (b == 5 ? 2 : 1), 3);
      P(kFilter_Source, "ChMode %d")->InitEnum(name, 0, 5);
      P(kFilter_Freq, "Freq %d")->InitDouble(name, freq[b], 10, 20000, 0.001);
      P(kFilter_Q, "Q %d")->InitDouble(name, 0.7, 0.01, 100, 0.001);
      P(kFilter_Gain, "Makeup %d")->InitDouble(name, 0, -48, 48, 0.01);
      P(kFilter_Threshold, "Threshold %d")->InitDouble(name, 0, -90, 0, 0.1);
      P(kFilter_Ratio, "Ratio %d")->InitDouble(name, 2.0, 0.5, 50, 0.01);
      P(kFilter_Attack, "Attack %d")->InitDouble(name, attack[b], 0.1, 1000, 0.1);
      P(kFilter_Release, "Release %d")->InitDouble(name, release[b], 0.1, 1000, 0.1);
      P(kFilter_MaxGR, "Range %d")->InitDouble(name, -9, -60, 0, 0.1);
      P(kFilter_Solo, "Solo %d")->InitEnum(name, 0, 2);
      P(kFilter_ExtSC, "ExtSC %d")->InitEnum(name, 0, 4);
    }
    for (int i = 82; i < kParams; ++i)
    {
      char name[32];
      std::snprintf(name, sizeof(name), "Global %d", i);
      GetParam(i)->InitDouble(name, 1, 0, 100, 1);
    }
    SetXMLState(true);
    SetPluginInfo("Corvelline", "Nubrik", "3.2.5");
  }
};

// "Presence", band by band: Active, Type, ChMode, Freq, Q, Makeup, Threshold,
// Ratio, Attack, Release, Range.
const double kPresence[6][11] = {
  {0, 0, 0, 50, 0.7, 0, 0, 2.0, 35, 80, -9},
  {2, 1, 0, 275, 1.0, 0, -15.6, 2.0, 11.1, 24.4, -3},
  {0, 1, 0, 400, 0.7, 0, 0, 2.0, 10, 20, -9},
  {0, 1, 0, 1000, 0.7, 0, 0, 2.0, 5, 11, -9},
  {2, 1, 0, 2500, 1.0, 0, -15.2, 0.8, 2.5, 5.3, -3},
  {2, 2, 0, 4500, 0.7, 0, -16.5, 2.0, 1.0, 2.0, -2},
};
}

TEST(FactoryPresets, InitHoldsCurrentValuesAndPresenceItsNineteenChanges)
{
  FactoryPlug plug;
  // Set before the lists are made, so the test can tell whether a preset carries the current value
  // or the default.
  plug.GetParam(0)->Set(4);  // a GUI scale from a "default" file
  // The call without a preset must leave the GUI scale at 4, since both presets later read back 4.
  MakeNubrikFactoryDefaultPreset(&plug, nullptr);
  IPreset factoryDefault;
  MakeNubrikFactoryDefaultPreset(&plug, &factoryDefault);
  ASSERT_TRUE(MakeNubrikFactoryPresets(&plug, "Init"));
  ASSERT_EQ(plug.NPresets(), 2);
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  EXPECT_STREQ(plug.GetPresetName(1), "Presence");

  FactoryPlug target;
  // A result above zero means the chunk was read.
  ASSERT_GT(target.UnserializeState(&plug.GetPreset(1)->mChunk, 0), 0);
  // Presence changes 7 fields in band 2, 8 in band 5 and 4 in band 6 (attack 1 and release 2 equal
  // band 6's defaults), giving 19.
  int differing = 0;
  for (int b = 0; b < 6; ++b)
    for (int f = 0; f < 11; ++f)
    {
      // Only the first 11 fields of each band are compared; Solo and ExtSC are left out.
      const IParam* p = target.GetParam(4 + 13 * b + f);
      EXPECT_DOUBLE_EQ(p->Value(), kPresence[b][f]) << p->GetNameForHost();
      differing += p->Value() != p->GetDefault();
    }
  EXPECT_EQ(differing, 19);
  EXPECT_EQ(target.GetParam(1)->Value(), 0);
  EXPECT_EQ(target.GetParam(0)->Value(), 4);  // not named: the value when the list was made

  ASSERT_GT(target.UnserializeState(&plug.GetPreset(0)->mChunk, 0), 0);
  EXPECT_EQ(target.GetParam(0)->Value(), 4);
  // Index 20 is band 2's Freq, which the Init preset keeps at its default of 150.
  EXPECT_EQ(target.GetParam(4 + 13 + 3)->Value(), 150);

  EXPECT_STREQ(factoryDefault.mName, "Factory Default");
  ASSERT_GT(target.UnserializeState(&factoryDefault.mChunk, 0), 0);
  // The factory default restores every parameter, the GUI scale too, so parameter 0 goes from 4
  // back to 2.
  for (int i = 0; i < FactoryPlug::kParams; ++i)
    EXPECT_EQ(target.GetParam(i)->Value(), target.GetParam(i)->GetDefault()) << i;
}
