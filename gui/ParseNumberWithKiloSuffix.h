#pragma once

#include <optional>
#include <string>

// A typed number, read whole: the editor's text field and the host's --set
// take the same texts.
// - A plain decimal: "12", "-0.5", "+.5", "1.5e3" (no blank, no hexadecimal,
//   no "inf" or "nan").
// - A kilo letter (k or K) for the decimal point of thousands: "1k", "1k5",
//   "k8", "-3k2"; or after a decimal without an exponent: "1.5k". The letter
//   and an exponent never mix.
// - Either followed by the unit (any case), straight or after one blank:
//   "12kHz", "440 Hz", "1k Hz", "1 kHz" (the kilo letter then leads the
//   unit), "-3 dB".
// Anything else, and a number beyond the range of a double, gives nothing:
// a text that does not read whole is never taken for another number.
std::optional<double> ParseNumberWithKiloSuffix(const std::string& text, const std::string& unit = std::string());
