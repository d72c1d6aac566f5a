// The values the editor sent to the host, pending until the host's port
// brings them back: run() takes such a value for an echo, not a change of the
// host's. When the port reaches the editor's latest value, nothing the editor
// sent is pending any more; and a restore that brings a record leaves none.
#include "lv2/LV2EditorValues.h"
#include "lv2/NubrikLV2.h"
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

using namespace lv2test;
using lilvhost::Instance;

namespace
{
struct EchoCase
{
  const char* what;
  std::vector<float> sent;   // by the editor, in order
  std::vector<float> port;   // the values the port then moves to
  std::vector<bool> echoes;  // whether each is an echo
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.what; }

class LV2EditorEchoes : public ::testing::TestWithParam<EchoCase>
{
};

TEST_P(LV2EditorEchoes, AreTakenUntilThePortReachesTheEditorsLatest)
{
  const EchoCase& c = GetParam();
  LV2EditorValues values(2);
  for (const float v : c.sent)
    values.Note(1, v);
  std::vector<bool> echoes;
  for (const float v : c.port)
    echoes.push_back(values.IsEcho(1, v));
  EXPECT_EQ(echoes, c.echoes);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, LV2EditorEchoes,
    ::testing::Values(
        // A triple toggle the host took at once: its port is at the latest,
        // so a later 0 is the host's.
        EchoCase{"aTripleToggleTakenAtOnce", {1, 0, 1}, {1, 0}, {true, false}},
        // A drag the host follows value by value.
        EchoCase{"aDragFollowed", {1, 2, 3}, {1, 2, 3, 2}, {true, true, true, false}},
        // A host a value behind that skips one: the skipped one is done too.
        EchoCase{"aDragWithAValueSkipped", {1, 2, 3}, {2, 3}, {true, true}},
        // A value of the host's: what the editor sent before never comes back.
        EchoCase{"aValueOfTheHosts", {1, 2}, {5, 2}, {false, false}},
        EchoCase{"nothingSent", {}, {1}, {false}}),
    [](const ::testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.what); });

TEST(LV2EditorValuesQueue, SettleAtTheLatestAndClearLeaveNothingPending)
{
  LV2EditorValues values(1);
  values.Note(0, 1);
  values.Note(0, 0);
  values.Settle(0, 1);  // not the latest: still pending
  EXPECT_TRUE(values.IsEcho(0, 1));
  values.Note(0, 1);
  values.Settle(0, 1);
  EXPECT_FALSE(values.IsEcho(0, 0));
  values.Note(0, 4);
  values.Clear();
  EXPECT_FALSE(values.IsEcho(0, 4));
}

// The editor sent a frequency that the host has not brought back yet; the
// host then restores a session with its ports, and later moves the port to
// the value the editor had sent. That move is the host's and applies.
class LV2EditorValuesRestore : public LV2Test
{
};

TEST_F(LV2EditorValuesRestore, ARestoreWithARecordLeavesNoEditorValuePending)
{
  Instance first(SharedWorld(), kURI);
  first.Control("freq_2") = 1000.0f;
  first.Activate();
  first.Run(0);
  const std::string session = SessionOf(first);

  Instance host(SharedWorld(), kURI);
  host.Activate();
  host.Run(0);
  auto* shell = static_cast<NubrikLV2*>(lilv_instance_get_handle(host.Get()));
  const uint32_t control = host.Port("freq_2") - LV2PortLayout::kFirstControl;
  ASSERT_EQ(shell->Layout().ControlSymbol(control), "freq_2");
  shell->NoteEditorValue(control, 3000.0f);

  RestoreSession(host, session, RestoreOrder::kPortsRightAfter);
  PlayASecond(host);
  ASSERT_EQ(DocumentValues(InstanceDocument(host)).at("Freq 2"), 1000.0f);
  host.Control("freq_2") = 3000.0f;
  PlayASecond(host);
  EXPECT_EQ(DocumentValues(InstanceDocument(host)).at("Freq 2"), 3000.0f);
}
}  // namespace
