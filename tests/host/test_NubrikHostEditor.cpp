// `nubrik-host editor` end to end: the editor opened through the unit's view
// factory, its picture and its controls, mouse scripts and bad input.
#include "tests/support/IsolatedDataHome.h"
#include "tests/host/HostRunner.h"

#include "platform/imaging/LICE_PNG.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdlib>
#include <fstream>

using namespace hosttest;

namespace
{
// Fixture for the editor tests: adds a PNG size reader, an exact check of the test folder's
// contents and the user preset folder under XDG_DATA_HOME, on top of the NubrikHost runner.
class NubrikHostEditor : public NubrikHost
{
protected:
  // The picture's size, or 0 x 0 when it is no PNG.
  static std::pair<int, int> PictureSize(const fs::path& path)
  {
    // The unique_ptr owns whatever LICE_LoadPNG returns and frees it on return; a missing or
    // unreadable file gives a null pointer.
    const std::unique_ptr<LICE_IBitmap> bm = LICE_LoadPNG(path.c_str());
    // A failed load maps to 0 x 0, so a size expectation fails cleanly instead of dereferencing
    // null.
    return bm ? std::make_pair(bm->getWidth(), bm->getHeight()) : std::make_pair(0, 0);
  }

  // The folder holds exactly these names.
  void ExpectFiles(const std::vector<std::string>& names) const
  {
    // Every entry counts, folders included, so a stray temporary or half-written output makes the
    // comparison fail.
    std::vector<std::string> present;
    for (const auto& e : fs::directory_iterator(mDir))
      present.push_back(e.path().filename().string());
    // Both lists are sorted because directory_iterator yields entries in no set order; only the
    // set of names is compared.
    std::sort(present.begin(), present.end());
    std::vector<std::string> want = names;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(present, want);
  }

  // Where the plug-in keeps the user's presets.
  static fs::path PresetFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Nubrik"; }
};

// Whether text is UTF-8, as the C library's converter reads it.
bool IsUtf8(const std::string& text)
{
  // iconv_open takes the target encoding first; if the converter cannot be opened the text is
  // reported as not UTF-8.
  iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
  if (cd == iconv_t(-1))
    return false;
  std::string in = text;
  // Each UTF-8 byte yields at most one code point, and UTF-32 spends 4 bytes on each, so 4 bytes
  // per input byte (plus slack) never runs out. For example, an 82-byte name needs at most 328
  // bytes and gets 332.
  std::string out(in.size() * 4 + 4, '\0');
  // iconv advances non-const char pointers, which is why the input is copied into a mutable string
  // first.
  char* src = in.data();
  char* dst = out.data();
  size_t srcLeft = in.size();
  size_t dstLeft = out.size();
  // iconv returns -1 on an invalid or truncated sequence. srcLeft must also reach 0, so the whole
  // text was consumed. Empty text converts nothing and counts as UTF-8.
  const bool ok = ::iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && srcLeft == 0;
  ::iconv_close(cd);
  return ok;
}

// Concatenates s n times; n of 0 or less gives an empty string.
std::string Repeat(const std::string& s, int n)
{
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}
}  // namespace

