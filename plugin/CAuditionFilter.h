#pragma once

// Band-pass the user auditions the input through (Ctrl-drag in the scope),
// one section per channel.
struct CAuditionFilter
{
  struct Channel
  {
    double s1 = 0.0, s2 = 0.0;
    double width = 0.0;
    double K = 0.0;
    double a0 = 1.0;
    double c1 = 0.0, c2 = 0.0;
    double b0 = 0.0;
    double gain = 1.0;
    double w = 0.0, y = 0.0;

    double Process(double x)
    {
      w = b0 * x - c1 * s1 - c2 * s2;
      y = gain * (w - s2);
      s2 = s1;
      s1 = w;
      return y;
    }
  };

  Channel mLeft;
  Channel mRight;
  double mWidth = 0.5;
  double mFreq = 10.0;
  double mGainDb = 0.0;
  bool mActive = false;

  // Designs both channels for centre freqHz at sampleRate (the oversampled
  // rate) with the given width and linear gain; the section states stay.
  void Design(double freqHz, double width, double linearGain, double sampleRate);
  void Clear();
};
