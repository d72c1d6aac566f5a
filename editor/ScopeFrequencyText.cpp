/*
 * Turns a frequency into the scope's text: a note name and octave counted from A with a cents
 * offset, and the decimals and widest sample of its read-out, both taken from one set of
 * thresholds.
 */
#include "editor/ScopeFrequencyText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr double kLog10Of440 = 2.6434526764861874;
constexpr double kLog10Of2 = 0.3010299956639812;
// Twelve notes from A.
const char* const kNoteFormats[12] = {"A %d", "A#%d", "B %d", "C %d", "C#%d", "D %d",
                                      "D#%d", "E %d", "F %d", "F#%d", "G %d", "G#%d"};
}  // namespace

ScopeNote FrequencyToNote(double freq)
{
  ScopeNote note;
  std::strcpy(note.name, "---");
  std::strcpy(note.cents, "---");
  note.octave = 0;
  if (!(freq >= 10.0 && freq <= 20000.0))
    return note;

  // This is log2(freq/440) + 4: 440 Hz gives 4.0, and 261.63 Hz gives 3.25, that is octave 3 and
  // 300 cents above A.
  const double x = (std::log10(freq) - kLog10Of440) / kLog10Of2 + 4.0;
  double octave = std::floor(x);
  const double c = (x - octave) * 1200.0;
  int index = 0;
  double cents = c;
  if (c < 50.0)
  {
    index = 0;
  }
  else if (c >= 1150.0)
  {
    // Within 50 cents below the next A, the note reads as that A: 1170 cents becomes the next
    // octave's A at -30 cents.
    index = 0;
    cents = c - 1200.0;
    octave += 1.0;
  }
  else
  {
    // Rounds to the nearest semitone: 300 cents gives index 3, 'C', in the next octave, so 261.63
    // Hz reads 'C 4'.
    const int n = static_cast<int>(std::floor(c / 100.0 + 0.5) * 100.0);
    index = n / 100;
    cents = c - index * 100.0;
    // From C on the note belongs to the next octave.
    if (n >= 300)
      octave += 1.0;
  }

  note.octave = static_cast<int>(octave);
  std::snprintf(note.name, sizeof note.name, kNoteFormats[index], note.octave);
  const int k = static_cast<int>(std::floor(cents + 0.5));
  // One-digit cents get a leading space, so ' -4C' and '-20C' share a width.
  if (k < 0)
    std::snprintf(note.cents, sizeof note.cents, k > -10 ? " %dC" : "%dC", k);
  else if (k > 0)
    std::snprintf(note.cents, sizeof note.cents, k < 10 ? " +%dC" : "+%dC", k);
  else
    std::strcpy(note.cents, " +0C");
  return note;
}

int FrequencyDecimals(double freq)
{
  if (freq > 9999.0)
    return 0;
  if (freq > 999.0)
    return 1;
  if (freq > 99.0)
    return 2;
  return 3;
}

const char* FrequencyWidthSample(double freq)
{
  static const char* const kSamples[4] = {"99999", "9999.9", "999.99", "99.999"};
  return kSamples[FrequencyDecimals(freq)];
}
