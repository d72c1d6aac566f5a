/*
 * Works out, frame by frame, the gain that brings the output's smoothed power to that of the
 * delayed input, within 12 dB either way. Init sets the mode, the envelope time and the delay;
 * ApplyBlock then calls GetGain once per frame.
 */
#include "plugin/CLoudnessMatch.h"

#include <algorithm>
#include <cmath>

namespace
{
const double kMinGain = std::pow(10.0, -12.0 / 20.0);
const double kMaxGain = std::pow(10.0, 12.0 / 20.0);
}  // namespace

void CLoudnessMatch::Init(int mode, int delaySamples, double sampleRate)
{
  mMode = mode;
  const double t = mode == 1 ? 0.6 : mode == 2 ? 3.0 : 0.3;
  const double n = t * sampleRate;
  // After n samples, a steady input leaves a tenth of the envelope's gap; a rate of 0 gives c = 0,
  // so the envelope just follows its input.
  const double c = n > 0.0 ? std::pow(10.0, -1.0 / n) : 0.0;
  mInput = Envelope{c, c, 0.0};
  mOutput = Envelope{c, c, 0.0};

  const int delay = std::max(delaySamples, 0);
  mDelay.Init(std::max(1, delay));
  mDelay.SetLength(delay);
}

double CLoudnessMatch::GetGain(double inL, double inR, double outL, double outR)
{
  if (mMode == 0)
    return 1.0;

  const double pIn = mDelay.Process(inL * inL + inR * inR);
  const double sIn = mInput.Process(std::fabs(pIn));
  const double sOut = mOutput.Process(std::fabs(outL * outL + outR * outR));

  const double d = mLevelFactor * std::log(std::sqrt(sIn)) - mLevelFactor * std::log(std::sqrt(sOut));
  if (d < -12.0)
    return kMinGain;
  if (d > 12.0)
    return kMaxGain;
  // When both powers are 0, log 0 minus log 0 is NaN, which passes both limits above. When only
  // one is 0, d is infinite and a limit gain is returned.
  if (std::isnan(d))  // both envelopes silent
    return 0.0;
  // Turns d into a linear gain with ln 10 / 20: an input power 4 times the output's gives d =
  // 8.656 × ln 2 = 6.0 and a gain of about 1.995.
  return std::exp(d * 0.11512925464970228);
}

void CLoudnessMatch::ApplyBlock(const double* inL, const double* inR, double* outL, double* outR, int n)
{
  if (mMode == 0)
    return;
  for (int i = 0; i < n; ++i)
  {
    const double g = GetGain(inL[i], inR ? inR[i] : 0.0, outL[i], outR ? outR[i] : 0.0);
    outL[i] *= g;
    if (outR)
      outR[i] *= g;
  }
}
