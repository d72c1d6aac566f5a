#pragma once

// Versions are integers 0xVVVVRRMM; the parts shown are bits 16-23, 8-15 and 0-7.
void GetVersionParts(int version, int* ver, int* maj, int* min);
// 1000 x version + 100 x major + 10 x minor (0x030205 gives 3250).
int GetDecimalVersion(int version);
// "v%d.%d.%d"; out needs 13 bytes at most.
void GetVersionStr(int version, char* out);
