#include "editor/ScopeFrequencyGrid.h"
#include "editor/ScopeGainScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const IRECT kPlot(106, 59, 954, 399);  // the compact plot, 848 x 340

ScopeAxes Axes(double gmin, double gmax, double vmin = 10.0, double vmax = 30000.0)
{
  const double gain[2] = {gmin, gmax};
  const double level[2] = {-96.0, 0.0};
  return ScopeAxes(kPlot, vmin, vmax, gain, level);
}

struct Grid
{
  double freqs[kScopeGridFreqs];
  char labels[kScopeGridFreqs][kScopeGridLabelChars];
  Grid() { BuildFrequencyGrid(freqs, labels); }
};

int CountLines(const std::vector<ScopeGridLine>& lines, int colour)
{
  int n = 0;
  for (const ScopeGridLine& l : lines)
    n += l.colour == colour;
  return n;
}

bool HasLine(const std::vector<ScopeGridLine>& lines, int y, int colour)
{
  for (const ScopeGridLine& l : lines)
    if (l.y == y && l.colour == colour)
      return true;
  return false;
}
}  // namespace

TEST(ScopeFrequencyGrid, HoldsWholeStepsOfEachDecadeAndLabelsOneTwoAndFive)
{
  const Grid g;
  EXPECT_EQ(g.freqs[0], 0.0);
  EXPECT_EQ(g.freqs[7], 7.0);
  EXPECT_EQ(g.freqs[13], 30.0);
  EXPECT_EQ(g.freqs[29], 900.0);
  EXPECT_EQ(g.freqs[35], 5000.0);
  EXPECT_EQ(g.freqs[40], 10000.0);
  EXPECT_EQ(g.freqs[41], 20000.0);

  const std::vector<std::string> labelled = {"1", "2", "5", "10", "20", "50", "100", "200",
                                             "500", "1K", "2K", "5K", "10K", "20K"};
  std::vector<std::string> found;
  for (const auto& label : g.labels)
    if (label[0] != '\0')
      found.push_back(label);
  EXPECT_EQ(found, labelled);
  EXPECT_STREQ(g.labels[3], "");
  EXPECT_STREQ(g.labels[13], "");
  EXPECT_STREQ(g.labels[23], "");
  EXPECT_STREQ(g.labels[35], "5K");
}

TEST(ScopeFrequencyGrid, LinesStandAtEveryEntryInsideTheView)
{
  const Grid g;
  std::vector<int> columns;
  GridLineColumns(g.freqs, Axes(-60, 36), columns);
  // 10..90, 100..900, 1000..9000 Hz, 10 kHz and 20 kHz; never the zero entries.
  ASSERT_EQ(columns.size(), 29u);
  EXPECT_EQ(columns.front(), 106);
  EXPECT_EQ(columns[9], 106 + 243);  // 100 Hz: 848 / log10 3000 = 243.88
  EXPECT_EQ(columns.back(), 106 + int(848.0 * std::log10(2000.0) / std::log10(3000.0)));

  GridLineColumns(g.freqs, Axes(-60, 36, 200.0, 2000.0), columns);
  EXPECT_EQ(columns.size(), 8u + 2u);  // 200..900, 1000, 2000
}

TEST(ScopeFrequencyGrid, LabelsSitLeftOfTheirLinesByDecade)
{
  const Grid g;
  EXPECT_EQ(GridLabelOffset(2), -7);
  EXPECT_EQ(GridLabelOffset(15), -4);
  EXPECT_EQ(GridLabelOffset(25), -2);
  EXPECT_EQ(GridLabelOffset(31), -3);
  EXPECT_EQ(GridLabelOffset(41), -1);

  std::vector<ScopeFrequencyLabel> labels;
  FrequencyLabelRects(g.freqs, g.labels, Axes(-60, 36), 12, labels);
  ASSERT_EQ(labels.size(), 11u);  // 10 .. 20K
  EXPECT_EQ(labels[0].index, 11);
  EXPECT_EQ(labels[0].rect, IRECT(102, 387, 112, 397));
  EXPECT_EQ(labels[3].index, 21);  // 100 Hz
  EXPECT_EQ(labels[3].rect.L, 106 + 243 - 2);
}

