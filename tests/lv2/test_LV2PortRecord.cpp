// The port record saved beside the state document is used whole or not at
// all: text that does not read whole is no record, and the session then
// restores as one saved without a record does (its ports are taken as they
// are), with the reason in the host's log.
#include "lv2/LV2PortRecord.h"
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

using namespace lv2test;
using lilvhost::Instance;

namespace
{
const std::string kStateKey = kURI + "#state";
const std::string kPortsKey = kURI + "#ports";

HostUnit::ParameterDesc Parameter(const char* name, float min, float max)
{
  HostUnit::ParameterDesc p;
  p.mName = name;
  p.mMin = min;
  p.mMax = max;
  return p;
}

const LV2PortLayout& ThreePorts()
{
  static const LV2PortLayout layout(
      {Parameter("Freq 1", 20.0f, 20000.0f), Parameter("Solo 2", 0.0f, 1.0f), Parameter("Output Gain", -24.0f, 24.0f)});
  return layout;
}

TEST(LV2PortRecordText, WrittenValuesReadBackExactly)
{
  const std::vector<float> values{1234.56789f, 1.0f, -0.1f};
  const std::string text = LV2PortRecord::Write(ThreePorts(), values);
  EXPECT_EQ(text, "freq_1 1234.56787\nsolo_2 1\noutput_gain -0.100000001\n");
  std::vector<float> read;
  std::string why;
  ASSERT_EQ(LV2PortRecord::Read(ThreePorts(), text, &read, &why), LV2PortRecord::Outcome::kWhole) << why;
  EXPECT_EQ(read, values);
  // The last line's new line may be missing, and the lines may come in any order.
  ASSERT_EQ(LV2PortRecord::Read(ThreePorts(), "output_gain 2\nfreq_1 50\nsolo_2 0", &read, &why),
            LV2PortRecord::Outcome::kWhole)
      << why;
  EXPECT_EQ(read, (std::vector<float>{50.0f, 0.0f, 2.0f}));
}

struct BadRecord
{
  const char* what;
  std::string text;
};

void PrintTo(const BadRecord& c, std::ostream* os) { *os << c.what; }

class LV2BadRecordText : public ::testing::TestWithParam<BadRecord>
{
};

TEST_P(LV2BadRecordText, IsNoRecord)
{
  std::vector<float> values{7.0f};
  std::string why;
  EXPECT_EQ(LV2PortRecord::Read(ThreePorts(), GetParam().text, &values, &why), LV2PortRecord::Outcome::kBad);
  EXPECT_NE(why, "");
  EXPECT_EQ(values, std::vector<float>{7.0f}) << "the values were touched";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LV2BadRecordText,
    ::testing::Values(BadRecord{"empty", ""}, BadRecord{"noLineReads", "nothing to read here\n"},
                      BadRecord{"aPortMissing", "freq_1 50\nsolo_2 1\n"},
                      BadRecord{"notANumber", "freq_1 fifty\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"nan", "freq_1 nan\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"infinite", "freq_1 inf\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"belowTheRange", "freq_1 19.5\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"aboveTheRange", "freq_1 50\nsolo_2 2\noutput_gain 0\n"},
                      BadRecord{"carriageReturns", "freq_1 50\r\nsolo_2 1\r\noutput_gain 0\r\n"},
                      BadRecord{"textAfterTheNumber", "freq_1 50Hz\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"twoSpaces", "freq_1  50\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"noValue", "freq_1 \nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"anEmptyLine", "freq_1 50\n\nsolo_2 1\noutput_gain 0\n"},
                      BadRecord{"aPortTwice", "freq_1 50\nsolo_2 1\nsolo_2 0\noutput_gain 0\n"},
                      BadRecord{"anUnknownPort", "freq_1 50\nsolo_2 1\noutput_gain 0\nfreq_9 50\n"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.what); });

// Through lilv: a session (band 2 soloed) whose record is spoilt one way or
// another, restored into an instance whose ports the host leaves at their
// defaults. With a good record those ports would be the host's changes and
// switch the solo off; with none, they are taken as saying the same as the
// document, whose solo plays.
class LV2BadRecordRestore : public LV2Test, public ::testing::WithParamInterface<BadRecord>
{
};

TEST_P(LV2BadRecordRestore, RestoresAsASessionWithoutARecordAndLogsWhy)
{
  Instance first(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(first, "presence"));
  first.Control("solo") = 2.0f;
  first.Activate();
  first.Run(0);
  std::vector<Instance::Property> properties;
  ASSERT_EQ(first.SaveProperties(&properties), LV2_STATE_SUCCESS);
  ASSERT_EQ(properties.size(), 2u);
  std::vector<Instance::Property> spoilt = properties;
  std::string record = properties[1].value.c_str();
  const std::string how = GetParam().text;
  if (how == "CR")
    for (size_t at = record.find('\n'); at != std::string::npos; at = record.find('\n', at + 2))
      record.insert(at, "\r");
  else if (how == "LAST")
    record = record.substr(0, record.rfind('\n', record.size() - 2) + 1);
  else
    record = how;
  spoilt[1].value = record + '\0';

  for (const bool good : {true, false})
  {
    SCOPED_TRACE(good ? "the good record" : "the spoilt one");
    Instance restored(SharedWorld(), kURI);
    restored.Activate();
    restored.Run(0);
    ASSERT_EQ(restored.RestoreProperties(good ? properties : spoilt), LV2_STATE_SUCCESS);
    PlayASecond(restored);
    EXPECT_EQ(DocumentValues(InstanceDocument(restored)).at("Solo 2"), good ? 0.0f : 1.0f);
    const std::vector<std::string> errors = restored.Log().Texts(LV2_LOG__Error);
    if (good)
      EXPECT_EQ(restored.Log().All(), "");
    else
    {
      ASSERT_EQ(errors.size(), 1u) << restored.Log().All();
      EXPECT_NE(errors[0].find("do not read"), std::string::npos) << errors[0];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, LV2BadRecordRestore,
                         ::testing::Values(BadRecord{"carriageReturns", "CR"}, BadRecord{"theLastPortMissing", "LAST"},
                                           BadRecord{"noLineReads", "nothing to read here\n"}),
                         [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.what); });
}  // namespace

namespace
{
// A session saved when the solo was six toggles: its record has a line per
// toggle. The host has no such ports to restore, so the solo's port stays
// where it was; the session restores as one without a record, its document's
// solo plays, and nothing is wrong enough for the host's log.
TEST_F(LV2Test, ASessionOfTheSixSoloTogglesPlaysItsDocumentsSolo)
{
  Instance first(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(first, "presence"));
  first.Control("solo") = 2.0f;
  first.Control("freq_4") = 2000.0f;
  first.Activate();
  Settle(first);
  std::vector<Instance::Property> properties;
  ASSERT_EQ(first.SaveProperties(&properties), LV2_STATE_SUCCESS);
  ASSERT_EQ(properties.size(), 2u);
  std::string record = properties[1].value.c_str();
  const size_t solo = record.find("\nsolo 2\n");
  ASSERT_NE(solo, std::string::npos) << record;
  record.replace(solo, 8, "\nsolo_1 0\nsolo_2 1\nsolo_3 0\nsolo_4 0\nsolo_5 0\nsolo_6 0\n");
  properties[1].value = record + '\0';

  Instance restored(SharedWorld(), kURI);
  restored.Activate();
  restored.Control("freq_4") = 2000.0f;
  Settle(restored);
  ASSERT_EQ(restored.RestoreProperties(properties), LV2_STATE_SUCCESS);
  PlayASecond(restored);
  const std::map<std::string, float> played = DocumentValues(InstanceDocument(restored));
  EXPECT_EQ(played.at("Solo 2"), 1.0f);
  EXPECT_EQ(played.at("Freq 4"), 2000.0f);
  EXPECT_EQ(restored.Log().All(), "");
  // The host's solo then moves as ever.
  restored.Control("solo") = 5.0f;
  PlayASecond(restored);
  const std::map<std::string, float> moved = DocumentValues(InstanceDocument(restored));
  EXPECT_EQ(moved.at("Solo 2"), 0.0f);
  EXPECT_EQ(moved.at("Solo 5"), 1.0f);
}
}  // namespace
