/*
 * Tests the preset XML tree. It must print a fixed layout, read its own output back, and refuse
 * malformed or foreign documents without touching the tree. It must also drop characters XML
 * forbids, cut long preset names on character boundaries, and save or load files so that no
 * temporary file is left behind. SmallTree and kGoodDoc are the shared starting points: printing
 * tests use the first and parsing tests edit the second. HasSixDecimals checks each formatted
 * value against the fixed-point pattern that Print uses.
 */
#include "GuardedText.h"
#include "PresetTestPlug.h"

#include "framework/PresetXMLTree.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{
// Optional "-", digits, ".", exactly six digits.
bool HasSixDecimals(const std::string& s)
{
  // A leading minus is stepped over, so "-3.500000" is scanned from index 1.
  size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  // Keeps the index where the integer digits start, so the next check can tell whether any were
  // seen at all.
  const size_t digits = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    ++i;
  // Refuses "", "-", ".5" (no integer digits), "12" (no dot) and "1e+07" ('e' where the dot must
  // be).
  if (i == digits || i >= s.size() || s[i] != '.')
    return false;
  const size_t dot = i++;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    ++i;
  // For "-3.500000" the dot sits at index 2 and the size is 9, so 9 - 2 - 1 = 6 decimals and the
  // result is true; "1.00000" has five and fails.
  return i == s.size() && s.size() - dot - 1 == 6;
}

// The values show the fixed six-decimal output: 12345.678 must print as "12345.678000", never in
// exponent form.
PresetXMLTree SmallTree()
{
  PresetXMLTree t;
  t.mVendor = "Corvelline";
  t.mProduct = "Nubrik";
  t.mVersion = "3.2.5";
  t.mPresetName = "Warm";
  // The printing test expects the parameters in exactly this order.
  t.mParams = {{"Freq 1", 12345.678}, {"Gain", -3.5}, {"Mode", 2.0}};
  return t;
}

// Parses to kOk even though it holds a comment, a Param with an empty name, one with no name, one
// with no val and one whose val is not a number. Its version differs from SmallTree's on purpose.
// The refusal cases below are single edits of this text.
const char* const kGoodDoc =
  "<?xml version=\"1.0\" ?>\n"
  "<PresetXMLTree version=\"1\">\n"
  "  <PluginVendor>Corvelline</PluginVendor>\n"
  "  <PluginName>Nubrik</PluginName>\n"
  "  <PluginVersion>9.9</PluginVersion>\n"
  "  <Preset name=\"P\"><Parameter>\n"
  "    <Param name=\"A\" val=\"1.5\"/>\n"
  "    <!-- comment -->\n"
  "    <Param name=\"\" val=\"7\"/>\n"
  "    <Param val=\"7\"/>\n"
  "    <Param name=\"B\"/>\n"
  "    <Param name=\"C\" val=\"abc\"/>\n"
  "  </Parameter></Preset>\n"
  "</PresetXMLTree>\n";
}

TEST(PresetXMLTree, PrintsDeclarationFourBlankIndentAndSixDecimals)
{
  const std::string expected =
    "<?xml version=\"1.0\" ?>\n"
    "<PresetXMLTree version=\"1\">\n"
    "    <PluginVendor>Corvelline</PluginVendor>\n"
    "    <PluginName>Nubrik</PluginName>\n"
    "    <PluginVersion>3.2.5</PluginVersion>\n"
    "    <Preset name=\"Warm\">\n"
    "        <Parameter>\n"
    "            <Param name=\"Freq 1\" val=\"12345.678000\" />\n"
    "            <Param name=\"Gain\" val=\"-3.500000\" />\n"
    "            <Param name=\"Mode\" val=\"2.000000\" />\n"
    "        </Parameter>\n"
    "    </Preset>\n"
    "</PresetXMLTree>\n";
  // An exact string compare, so any change to indent, quoting, the space before "/>" or the
  // trailing newline fails the test.
  EXPECT_EQ(SmallTree().Print(), expected);
}

