#include "editor/ScopeCheatSheetLayout.h"
#include "editor/ScopeCheatSheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
const IRECT kPlot(106, 59, 954, 399);
const double kDecades = std::log10(3000.0);

ScopeAxes Axes(double vmin = 10.0, double vmax = 30000.0)
{
  const double gain[2] = {-60.0, 36.0};
  const double level[2] = {-96.0, 0.0};
  return ScopeAxes(kPlot, vmin, vmax, gain, level);
}

// Column of f from the plot's left edge, rounded to the nearest pixel.
int Col(double f)
{
  return int(std::floor(848.0 * std::log10(f / 10.0) / kDecades + 0.5));
}

// Semitones from C0 of a key name such as "C#4/Db4" or "A4".
int Semitone(const std::string& name)
{
  static const std::map<std::string, int> kNotes = {{"C", 0},  {"C#", 1}, {"D", 2},  {"D#", 3}, {"E", 4},   {"F", 5},
                                                    {"F#", 6}, {"G", 7},  {"G#", 8}, {"A", 9},  {"A#", 10}, {"B", 11}};
  const size_t digit = name.find_first_of("0123456789");
  return 12 * (name[digit] - '0') + kNotes.at(name.substr(0, digit));
}
}  // namespace

TEST(ScopeCheatSheets, HoldsTheFourteenSheetsInOrder)
{
  const ScopeCheatSheets sheets;
  struct Sheet
  {
    const char* name;
    size_t entries;
  };
  const Sheet expected[] = {{"PianoKeys", 108},      {"General 1", 8},     {"General 2", 9},
                            {"Octaves", 9},          {"Vocal", 6},         {"Bass Guitar", 6},
                            {"Electric Guitar", 5},  {"Acoustic Guitar", 5}, {"Piano", 7},
                            {"Strings", 5},          {"Drums:Bass", 5},    {"Drums:Snare", 5},
                            {"Drums:Tom", 4},        {"Drums:HiHat Cymbals", 3}};
  ASSERT_EQ(sheets.Count(), ScopeCheatSheets::kNumSheets);
  for (int i = 0; i < ScopeCheatSheets::kNumSheets; ++i)
  {
    EXPECT_EQ(sheets[i].name, expected[i].name);
    EXPECT_EQ(sheets[i].entries.size(), expected[i].entries) << expected[i].name;
  }
  EXPECT_EQ(sheets.ForSetting(0), nullptr);
  EXPECT_EQ(sheets.ForSetting(1), &sheets[0]);
  EXPECT_EQ(sheets.ForSetting(14), &sheets[13]);
  EXPECT_EQ(sheets.ForSetting(15), nullptr);

  const ScopeSheetEntry& mud = sheets[10].entries[2];  // Drums:Bass
  EXPECT_EQ(mud.name, "MUD");
  EXPECT_EQ(mud.shortName, "MU");
  EXPECT_EQ(mud.low, 250.0);
  EXPECT_EQ(mud.high, 600.0);
  EXPECT_FALSE(mud.pianoKey);
  EXPECT_FALSE(mud.black);
  EXPECT_EQ(mud.nominal, 0.0);
  EXPECT_TRUE(mud.enabled);
}

TEST(ScopeCheatSheets, PianoKeysAreEqualTemperedAndTileTheKeyboard)
{
  const ScopeCheatSheets sheets;
  const ScopeCheatSheet& keys = sheets[0];
  std::map<int, const ScopeSheetEntry*> bySemitone;
  for (const ScopeSheetEntry& k : keys.entries)
  {
    ASSERT_TRUE(k.pianoKey);
    EXPECT_TRUE(k.shortName.empty());
    const int n = Semitone(k.name);
    EXPECT_EQ(k.black, k.name.find('#') != std::string::npos) << k.name;
    // Pitch from A4 = 440 Hz; hover range a quarter tone either side.
    EXPECT_NEAR(k.nominal, 440.0 * std::pow(2.0, (n - 57) / 12.0), 0.01) << k.name;
    EXPECT_NEAR(k.low, 440.0 * std::pow(2.0, (n - 57.5) / 12.0), 0.01) << k.name;
    EXPECT_NEAR(k.high, 440.0 * std::pow(2.0, (n - 56.5) / 12.0), 0.01) << k.name;
    EXPECT_LT(k.drawnFrom, k.drawnTo) << k.name;
    bySemitone[n] = &k;
  }
  ASSERT_EQ(bySemitone.size(), 108u);
  EXPECT_EQ(bySemitone.begin()->second->name, "C0");
  EXPECT_EQ(bySemitone.rbegin()->second->name, "B8");

  // Hover ranges meet; drawn white keys meet, each octave from C's low to B's high.
  const ScopeSheetEntry* lastWhite = nullptr;
  for (auto it = bySemitone.begin(); it != bySemitone.end(); ++it)
  {
    auto next = std::next(it);
    if (next != bySemitone.end())
    {
      EXPECT_EQ(it->second->high, next->second->low) << it->second->name;
    }
    if (!it->second->black)
    {
      if (lastWhite)
      {
        EXPECT_EQ(lastWhite->drawnTo, it->second->drawnFrom) << it->second->name;
      }
      lastWhite = it->second;
    }
  }
  EXPECT_EQ(bySemitone[0]->drawnFrom, bySemitone[0]->low);
  EXPECT_EQ(bySemitone[107]->drawnTo, bySemitone[107]->high);
}

