#pragma once

// Constants shared by the equaliser's filters and gain stages.
namespace dspmath
{
inline constexpr double kPi = 3.14159265358979323846;
// gain = exp(dB * kDbToGain), dB = kGainToDb * ln(gain)
inline constexpr double kDbToGain = 0.11512925464970228;
inline constexpr double kGainToDb = 8.685889638065037;
// A = exp(dB * kDbToShelfA) is the cookbook's 10^(dB / 40)
inline constexpr double kDbToShelfA = 0.05756462732485114;
// Added to inputs and outputs to keep recursions out of denormal numbers.
inline constexpr double kAntiDenormal = 1e-24;
// Highest design frequency as a fraction of the sample rate; above Nyquist the
// designs turn unstable.
inline constexpr double kMaxDesignFraction = 0.49;
}  // namespace dspmath