TEST(PresetXMLTree, DataElementStandsBeforePreset)
{
  PresetXMLTree t = SmallTree();
  t.mHasData = true;
  t.mData = "extra & more";
  const std::string text = t.Print();
  // The ampersand in the data comes out escaped.
  const size_t data = text.find("<Data>extra &amp; more</Data>");
  ASSERT_NE(data, std::string::npos);
  EXPECT_LT(text.find("<PluginVersion>"), data);
  EXPECT_LT(data, text.find("<Preset "));
}

TEST(PresetXMLTree, ValuesNeverUseExponents)
{
  // Covers negative zero, a value too small to show at six decimals, and large values that would
  // otherwise switch to exponent form; every one must still match the fixed-point pattern.
  for (double v : {0.0, -0.0, 1e-9, 1e7, 20000.0, -48.0, 0.001, 123456789.125})
    EXPECT_TRUE(HasSixDecimals(PresetXMLTree::FormatValue(v))) << v;
  // Checks the helper itself, so that a helper accepting everything cannot make the loop above
  // pass.
  EXPECT_FALSE(HasSixDecimals("1e+07"));
  EXPECT_FALSE(HasSixDecimals("1.00000"));
  EXPECT_EQ(PresetXMLTree::FormatValue(1e7), "10000000.000000");
}