// One run exercises input, sidechain, a factory preset, a --set and a control map together, then
// checks that both output files are well formed.
TEST_F(NubrikHostEditor, WritesThePictureAtTheEditorsSizeAndItsControls)
{
  // Both files carry 44100 as their first Noise argument. SidechainOfAnotherRate below expects a
  // failure when a 48000 input is paired with a 44100 sidechain.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(44100, 2, 44100, 1u)));
  ASSERT_TRUE(WriteAudio(File("sc.wav"), Noise(44100, 1, 22050, 2u)));
  const RunResult r =
      Run({"editor", File("shot.png").string(), "--input", File("in.wav").string(), "--sidechain",
           File("sc.wav").string(), "--preset", "Presence", "--set", "Toggle Tooltips=Off", "--ticks", "30",
           "--controls", File("controls.json").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // 1060 x 696 is the editor's size at its default scale.
  EXPECT_EQ(PictureSize(File("shot.png")), std::make_pair(1060, 696));
  const std::string json = ReadFile(File("controls.json"));
  // rfind with start position 0 can only match at index 0, so this checks that the JSON begins
  // with the size and opens the controls array.
  EXPECT_EQ(json.rfind("{\"width\":1060,\"height\":696,\"controls\":[", 0), 0u) << json;
  // The last three bytes must close the array and the object, then end with a newline.
  EXPECT_EQ(json.substr(json.size() - 3), "]}\n") << json;
  // Nothing half-written is left behind.
  ExpectFiles({"in.wav", "sc.wav", "shot.png", "controls.json"});
}

// Script steps are split by semicolons or newlines, and lines starting with # are skipped. With
// --ticks 0, the script's own tick steps drive the idle timer.
TEST_F(NubrikHostEditor, AMouseScriptReplaysAfterTheTicks)
{
  // The last click, 1057,693, sits just inside the limit that the PointOutsideTheEditor case hits
  // at x 1058.
  std::ofstream(File("steps.txt")) << "# a little of everything\n"
                                      "click 10,10; dblclick 20,20\n"
                                      "shift+drag 100,100 200,150 4; rdrag 5,5 6,6\n"
                                      "down 30,30; up 30,30; rdown 1,1; rup 1,1; rclick 2,2\n"
                                      "move 400,300; cmd+alt+wheel 500,400 -3\n"
                                      "menu cancel; click 210,22; menu Factory/Presence; click 300,25\n"
                                      "key a; ctrl+key space; key up; type 1.5k\n"
                                      "tick 10; tick\n"
                                      "click 1057,693\n";
  // A leading @ makes --mouse read the script from that file.
  const RunResult r =
      Run({"editor", File("shot.png").string(), "--ticks", "0", "--mouse", "@" + File("steps.txt").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PictureSize(File("shot.png")), std::make_pair(1060, 696));
  // A script given in place.
  const RunResult inPlace = Run({"editor", File("two.png").string(), "--ticks", "1", "--mouse", "click 5,5;tick 2"});
  // No space is needed after the semicolon.
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
}

TEST_F(NubrikHostEditor, TheGuiScaleIsAcceptedAsASetting)
{
  // Only a nonzero picture width is checked here; the exact size at 150% is checked in the layout
  // tests.
  const RunResult r = Run({"editor", File("big.png").string(), "--ticks", "2", "--set", "GUI Scale=150%"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The picture has the editor's size, whatever it is once the scale applies.
  EXPECT_NE(PictureSize(File("big.png")).first, 0);
}

TEST_F(NubrikHostEditor, TypingIntoAFieldReplacesItsValueAndTheStateIsSavedAfterTheScript)
{
  // Freq 1's value bar: a right click opens its text field, showing 50.
  const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--mouse", "rclick 100,500; type 1000",
                           "--save-state", File("state.xml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string state = ReadFile(File("state.xml"));
  // The state writes values with six decimals, so a typed 1000 appears as 1000.000000.
  EXPECT_NE(state.find("<Param name=\"Freq 1\" val=\"1000.000000\" />"), std::string::npos) << state;
  // The same document process writes: read back and written again, unchanged.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  // The process command loads the editor's saved state and saves it again; comparing the two files
  // byte for byte shows the format round-trips.
  const RunResult p = Run({"process", File("in.wav").string(), File("out.wav").string(), "--state",
                           File("state.xml").string(), "--save-state", File("again.xml").string()});
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(ReadFile(File("again.xml")), state);
  // The folder holds exactly the run's files, so neither command left a temporary behind.
  ExpectFiles({"shot.png", "state.xml", "in.wav", "out.wav", "again.xml"});
}

// Each text is expected to either parse completely or be refused, leaving Freq 1 at 50. Here a
// decimal comma, an overflowing exponent, trailing junk and an exponent after a k suffix are
// refused. "1.5 kHz" is read as 1.5 x 1000 = 1500, and "1e3" as 1000.
TEST_F(NubrikHostEditor, ATypedValueIsTakenWholeOrTheParameterKeepsItsValue)
{
  // Freq 1 starts at 50 Hz; --set takes the same texts.
  const struct
  {
    const char* typed;
    const char* saved;
  } cases[] = {
      {"1,5k", "50.000000"},    {"1e400", "50.000000"}, {"5e3junk", "50.000000"},
      {"2k5e-1", "50.000000"},  {"1.5 kHz", "1500.000000"}, {"1e3", "1000.000000"},
  };
  // Each case is a separate run that overwrites state.xml, so each read sees only that case's
  // result.
  for (const auto& c : cases)
  {
    const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "0", "--mouse",
                             std::string("rclick 100,500;type ") + c.typed + ";tick 2", "--save-state",
                             File("state.xml").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string state = ReadFile(File("state.xml"));
    // On failure the typed text is printed, which names the failing case.
    EXPECT_NE(state.find(std::string("<Param name=\"Freq 1\" val=\"") + c.saved + "\" />"), std::string::npos)
        << c.typed;
  }
}

TEST_F(NubrikHostEditor, APresetFileIsASettingAsForTheOtherCommands)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  // A state saved by process serves here as the preset file, with band 3 set to Freq 777 and Q 3.
  ASSERT_EQ(Run({"process", File("in.wav").string(), File("out.wav").string(), "--set", "Freq 3=777", "--set",
                 "Q 3=3", "--save-state", File("preset.nvx").string()})
                .status,
            0);
  // In the order --state, --preset, --preset-file, --set: the file's band 2
  // (at its default) replaces the factory preset's.
  const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--preset", "Presence",
                           "--preset-file", File("preset.nvx").string(), "--set", "Q 3=5", "--save-state",
                           File("state.xml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string state = ReadFile(File("state.xml"));
  // Presence sets band 2, but the preset file, applied after it, brings band 2 back to its default
  // of 150.
  EXPECT_NE(state.find("<Param name=\"Freq 2\" val=\"150.000000\" />"), std::string::npos) << state;
  // Freq 3 comes from the file. Q 3 is 3 in the file, but the later --set makes it 5.
  EXPECT_NE(state.find("<Param name=\"Freq 3\" val=\"777.000000\" />"), std::string::npos) << state;
  EXPECT_NE(state.find("<Param name=\"Q 3\" val=\"5.000000\" />"), std::string::npos) << state;
  // The option also has to appear in the editor's help text.
  EXPECT_NE(Run({"editor", "--help"}).out.find("--preset-file F.nvx"), std::string::npos);
}

TEST_F(NubrikHostEditor, ScriptsAreReadAsWrittenAndShownEscaped)
{
  // Saved by an editor that starts with a byte-order mark and ends lines in
  // CR LF: the steps and the exact title still hold.
  std::ofstream(File("bom.txt"), std::ios::binary) << "\xEF\xBB\xBFmenu Factory/Presence\r\nclick 210,22\r\n";
  const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--mouse",
                           "@" + File("bom.txt").string(), "--save-state", File("state.xml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The Presence name only reaches the state if the first step was matched exactly, with the mark
  // and the CR stripped.
  EXPECT_NE(ReadFile(File("state.xml")).find("<Preset name=\"Presence\">"), std::string::npos);

  // A binary file: its bytes come back escaped, never raw.
  const char binary[] = "\x1B[2J\x01\xFF\xC2\x9B\0z 1,1\n";
  // The length is passed explicitly so the embedded NUL is kept; sizeof includes the terminating
  // NUL, so minus 1 drops only that one.
  std::ofstream(File("binary.txt"), std::ios::binary) << std::string(binary, sizeof binary - 1);
  const RunResult bad = Run({"editor", File("two.png").string(), "--mouse", "@" + File("binary.txt").string()});
  EXPECT_EQ(bad.status, 2);
  // Status 2 marks bad input. The step word runs up to the first space, and each byte outside
  // printable ASCII shows as \xHH, with the NUL as \x00. The loop then requires every byte on
  // standard error to be printable ASCII or a newline.
  EXPECT_NE(bad.err.find("line 1: unknown step '\\x1B[2J\\x01\\xFF\\xC2\\x9B\\x00z'"), std::string::npos) << bad.err;
  for (const char c : bad.err)
    EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << int(c);
}

TEST_F(NubrikHostEditor, PresetFilesAreSavedAndLoadedThroughTheFilePanels)
{
  // A name of 41 two-byte characters is 82 bytes: the preset bar's tooltip
  // (79 characters at most) shows it whole, and the control map stays UTF-8.
  const std::string name = Repeat("\u00e9", 41);
  // The menu and file answers are queued first. The click at 210,22 then opens the menu, the
  // chosen item opens a panel, and that panel takes the file answer; "file cancel" dismisses the
  // last panel.
  const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--controls",
                           File("controls.json").string(), "--mouse",
                           "menu Save Preset...\nfile " + name + "\nclick 210,22\n"
                           "menu Load Preset...\nfile " + name + ".nvx\nclick 210,22\n"
                           "menu Save Preset...\nfile cancel\nclick 300,25"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Saving appends .nvx to the typed name and places it in the preset folder.
  EXPECT_TRUE(fs::is_regular_file(PresetFolder() / (name + ".nvx")));
  const std::string json = ReadFile(File("controls.json"));
  // 41 characters fit under the 79-character limit while 82 bytes do not. A limit counted in bytes
  // would split a two-byte character, and this check would then fail.
  EXPECT_TRUE(IsUtf8(json));
  EXPECT_NE(json.find("\"tooltip\":\"" + name + "\""), std::string::npos) << json;

  // Paths the user types in a panel: up from its folder, or into a folder
  // below it; each loads back by the same path.
  fs::create_directories(PresetFolder() / "sub");
  // Typed paths resolve against the preset folder, so "../up" lands beside it and "sub/inner"
  // inside its subfolder.
  const struct
  {
    const char* typed;
    fs::path saved;
  } cases[] = {{"../up", PresetFolder().parent_path() / "up.nvx"}, {"sub/inner", PresetFolder() / "sub" / "inner.nvx"}};
  for (const auto& c : cases)
  {
    const std::string typed = c.typed;
    const RunResult saved = Run({"editor", File("shot.png").string(), "--ticks", "1", "--controls",
                                 File("controls.json").string(), "--mouse",
                                 "menu Save Preset...\nfile " + typed + "\nclick 210,22\n"
                                 "menu Load Preset...\nfile " + typed + ".nvx\nclick 210,22"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(fs::is_regular_file(c.saved)) << typed;
    // The tooltip shows only the last path part: "up" for "../up" and "inner" for "sub/inner".
    const std::string shown = fs::path(typed).filename().string();
    EXPECT_NE(ReadFile(File("controls.json")).find("\"tooltip\":\"" + shown + "\""), std::string::npos) << typed;
  }
}

TEST_F(NubrikHostEditor, PresetFilesTheEditorCannotSaveOrLoadEndTheRunWithItsMessage)
{
  fs::create_directories(PresetFolder());
  // The length of 11 is given so the embedded NUL bytes are written; the content is simply not a
  // preset.
  WriteFile((PresetFolder() / "Garbage.nvx").string(), std::string("\x89PNG\r\n\x1A\n\0\0\xFF", 11));
  const struct
  {
    const char* label;
    std::string script;
    std::string message;
    std::string reason;
  } cases[] = {
      {"ControlCharactersInTheName", "menu Save Preset...\nfile x\x1By\x01z\nclick 210,22",
       "Save Preset: The preset was not saved", "control character"},
      {"GarbageFile", "menu Load Preset...\nfile Garbage.nvx\nclick 210,22", "Load Preset: The preset was not loaded",
       (PresetFolder() / "Garbage.nvx").string()},
  };
  for (const auto& c : cases)
  {
    const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--mouse", c.script});
    // A failed save or load ends the run with status 1, unlike the status 2 of rejected arguments.
    EXPECT_EQ(r.status, 1) << c.label << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.label << ": " << r.err;
    // The reason is either the kind of character refused or the full path of the file that could
    // not be loaded.
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.label << ": " << r.err;
    // No picture is written when the run ends with the editor's message.
    EXPECT_FALSE(fs::exists(File("shot.png"))) << c.label;
  }
  // The save must not happen with the raw name, nor with the control characters dropped.
  EXPECT_FALSE(fs::exists(PresetFolder() / "x\x1By\x01z.nvx"));
  EXPECT_FALSE(fs::exists(PresetFolder() / "xyz.nvx"));
}

TEST_F(NubrikHostEditor, TheOpenPanelsUpperCaseExtensionLoads)
{
  fs::create_directories(PresetFolder());
  // A hand-written preset gives Freq 1 the value 1234 and the name Loud.
  WriteFile((PresetFolder() / "Loud.NVX").string(),
            "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
            "<PluginName>Nubrik</PluginName><PluginVersion>3.2.5</PluginVersion><Preset name=\"Loud\"><Parameter>"
            "<Param name=\"Freq 1\" val=\"1234\" /></Parameter></Preset></PresetXMLTree>");
  const RunResult r = Run({"editor", File("shot.png").string(), "--ticks", "1", "--mouse",
                           "menu Load Preset...\nfile Loud.NVX\nclick 210,22", "--save-state",
                           File("state.xml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string state = ReadFile(File("state.xml"));
  // The value passed through the parameter and was saved with six decimals; the next check shows
  // the preset's name was taken as well.
  EXPECT_NE(state.find("<Param name=\"Freq 1\" val=\"1234.000000\" />"), std::string::npos) << state;
  EXPECT_NE(state.find("<Preset name=\"Loud\">"), std::string::npos) << state;
}

// One rejected command line: a readable label used as the test name, the arguments and a fragment
// the error must contain.
struct EditorBadCase
{
  const char* label;
  std::vector<std::string> args;  // after "editor"; {dir} is the test folder
  const char* expect;             // part of the message
};

// Parameterised form of the editor fixture; each instance runs the same body on one EditorBadCase.
class NubrikHostEditorBadInput : public NubrikHostEditor, public ::testing::WithParamInterface<EditorBadCase>
{
};

// Both audio files exist first, so input-related cases fail on the option under test rather than
// on a missing file.
TEST_P(NubrikHostEditorBadInput, FailsWithStatusTwoOneLineAndNoFile)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  ASSERT_TRUE(WriteAudio(File("sc44.wav"), Noise(44100, 2, 4410, 3u)));
  const EditorBadCase& c = GetParam();
  std::vector<std::string> args{"editor"};
  // Each argument is taken by value, so substituting the folder leaves the shared case data
  // unchanged.
  for (std::string a : c.args)
  {
    // Only the first {dir} is replaced, and each argument here holds at most one; 5 is the length
    // of "{dir}".
    const size_t at = a.find("{dir}");
    if (at != std::string::npos)
      a.replace(at, 5, mDir.string());
    args.push_back(a);
  }
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  // Exactly one newline means the whole error is a single line.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Only the two inputs remain, so no rejected run created any output, partial or whole.
  ExpectFiles({"in.wav", "sc44.wav"});
}

// Test names come from each label. Among the cases, 2147483648 is one past the largest 32-bit int,
// and menu or file answers are checked against the step that should consume them.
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
        EditorBadCase{"MissingPresetFile", {"{dir}/a.png", "--preset-file", "{dir}/none.nvx"}, "none.nvx"},
        EditorBadCase{"StateOverThePresetFile",
                      {"{dir}/a.png", "--preset-file", "{dir}/in.wav", "--save-state", "{dir}/in.wav"},
                      "would overwrite the preset file"},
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
        EditorBadCase{"MissingOutputFolder", {"{dir}/no/a.png", "--ticks", "1"}, "cannot write"},
        EditorBadCase{"EmptyScriptFileName", {"{dir}/a.png", "--mouse=@"}, "the file name is empty"},
        EditorBadCase{"StateOverThePicture", {"{dir}/a.png", "--save-state", "{dir}/a.png"}, "the state file"},
        EditorBadCase{"StateInAMissingFolderLeavesNoOtherOutput",
                      {"{dir}/a.png", "--ticks", "1", "--controls", "{dir}/c.json", "--save-state", "{dir}/no/s.xml"},
                      "cannot write"},
        // Menu and file answers: each names something its menu or panel
        // offers, and the next step (other than move and tick) takes it.
        EditorBadCase{"MenuTitleIsNotExact", {"{dir}/a.png", "--ticks", "1", "--mouse", "menu Factory/presence\nclick 210,22"},
                      "line 1: menu 'Factory/presence' names no item that can be chosen"},
        EditorBadCase{"MenuNumberBeyondTheMenu", {"{dir}/a.png", "--ticks", "1", "--mouse", "menu 99\nclick 210,22"},
                      "line 1: menu '99' names no item"},
        EditorBadCase{"ScaleWithoutItsPercentSign",
                      {"{dir}/a.png", "--ticks", "1", "--mouse", "menu GUI Scale/2\nclick 1000,30"},
                      "line 1: menu 'GUI Scale/2' names no item"},
        EditorBadCase{"AnswerLeftByAClickThatOpensNoMenu",
                      {"{dir}/a.png", "--ticks", "1", "--mouse",
                       "menu 6/0\nclick 500,200\nmenu GUI Scale/200%\nclick 1000,30"},
                      "line 1: menu '6/0' was not used: the step on line 2 opened no menu"},
        EditorBadCase{"AnswerAtTheEnd", {"{dir}/a.png", "--ticks", "1", "--mouse", "click 5,5\nmenu 4"},
                      "line 2: menu '4' was never used"},
        EditorBadCase{"MenuNumberBeyondAnInt", {"{dir}/a.png", "--mouse", "menu 2147483648; click 210,22"},
                      "line 1: a menu item number must be a whole number"},
        EditorBadCase{"EmptyMenuItem", {"{dir}/a.png", "--mouse", "menu Factory//Presence"}, "empty item"},
        EditorBadCase{"FileAnswerNoPanelTakes", {"{dir}/a.png", "--ticks", "1", "--mouse", "file a.nvx\nclick 210,22"},
                      "line 1: file 'a.nvx' was not used: the step on line 2 opened no file panel"},
        EditorBadCase{"FileToLoadIsMissing",
                      {"{dir}/a.png", "--ticks", "1", "--mouse", "menu Load Preset...\nfile none.nvx\nclick 210,22"},
                      "line 2: file 'none.nvx': the open panel takes an existing file of type nvx"},
        EditorBadCase{"FileNameNotInUnicode",
                      {"{dir}/a.png", "--ticks", "1", "--mouse", "menu Save Preset...\nfile caf\xE9\nclick 210,22"},
                      "line 2: file 'caf\\xE9': the save panel takes"},
        EditorBadCase{"FileAnswerAtTheEnd", {"{dir}/a.png", "--ticks", "1", "--mouse", "file cancel"},
                      "line 1: file 'cancel' was never used"}),
    [](const auto& info) { return std::string(info.param.label); });
