// The editor and the host agree on every setting, and the editor never
// changes one on its own: opening and closing it leaves the sound as it was
// (a saved "default" preset included), a value it sends that the port holds
// already, or ends at, leaves later host changes in place, the plug-in's
// changes of the solo stay off the audio thread and the host's one solo port
// shows the band that plays, a host's change while the user holds the
// mouse down in the editor is no editor gesture, on the audio thread or the
// worker, a save while the editor's value is still on its way to the port
// restores as the host shows, and a session comes back as it was played, in
// any order the host restores it.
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

void SetBand2(Instance& host)
{
  host.Control("active_2") = 1.0f;
  host.Control("freq_2") = 2000.0f;
  host.Control("makeup_2") = 6.0f;
}

// Quick clicks on the editor's control of a parameter, the host's records
// of the UI's calls cleared first.
void Clicks(Rig& rig, const std::string& name, int count)
{
  const Control control = FindControl(ControlMap(kFull), name);
  const auto [x, y] = rig.OnScreen(control.CentreX(), control.CentreY());
  rig.UI().ClearRecords();
  AsUser(rig, [&](XTestInput& u) {
    u.MoveTo(x, y);
    for (int k = 0; k < count; ++k)
      u.Click(Button1);
  });
}

// The values the UI sent to one port since its records were cleared.
std::vector<float> SentTo(Rig& rig, uint32_t port)
{
  std::vector<float> sent;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    if (w.port == port)
      sent.push_back(w.value);
  return sent;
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
  Clicks(rig, name, 2);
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

// Quick toggles of a switch whose port holds on: two send off and on, three
// off, on and off. The host takes them all before its next run(), which
// finds the port at the editor's latest: every value the editor sent is done
// then, so the host's move to the other value right after that block
// reaches the plug-in.
struct QuickToggles
{
  const char* name;
  int clicks;
  std::vector<float> sent;
};

void PrintTo(const QuickToggles& c, std::ostream* os) { *os << c.name; }

class LV2UIHostSettingsToggles : public LV2UITest, public ::testing::WithParamInterface<QuickToggles>
{
};

TEST_P(LV2UIHostSettingsToggles, LeaveNothingToSwallowALaterHostChange)
{
  const QuickToggles& c = GetParam();
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  const std::string name = "Monitor";
  const uint32_t port = rig.Port(name);
  rig.UI().PortEvent(port, 1.0f);
  rig.Ticks(3);
  ASSERT_EQ(rig.Value(name), 1.0f);
  Clicks(rig, name, c.clicks);
  ASSERT_EQ(SentTo(rig, port), c.sent);
  const float latest = c.sent.back();
  ASSERT_EQ(rig.Plugin().Control(port), latest);
  rig.RunBlock(Rig::kTickFrames);
  ASSERT_EQ(rig.Value(name), latest);

  const float other = 1.0f - latest;
  rig.UI().PortEvent(port, other);
  rig.Ticks(2);
  EXPECT_EQ(rig.Value(name), other);
}

const QuickToggles kQuickToggles[] = {
    {"TwoClicks", 2, {0.0f, 1.0f}},
    {"ThreeClicks", 3, {0.0f, 1.0f, 0.0f}},
};

INSTANTIATE_TEST_SUITE_P(, LV2UIHostSettingsToggles, ::testing::ValuesIn(kQuickToggles),
                         [](const ::testing::TestParamInfo<QuickToggles>& info) {
                           return std::string(info.param.name);
                         });

// With the editor open, the host's solo port moved from band to band: run()
// neither allocates nor locks (the change goes to the worker, where the
// plug-in switches the soloed band off and tells the editor), and the editor
// sends the host no band but the one the host chose. Then the editor's own
// solo of band 4 while the host shows band 2, which switches band 2 off,
// reaches the host as band 4 on the solo port, and run() takes it back
// without allocating or locking either.
TEST_F(LV2UIHostSettings, ASoloThatSwitchesAnotherOffStaysOffTheAudioThreadAndReachesTheHost)
{
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  ASSERT_TRUE(ApplyHostPreset(host, "presence"));
  rig.Ticks(3);
  const uint32_t port = host.Port("solo");
  // Once, so that what the editor sets up lazily exists.
  host.Control(port) = 1.0f;
  Settle(host);
  rig.Ticks(2);

  std::string found;
  for (const float band : {4.0f, 6.0f, 2.0f})
  {
    rig.UI().ClearRecords();
    host.Control(port) = band;
    const RunCost cost = CountedStep(host, kBlock);
    if (!cost.Clean())
      found += " band " + std::to_string(int(band)) + cost.Describe();
    rig.Ticks(2);
    for (const float sent : SentTo(rig, port))
      EXPECT_EQ(sent, band) << "the editor sent another band while the host chose band " << band;
  }
  const auto expectSoloed = [&](int soloed) {
    for (int b = 1; b <= 6; ++b)
      EXPECT_EQ(rig.Value("Solo " + std::to_string(b)), b == soloed ? 1.0f : 0.0f) << "band " << b;
    EXPECT_EQ(host.Control(port), float(soloed)) << "the host's solo port";
  };
  expectSoloed(2);

  Clicks(rig, "Solo 4", 1);
  EXPECT_EQ(SentTo(rig, port), std::vector<float>{4.0f});
  const RunCost cost = CountedStep(host, kBlock);
  if (!cost.Clean())
    found += " the editor's band 4" + cost.Describe();
  rig.Ticks(2);
  EXPECT_EQ(found, "") << "run() allocated or locked after these solos";
  expectSoloed(4);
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

// A parameter the host moves through its port, applied on the host's worker.
struct WorkerMove
{
  const char* name;
  const char* param;
  float value;
};

void PrintTo(const WorkerMove& c, std::ostream* os) { *os << c.name; }

class LV2UIHostSettingsWorkerMoves : public LV2UITest, public ::testing::WithParamInterface<WorkerMove>
{
};

// Band 2 static on the left channel, band 3 off, only the All curve showing.
// The user holds Shift and the button down in the editor, where a click on
// these controls would change which curves show (Shift on a curve button
// shows that curve alone). The host's move, which its worker applies, is no
// such click: it changes that parameter and nothing else.
TEST_P(LV2UIHostSettingsWorkerMoves, ChangeNothingElseWithShiftAndTheMouseHeldDown)
{
  const WorkerMove& move = GetParam();
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  host.Control("active_2") = 1.0f;
  host.Control("chmode_2") = 1.0f;
  Settle(host);
  rig.Ticks(2);
  const std::map<std::string, float> before = DocumentValues(InstanceDocument(host));
  ASSERT_EQ(before.at("ChMode 2"), 1.0f);
  ASSERT_EQ(before.at("Show Curve All"), 1.0f);
  ASSERT_EQ(before.at("Show Curve Left"), 0.0f);
  ASSERT_NE(before.at(move.param), move.value);

  const HeldButton held(rig, kFull, {XK_Shift_L});
  ASSERT_TRUE(held.Mod().S) << "the press did not carry Shift";
  const size_t scheduled = host.Work().Scheduled();
  host.Control(PortSymbolOf(move.param)) = PortValueOf(move.param, move.value);
  Settle(host);
  rig.Ticks(2);
  ASSERT_TRUE(held.Down());
  ASSERT_GT(host.Work().Scheduled(), scheduled) << "not applied on the worker";
  std::map<std::string, float> expected = before;
  expected[move.param] = move.value;
  EXPECT_EQ(DifferentValues(expected, DocumentValues(InstanceDocument(host))), "");
}

const WorkerMove kWorkerMoves[] = {
    {"ABandOn", "Active 3", 1.0f},
    {"ABandOff", "Active 2", 0.0f},
    {"AChannelMode", "ChMode 2", 3.0f},
    {"ACurveShown", "Show Curve Right", 1.0f},
    {"TheAllCurveHidden", "Show Curve All", 0.0f},
    {"OnlyTheSelectedCurve", "Show only selected curve", 1.0f},
    {"ASolo", "Solo 3", 1.0f},
};

INSTANTIATE_TEST_SUITE_P(, LV2UIHostSettingsWorkerMoves, ::testing::ValuesIn(kWorkerMoves),
                         [](const ::testing::TestParamInfo<WorkerMove>& info) {
                           return std::string(info.param.name);
                         });

// Band 2 static on the left channel, and curve buttons that band would not
// give (All and Right showing, Left not). The user has clicked the editor's
// background, so the editor's last mouse state names a button. The host then
// deactivates and activates the instance: the component's initialise runs
// the handler over every parameter, which is the host's doing, no click that
// would have the curve buttons follow the bands.
TEST_F(LV2UIHostSettings, ActivatingAfterAClickInTheEditorLeavesTheCurveButtonsAsTheHostSetThem)
{
  Rig rig(kFull, lv2uihost::UIFeatures(), {}, RealTimeConfig(kBlock));
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  Instance& host = rig.Plugin();
  const std::map<std::string, float> curves = {{"Show Curve All", 1.0f},
                                               {"Show Curve Left", 0.0f},
                                               {"Show Curve Right", 1.0f},
                                               {"Show Curve Mid", 0.0f},
                                               {"Show Curve Side", 0.0f}};
  host.Control("active_2") = 1.0f;
  host.Control("chmode_2") = 1.0f;
  for (const auto& [name, value] : curves)
    host.Control(PortSymbolOf(name)) = value;
  Settle(host);
  rig.UI().SendAllControls();
  rig.Ticks(2);
  ASSERT_EQ(rig.Value("ChMode 2"), 1.0f);
  for (const auto& [name, value] : curves)
    ASSERT_EQ(rig.Value(name), value) << name;

  const auto [x, y] = HarmlessSpot(ControlMap(kFull));
  const auto [sx, sy] = rig.OnScreen(x, y);
  AsUser(rig, [&](XTestInput& u) {
    u.MoveTo(sx, sy);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    u.Click(Button1);
  });
  IGraphics* gui = PlugOf(host).GetGUI();
  // The release leaves the button in the editor's mouse state until the
  // pointer moves again, which it does not here.
  ASSERT_TRUE(rig.IdleUntil([&] {
    const IMouseMod m = gui->mMouseMod;
    return !gui->mMouseDown && (m.L || m.R || m.Wheel);
  })) << "the editor's mouse state names no button";
  for (const auto& [name, value] : curves)
    ASSERT_EQ(rig.Value(name), value) << name << " changed with the click";

  host.Deactivate();
  host.Activate();
  // Blocks only, no idle call: the UI would send the host what changed.
  Settle(host);
  RunSilence(host, kBlock);
  host.Work().Drain();
  for (const auto& [name, value] : curves)
  {
    EXPECT_EQ(host.Control(PortSymbolOf(name)), value) << "the host's port of " << name;
    EXPECT_EQ(rig.Value(name), value) << name;
  }
}

// The user steps Output Gain with the wheel; the host has the UI's write but
// has not put it into its port yet when it saves. The session, restored into
// a new instance in either order, plays what the host's port shows.
TEST_F(LV2UIHostSettings, ASaveWithTheEditorsValueOnItsWayRestoresAsTheHostShows)
{
  std::vector<lv2uihost::Write> onTheirWay;
  Rig rig(kFull, lv2uihost::UIFeatures(), [&](uint32_t port, float value) { onTheirWay.push_back({port, value}); });
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  const std::string name = "Output Gain";
  const uint32_t port = rig.Port(name);
  const float shown = -6.0f;
  rig.UI().PortEvent(port, shown);
  rig.Ticks(3);
  ASSERT_EQ(rig.Value(name), shown);

  const Control control = FindControl(ControlMap(kFull), name);
  const auto [x, y] = rig.OnScreen(control.CentreX(), control.CentreY());
  AsUser(rig, [&](XTestInput& u) {
    u.MoveTo(x, y);
    u.Click(Button4);
  });
  rig.Ticks(3);
  ASSERT_EQ(onTheirWay.size(), 1u) << "the wheel step sent nothing, or more";
  ASSERT_EQ(onTheirWay[0].port, port);
  const float sent = onTheirWay[0].value;
  ASSERT_NE(sent, shown);
  ASSERT_EQ(rig.Value(name), sent);
  ASSERT_EQ(rig.Plugin().Control(port), shown);
  const std::string session = SessionOf(rig.Plugin());

  Instance reference(SharedWorld(), kURI);
  reference.Control(Symbol(name)) = shown;
  reference.Activate();
  PlayASecond(reference);
  const Channels expected = Render(reference, Signal(), kBlock);
  for (const RestoreOrder order : {RestoreOrder::kPortsFirst, RestoreOrder::kPortsRightAfter})
  {
    SCOPED_TRACE(OrderName(order));
    Instance restored(SharedWorld(), kURI);
    restored.Activate();
    RestoreSession(restored, session, order);
    ASSERT_EQ(restored.Control(Symbol(name)), shown);
    PlayASecond(restored);
    EXPECT_EQ(DocumentValues(InstanceDocument(restored)).at(name), shown);
    EXPECT_TRUE(SameSamples(expected, Render(restored, Signal(), kBlock)));
  }
}

class LV2UISessionRestore : public LV2UITest, public ::testing::WithParamInterface<RestoreOrder>
{
};

// Band 3 soloed, then band 2, through the host's one solo port with no
// editor open. Restored into an instance with its editor open and band 3
// soloed, in any order the host uses (telling the editor of every port it
// writes), it plays band 2 alone, as the first did.
TEST_P(LV2UISessionRestore, PlaysTheBandSoloedLast)
{
  Instance first(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(first, "presence"));
  first.Activate();
  for (const float band : {3.0f, 2.0f})
  {
    first.Control("solo") = band;
    Settle(first);
  }
  const std::map<std::string, float> played = DocumentValues(InstanceDocument(first));
  ASSERT_EQ(played.at("Solo 2"), 1.0f);
  ASSERT_EQ(played.at("Solo 3"), 0.0f);
  const lilvhost::State saved = first.SaveState();
  ASSERT_NE(saved, nullptr);
  const std::string session = first.StateToString(saved.get());

  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3, false);
  // Another band soloed before the restore.
  rig.UI().PortEvent(rig.Plugin().Port("solo"), 3.0f);
  Settle(rig.Plugin());
  rig.Ticks(3, false);
  ASSERT_EQ(DocumentValues(InstanceDocument(rig.Plugin())).at("Solo 3"), 1.0f);
  // Between the steps of a host that runs the plug-in while it restores,
  // the editor idles too.
  RestoreSession(
      rig.Plugin(), session, GetParam(), [&](uint32_t port, float value) { rig.UI().PortEvent(port, value); },
      [&] {
        Settle(rig.Plugin());
        rig.Ticks(1, false);
      });
  ASSERT_EQ(rig.Plugin().Control("solo"), 2.0f);
  rig.Ticks(3, false);
  Settle(rig.Plugin());
  rig.Ticks(3, false);
  EXPECT_EQ(DocumentValues(InstanceDocument(rig.Plugin())), played);
  EXPECT_EQ(rig.Plugin().Control("solo"), 2.0f);

  Instance reference(SharedWorld(), kURI);
  ASSERT_TRUE(ApplyHostPreset(reference, "presence"));
  reference.Control("solo") = 2.0f;
  reference.Activate();
  Settle(reference);
  EXPECT_TRUE(SameSamples(Render(reference, Signal(), kBlock), Render(rig.Plugin(), Signal(), kBlock)));
}

INSTANTIATE_TEST_SUITE_P(Orders, LV2UISessionRestore,
                         ::testing::Values(RestoreOrder::kPortsFirst, RestoreOrder::kPortsRightAfter,
                                           RestoreOrder::kRunsBetween),
                         [](const ::testing::TestParamInfo<RestoreOrder>& info) {
                           return std::string(OrderName(info.param));
                         });
}  // namespace
