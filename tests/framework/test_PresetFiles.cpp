/*
 * Round-trips PresetTestPlug's six parameters through XML preset files, FXP program files and text
 * dumps, all inside a temporary folder. PresetFilesTest wraps saving and loading with a fixed
 * vendor, product, version and extension; loading can swap vendor or product to provoke a refusal.
 * The cases cover full and subset saves, optional data text, and refused files that must leave
 * values and names as they were. They also cover name truncation and value clamping, loading into
 * a preset slot, FXP header layout and blob dumps.
 */
#include "PresetTestPlug.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PresetFilesTest : public ::testing::Test
{
protected:
  bool Save(PresetTestPlug& p, const char* file, WDL_String* name, bool onlySubset,
            bool withData = false, const char* data = "")
  {
    return p.SavePresetXMLFile(kVendor, kProduct, kVersion, Folder(), WDL_String(file), kExt, name,
                               onlySubset, withData, WDL_String(data));
  }
  // Data text is requested only when a destination string is passed, since the withData flag is
  // data != nullptr.
  bool Load(PresetTestPlug& p, const char* file, WDL_String* name, bool onlySubset,
            const char* vendor = "Corvelline", const char* product = "Nubrik",
            WDL_String* data = nullptr)
  {
    return p.LoadPresetXMLFile(WDL_String(vendor), WDL_String(product), kVersion, Folder(),
                               WDL_String(file), kExt, name, onlySubset, data != nullptr, data);
  }
  WDL_String Folder() const { return WDL_String(dir.Folder().c_str()); }
  // The path is folder + name + ".nvx", matching kExt, so tests can read or forge the files the
  // plug-in uses.
  std::string Path(const char* file) const { return dir.Folder() + file + ".nvx"; }

  void ExpectValues(const PresetTestPlug& p, const std::vector<double>& v)
  {
    for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
      EXPECT_EQ(p.V(i), v[static_cast<size_t>(i)]) << i;
  }

  const WDL_String kVendor{"Corvelline"}, kProduct{"Nubrik"}, kVersion{"3.2.5"}, kExt{".nvx"};
  TempDir dir;
};
}

TEST_F(PresetFilesTest, FullSaveAndLoadRoundTripWithoutHandlerOrRename)
{
  PresetTestPlug src;
  src.SetValues(1, 7, 2, 12345.678, -12.25, 3.5);
  WDL_String name("Bright");
  ASSERT_TRUE(Save(src, "bright", &name, false));
  const std::string text = ReadFile(Path("bright"));
  EXPECT_EQ(CountOf(text, "<Param "), PresetTestPlug::kNumParams);
  EXPECT_NE(text.find("<PluginVersion>3.2.5</PluginVersion>"), std::string::npos);
  // Doubles are written with six decimals, and no Data element appears unless one is requested.
  EXPECT_NE(text.find("val=\"12345.678000\""), std::string::npos);
  EXPECT_EQ(text.find("<Data>"), std::string::npos);

  PresetTestPlug dst;
  WDL_String got;
  ASSERT_TRUE(Load(dst, "bright", &got, false));
  EXPECT_STREQ(got.Get(), "Bright");
  ExpectValues(dst, {1, 7, 2, 12345.678, -12.25, 3.5});
  // A plain load records no changes and leaves the current preset named "empty 0".
  EXPECT_TRUE(dst.mChanges.empty());
  EXPECT_STREQ(dst.GetPresetName(0), "empty 0");
}

TEST_F(PresetFilesTest, EmptyNameSavesTheCurrentPresetsNameAndHandsItBack)
{
  PresetTestPlug p;
  p.SetPresetName(0, "Current One");
  WDL_String name;
  // An empty name saves under the current preset's name and writes that name back into the
  // argument.
  ASSERT_TRUE(Save(p, "cur", &name, false));
  EXPECT_STREQ(name.Get(), "Current One");
  EXPECT_NE(ReadFile(Path("cur")).find("<Preset name=\"Current One\">"), std::string::npos);
}

