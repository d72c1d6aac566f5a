/*
 * Checks the right-click menu for one filter band. BuildBandMenu turns a ScopeBandMenuBand and the
 * type and channel name lists into a flat list of ScopeMenuItem rows. BuildChoiceMenu builds the
 * Type or Channel submenu. BandMenuChoice maps a chosen row of a given ScopeMenuId back to an
 * action code and value. The tests fix the exact row order, so the row indexes that BandMenuChoice
 * decodes, and that the gesture tests pick, depend on it.
 */
#include "editor/ScopeBandMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Type names are indexed by ScopeBandMenuBand::type, so type 1 gives the "Peak EQ" shown on the
// summary row.
const std::vector<std::string> kTypes = {"LowShelf", "Peak EQ", "HighShelf"};
// Channel names are indexed by channel and also serve as the channel submenu, whose five rows the
// submenu test compares one by one.
const std::vector<std::string> kChannels = {"All", "Left", "Right", "Mid", "Side"};

// Baseline band: band 0 (titled "Filter 1"), active, type 1, channel 0, at 440 Hz so that the
// frequency row's note reads exactly A 4 with +0 cents.
ScopeBandMenuBand StaticPeak()
{
  ScopeBandMenuBand b;
  b.band = 0;
  // With active 1 the title row is ticked but Dynamic is not. The second test shows that 2 also
  // ticks Dynamic, and that 0 unticks the title and disables Dynamic.
  b.active = 1;
  b.type = 1;
  b.channel = 0;
  b.freq = 440.0;
  b.gain = 3.5;
  b.q = 0.7;
  return b;
}
}  // namespace

// The title row is ticked when the band is active. The five value rows are disabled read-outs, and
// only rows 8 and 9 open submenus.
TEST(ScopeBandMenu, ListsTheBandAndItsActionsInNineteenItems)
{
  std::vector<ScopeMenuItem> items;
  BuildBandMenu(StaticPeak(), kTypes, kChannels, items);
  ASSERT_EQ(items.size(), 19u);

  struct Expected
  {
    const char* text;
    bool separator, disabled, checked;
  };
  const Expected expected[19] = {
      {"Filter 1", false, false, true},
      {"", true, false, false},
      {"Type : Peak EQ", false, true, false},
      {"Channel : All", false, true, false},
      {"Freq. : 440.00 Hz (A 4  +0C)", false, true, false},
      {"Gain : 3.50 dB", false, true, false},
      {"Q : 0.700", false, true, false},
      {"", true, false, false},
      {"Type", false, false, false},
      {"Channel", false, false, false},
      {"", true, false, false},
      {"Dynamic", false, false, false},
      {"Solo", false, false, false},
      {"Reset", false, false, false},
      {"", true, false, false},
      {"Invert Gain", false, false, false},
      {"Invert Gain All", false, false, false},
      {"", true, false, false},
      {"Move Out", false, false, false},
  };
  // The text of separator rows is not compared, only their flags.
  for (size_t i = 0; i < 19; ++i)
  {
    EXPECT_EQ(items[i].separator, expected[i].separator) << i;
    if (!items[i].separator)
    {
      EXPECT_EQ(items[i].text, expected[i].text) << i;
    }
    EXPECT_EQ(items[i].disabled, expected[i].disabled) << i;
    EXPECT_EQ(items[i].checked, expected[i].checked) << i;
    // Only the Type and Channel rows carry a submenu, and each names its submenu by ScopeMenuId.
    EXPECT_EQ(items[i].hasSubmenu, i == 8 || i == 9) << i;
  }
  EXPECT_EQ(items[8].submenu, ScopeMenuId::kType);
  EXPECT_EQ(items[9].submenu, ScopeMenuId::kChannel);
}

