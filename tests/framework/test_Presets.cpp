/*
 * Tests the preset and state layer of a test plug. It covers XML and binary state round trips,
 * clamping and subset loading, and refused states that change neither values, handler log nor
 * names. It also covers the preset makers, restoring by index or by name, pruning, renaming with
 * cuts and control-character filtering, and the serialized preset list. Each fixture test starts
 * from known values set in SetUp, and ExpectUnchanged checks them exactly, together with an empty
 * change log and the slot 0 name.
 */
#include "PresetTestPlug.h"

#include "tests/support/MutexProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Reads the length-prefixed string that the XML state stores at offset 0.
std::string ChunkText(const ByteChunk& chunk)
{
  WDL_String s;
  chunk.GetStr(&s, 0);
  return s.Get();
}

// The state text as a chunk: int32 length and the bytes.
ByteChunk ChunkOf(const std::string& text)
{
  ByteChunk c;
  c.PutStr(text.c_str());
  return c;
}

// Builds a minimal state document from a vendor, a product, raw Param children and the Preset's
// attribute text. The default name "Loaded" shows whether a load took the preset name.
std::string StateDoc(const char* vendor, const char* product, const std::string& params,
                     const char* presetAttrs = "name=\"Loaded\"")
{
  return std::string("<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\">\n") +
         "<PluginVendor>" + vendor + "</PluginVendor>\n<PluginName>" + product +
         "</PluginName>\n<PluginVersion>0.1</PluginVersion>\n<Preset " + presetAttrs +
         "><Parameter>" + params + "</Parameter></Preset>\n</PresetXMLTree>\n";
}

class PresetsTest : public ::testing::Test
{
protected:
  // The order follows the parameter indexes: index 1 is "Steps" and index 3 is "Freq 1", as the
  // printed state below shows.
  void SetUp() override { plug.SetValues(1, 7, 2, 12345.678, -12.25, 3.5); }

  void ExpectUnchanged()
  {
    EXPECT_EQ(plug.V(0), 1);
    EXPECT_EQ(plug.V(1), 7);
    EXPECT_EQ(plug.V(2), 2);
    EXPECT_EQ(plug.V(3), 12345.678);
    EXPECT_EQ(plug.V(4), -12.25);
    EXPECT_EQ(plug.V(5), 3.5);
    EXPECT_TRUE(plug.mChanges.empty());
    // "empty 0" is what slot 0 is called before anything names it.
    EXPECT_STREQ(plug.GetPresetName(0), "empty 0");
  }

  PresetTestPlug plug;
};
}

