#pragma once

// A typed number with an optional kilo letter standing for the decimal
// point: "1.5k" 1500, "2K" 2000, "-3k2" -3200. The first "k" (else the first
// "K") becomes the point and the result is multiplied by 1000. The leading
// number is read, the rest ignored; no number (or null) gives 0.
double ParseNumberWithKiloSuffix(const char* text);
