#pragma once

#include <string>
#include <vector>

// One entry of a cheat sheet: a named frequency band ("MUD" 250-600 Hz), or
// a piano key with its pitch range and the extent it is drawn with.
struct ScopeSheetEntry
{
  std::string name;
  std::string shortName;  // empty for piano keys
  double low = 0.0;       // Hz
  double high = 0.0;      // Hz
  bool enabled = true;
  double nominal = 0.0;   // piano keys: the key's pitch
  bool pianoKey = false;
  bool black = false;
  double drawnFrom = 0.0;  // piano keys: the key as drawn
  double drawnTo = 0.0;
};

struct ScopeCheatSheet
{
  std::string name;  // stored, never drawn
  std::vector<ScopeSheetEntry> entries;
};

// The fourteen reference charts the scope can lay over its plot: the piano
// keys, then thirteen charts of instrument and mix frequency ranges.
class ScopeCheatSheets
{
public:
  static constexpr int kNumSheets = 14;

  // Builds all fourteen sheets.
  ScopeCheatSheets();

  int Count() const { return static_cast<int>(mSheets.size()); }
  // The sheet a cheat-sheet setting selects (1 the piano keys .. 14); null
  // for 0 (off) and for values beyond the last sheet.
  const ScopeCheatSheet* ForSetting(int setting) const;
  const ScopeCheatSheet& operator[](int index) const { return mSheets[static_cast<size_t>(index)]; }

  void AddPianoKey(int sheet, const char* name, bool black, double nominal, double low, double high,
                   double drawnFrom, double drawnTo);
  void AddSheetBand(int sheet, const char* name, const char* shortName, double low, double high);

private:
  int AddSheet(const char* name);

  std::vector<ScopeCheatSheet> mSheets;
};