TEST_F(PresetsTest, XMLStateRoundTripRestoresEveryValueAndRunsTheHandler)
{
  ByteChunk chunk;
  ASSERT_TRUE(plug.SerializeState(&chunk));
  const std::string text = ChunkText(chunk);
  int32_t len = 0;
  chunk.GetInt32(&len, 0);
  EXPECT_EQ(static_cast<size_t>(len), text.size());
  // The chunk is a 4-byte int32 length followed by exactly that many text bytes, with nothing
  // after.
  EXPECT_EQ(chunk.Size(), 4 + len);
  EXPECT_NE(text.find("<Preset name=\"empty 0\">"), std::string::npos);
  EXPECT_NE(text.find("<Param name=\"Freq 1\" val=\"12345.678000\" />"), std::string::npos);
  EXPECT_NE(text.find("<Param name=\"Steps\" val=\"7.000000\" />"), std::string::npos);
  // One Param element per parameter, no more and no fewer.
  EXPECT_EQ(CountOf(text, "<Param "), PresetTestPlug::kNumParams);

  PresetTestPlug other;
  // A successful load returns the position just past the data it read, which here is the whole
  // chunk.
  EXPECT_EQ(other.UnserializeState(&chunk, 0), chunk.Size());
  for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
    EXPECT_EQ(other.V(i), plug.V(i)) << i;
  // The change handler runs once per parameter, in index order.
  EXPECT_EQ(other.mChanges, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_STREQ(other.GetPresetName(0), "empty 0");
}

// The mutex is what a render thread waits for: the XML state takes it only
// to copy the values and the preset name, and builds its document after.
TEST_F(PresetsTest, XMLStateBuildsItsDocumentFromACopyOutsideTheMutex)
{
  // Records, at the moment the document is built, whether the mutex is free and which values and
  // name it was handed, then builds as usual.
  class Watching : public PresetTestPlug
  {
  public:
    bool SerializePresetParam2XMLString(const double* values, ByteChunk* chunk, const char* presetName) override
    {
      ++mBuilds;
      // If SerializeState still held the mutex here, this would be false.
      mFree = FreeForOtherThreads(GetMutex());
      // Copies exactly kNumParams values from the pointer given.
      mValues.assign(values, values + kNumParams);
      mName = presetName;
      return PresetTestPlug::SerializePresetParam2XMLString(values, chunk, presetName);
    }
    int mBuilds = 0;
    bool mFree = false;
    std::vector<double> mValues;
    std::string mName;
  } watching;
  watching.SetValues(1, 7, 2, 12345.678, -12.25, 3.5);
  watching.SetPresetName(0, "Bright");

  ByteChunk chunk;
  ASSERT_TRUE(watching.SerializeState(&chunk));
  EXPECT_EQ(watching.mBuilds, 1);
  EXPECT_TRUE(watching.mFree);
  EXPECT_EQ(watching.mValues, (std::vector<double>{1, 7, 2, 12345.678, -12.25, 3.5}));
  EXPECT_EQ(watching.mName, "Bright");
  EXPECT_NE(ChunkText(chunk).find("<Preset name=\"Bright\">"), std::string::npos);
}

TEST_F(PresetsTest, ReaderClampsReadsMissingValAsZeroAndSkipsUnknownNames)
{
  const ByteChunk c = ChunkOf(StateDoc("Corvelline", "Nubrik",
                                       "<Param name=\"Freq 1\" val=\"99999\"/>"
                                       "<Param name=\"Gain\"/>"
                                       "<Param name=\"Nope\" val=\"1\"/>"
                                       "<Param name=\"Q\" val=\"-5\"/>"));
  // Names are looked up, values clamped to each parameter's range, and unknown names ignored
  // without refusing the state.
  EXPECT_GT(plug.UnserializeState(&c, 0), 0);
  // 99999 is above the top of "Freq 1" and becomes 20000.
  EXPECT_EQ(plug.V(3), 20000.0);
  // A Param without val reads as 0.
  EXPECT_EQ(plug.V(4), 0.0);
  // -5 is below the range of "Q" and becomes 0.01.
  EXPECT_EQ(plug.V(5), 0.01);
  EXPECT_EQ(plug.V(1), 7);  // not named: kept
  // The handler ran for all six parameters, including those the state did not name.
  EXPECT_EQ(plug.mChanges.size(), 6u);
  EXPECT_STREQ(plug.GetPresetName(0), "Loaded");
}

TEST_F(PresetsTest, SubsetReadKeepsOtherParametersButRunsTheHandlerForAll)
{
  PresetTestPlug source;
  source.SetValues(0, 1, 0, 50, 6, 1);
  ByteChunk chunk;
  ASSERT_TRUE(source.SerializeState(&chunk));
  // The final argument asks for a subset load: parameters outside the subset keep their values,
  // yet the handler still runs for every parameter.
  EXPECT_GT(plug.UnserializeStateSubset(&chunk, 0, true), 0);
  EXPECT_EQ(plug.V(0), 0);
  EXPECT_EQ(plug.V(1), 7);      // outside the subset
  EXPECT_EQ(plug.V(2), 0);
  EXPECT_EQ(plug.V(3), 50);
  EXPECT_EQ(plug.V(4), -12.25);  // outside the subset
  EXPECT_EQ(plug.mChanges.size(), 6u);
}

TEST_F(PresetsTest, RefusedStatesChangeNothing)
{
  const std::string good = "<Param name=\"Freq 1\" val=\"50\"/><Param name=\"Q\" val=\"2\"/>";
  // Covers vendor in the wrong case, another product, name not first, no Params, a bad child, a
  // cut document and plain text. The bad-child case shows that refusal is decided before any value
  // is applied.
  const std::string cases[] = {
    StateDoc("corvelline", "Nubrik", good),
    StateDoc("Corvelline", "Other", good),
    StateDoc("Corvelline", "Nubrik", good, "id=\"1\" name=\"Loaded\""),
    StateDoc("Corvelline", "Nubrik", ""),
    // A bad child after values that would have applied.
    StateDoc("Corvelline", "Nubrik", good + "<Bad name=\"Gain\" val=\"1\"/>"),
    StateDoc("Corvelline", "Nubrik", good).substr(0, 200),
    "not xml at all",
  };
  for (const std::string& text : cases)
  {
    const ByteChunk c = ChunkOf(text);
    // A refused state returns zero or less.
    EXPECT_LE(plug.UnserializeState(&c, 0), 0) << text;
    ExpectUnchanged();
  }
}

TEST_F(PresetsTest, BrokenChunksFail)
{
  // A zero length, a length of 1000 over only 4 bytes, a negative length, and a chunk too short to
  // hold the int32 length.
  ByteChunk zero;
  zero.PutInt32(0);
  ByteChunk longer;
  longer.PutInt32(1000);
  longer.PutBytes("<a/>", 4);
  ByteChunk negative;
  negative.PutInt32(-4);
  ByteChunk shortChunk;
  shortChunk.PutBytes("ab", 2);
  for (const ByteChunk* c : {&zero, &longer, &negative, &shortChunk})
    EXPECT_LE(plug.UnserializeState(c, 0), 0);
  ByteChunk good;
  plug.SerializeState(&good);
  // A valid chunk read from a negative start position must also fail.
  EXPECT_LE(plug.UnserializeState(&good, -1), 0);
  ExpectUnchanged();
}

TEST_F(PresetsTest, SuppressedLoadRunsNoHandler)
{
  ByteChunk chunk;
  plug.SerializeState(&chunk);
  plug.mSuppressParamChangeOnLoad = true;
  // The load itself still succeeds; only the handler calls are left out.
  EXPECT_GT(plug.UnserializeState(&chunk, 0), 0);
  EXPECT_TRUE(plug.mChanges.empty());
}

TEST_F(PresetsTest, BinaryStateRoundTripAndShortChunk)
{
  plug.SetXMLState(false);
  ByteChunk chunk;
  ASSERT_TRUE(plug.SerializeState(&chunk));
  // The binary state is one 8-byte double per parameter, with no length header.
  EXPECT_EQ(chunk.Size(), 8 * PresetTestPlug::kNumParams);
  double first = 0.0;
  chunk.Get(&first, 0);
  EXPECT_EQ(first, 1.0);

  PresetTestPlug other;
  other.SetXMLState(false);
  EXPECT_EQ(other.UnserializeState(&chunk, 0), chunk.Size());
  for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
    EXPECT_EQ(other.V(i), plug.V(i));

  // Three values: the fourth read fails, that parameter takes 0 limited to its range.
  ByteChunk shortChunk;
  for (double v : {0.0, 2.0, 0.0})
    shortChunk.Put(v);
  PresetTestPlug third;
  third.SetXMLState(false);
  // Reading three of the values gives -1, but what was read before the failure stays applied.
  EXPECT_EQ(third.UnserializeState(&shortChunk, 0), -1);
  EXPECT_EQ(third.V(1), 2);
  // The failed read gives 0, which is below the range of "Freq 1" and so is raised to its minimum
  // of 10.
  EXPECT_EQ(third.V(3), 10.0);
  EXPECT_EQ(third.V(4), 0.0);  // never reached: default
  // The plug's own binary state compares equal to its current values.
  EXPECT_TRUE(plug.CompareState(reinterpret_cast<const double*>(chunk.GetBytes()), 0));
}

TEST_F(PresetsTest, NamedMakersFillFromCurrentValuesAndReplaceTheMarker)
{
  // Three preset slots.
  PresetTestPlug p(3);
  p.SetValues(1, 7, 2, 500, -3, 2);
  // No named pairs, so the preset holds the current values unchanged.
  p.MakePresetFromNamedParams("Current", 0);
  // Three index/value pairs: 3, 2 and 5. Indexes not named keep their current values.
  p.MakePresetFromNamedParams("Named", 3, 3, 9.999e-8, 2, 0, 5, 4.25);
  p.MakePresetFromDefaults("Defaults");
  // All three slots are already taken, so no preset is made.
  p.MakePresetFromDefaults("No slot left");  // changes nothing
  ASSERT_EQ(p.NPresets(), 3);
  EXPECT_STREQ(p.GetPresetName(2), "Defaults");

  PresetTestPlug target(3);
  struct Case
  {
    int slot;
    double expected[PresetTestPlug::kNumParams];
  };
  const Case cases[] = {
    {0, {1, 7, 2, 500, -3, 2}},
    {1, {1, 7, 0, 500, -3, 4.25}},  // the marker value takes the current 500
    {2, {0, 3, 1, 1000, 0, 0.7}},
  };
  for (const Case& c : cases)
  {
    // Each slot's chunk is loaded into one target in turn, and each load renames the target's slot
    // 0.
    ASSERT_GT(target.UnserializeState(&p.GetPreset(c.slot)->mChunk, 0), 0);
    for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
      EXPECT_EQ(target.V(i), c.expected[i]) << c.slot << ":" << i;
  }
  // The reader named slot 0 after the chunk's preset.
  EXPECT_STREQ(target.GetPresetName(0), "Defaults");
}

TEST_F(PresetsTest, MakePresetTakesIntsAndDoublesByKind)
{
  PresetTestPlug p;
  // Values follow parameter order: the first three are passed as ints and the rest as doubles.
  p.MakePreset("All", 1, 9, 2, 440.5, -6.5, 1.25);
  PresetTestPlug target;
  ASSERT_GT(target.UnserializeState(&p.GetPreset(0)->mChunk, 0), 0);
  const double expected[] = {1, 9, 2, 440.5, -6.5, 1.25};
  for (int i = 0; i < PresetTestPlug::kNumParams; ++i)
    EXPECT_EQ(target.V(i), expected[i]);
}

TEST_F(PresetsTest, AddFillAndSetMakers)
{
  // Appends a new slot rather than filling an empty one: the plug's single slot stays
  // uninitialized and the count becomes 2.
  plug.AddPresetFromNamedParams("Added", 1, 3, 777.0);
  ASSERT_EQ(plug.NPresets(), 2);
  EXPECT_STREQ(plug.GetPresetName(1), "Added");
  EXPECT_EQ(plug.GetPreset(1)->mOrigin, 1);
  EXPECT_TRUE(plug.GetPreset(1)->mInitialized);
  EXPECT_FALSE(plug.GetPreset(0)->mInitialized);

  IPreset outside;
  plug.FillPresetWithDefaults(&outside, "Factory Default");
  // A null preset is ignored.
  plug.FillPresetWithDefaults(nullptr, "x");
  EXPECT_TRUE(outside.mInitialized);
  EXPECT_STREQ(outside.mName, "Factory Default");
  const std::string text = ChunkText(outside.mChunk);
  // Defaults are written in the same XML form as the state; the default of "Freq 1" is 1000.
  EXPECT_NE(text.find("<Param name=\"Freq 1\" val=\"1000.000000\" />"), std::string::npos);

  // A slot index outside the list is ignored.
  plug.SetPresetFromNamedParams(5, "out of range", 0);
  plug.SetPresetFromNamedParams(0, "Set", 1, 1, 10);
  EXPECT_STREQ(plug.GetPresetName(0), "Set");
  plug.FillPresetFromNamedParams(&outside, "Filled", 1, 2, 0);
  EXPECT_STREQ(outside.mName, "Filled");
}

TEST_F(PresetsTest, RestoringAnEmptySlotMakesANumberedUserPreset)
{
  PresetTestPlug p(4);
  p.SetPresetName(0, "my user preset");
  p.SetPresetName(1, "user preset 1");
  // Restoring an uninitialized slot stores the current state in it and names it after its index,
  // whatever the other slots are called.
  EXPECT_TRUE(p.RestorePreset(3, false));
  EXPECT_STREQ(p.GetPresetName(3), "user preset 3");
  EXPECT_TRUE(p.GetPreset(3)->mInitialized);
  EXPECT_EQ(p.GetCurrentPresetIdx(), 3);
  // The restore counter has risen by exactly one.
  EXPECT_EQ(p.mRestored, 1);
  EXPECT_NE(ChunkText(p.GetPreset(3)->mChunk).find("<Param name=\"Freq 1\""), std::string::npos);
}

TEST_F(PresetsTest, RestoreAppliesTheSlotAndNamesSlotZero)
{
  PresetTestPlug p(2);
  p.MakePresetFromDefaults("First");
  p.SetValues(1, 5, 0, 60, 1, 1);
  p.MakePresetFromNamedParams("Second", 0);
  p.SetValues(0, 0, 0, 10, 0, 0.01);
  p.mChanges.clear();
  // Applies slot 1, makes it current, names slot 0 after it and runs the handler for every
  // parameter.
  EXPECT_TRUE(p.RestorePreset(1, false));
  EXPECT_EQ(p.V(3), 60);
  EXPECT_EQ(p.GetCurrentPresetIdx(), 1);
  EXPECT_STREQ(p.GetPresetName(0), "Second");
  EXPECT_EQ(p.mChanges.size(), 6u);

  // Subset only: "Steps" and "Gain" stay.
  p.SetValues(0, 9, 0, 10, 9, 0.01);
  // In a subset restore, "Steps" and "Gain" stay as they are and the others take the preset's
  // values.
  EXPECT_TRUE(p.RestorePreset(1, true));
  EXPECT_EQ(p.V(1), 9);
  EXPECT_EQ(p.V(4), 9);
  EXPECT_EQ(p.V(3), 60);

  // Slot 2 is beyond the two slots and -1 is negative; both fail and leave the current index
  // alone.
  EXPECT_FALSE(p.RestorePreset(2, false));
  EXPECT_FALSE(p.RestorePreset(-1, false));
  EXPECT_EQ(p.GetCurrentPresetIdx(), 1);
}

TEST_F(PresetsTest, FailedRestoreKeepsTheCurrentPreset)
{
  PresetTestPlug p(2);
  p.MakePresetFromDefaults("Good");
  IPreset* bad = p.GetPreset(1);
  bad->mInitialized = true;
  // The slot is marked initialized but holds text that cannot be parsed.
  bad->mChunk.PutStr("<broken");
  EXPECT_FALSE(p.RestorePreset(1, false));
  // The restore fails before the current index or the counter change.
  EXPECT_EQ(p.GetCurrentPresetIdx(), 0);
  EXPECT_EQ(p.mRestored, 0);
}

TEST_F(PresetsTest, RestoreByNameNamesAndPruning)
{
  PresetTestPlug p(3);
  p.MakePresetFromDefaults("A");
  p.SetValues(0, 0, 0, 77, 0, 1);
  p.MakePresetFromNamedParams("B", 0);
  EXPECT_FALSE(p.RestorePresetByName(""));
  EXPECT_FALSE(p.RestorePresetByName(nullptr));
  // Names must match exactly, including case.
  EXPECT_FALSE(p.RestorePresetByName("b"));
  p.SetValues(0, 0, 0, 10, 0, 1);
  EXPECT_TRUE(p.RestorePresetByName("B"));
  EXPECT_EQ(p.V(3), 77);
  // Indexes outside the slot list give an empty name rather than failing.
  EXPECT_STREQ(p.GetPresetName(-1), "");
  EXPECT_STREQ(p.GetPresetName(3), "");

  p.SetPresetName(0, std::string(300, 'x').c_str());
  // Names are cut to 255 bytes.
  EXPECT_EQ(std::strlen(p.GetPresetName(0)), 255u);

  // Slot 2 was never filled, so pruning leaves A and B in their order.
  p.PruneUninitializedPresets();
  ASSERT_EQ(p.NPresets(), 2);
  EXPECT_STREQ(p.GetPresetName(1), "B");
  PresetTestPlug empty(3);
  empty.PruneUninitializedPresets();
  EXPECT_EQ(empty.NPresets(), 0);
  // With every slot pruned there is no uninitialized preset left to return.
  EXPECT_EQ(empty.GetNextUninitializedPreset(), nullptr);
}

TEST_F(PresetsTest, ModifyCurrentPresetStoresTheStateAndRenames)
{
  PresetTestPlug p(1);
  p.MakePresetFromDefaults("Start");
  p.SetValues(1, 2, 2, 300, 4, 5);
  // An empty name stores the current state but keeps the old name.
  p.ModifyCurrentPreset("");
  EXPECT_STREQ(p.GetPresetName(0), "Start");
  p.ModifyCurrentPreset("Changed");
  EXPECT_STREQ(p.GetPresetName(0), "Changed");
  p.SetValues(0, 0, 0, 10, 0, 1);
  EXPECT_TRUE(p.RestorePreset(0, false));
  // The stored state comes back on restore.
  EXPECT_EQ(p.V(3), 300);
  EXPECT_EQ(p.V(1), 2);
}

TEST_F(PresetsTest, StateNamesLongerThanTheSlotAreCut)
{
  const ByteChunk c = ChunkOf(StateDoc("Corvelline", "Nubrik", "<Param name=\"Q\" val=\"2\"/>",
                                       ("name=\"" + std::string(400, 'L') + "\"").c_str()));
  EXPECT_GT(plug.UnserializeState(&c, 0), 0);
  // A 400-byte name from the state is cut to fit the slot.
  EXPECT_EQ(std::string(plug.GetPresetName(0)), std::string(255, 'L'));
}

TEST_F(PresetsTest, PresetNamesAndStatesHoldNoControlCharacters)
{
  // A state or preset file saved before names were checked still loads,
  // under its name without them.
  const ByteChunk c = ChunkOf(StateDoc("Corvelline", "Nubrik", "<Param name=\"Q\" val=\"2\"/>",
                                       "name=\"x&#x1B;y&#x01;z\""));
  // The references to control characters in the name are dropped, while the value still loads.
  EXPECT_GT(plug.UnserializeState(&c, 0), 0);
  EXPECT_EQ(plug.V(5), 2.0);
  EXPECT_STREQ(plug.GetPresetName(0), "xyz");

  // SetPresetName filters the same way: tab, line feed, DEL and the two-byte sequence after "c1"
  // go.
  plug.SetPresetName(0, "tab\tnew\nline\x7F" "c1\xC2\x9B" "end");
  EXPECT_STREQ(plug.GetPresetName(0), "tabnewlinec1end");
  ByteChunk state;
  ASSERT_TRUE(plug.SerializeState(&state));
  EXPECT_NE(ChunkText(state).find("<Preset name=\"tabnewlinec1end\">"), std::string::npos) << ChunkText(state);
}

TEST_F(PresetsTest, BlobAndChunkMakersAndPresetListChunk)
{
  PresetTestPlug p(3);
  // "SGVsbG8=" is "Hello"; decoding stops at "=".
  EXPECT_TRUE(p.MakePresetFromBlob("Blob", "SGVsbG8=", 8));
  const IPreset* blob = p.GetPreset(0);
  ASSERT_EQ(blob->mChunk.Size(), 8);
  EXPECT_EQ(std::memcmp(blob->mChunk.GetBytes(), "Hello\0\0\0", 8), 0);

  ByteChunk chunk;
  chunk.PutBytes("xyz", 3);
  EXPECT_TRUE(p.MakePresetFromChunk("Raw", &chunk));
  // The chunk is stored byte for byte.
  EXPECT_TRUE(p.GetPreset(1)->mChunk.IsEqual(chunk));

  PresetTestPlug q(1);
  q.SetValues(1, 4, 2, 640, 2, 3);
  q.MakePresetFromNamedParams("Slot", 0);
  ByteChunk list;
  ASSERT_TRUE(q.SerializePresets(&list));
  PresetTestPlug r(1);
  // Loading the list fills the slot and, as the values show, also applies it.
  EXPECT_GT(r.UnserializePresets(&list, 0), 0);
  EXPECT_STREQ(r.GetPresetName(0), "Slot");
  EXPECT_EQ(r.V(3), 640);
  ByteChunk cut;
  cut.PutStr("Slot");
  // A chunk holding only a string is not a valid list and gives -1.
  EXPECT_EQ(r.UnserializePresets(&cut, 0), -1);
}