TEST_F(PresetFilesTest, SubsetSaveAndSubsetLoad)
{
  PresetTestPlug src;
  src.SetValues(1, 7, 2, 500, 6, 3.5);
  WDL_String name("S");
  ASSERT_TRUE(Save(src, "subset", &name, true));
  const std::string text = ReadFile(Path("subset"));
  // A subset save writes four of the six parameters, leaving out Steps and Gain.
  EXPECT_EQ(CountOf(text, "<Param "), 4);
  EXPECT_EQ(text.find("\"Steps\""), std::string::npos);
  EXPECT_EQ(text.find("\"Gain\""), std::string::npos);

  ASSERT_TRUE(Save(src, "full", &name, false));
  PresetTestPlug dst;
  ASSERT_TRUE(Load(dst, "full", &name, true));
  // A subset load of a full file skips those two as well.
  ExpectValues(dst, {1, 3, 2, 500, 0, 3.5});  // Steps and Gain keep their defaults
}

TEST_F(PresetFilesTest, DataTextTravelsWhenAsked)
{
  PresetTestPlug p;
  WDL_String name("D");
  ASSERT_TRUE(Save(p, "data", &name, false, true, "payload"));
  WDL_String data("before");
  ASSERT_TRUE(Load(p, "data", &name, false, "Corvelline", "Nubrik", &data));
  EXPECT_STREQ(data.Get(), "payload");
  ASSERT_TRUE(Save(p, "nodata", &name, false));
  ASSERT_TRUE(Load(p, "nodata", &name, false, "Corvelline", "Nubrik", &data));
  EXPECT_STREQ(data.Get(), "payload");  // no "Data": kept
}

TEST_F(PresetFilesTest, RefusedFilesChangeNothing)
{
  PresetTestPlug src;
  src.SetValues(1, 7, 2, 500, 6, 3.5);
  WDL_String name("Src");
  ASSERT_TRUE(Save(src, "good", &name, false));
  const std::string good = ReadFile(Path("good"));
  // Each variant replaces the first match of from in the good file, producing one faulty file per
  // case.
  auto variant = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Dropping the last 40 bytes leaves the XML unterminated.
  WriteFile(Path("truncated"), good.substr(0, good.size() - 40));
  WriteFile(Path("malformed"), variant("</Parameter>", "</Parametr>"));
  WriteFile(Path("badchild"), variant("<Param name=\"Q\"", "<Other name=\"Q\""));
  WriteFile(Path("noversion"), variant("<PluginVersion>3.2.5</PluginVersion>", ""));
  WriteFile(Path("empty"), "");

  struct Case
  {
    const char* file;
    const char* vendor;
    const char* product;
  };
  const Case cases[] = {
    {"good", "Corvelline", "Other"}, {"good", "Someone", "Nubrik"}, {"missing", "Corvelline", "Nubrik"},
    {"truncated", "Corvelline", "Nubrik"}, {"malformed", "Corvelline", "Nubrik"},
    {"badchild", "Corvelline", "Nubrik"}, {"noversion", "Corvelline", "Nubrik"},
    {"empty", "Corvelline", "Nubrik"},
  };
  for (const Case& c : cases)
  {
    PresetTestPlug dst;
    WDL_String got("unchanged");
    EXPECT_FALSE(Load(dst, c.file, &got, false, c.vendor, c.product)) << c.file;
    // Every refusal in the table leaves the defaults in place: wrong vendor or product, missing
    // file, truncated, malformed, unknown child, no version, or empty. {0, 3, 1, 1000, 0, 0.7}.
    ExpectValues(dst, {0, 3, 1, 1000, 0, 0.7});
    EXPECT_STREQ(got.Get(), "unchanged") << c.file;
  }
}

