// The over LED stepped a run of frames at a time against the plain
// per-frame steps of its formulas.
#include "plugin/OverLedState.h"
#include "tests/support/Noise.h"
#include "tests/support/ReferenceMeters.h"

#include <gtest/gtest.h>

namespace
{
OverLedState MakeLed(const ReferenceOverLed& ref)
{
  OverLedState led;
  led.mAttackCoeff = ref.attack;
  led.mReleaseCoeff = ref.release;
  led.mHoldLength = ref.hold;
  return led;
}
}  // namespace

// Runs of every length at levels below, at and above full scale: overs that
// light it, runs inside and across the hold, releases towards 0 and towards
// a lit target, and overs while it falls. A short hold and a fast release
// make every phase change many times.
TEST(OverLedState, RunsStepAsFrameByFrame)
{
  struct Setting
  {
    double attack, release;
    int hold;
  };
  const Setting settings[] = {{0.0, 0.5, 7}, {0.0, 0.9, 0}, {0.25, 0.99, 40}};
  for (const Setting& s : settings)
  {
    SCOPED_TRACE(::testing::Message() << "attack " << s.attack << ", release " << s.release << ", hold " << s.hold);
    ReferenceOverLed ref;
    ref.attack = s.attack;
    ref.release = s.release;
    ref.hold = s.hold;
    OverLedState led = MakeLed(ref);
    NoiseGenerator noise(99);
    for (int run = 0; run < 3000; ++run)
    {
      const double pick = noise.Next();
      const double level = pick > 0.6 ? 1.5 : pick > 0.5 ? 1.0 : 0.5 * (pick + 1.0);
      const int frames = 1 + static_cast<int>((noise.Next() + 1.0) * 30.0);
      led.StepRun(level, frames);
      for (int i = 0; i < frames; ++i)
        ref.Step(level);
      ASSERT_EQ(led.mValue, ref.value) << "run " << run;
      ASSERT_EQ(led.mPhase, ref.phase) << "run " << run;
      if (ref.phase == 1)
      {
        ASSERT_EQ(led.mHoldCounter, ref.counter) << "run " << run;
      }
    }
  }
}

// The main meters' setting: one over lights the LED for 3 s, then it falls
// by a factor of 10 in 0.1 s, whatever the runs it is stepped in.
TEST(OverLedState, MainMeterLedHoldsThreeSecondsThenFalls)
{
  const double fs = 48000.0;
  ReferenceOverLed ref = ReferenceOverLed::MainMeter(fs);
  OverLedState led = MakeLed(ref);
  led.StepRun(2.0, 1);
  led.StepRun(0.5, 144000);
  EXPECT_EQ(led.mValue, 1.0);
  led.StepRun(0.5, 4800);
  EXPECT_NEAR(led.mValue, 0.1, 1e-9);
}