TEST(ScopeCheatSheetLayout, BandEntriesSpanTheirRangeAlongTheTop)
{
  const ScopeCheatSheets sheets;
  ScopeTextMetrics m;
  std::vector<ScopeSheetBox> boxes;
  EXPECT_FALSE(LayOutCheatSheet(sheets[1], Axes(), m, false, 1.0, boxes));  // General 1
  ASSERT_EQ(boxes.size(), 8u);

  // "SUB BASS" from 0 Hz starts at the left edge.
  EXPECT_EQ(boxes[0].xa, 106);
  EXPECT_EQ(boxes[0].xb, 106 + Col(40.0));
  EXPECT_EQ(boxes[0].box, IRECT(106, 59, 106 + Col(40.0), 74));
  EXPECT_TRUE(boxes[0].edgeLines);
  EXPECT_EQ(boxes[0].nameRect, IRECT(108, 59, 126, 71));
  EXPECT_EQ(boxes[0].fill, IColor(128, 231, 33, 75));  // the palette's first colour, half opaque

  // "ULTRA HIGH" 10-20 kHz.
  EXPECT_EQ(boxes[7].xa, 106 + Col(10000.0));
  EXPECT_EQ(boxes[7].xb, 106 + Col(20000.0));

  // A narrower view leaves out entries wholly outside it and cuts the others.
  LayOutCheatSheet(sheets[1], Axes(100.0, 1000.0), m, false, 1.0, boxes);
  ASSERT_EQ(boxes.size(), 4u);  // BASS, UPPER BASS, LOWER MID, MID
  EXPECT_EQ(boxes[0].entry, 1);
  EXPECT_EQ(boxes[0].xa, 106);
  EXPECT_EQ(boxes[3].xb, 954);
}

TEST(ScopeCheatSheetLayout, PianoKeysUseTheirDrawnExtent)
{
  const ScopeCheatSheets sheets;
  const ScopeCheatSheet& keys = sheets[0];
  ScopeTextMetrics m;
  std::vector<ScopeSheetBox> boxes;
  LayOutCheatSheet(keys, Axes(), m, false, 1.0, boxes);
  const ScopeSheetBox* c4 = nullptr;
  const ScopeSheetBox* cs4 = nullptr;
  for (const ScopeSheetBox& b : boxes)
  {
    if (keys.entries[size_t(b.entry)].name == "C4")
      c4 = &b;
    if (keys.entries[size_t(b.entry)].name == "C#4/Db4")
      cs4 = &b;
  }
  ASSERT_TRUE(c4 && cs4);
  // White keys widen by a pixel beyond the 2-pixel gap, black keys do not.
  EXPECT_EQ(c4->box, IRECT(106 + 1 + Col(254.18), 59, 106 - 1 + Col(280.64), 59 + 15));
  EXPECT_EQ(c4->fill, IColor(192, 255, 255, 255));
  EXPECT_FALSE(c4->edgeLines);
  EXPECT_EQ(cs4->box, IRECT(106 + 2 + Col(267.08), 59, 106 - 2 + Col(294.88), 59 + 10));
  EXPECT_EQ(cs4->fill, IColor(192, 0, 0, 0));
}

TEST(ScopeCheatSheetLayout, HoverLaysOutOnlyTheEntriesHoldingTheFrequency)
{
  const ScopeCheatSheets sheets;
  ScopeTextMetrics m;
  std::vector<ScopeSheetBox> boxes;
  EXPECT_TRUE(LayOutCheatSheet(sheets[0], Axes(), m, true, 440.0, boxes));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(sheets[0].entries[size_t(boxes[0].entry)].name, "A4");
  EXPECT_EQ(boxes[0].fill, IColor(128, 255, 0, 0));

  EXPECT_FALSE(LayOutCheatSheet(sheets[0], Axes(), m, true, 12.0, boxes));
  EXPECT_TRUE(boxes.empty());

  // Overlapping bands of General 1 at their common edge.
  EXPECT_TRUE(LayOutCheatSheet(sheets[1], Axes(), m, true, 160.0, boxes));
  EXPECT_EQ(boxes.size(), 2u);
}

TEST(ScopeCheatSheetLayout, NamesFallBackToTheShortNameAndThenToNone)
{
  EXPECT_EQ(ChooseSheetName(100, 200, 50, 15), ScopeSheetName::kLong);
  EXPECT_EQ(ChooseSheetName(100, 152, 50, 15), ScopeSheetName::kShort);
  EXPECT_EQ(ChooseSheetName(100, 133, 50, 15), ScopeSheetName::kShort);
  EXPECT_EQ(ChooseSheetName(100, 132, 50, 15), ScopeSheetName::kNone);
}

TEST(ScopeCheatSheetLayout, NoteBoxFollowsTheKeyAndStaysInsideThePlot)
{
  ScopeTextMetrics m;
  // 440 Hz at column (int) 400.8; a 20-pixel text centred on it.
  ScopeTextBox b = PianoNoteBox(Axes(), m, 440.0, 20);
  EXPECT_EQ(b.text, IRECT(496, 79, 516, 91));
  EXPECT_EQ(b.box, IRECT(491, 79, 521, 91));
  // Near the left edge it is held 5 pixels inside.
  b = PianoNoteBox(Axes(), m, 10.5, 20);
  EXPECT_EQ(b.text.L, 111);
  // Near the right edge likewise.
  EXPECT_EQ(ReadoutLeft(950, 20, kPlot, 5), 954 - 20 - 5);
}