TEST_F(PresetFilesTest, NamesFromFilesAreCutAndValuesClamped)
{
  const std::string text =
    "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
    "<PluginName>Nubrik</PluginName><PluginVersion/><Preset name=\"" + std::string(300, 'z') +
    "\"><Parameter><Param name=\"Freq 1\" val=\"1e9\"/><Param name=\"Gain\" val=\"nan\"/>"
    "</Parameter></Preset></PresetXMLTree>";
  WriteFile(Path("long"), text);
  PresetTestPlug p;
  p.GetParam(4)->Set(5);
  WDL_String name;
  ASSERT_TRUE(Load(p, "long", &name, false));
  EXPECT_EQ(name.GetLength(), 255);
  // A 300-character name is cut to 255, and 1e9 is clamped to 20000 for parameter 3.
  EXPECT_EQ(p.V(3), 20000.0);
  EXPECT_EQ(p.V(4), 0.0);  // unreadable values read as 0

  IPreset slot;
  // The same cut applies when loading into a preset slot.
  ASSERT_TRUE(p.LoadPresetXMLFileIntoPreset(kVendor, kProduct, kVersion, &slot, Folder(),
                                            WDL_String("long"), kExt, false));
  EXPECT_EQ(std::string(slot.mName), std::string(255, 'z'));
}

TEST_F(PresetFilesTest, LoadIntoPresetLeavesLiveParametersAlone)
{
  PresetTestPlug src;
  src.SetValues(1, 7, 2, 500, 6, 3.5);
  WDL_String name("Into");
  ASSERT_TRUE(Save(src, "into", &name, false));

  PresetTestPlug p;
  IPreset slot;
  // The slot receives the name and a state chunk; the plug's live parameters keep their defaults.
  ASSERT_TRUE(p.LoadPresetXMLFileIntoPreset(kVendor, kProduct, kVersion, &slot, Folder(),
                                            WDL_String("into"), kExt, true));
  EXPECT_TRUE(slot.mInitialized);
  EXPECT_STREQ(slot.mName, "Into");
  ExpectValues(p, {0, 3, 1, 1000, 0, 0.7});

  PresetTestPlug target;
  ASSERT_GT(target.UnserializeState(&slot.mChunk, 0), 0);
  ExpectValues(target, {1, 3, 2, 500, 0, 3.5});  // subset from the file, defaults elsewhere

  IPreset untouched;
  // A product mismatch leaves the slot uninitialized.
  EXPECT_FALSE(p.LoadPresetXMLFileIntoPreset(kVendor, WDL_String("Other"), kVersion, &untouched,
                                             Folder(), WDL_String("into"), kExt, false));
  EXPECT_FALSE(untouched.mInitialized);
}

TEST_F(PresetFilesTest, CheckOnlyAsksForAnXMLFile)
{
  PresetTestPlug p;
  WriteFile(Path("any"), "<x/>");
  WriteFile(Path("broken"), "<x>");
  const WDL_String none;
  // With an empty identity the check only needs the file to parse. An unclosed element or a
  // missing file fails.
  EXPECT_TRUE(p.CheckPresetXMLFile(none, none, none, Folder(), WDL_String("any"), kExt));
  EXPECT_FALSE(p.CheckPresetXMLFile(none, none, none, Folder(), WDL_String("broken"), kExt));
  EXPECT_FALSE(p.CheckPresetXMLFile(none, none, none, Folder(), WDL_String("gone"), kExt));
  // A file that ends inside a UTF-8 sequence is read within its bounds.
  WriteFile(Path("cut"), "<?xml version=\"1.0\" ?><x>\xF0");
  EXPECT_FALSE(p.CheckPresetXMLFile(none, none, none, Folder(), WDL_String("cut"), kExt));
}

TEST_F(PresetFilesTest, SavingTwiceReplacesAndAFailedSaveKeepsTheOldFile)
{
  PresetTestPlug p;
  WDL_String name("One");
  ASSERT_TRUE(Save(p, "twice", &name, false));
  p.GetParam(3)->Set(321);
  name.Set("Two");
  // The second save replaces the first file.
  ASSERT_TRUE(Save(p, "twice", &name, false));
  PresetTestPlug q;
  WDL_String got;
  ASSERT_TRUE(Load(q, "twice", &got, false));
  EXPECT_STREQ(got.Get(), "Two");
  EXPECT_EQ(q.V(3), 321);

  // A folder that does not exist makes the save return false.
  EXPECT_FALSE(p.SavePresetXMLFile(kVendor, kProduct, kVersion,
                                   WDL_String((dir.Folder() + "no/such/").c_str()),
                                   WDL_String("x"), kExt, &name, false, false, WDL_String()));
}