// Right-aligned in its rectangle, a label of any width up to the widest
// stays in the reach, in every view from the widest to a narrow one at
// either end; at the left end the "10" label sticks out of the plot.
TEST(ScopeFrequencyGrid, EveryLabelOfEveryViewLiesInTheReach)
{
  const Grid g;
  constexpr int kFont = 18, kWidest = 26;
  const IRECT reach = FrequencyLabelReach(kPlot, kFont, kWidest);
  EXPECT_LT(reach.L, kPlot.L);
  EXPECT_GT(reach.R, kPlot.R);
  const double views[][2] = {{10.0, 30000.0}, {10.0, 11.0}, {19990.0, 20000.0}, {10.0, 20000.0}, {95.0, 2100.0}};
  for (const auto& v : views)
  {
    std::vector<ScopeFrequencyLabel> labels;
    FrequencyLabelRects(g.freqs, g.labels, Axes(-60, 36, v[0], v[1]), kFont, labels);
    ASSERT_FALSE(labels.empty()) << v[0] << "-" << v[1];
    for (const ScopeFrequencyLabel& l : labels)
    {
      const IRECT ink(l.rect.R - kWidest, l.rect.T, l.rect.R, l.rect.T + kFont);
      EXPECT_EQ(reach.Union(ink), reach) << g.labels[l.index] << " in " << v[0] << "-" << v[1];
    }
  }
}

TEST(ScopeGainScale, MajorLinesStandAtMultiplesOfTheThirdStep)
{
  // The EQ-zoom rule's steps at default zoom: minor every 12 dB, major every 24.
  const double defaultSteps[4] = {1, 12, 24, 12};
  std::vector<ScopeGridLine> lines;
  GainGridLines(Axes(-60, 36), defaultSteps, lines);
  EXPECT_EQ(lines[0].y, 399);
  EXPECT_EQ(lines[1].y, 59);
  EXPECT_EQ(CountLines(lines, 3), 2 + 9);  // edges, -60, -48 .. 36
  EXPECT_EQ(CountLines(lines, 4), 4);      // -48, -24, 0, 24
  // 0 dB: 399 - (int)(340 x 0.625); -48 dB: 399 - (int)(340 x 12 / 96).
  EXPECT_TRUE(HasLine(lines, 187, 4));
  EXPECT_TRUE(HasLine(lines, 357, 4));
  EXPECT_FALSE(HasLine(lines, 399, 4));  // -60 is no major line

  // The constructor's steps (1, 6, 12, 24): majors every 12 dB, minors every 6.
  const double constructed[4] = {1, 6, 12, 24};
  GainGridLines(Axes(-60, 36), constructed, lines);
  EXPECT_EQ(CountLines(lines, 3), 2 + 17);
  EXPECT_EQ(CountLines(lines, 4), 9);
  EXPECT_TRUE(HasLine(lines, 399, 4));
}

TEST(ScopeGainScale, GainLabelsSkipTheRangesEnds)
{
  const double steps[4] = {1, 12, 24, 24};
  std::vector<ScopeScaleLabel> labels;
  GainLabelRects(Axes(-60, 36), steps, 12, 20, labels);
  std::vector<int> values;
  for (const ScopeScaleLabel& l : labels)
    values.push_back(l.value);
  EXPECT_EQ(values, (std::vector<int>{-48, -24, 0, 24}));
  // 0 dB at 187, the label's top half a font size above, in the right column.
  EXPECT_EQ(labels[2].rect, IRECT(934, 181, 954, 193));

  // Labels closer than 12 pixels to the plot's edges are left out: -60 dB
  // is no end of -60.5..36 but lies 1 pixel above the bottom.
  const double twelve[4] = {1, 12, 24, 12};
  GainLabelRects(Axes(-60.5, 36), twelve, 12, 20, labels);
  values.clear();
  for (const ScopeScaleLabel& l : labels)
    values.push_back(l.value);
  EXPECT_EQ(values, (std::vector<int>{-48, -36, -24, -12, 0, 12, 24}));

  const double fine[4] = {1, 1, 3, 1};
  GainLabelRects(Axes(-3, 3), fine, 12, 20, labels);
  values.clear();
  for (const ScopeScaleLabel& l : labels)
    values.push_back(l.value);
  EXPECT_EQ(values, (std::vector<int>{-2, -1, 0, 1, 2}));
}

TEST(ScopeGainScale, LevelLabelsUseTheLevelRangeAtTheLeftEdge)
{
  const double steps[4] = {1, 12, 24, 24};
  std::vector<ScopeScaleLabel> labels;
  LevelLabelRects(Axes(-60, 36), steps, 12, 25, labels);
  ASSERT_EQ(labels.size(), 3u);  // -72, -48, -24; never -96 or 0
  EXPECT_EQ(labels[0].value, -72);
  // -48 dB at 399 - 170.
  EXPECT_EQ(labels[1].rect, IRECT(108, 223, 133, 235));
}
