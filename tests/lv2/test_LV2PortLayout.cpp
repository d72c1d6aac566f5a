// The control ports of a parameter list: one per parameter, but one choice
// for the six bands' solo where the first Solo stands, which sets all six.
#include "lv2/LV2PortLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
HostUnit::ParameterDesc Parameter(const std::string& name, float min, float max, float value = 0.0f)
{
  HostUnit::ParameterDesc p;
  p.mName = name;
  p.mMin = min;
  p.mMax = max;
  p.mDefault = value;
  return p;
}

// Two bands' worth of fields with the solos among them, as the plug-in
// orders them, and globals around.
std::vector<HostUnit::ParameterDesc> Parameters()
{
  std::vector<HostUnit::ParameterDesc> list{Parameter("OS Mode", 0, 2)};
  for (int b = 1; b <= 6; ++b)
  {
    list.push_back(Parameter("Freq " + std::to_string(b), 10, 20000, 1000));
    list.push_back(Parameter("Solo " + std::to_string(b), 0, 1));
  }
  list.push_back(Parameter("Output Gain", -48, 48));
  return list;
}

TEST(LV2PortLayoutControls, TheSixSolosAreOneChoiceWhereTheFirstStands)
{
  const LV2PortLayout layout(Parameters());
  ASSERT_EQ(layout.NumParameters(), 14u);
  ASSERT_EQ(layout.NumControls(), 9u);
  const std::vector<std::string> symbols{"os_mode", "freq_1", "solo",   "freq_2", "freq_3",
                                         "freq_4",  "freq_5", "freq_6", "output_gain"};
  for (uint32_t c = 0; c < layout.NumControls(); ++c)
    EXPECT_EQ(layout.ControlSymbol(c), symbols[c]) << c;
  EXPECT_EQ(layout.SoloControl(), 2u);
  const HostUnit::ParameterDesc& solo = layout.Control(2);
  EXPECT_EQ(solo.mName, "Solo");
  EXPECT_EQ(solo.mMin, 0.0f);
  EXPECT_EQ(solo.mMax, 6.0f);
  EXPECT_EQ(solo.mDefault, 0.0f);
  EXPECT_EQ(solo.mValueStrings,
            (std::vector<std::string>{"Off", "Band 1", "Band 2", "Band 3", "Band 4", "Band 5", "Band 6"}));
  // Parameters to their ports: every solo to the one choice.
  const uint32_t ports[] = {6, 7, 8, 9, 8, 10, 8, 11, 8, 12, 8, 13, 8, 14};
  for (uint32_t i = 0; i < layout.NumParameters(); ++i)
    EXPECT_EQ(layout.ControlPort(layout.ControlOf(i)), ports[i]) << layout.Parameters()[i].mName;
  EXPECT_EQ(layout.LatencyPort(), 15u);
  EXPECT_EQ(layout.NumPorts(), 24u);
}

TEST(LV2PortLayoutControls, WithoutAllSixSolosEveryParameterIsAPort)
{
  std::vector<HostUnit::ParameterDesc> list = Parameters();
  list.erase(list.begin() + 8);  // "Solo 4"
  const LV2PortLayout layout(list);
  EXPECT_EQ(layout.NumControls(), 13u);
  EXPECT_EQ(layout.SoloControl(), LV2PortLayout::kNone);
  EXPECT_EQ(layout.ControlSymbol(2), "solo_1");
}

// Each choice as the six Solo values it sets, those it turns off first.
TEST(LV2PortLayoutControls, AChoiceSetsEverySolo)
{
  const LV2PortLayout layout(Parameters());
  struct Case
  {
    float choice;
    std::vector<std::pair<uint32_t, float>> settings;  // parameter position, value
  };
  const Case cases[] = {
      {0, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}}},
      {1, {{4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}, {2, 1}}},
      {4, {{2, 0}, {4, 0}, {6, 0}, {10, 0}, {12, 0}, {8, 1}}},
      {6, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 1}}},
      // Outside the range, or between steps: the nearest choice.
      {2.4f, {{2, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}, {4, 1}}},
      {9, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 1}}},
      {-1, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}}},
      {INFINITY, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 1}}},
      {-INFINITY, {{2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}}},
  };
  for (const Case& c : cases)
  {
    LV2PortLayout::Setting settings[LV2PortLayout::kMaxSettings];
    const uint32_t n = layout.Settings(layout.SoloControl(), c.choice, settings);
    std::vector<std::pair<uint32_t, float>> made;
    for (uint32_t k = 0; k < n; ++k)
      made.emplace_back(settings[k].mPosition, settings[k].mValue);
    EXPECT_EQ(made, c.settings) << "choice " << c.choice;
  }
  LV2PortLayout::Setting one[LV2PortLayout::kMaxSettings];
  ASSERT_EQ(layout.Settings(1, 440.0f, one), 1u);
  EXPECT_EQ(one[0].mPosition, 1u);
  EXPECT_EQ(one[0].mValue, 440.0f);
}

// The choice that Solo values stand for (a preset's, a document's): the
// first band soloed.
TEST(LV2PortLayoutControls, TheSoloValuesStandForTheFirstBandSoloed)
{
  struct Case
  {
    float solos[6];
    float choice;
  };
  const Case cases[] = {{{0, 0, 0, 0, 0, 0}, 0}, {{0, 1, 0, 0, 0, 0}, 2}, {{0, 0, 0, 0, 0, 1}, 6},
                        {{0, 1, 0, 1, 0, 0}, 2}, {{1, 1, 1, 1, 1, 1}, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(LV2PortLayout::SoloChoice(c.solos), c.choice);

  const LV2PortLayout layout(Parameters());
  std::vector<float> values{2, 100, 0, 200, 0, 300, 1, 400, 0, 500, 1, 600, 0, -3};
  EXPECT_EQ(layout.ControlValues(values), (std::vector<float>{2, 100, 3, 200, 300, 400, 500, 600, -3}));
}
}  // namespace