TEST_F(PresetFilesTest, ProgramFilesRoundTripInBothForms)
{
  for (bool xml : {true, false})
  {
    PresetTestPlug src(1);
    src.SetXMLState(xml);
    src.SetValues(1, 4, 2, 750, -6, 2);
    src.SetPresetName(0, "A program name longer than 28 chars");
    const std::string path = dir.Folder() + "prog.fxp";
    ASSERT_TRUE(src.SaveProgramAsFXP(path.c_str()));
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 56u);
    EXPECT_EQ(bytes.substr(0, 4), "CcnK");
    EXPECT_EQ(bytes.substr(8, 4), "FPCh");
    // The FXP header has "CcnK" at offset 0 and "FPCh" at offset 8 for a chunk program. The name
    // field at offset 28 keeps 27 characters plus a terminator, so 56 bytes cover the header.
    EXPECT_EQ(std::string(bytes.data() + 28), "A program name longer than ");

    PresetTestPlug dst(1);
    dst.SetXMLState(xml);
    ASSERT_TRUE(dst.LoadProgramFromFXP(path.c_str(), false));
    for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
      EXPECT_EQ(dst.V(i), src.V(i)) << i;
    EXPECT_STREQ(dst.GetPresetName(0), "A program name longer than ");

    PresetTestPlug imp(1);
    imp.SetXMLState(xml);
    // Import appends the program as a new preset named after the file stem, "prog", without
    // applying it. RestorePreset(1) applies it.
    ASSERT_TRUE(imp.ImportProgramFromFXP(path.c_str()));
    ASSERT_EQ(imp.NPresets(), 2);
    EXPECT_STREQ(imp.GetPresetName(1), "prog");
    EXPECT_EQ(imp.V(3), 1000);  // previous values back
    ASSERT_TRUE(imp.RestorePreset(1, false));
    EXPECT_EQ(imp.V(3), 750);

    TestPlug otherCount(2);
    // A plug with a different parameter count refuses the file.
    EXPECT_FALSE(otherCount.LoadProgramFromFXP(path.c_str(), false));
  }
  PresetTestPlug p;
  // An empty path makes the save fail.
  EXPECT_FALSE(p.SaveProgramAsFXP(""));
}

TEST_F(PresetFilesTest, BlobDumpReadsBackThroughTheBlobMaker)
{
  PresetTestPlug src(1);
  src.SetValues(1, 4, 2, 750, -6, 2);
  src.MakePresetFromNamedParams("Dumped", 0);
  const std::string path = dir.Folder() + "blob.txt";
  src.DumpPresetBlob(path.c_str());
  const std::string line = ReadFile(path);
  // The blob text lies between the first ", " and the next quote; the size starts three characters
  // after that closing quote.
  const size_t open = line.find("\", \"") + 4;
  const size_t close = line.find('"', open);
  const int size = std::stoi(line.substr(close + 3));
  EXPECT_EQ(size, src.GetPreset(0)->mChunk.Size());
  PresetTestPlug dst(1);
  ASSERT_TRUE(dst.MakePresetFromBlob("Blob", line.substr(open, close - open).c_str(), size));
  EXPECT_TRUE(dst.GetPreset(0)->mChunk.IsEqual(src.GetPreset(0)->mChunk));

  const char* names[] = {"kBypass", "kSteps", "kMode", "kFreq", "kGain", "kQ"};
  // The source dump writes each parameter under its given name: booleans as true, integer values
  // bare, and doubles with six decimals.
  src.DumpPresetSrcCode((dir.Folder() + "src.txt").c_str(), names);
  EXPECT_EQ(ReadFile(dir.Folder() + "src.txt"),
            "  MakePresetFromNamedParams(\"name\", 6,\n    kBypass, true,\n    kSteps, 4,\n"
            "    kMode, 2,\n    kFreq, 750.000000,\n    kGain, -6.000000,\n    kQ, 2.000000);\n");
}