// Band 5 is titled "Filter 6" because the title counts from one, and channel 4 picks "Side" from
// kChannels.
TEST(ScopeBandMenu, TicksAndDisablesByTheBandsState)
{
  std::vector<ScopeMenuItem> items;
  ScopeBandMenuBand b = StaticPeak();
  b.band = 5;
  b.active = 2;
  b.solo = 1;
  b.channel = 4;
  BuildBandMenu(b, kTypes, kChannels, items);
  EXPECT_EQ(items[0].text, "Filter 6");
  EXPECT_EQ(items[3].text, "Channel : Side");
  EXPECT_TRUE(items[11].checked);
  EXPECT_FALSE(items[11].disabled);
  EXPECT_TRUE(items[12].checked);

  // The same items vector is reused. Since items[0] must now read unticked, the rows are rebuilt
  // in place rather than appended after the old ones.
  b.active = 0;
  b.solo = 0;
  BuildBandMenu(b, kTypes, kChannels, items);
  EXPECT_FALSE(items[0].checked);
  EXPECT_FALSE(items[11].checked);
  EXPECT_TRUE(items[11].disabled);
  EXPECT_FALSE(items[12].checked);
}

// The number of decimals shrinks with magnitude: 12345.6 prints with none as 12346, 1234.56 with
// one, 99.5 with two, and 50 and 20 with three.
TEST(ScopeBandMenu, FrequencyLineHasFewerDecimalsAtHigherFrequencies)
{
  struct Case
  {
    double freq;
    const char* text;
  };
  const Case cases[] = {{12345.6, "Freq. : 12346 Hz (G 9 -28C)"},
                        {1234.56, "Freq. : 1234.6 Hz (D#6 -14C)"},
                        {99.5, "Freq. : 99.50 Hz (G 2 +26C)"},
                        {50.0, "Freq. : 50.000 Hz (G 1 +35C)"},
                        {20.0, "Freq. : 20.000 Hz (D#0 +49C)"}};
  for (const Case& c : cases)
  {
    ScopeBandMenuBand b = StaticPeak();
    b.freq = c.freq;
    std::vector<ScopeMenuItem> items;
    BuildBandMenu(b, kTypes, kChannels, items);
    EXPECT_EQ(items[4].text, c.text) << c.freq;
  }
}

// Names are listed as given, only the index passed in (2, "Right") is ticked, and no row is
// disabled.
TEST(ScopeBandMenu, SubmenusTickTheBandsChoice)
{
  std::vector<ScopeMenuItem> items;
  BuildChoiceMenu(kChannels, 2, items);
  ASSERT_EQ(items.size(), 5u);
  for (size_t i = 0; i < items.size(); ++i)
  {
    EXPECT_EQ(items[i].text, kChannels[i]);
    EXPECT_EQ(items[i].checked, i == 2);
    EXPECT_FALSE(items[i].disabled);
  }
}

// Only actionable rows of the band menu map to an action. Separators, read-outs and the two
// submenu openers return false.
TEST(ScopeBandMenu, ChoicesMapToActionCodes)
{
  const int expected[19] = {kBandMenuToggle, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, kBandMenuDynamic,
                            kBandMenuSolo, kBandMenuReset, -1, kBandMenuInvertGain, kBandMenuInvertGainAll, -1,
                            kBandMenuMoveOut};
  for (int i = 0; i < 19; ++i)
  {
    // action is seeded with -1, so a row that returns false must leave it at -1. value is seeded
    // with 7, which shows that band-menu rows never write it.
    int action = -1, value = 7;
    EXPECT_EQ(BandMenuChoice(ScopeMenuId::kBand, i, action, value), expected[i] >= 0) << i;
    EXPECT_EQ(action, expected[i]) << i;
    EXPECT_EQ(value, 7) << i;
  }
  int action = -1, value = -1;
  // Indexes one past the last row, or negative, are rejected.
  EXPECT_FALSE(BandMenuChoice(ScopeMenuId::kBand, 19, action, value));
  EXPECT_FALSE(BandMenuChoice(ScopeMenuId::kBand, -1, action, value));
  // Submenu choices pass the row index through as the value, here type row 2 and channel row 4.
  EXPECT_TRUE(BandMenuChoice(ScopeMenuId::kType, 2, action, value));
  EXPECT_EQ(action, kBandMenuType);
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(BandMenuChoice(ScopeMenuId::kChannel, 4, action, value));
  EXPECT_EQ(action, kBandMenuChannel);
  EXPECT_EQ(value, 4);
  // A negative index is rejected in a submenu as well.
  EXPECT_FALSE(BandMenuChoice(ScopeMenuId::kChannel, -1, action, value));
}
