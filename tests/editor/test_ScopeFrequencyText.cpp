/*
 * Checks the text helpers for frequency read-outs. FrequencyToNote names the nearest note with its
 * octave and cent offset. FrequencyDecimals and FrequencyWidthSample pick the number of decimals
 * and the widest sample text for a frequency.
 */
#include "editor/ScopeFrequencyText.h"

#include <gtest/gtest.h>

#include <string>

TEST(ScopeFrequencyText, FrequencyToNoteCountsOctavesFromA)
{
  struct Case
  {
    double freq;
    const char* name;
    const char* cents;
    int octave;
  };
  // Octaves start at A; C and above belong to the next one. Cents rounded
  // half up, a leading blank below ten either way.
  const Case cases[] = {
      {440.0, "A 4", " +0C", 4},     {1000.0, "B 5", "+21C", 5},    {466.16, "A#4", " +0C", 4},
      {10.0, "D#-1", "+49C", -1},    {445.0, "A 4", "+20C", 4},     {441.0, "A 4", " +4C", 4},
      {435.0, "A 4", "-20C", 4},     {436.0, "A 4", "-16C", 4},     {439.0, "A 4", " -4C", 4},
      {523.25, "C 5", " +0C", 5},    {16.35, "C 0", " +0C", 0},     {20000.0, "D#10", " +8C", 10},
      {9.99, "---", "---", 0},       {20000.5, "---", "---", 0},    {0.0, "---", "---", 0},
  };
  // Worked case: 1000 Hz is 12 log2(1000/440) = 14.21 semitones above A4, which gives B5 at +21C.
  // It is octave 5 because B follows A5 within the octave that starts at A. Inputs outside 10 Hz
  // to 20 kHz give "---" and octave 0.
  for (const Case& c : cases)
  {
    const ScopeNote n = FrequencyToNote(c.freq);
    EXPECT_EQ(std::string(n.name), c.name) << c.freq;
    EXPECT_EQ(std::string(n.cents), c.cents) << c.freq;
    EXPECT_EQ(n.octave, c.octave) << c.freq;
  }
}

TEST(ScopeFrequencyText, DecimalsShrinkAsTheFrequencyGrows)
{
  struct Case
  {
    double freq;
    int decimals;
    const char* sample;
  };
  // The step from one decimal to none falls between 9999.0 and 9999.5. Each sample is the widest
  // text at that number of decimals.
  const Case cases[] = {{20000.0, 0, "99999"}, {9999.5, 0, "99999"}, {9999.0, 1, "9999.9"}, {1000.0, 1, "9999.9"},
                        {999.0, 2, "999.99"},  {100.0, 2, "999.99"}, {99.0, 3, "99.999"},   {10.0, 3, "99.999"}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(FrequencyDecimals(c.freq), c.decimals) << c.freq;
    EXPECT_EQ(std::string(FrequencyWidthSample(c.freq)), c.sample) << c.freq;
  }
}