TEST(PresetXMLTree, ParseReadsBackWhatWasPrinted)
{
  PresetXMLTree t = SmallTree();
  t.mHasData = true;
  t.mData = "blob";
  PresetXMLTree back;
  ASSERT_EQ(back.Parse(t.Print().c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  EXPECT_EQ(back.mVersion, "3.2.5");
  EXPECT_EQ(back.mPresetName, "Warm");
  EXPECT_TRUE(back.mHasData);
  EXPECT_EQ(back.mData, "blob");
  ASSERT_EQ(back.mParams.size(), 3u);
  EXPECT_EQ(back.mParams[0].mName, "Freq 1");
  // Exact double equality holds because "12345.678000" parses to the same nearest double as
  // 12345.678.
  EXPECT_EQ(back.mParams[0].mValue, 12345.678);
  EXPECT_EQ(back.mParams[1].mValue, -3.5);
}

TEST(PresetXMLTree, ParseSkipsNamelessParamsAndReadsBadValuesAsZero)
{
  PresetXMLTree t;
  ASSERT_EQ(t.Parse(kGoodDoc, "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  // The document's version differs from any expected one, yet parsing succeeds.
  EXPECT_EQ(t.mVersion, "9.9");  // not compared
  EXPECT_FALSE(t.mHasData);
  // Of the five Params only A, B and C remain: the one with an empty name and the one with no name
  // are skipped.
  ASSERT_EQ(t.mParams.size(), 3u);
  EXPECT_EQ(t.mParams[0].mValue, 1.5);
  EXPECT_EQ(t.mParams[1].mName, "B");
  // B has no val and C's val is not a number; both read as 0.
  EXPECT_EQ(t.mParams[1].mValue, 0.0);
  EXPECT_EQ(t.mParams[2].mValue, 0.0);
}

TEST(PresetXMLTree, RefusedDocumentsLeaveTheTreeUnchanged)
{
  const std::string good = kGoodDoc;
  // Edits the first occurrence in a copy of the good document. If the searched text were absent,
  // find would give npos and std::string::replace would throw.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case
  {
    const char* what;
    std::string text;
    PresetXMLTree::EResult result;
  };
  // Maps each fault to its result: unparsable or cut text gives kUnreadable; a wrong root element
  // gives kNoRoot. Vendor (compared case-sensitively), product, a missing version or an empty
  // vendor give kForeign. A Preset whose first attribute is not name, or no Preset at all, gives
  // kNoPreset. A Parameter holding only a comment gives kNoParams, and any child other than Param
  // gives kBadChild.
  const Case cases[] = {
    {"empty", "", PresetXMLTree::kUnreadable},
    {"not XML", "<PresetXMLTree><PluginVendor>", PresetXMLTree::kUnreadable},
    {"truncated", good.substr(0, good.size() / 2), PresetXMLTree::kUnreadable},
    {"other root", "<?xml version=\"1.0\" ?><Tree><PluginVendor>Corvelline</PluginVendor></Tree>",
     PresetXMLTree::kNoRoot},
    {"vendor case", replace(">Corvelline<", ">corvelline<"), PresetXMLTree::kForeign},
    {"other plug-in", replace(">Nubrik<", ">Other<"), PresetXMLTree::kForeign},
    {"no version", replace("<PluginVersion>9.9</PluginVersion>", ""), PresetXMLTree::kForeign},
    {"empty vendor", replace(">Corvelline<", "><"), PresetXMLTree::kForeign},
    {"name not first", replace("<Preset name=\"P\">", "<Preset id=\"x\" name=\"P\">"),
     PresetXMLTree::kNoPreset},
    {"no preset", replace("</Parameter></Preset>", "</Parameter></Other>")
                    .replace(good.find("<Preset name=\"P\">"), 17, "<Other name=\"P\">"),
     PresetXMLTree::kNoPreset},
    {"empty Parameter", replace("</Parameter></Preset>", "</X></Preset>")
                          .replace(good.find("<Parameter>"), 11, "<Parameter><!-- none --></Parameter><X>"),
     PresetXMLTree::kNoParams},
    {"bad child", replace("<Param name=\"B\"/>", "<Value name=\"B\"/>"), PresetXMLTree::kBadChild},
  };
  for (const Case& c : cases)
  {
    // Each case starts from a filled tree, so the checks below show that a refused Parse leaves
    // name and parameters as they were.
    PresetXMLTree t = SmallTree();
    EXPECT_EQ(t.Parse(c.text.c_str(), "Corvelline", "Nubrik"), c.result) << c.what;
    EXPECT_EQ(t.mPresetName, "Warm") << c.what;
    EXPECT_EQ(t.mParams.size(), 3u) << c.what;
  }
}

TEST(PresetXMLTree, EmptyIdentityMatchesAnEmptyElement)
{
  PresetXMLTree t;
  t.mPresetName = "x";
  t.mParams = {{"A", 1.0}};
  PresetXMLTree back;
  // A tree with empty vendor and product prints empty elements, and those match empty expected
  // strings; a non-empty expectation then refuses them as kForeign.
  EXPECT_EQ(back.Parse(t.Print().c_str(), "", ""), PresetXMLTree::kOk);
  EXPECT_EQ(back.Parse(t.Print().c_str(), "Corvelline", ""), PresetXMLTree::kForeign);
}

TEST(PresetXMLTree, LongPresetNamesAreCutWithoutSplittingCharacters)
{
  EXPECT_EQ(PresetXMLTree::CutPresetName(std::string(300, 'a').c_str()), std::string(255, 'a'));
  // 254 ASCII bytes and then a two-byte character that would straddle the limit.
  const std::string name = std::string(254, 'b') + "\xC3\xA9" + "tail";
  EXPECT_EQ(PresetXMLTree::CutPresetName(name.c_str()), std::string(254, 'b'));
  EXPECT_EQ(PresetXMLTree::CutPresetName(nullptr), "");

  PresetXMLTree t = SmallTree();
  t.mPresetName = std::string(400, 'n');
  PresetXMLTree back;
  // A 400-byte name survives print and parse as a readable document, and its name comes back cut
  // to 255 bytes.
  ASSERT_EQ(back.Parse(t.Print().c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  EXPECT_EQ(back.mPresetName.size(), 255u);
}

TEST(PresetXMLTree, PrintsNoCharacterThatXmlForbids)
{
  // Of the C0 controls XML 1.0 allows tab, line feed and carriage return; it
  // allows no U+FFFE, U+FFFF or surrogate, and bytes that are not UTF-8 are
  // no characters at all. A typed "&#x" is text, not a reference, and no
  // reference comes of what is left out.
  struct Case
  {
    const char* given;
    const char* printed;
    const char* readBack;
  };
  // Each case gives the input, how it must appear in both the name attribute and the Data text,
  // and what Parse returns for Data. The tab survives only as a character reference and reads back
  // as a real tab.
  const Case cases[] = {
    {"x\x1By\x01z", "xyz", "xyz"},
    {"a\x1F\x02\x08" "b", "ab", "ab"},
    {"tab\there", "tab&#x09;here", "tab\there"},
    {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c", "abc", "abc"},
    {"a\xED\xA0\x80" "b", "ab", "ab"},
    {"a\xFF" "b\xC3", "ab", "ab"},
    {"over\xC0\xAFlong", "overlong", "overlong"},
    {"x&#x1B;y", "x&amp;#x1B;y", "x&#x1B;y"},
    {"&\x01#x0;", "&amp;#x0;", "&#x0;"},
    {"a & b", "a &amp; b", "a & b"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.given);
    PresetXMLTree t = SmallTree();
    t.mPresetName = c.given;
    t.mHasData = true;
    // Name and data get the same input, so both printing paths are held to the same filtering.
    t.mData = c.given;
    const std::string text = t.Print();
    EXPECT_NE(text.find(std::string("<Preset name=\"") + c.printed + "\">"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("<Data>") + c.printed + "</Data>"), std::string::npos) << text;
    PresetXMLTree back;
    ASSERT_EQ(back.Parse(text.c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kOk);
    // Only the data is compared here; reading names back has its own test, because names lose more
    // characters.
    EXPECT_EQ(back.mData, c.readBack);
  }
}

TEST(PresetXMLTree, PresetNamesAreReadWithoutControlCharacters)
{
  // Files written before names were checked may hold them: they still load.
  struct Case
  {
    const char* inFile;
    const char* read;
  };
  // Names lose control characters whether written raw or as references, including line feed, tab
  // and carriage return, which Data keeps. The bytes right after "del" and "c1" are dropped as
  // well. A reference outside the control range is decoded to UTF-8, and the trailing two-byte
  // sequence is kept.
  const Case cases[] = {
    {"x&#x1B;y&#x01;z", "xyz"},
    {"raw\x1B" "escape", "rawescape"},
    {"two&#x0A;lines&#x09;and&#x0D;", "twolinesand"},
    {"del\x7F" "c1\xC2\x85" "end", "delc1end"},
    {"caf&#xE9; \xC2\xA0", "caf\xC3\xA9 \xC2\xA0"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.inFile);
    std::string doc = kGoodDoc;
    const std::string from = "<Preset name=\"P\">";
    // Only the Preset start tag is replaced, so the rest of the good document still parses.
    doc.replace(doc.find(from), from.size(), std::string("<Preset name=\"") + c.inFile + "\">");
    PresetXMLTree t;
    ASSERT_EQ(t.Parse(doc.c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kOk);
    EXPECT_EQ(t.mPresetName, c.read);
    // Stripping the name does not affect the parameters.
    EXPECT_EQ(t.mParams.size(), 3u);
  }
}

TEST(PresetXMLTree, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
  TempDir dir;
  const std::string path = dir.Folder() + "p.nvx";
  // The target already exists, so the first Save must replace it, not fail or append.
  WriteFile(path, "old contents");
  PresetXMLTree t = SmallTree();
  ASSERT_TRUE(t.Save(path));
  // The file holds exactly the printed text, byte for byte.
  EXPECT_EQ(ReadFile(path), t.Print());
  t.mPresetName = "Second";
  ASSERT_TRUE(t.Save(path));
  PresetXMLTree back;
  ASSERT_EQ(back.Load(path, "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  EXPECT_EQ(back.mPresetName, "Second");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
  {
    (void)e;
    ++files;
  }
  // A leftover temporary file beside the target would make this count 2.
  EXPECT_EQ(files, 1);
}

TEST(PresetXMLTree, SaveTakesFileNamesUpToTheSystemLimit)
{
  TempDir dir;
  // The final name is 255 bytes, a common per-name limit, and Save must still succeed with it.
  const std::string path = dir.Folder() + std::string(251, 'x') + ".nvx";  // 255 bytes
  PresetXMLTree t = SmallTree();
  ASSERT_TRUE(t.Save(path));
  EXPECT_EQ(ReadFile(path), t.Print());
}

TEST(PresetXMLTree, FailedSaveKeepsWhatWasThereAndCleansUp)
{
  TempDir dir;
  // A folder in the way: the rename fails and the folder stays.
  const std::string blocked = dir.Folder() + "blocked.nvx";
  // A non-empty folder stands at the target, so replacing it by rename cannot succeed.
  std::filesystem::create_directory(blocked);
  std::filesystem::create_directory(blocked + "/inner");
  EXPECT_FALSE(SmallTree().Save(blocked));
  // The failed Save removed nothing from the folder.
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inner"));
  // A missing parent folder and a path naming the folder itself must both fail as well.
  EXPECT_FALSE(SmallTree().Save(dir.Folder() + "missing/p.nvx"));
  EXPECT_FALSE(SmallTree().Save(dir.Folder()));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
  {
    (void)e;
    ++files;
  }
  // No temporary file from the three failed saves remains.
  EXPECT_EQ(files, 1);  // only the folder in the way
}

TEST(PresetXMLTree, LoadRefusesMissingAndTruncatedFiles)
{
  TempDir dir;
  const std::string path = dir.Folder() + "p.nvx";
  PresetXMLTree t;
  EXPECT_EQ(t.Load(path, "Corvelline", "Nubrik"), PresetXMLTree::kUnreadable);
  const std::string text = SmallTree().Print();
  // Cuts at 0, 10, half, and three bytes short of the end; the last leaves the closing root tag
  // incomplete.
  for (size_t cut : {size_t(0), size_t(10), text.size() / 2, text.size() - 3})
  {
    WriteFile(path, text.substr(0, cut));
    EXPECT_NE(t.Load(path, "Corvelline", "Nubrik"), PresetXMLTree::kOk) << cut;
  }
}

TEST(PresetXMLTree, TextsEndingInsideAUTF8SequenceAreReadWithinTheirBounds)
{
  // The lead byte of a two-, three- or four-byte sequence just before the
  // terminator: the reader must not step over the terminator.
  for (const char* end : {"\xC9", "\xE2\x82", "\xF0"})
  {
    const std::string doc = std::string("<?xml version=\"1.0\" ?><PresetXMLTree><PluginVendor>") + end;
    // The document ends in the lead byte of a multi-byte sequence, so a decoder that trusts the
    // lead byte would read past the terminator. The parse must stop at the text's end and report
    // kUnreadable.
    const GuardedText text(doc);
    ASSERT_NE(text.Get(), nullptr);
    PresetXMLTree t;
    EXPECT_EQ(t.Parse(text.Get(), "Corvelline", "Nubrik"), PresetXMLTree::kUnreadable);

    TempDir dir;
    const std::string path = dir.Folder() + "cut.nvx";
    WriteFile(path, doc);
    // The same bytes read through Load must give the same result.
    EXPECT_EQ(t.Load(path, "Corvelline", "Nubrik"), PresetXMLTree::kUnreadable);
  }
}

TEST(PresetXMLTree, LoadReadsLineEndsAsTheLibraryDoes)
{
  // CR LF and a lone CR read as LF, as in the library's own file loading.
  PresetXMLTree saved = SmallTree();
  saved.mHasData = true;
  saved.mData = "two\nlines";
  std::string text = saved.Print();
  std::string crlf;
  for (char c : text)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  TempDir dir;
  const std::string path = dir.Folder() + "crlf.nvx";
  WriteFile(path, crlf);
  PresetXMLTree t;
  ASSERT_EQ(t.Load(path, "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  // The CR LF inside the data reads back as a single line feed.
  EXPECT_EQ(t.mData, "two\nlines");
  EXPECT_EQ(t.mParams.size(), saved.mParams.size());
}
