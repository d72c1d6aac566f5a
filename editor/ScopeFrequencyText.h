#pragma once

// Note name and cents of a frequency, counted in octaves that start at A
// (A4 = 440 Hz), as the scope's read-outs, piano keys and band menu show them.
struct ScopeNote
{
  char name[16];   // "A 4", "A#4", ...; "---" outside 10..20000 Hz
  char cents[16];  // " +0C", "+21C", " -4C", "-20C"; "---" outside 10..20000 Hz
  int octave;      // 0 outside 10..20000 Hz
};

ScopeNote FrequencyToNote(double freq);

// Decimals the scope shows a frequency with: 0 above 9999 Hz, 1 above 999,
// 2 above 99, else 3.
int FrequencyDecimals(double freq);
// The widest text of that format ("99999", "9999.9", "999.99", "99.999"),
// which sizes the read-out box.
const char* FrequencyWidthSample(double freq);
