// `nubrik-host editor` end to end: the editor opened through the unit's view
// factory, its picture and its controls, mouse scripts and bad input.
#include "tests/common/IsolatedDataHome.h"
#include "tests/host/HostRunner.h"

#include "platform/imaging/LICE_PNG.h"

#include <gtest/gtest.h>

using namespace hosttest;

namespace
{
class NubrikHostEditor : public NubrikHost
{
protected:
  // The picture's size, or 0 x 0 when it is no PNG.
  static std::pair<int, int> PictureSize(const fs::path& path)
  {
    const std::unique_ptr<LICE_IBitmap> bm = LICE_LoadPNG(path.c_str());
    return bm ? std::make_pair(bm->getWidth(), bm->getHeight()) : std::make_pair(0, 0);
  }

  // The folder holds exactly these names.
  void ExpectFiles(const std::vector<std::string>& names) const
  {
    std::vector<std::string> present;
    for (const auto& e : fs::directory_iterator(mDir))
      present.push_back(e.path().filename().string());
    std::sort(present.begin(), present.end());
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(present, want);
  }
};
}  // namespace

TEST_F(NubrikHostEditor, WritesThePictureAtTheEditorsSizeAndItsControls)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(44100, 2, 44100, 1u)));
  ASSERT_TRUE(WriteAudio(File("sc.wav"), Noise(44100, 1, 22050, 2u)));
  const RunResult r =
      Run({"editor", File("shot.png").string(), "--input", File("in.wav").string(), "--sidechain",
           File("sc.wav").string(), "--preset", "Presence", "--set", "Toggle Tooltips=Off", "--ticks", "30",
           "--controls", File("controls.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PictureSize(File("shot.png")), std::make_pair(1060, 696));
  const std::string json = ReadText(File("controls.json"));
  EXPECT_EQ(json.rfind("{\"width\":1060,\"height\":696,\"controls\":[", 0), 0u) << json;
  EXPECT_EQ(json.substr(json.size() - 3), "]}\n") << json;
  // Nothing half-written is left behind.
  ExpectFiles({"in.wav", "sc.wav", "shot.png", "controls.json"});
}

TEST_F(NubrikHostEditor, AMouseScriptReplaysAfterTheTicks)
{
  std::ofstream(File("steps.txt")) << "# a little of everything\n"
                                      "click 10,10; dblclick 20,20\n"
                                      "shift+drag 100,100 200,150 4; rdrag 5,5 6,6\n"
                                      "down 30,30; up 30,30; rdown 1,1; rup 1,1; rclick 2,2\n"
                                      "move 400,300; cmd+alt+wheel 500,400 -3\n"
                                      "menu 1/0; menu Presence; menu cancel\n"
                                      "key a; ctrl+key space; key up; type 1.5k\n"
                                      "tick 10; tick\n"
                                      "click 1057,693\n";
  const RunResult r =
      Run({"editor", File("shot.png").string(), "--ticks", "0", "--mouse", "@" + File("steps.txt").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PictureSize(File("shot.png")), std::make_pair(1060, 696));
  // A script given in place.
  const RunResult inPlace = Run({"editor", File("two.png").string(), "--ticks", "1", "--mouse", "click 5,5;tick 2"});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
}

TEST_F(NubrikHostEditor, TheGuiScaleIsAcceptedAsASetting)
{
  const RunResult r = Run({"editor", File("big.png").string(), "--ticks", "2", "--set", "GUI Scale=150%"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The picture has the editor's size, whatever it is once the scale applies.
  EXPECT_NE(PictureSize(File("big.png")).first, 0);
}

struct EditorBadCase
{
  const char* label;
  std::vector<std::string> args;  // after "editor"; {dir} is the test folder
  const char* expect;             // part of the message
};

class NubrikHostEditorBadInput : public NubrikHostEditor, public ::testing::WithParamInterface<EditorBadCase>
{
};

TEST_P(NubrikHostEditorBadInput, FailsWithStatusTwoOneLineAndNoFile)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  ASSERT_TRUE(WriteAudio(File("sc44.wav"), Noise(44100, 2, 4410, 3u)));
  const EditorBadCase& c = GetParam();
  std::vector<std::string> args{"editor"};
  for (std::string a : c.args)
  {
    const size_t at = a.find("{dir}");
    if (at != std::string::npos)
      a.replace(at, 5, mDir.string());
    args.push_back(a);
  }
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  ExpectFiles({"in.wav", "sc44.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NubrikHostEditorBadInput,
    ::testing::Values(
        EditorBadCase{"NoPicture", {"--ticks", "1"}, "one output file"},
        EditorBadCase{"TwoPictures", {"{dir}/a.png", "{dir}/b.png"}, "one output file"},
        EditorBadCase{"UnknownOption", {"{dir}/a.png", "--scale", "2"}, "--scale"},
        EditorBadCase{"MissingInput", {"{dir}/a.png", "--input", "{dir}/none.wav"}, "none.wav"},
        EditorBadCase{"SidechainOfAnotherRate", {"{dir}/a.png", "--input", "{dir}/in.wav", "--sidechain",
                                                 "{dir}/sc44.wav"},
                      "44100"},
        EditorBadCase{"UnknownParameter", {"{dir}/a.png", "--set", "Frequency 1=100"}, "Frequency 1"},
        EditorBadCase{"UnknownPreset", {"{dir}/a.png", "--preset", "Absence"}, "Absence"},
        EditorBadCase{"MissingState", {"{dir}/a.png", "--state", "{dir}/none.xml"}, "none.xml"},
        EditorBadCase{"NegativeTicks", {"{dir}/a.png", "--ticks", "-1"}, "--ticks"},
        EditorBadCase{"UnknownStep", {"{dir}/a.png", "--mouse", "click 1,1; poke 2,2"}, "line 1: unknown step"},
        EditorBadCase{"BadPoint", {"{dir}/a.png", "--mouse", "click 1;2"}, "X,Y"},
        EditorBadCase{"UnknownModifier", {"{dir}/a.png", "--mouse", "hyper+click 1,1"}, "hyper"},
        EditorBadCase{"UnknownKey", {"{dir}/a.png", "--mouse", "key F13"}, "F13"},
        EditorBadCase{"ModifiedTick", {"{dir}/a.png", "--mouse", "shift+tick"}, "no modifiers"},
        EditorBadCase{"MissingScriptFile", {"{dir}/a.png", "--mouse", "@{dir}/none.txt"}, "none.txt"},
        // The view reports a point 2 left and 3 up: x 1058 cannot be reached.
        EditorBadCase{"PointOutsideTheEditor", {"{dir}/a.png", "--ticks", "1", "--mouse", "tick\n click 1058,10"},
                      "line 2: point 1058,10 is outside the editor (1060 x 696)"},
        EditorBadCase{"MissingOutputFolder", {"{dir}/no/a.png", "--ticks", "1"}, "cannot write"}),
    [](const auto& info) { return std::string(info.param.label); });
