// The editor and the host agree on every setting, and the editor never
// changes one on its own: opening and closing it leaves the sound as it was
// (a saved "default" preset included), a value it sends that the port holds
// already, or ends at, leaves later host changes in place, the plug-in's own
// changes of other parameters (a solo that switches another off) reach the
// host from off the audio thread, a host's change while the user holds the
// mouse down in the editor is no editor gesture, and a session comes back as
// it was played, in any order the host restores it.
#include "LV2UISuite.h"
#include "tests/lv2/LV2RealTime.h"

namespace
{
using namespace lv2uitest;
using lilvhost::Instance;

constexpr uint32_t kBlock = 256;

const Audio& Signal()
{
  static const Audio signal = DemoSignal(48000, 0.25, 13);
  return signal;
}

// Controls reach the plug-in, and the worker is done with them, before audio.
void Settle(Instance& host)
{
  host.Run(0);
  host.Work().Drain();
  host.Run(0);
}

void SetBand2(Instance& host)
{
  host.Control("active_2") = 1.0f;
  host.Control("freq_2") = 2000.0f;
  host.Control("makeup_2") = 6.0f;
}

// Two clicks at once on the editor's control of a parameter, the host's
// records of the UI's calls cleared first.
void DoubleClick(Rig& rig, const std::string& name)
{
  const Control control = FindControl(ControlMap(kFull), name);
  const auto [x, y] = rig.OnScreen(control.CentreX(), control.CentreY());
  rig.UI().ClearRecords();
  AsUser(rig, [&](XTestInput& u) {
    u.MoveTo(x, y);
    u.Click(Button1);
    u.Click(Button1);
  });
}

using LV2UIHostSettings = LV2UITest;

TEST_F(LV2UIHostSettings, OpeningAndClosingTheEditorChangesNoRenderedByte)
{
  const SavedDefaultPreset presence("Presence");
  Instance plain(SharedWorld(), kURI);
  plain.Control("gui_scale") = kFull;
  SetBand2(plain);
  plain.Activate();
  Channels expected = Render(plain, Half(Signal(), false), kBlock);
  const Channels expectedEnd = Render(plain, Half(Signal(), true), kBlock);

  Rig rig(kFull);
  rig.CloseUI();
  SetBand2(rig.Plugin());
  Channels out = Render(rig.Plugin(), Half(Signal(), false), kBlock);
  rig.OpenUI();
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.UI().SendAllControls();
  rig.Ticks(3, false);
  rig.CloseUI();
  const Channels outEnd = Render(rig.Plugin(), Half(Signal(), true), kBlock);
  for (size_t k = 0; k < expected.size(); ++k)
  {
    expected[k].insert(expected[k].end(), expectedEnd[k].begin(), expectedEnd[k].end());
    out[k].insert(out[k].end(), outEnd[k].begin(), outEnd[k].end());
  }
  EXPECT_TRUE(SameSamples(expected, out));
}

// A double click on a control at its default sends the default the port
// holds already. The host then moves the control away and back: the plug-in
// follows both moves.
TEST_F(LV2UIHostSettings, AnEditorValueThePortHoldsLeavesLaterHostChangesInPlace)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3);
  const std::string name = "Freq 3";
  const uint32_t port = rig.Port(name);
  const float def = rig.Plugin().Default(port);
  ASSERT_EQ(rig.Value(name), def);
  DoubleClick(rig, name);
  rig.Ticks(3);
  const auto& writes = rig.UI().Writes();
  ASSERT_TRUE(std::any_of(writes.begin(), writes.end(), [&](const lv2uihost::Write& w) {
    return w.port == port && w.value == def;
  })) << "the double click sent nothing";
  ASSERT_EQ(rig.Value(name), def);

  for (const float value : {1234.0f, def, 5678.0f, def})
  {
    rig.UI().PortEvent(port, value);
    rig.Ticks(2);
    EXPECT_EQ(rig.Value(name), value);
  }
}

// Two quick toggles of a switch whose port holds on send off and then on; the
// host takes both before its next run(), so its port stays on. The editor's
// off is done then: the host's later move to off reaches the plug-in.
TEST_F(LV2UIHostSettings, AQuickDoubleToggleLeavesNothingToSwallowALaterHostChange)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  const std::string name = "Monitor";
  const uint32_t port = rig.Port(name);
  rig.UI().PortEvent(port, 1.0f);
  rig.Ticks(3);
  ASSERT_EQ(rig.Value(name), 1.0f);
  DoubleClick(rig, name);
  std::vector<float> sent;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    if (w.port == port)
      sent.push_back(w.value);
  ASSERT_EQ(sent, (std::vector<float>{0.0f, 1.0f}));
  ASSERT_EQ(rig.Plugin().Control(port), 1.0f);
  rig.Ticks(3);
  ASSERT_EQ(rig.Value(name), 1.0f);

  rig.UI().PortEvent(port, 0.0f);
  rig.Ticks(2);
  EXPECT_EQ(rig.Value(name), 0.0f);
}

