#include "plugin/CAuditionFilter.h"

#include "dsp/DspMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

void CAuditionFilter::Design(double freqHz, double width, double linearGain, double sampleRate)
{
  // Above Nyquist tan() turns negative and the section unstable: at base
  // rates below 44.1 kHz the 22 kHz ceiling of the gesture lies there.
  const double f = std::min(freqHz, dspmath::kMaxDesignFraction * sampleRate);
  for (Channel* ch : {&mLeft, &mRight})
  {
    const double K = 1.0 / std::tan(dspmath::kPi * f / sampleRate);
    const double a0 = (width + K) * K + 1.0;
    ch->width = width;
    ch->K = K;
    ch->a0 = a0;
    ch->c1 = 2.0 * (1.0 - K * K) / a0;
    ch->c2 = ((K - width) * K + 1.0) / a0;
    ch->b0 = width * K / a0;
    ch->gain = linearGain;
  }
}

void CAuditionFilter::Clear()
{
  for (Channel* ch : {&mLeft, &mRight})
  {
    ch->s1 = ch->s2 = 0.0;
    ch->w = ch->y = 0.0;
  }
}