// With the editor open, a solo while another band is soloed: run() neither
// allocates nor locks (the change goes to the worker, where the plug-in tells
// the editor), and the host hears that the other band's solo went off.
TEST_F(LV2UIHostSettings, ASoloThatSwitchesAnotherOffStaysOffTheAudioThreadAndReachesTheHost)
{
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  ASSERT_TRUE(ApplyHostPreset(host, "presence"));
  rig.Ticks(3);
  // Once, so that what the editor sets up lazily exists.
  host.Control("solo_1") = 1.0f;
  Settle(host);
  rig.Ticks(2);

  std::string found;
  for (const char* solo : {"solo_4", "solo_2", "solo_6"})
  {
    host.Control(solo) = 1.0f;
    const RunCost cost = CountedStep(host, kBlock);
    if (!cost.Clean())
      found += std::string(" ") + solo + cost.Describe();
    rig.Ticks(2);
  }
  EXPECT_EQ(found, "") << "run() allocated or locked after these solos";
  for (int b = 1; b <= 6; ++b)
  {
    const std::string name = "Solo " + std::to_string(b);
    const float expected = b == 6 ? 1.0f : 0.0f;
    EXPECT_EQ(rig.Value(name), expected) << name;
    EXPECT_EQ(host.Control(rig.Port(name)), expected) << "the host's port of " << name;
  }
}

// The host moves a band's threshold while the user holds the mouse button
// down in the editor: that is the host's change, not the editor's drag that
// makes a band dynamic. The threshold applies; an off band stays off and a
// static one static, in the plug-in and in the host's ports.
TEST_F(LV2UIHostSettings, AThresholdFromTheHostWithTheMouseHeldDownLeavesTheBandAsItWas)
{
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  const struct
  {
    int band;
    float active;  // Off or Static
  } bands[] = {{2, 1.0f}, {3, 0.0f}};
  for (const auto& b : bands)
    host.Control("active_" + std::to_string(b.band)) = b.active;
  Settle(host);
  rig.Ticks(2);

  const HeldButton held(rig);
  for (const auto& b : bands)
  {
    const std::string n = std::to_string(b.band);
    host.Control("threshold_" + n) = -30.0f;
    Settle(host);
    rig.Ticks(2);
    ASSERT_TRUE(held.Down());
    EXPECT_EQ(rig.Value("Threshold " + n), -30.0f);
    EXPECT_EQ(rig.Value("Active " + n), b.active) << "band " << n;
    EXPECT_EQ(host.Control("active_" + n), b.active) << "the host's port of band " << n;
  }
}

class LV2UISessionRestore : public LV2UITest, public ::testing::WithParamInterface<RestoreOrder>
{
};

// Band 3 soloed, then band 2, with no editor open: the host's port of band 3
// still says on when the session is saved. Restored into an instance with
// its editor open, in any order the host uses (telling the editor of every
// port it writes), it plays band 2 alone, as the first did.
TEST_P(LV2UISessionRestore, PlaysTheBandSoloedLast)
{
  Instance first(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(first, "presence"));
  first.Activate();
  for (const char* solo : {"solo_3", "solo_2"})
  {
    first.Control(solo) = 1.0f;
    Settle(first);
  }
  ASSERT_EQ(first.Control("solo_3"), 1.0f);
  const std::map<std::string, float> played = DocumentValues(InstanceDocument(first));
  const lilvhost::State saved = first.SaveState();
  ASSERT_NE(saved, nullptr);
  const std::string session = first.StateToString(saved.get());

  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3, false);
  RestoreSession(rig.Plugin(), session, GetParam(),
                 [&](uint32_t port, float value) { rig.UI().PortEvent(port, value); });
  ASSERT_EQ(rig.Plugin().Control("solo_3"), 1.0f);
  rig.Ticks(3, false);
  Settle(rig.Plugin());
  rig.Ticks(3, false);
  EXPECT_EQ(DocumentValues(InstanceDocument(rig.Plugin())), played);

  Instance reference(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(reference, "presence"));
  reference.Control("solo_2") = 1.0f;
  reference.Activate();
  Settle(reference);
  EXPECT_TRUE(SameSamples(Render(reference, Signal(), kBlock), Render(rig.Plugin(), Signal(), kBlock)));
}

INSTANTIATE_TEST_SUITE_P(Orders, LV2UISessionRestore,
                         ::testing::Values(RestoreOrder::kPortsFirst, RestoreOrder::kPortsRightAfter),
                         [](const ::testing::TestParamInfo<RestoreOrder>& info) {
                           return std::string(OrderName(info.param));
                         });
}  // namespace
