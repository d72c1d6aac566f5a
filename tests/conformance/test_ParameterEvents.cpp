// Host and plug-in validation of parameter changes while rendering:
// immediate events apply before the next render and ramped ones are ignored;
// parameters automated every 32 samples keep the output finite.
#include "NubrikHost.h"
#include "tests/support/TestSignals.h"

namespace
{
// The event is zeroed first, then given global scope and buffer offset 0, so its value is due at
// the start of the next render.
AudioUnitParameterEvent Immediate(AudioUnitParameterID id, Float32 value)
{
  AudioUnitParameterEvent e{};
  e.scope = kAudioUnitScope_Global;
  e.parameter = id;
  e.eventType = kParameterEvent_Immediate;
  e.eventValues.immediate.bufferOffset = 0;
  e.eventValues.immediate.value = value;
  return e;
}

// The ramp starts at offset 0 and runs for the given frames; the test below expects the unit to
// ignore events of this type.
AudioUnitParameterEvent Ramped(AudioUnitParameterID id, Float32 from, Float32 to, UInt32 frames)
{
  AudioUnitParameterEvent e{};
  e.scope = kAudioUnitScope_Global;
  e.parameter = id;
  e.eventType = kParameterEvent_Ramped;
  e.eventValues.ramp.startBufferOffset = 0;
  e.eventValues.ramp.durationInFrames = frames;
  e.eventValues.ramp.startValue = from;
  e.eventValues.ramp.endValue = to;
  return e;
}
}  // namespace

TEST_F(NubrikHost, ImmediateEventsApplyBeforeTheNextRenderAndRampedOnesAreIgnored)
{
  constexpr UInt32 kSlice = 256;
  SignalSource main{{testsignals::WhiteNoise(1 << 14, 61, 0.5f), testsignals::WhiteNoise(1 << 14, 62, 0.5f)}};
  Prepare(44100.0, kSlice, &main);
  const auto params = validation::Parameters(mUnit);
  const AudioUnitParameterID gain = validation::Named(params, "Output Gain").mID;
  const AudioUnitParameterID mix = validation::Named(params, "Mix").mID;

  const Float32 gainsDb[] = {-6.0f, 0.0f, -12.5f, 3.0f, -48.0f, 0.0f};
  std::vector<float> left(kSlice), right(kSlice);
  double t = 0.0;
  for (Float32 db : gainsDb)
  {
    // Each list wraps the immediate gain in ramps on mix and on gain. If either ramp were applied,
    // mix would read 0 rather than 100, or gain would read 0 or 48 rather than db, and the checks
    // that follow would fail.
    const AudioUnitParameterEvent events[] = {Ramped(mix, 100.0f, 0.0f, kSlice), Immediate(gain, db),
                                              Ramped(gain, 0.0f, 48.0f, kSlice)};
    ASSERT_EQ(AudioUnitScheduleParameters(mUnit, events, 3), noErr);
    // The value is read right after scheduling and before any render, so it must already be
    // visible to the host.
    EXPECT_EQ(validation::GetParam(mUnit, gain), db);
    EXPECT_EQ(validation::GetParam(mUnit, mix), 100.0f);
    ASSERT_EQ(RenderInto(t, kSlice, left.data(), right.data()), noErr);
    // At the defaults the output is the input times the output gain.
    const double g = std::pow(10.0, double(db) / 20.0);
    for (UInt32 i = 0; i < kSlice; ++i)
    {
      const double in = main.At(0, t, i);
      // The bound is relative (1e-6 of the expected sample) plus 1e-30, so a zero input sample
      // still has a nonzero bound. For -6 dB, g is about 0.501.
      ASSERT_NEAR(left[i], in * g, 1e-6 * std::fabs(in * g) + 1e-30) << db << " dB, frame " << i;
    }
    // t advances by the slice so that main.At reads the same frames the unit just rendered.
    t += kSlice;
  }

  // An event the unit refuses ends the list with its error.
  const AudioUnitParameterEvent refused[] = {Immediate(gain, -3.0f), Immediate(validation::kParameterCount, 1.0f),
                                             Immediate(gain, -9.0f)};
  // The middle event uses validation::kParameterCount as an ID, which the last test below also
  // expects the unit to refuse.
  EXPECT_NE(AudioUnitScheduleParameters(mUnit, refused, 3), noErr);
  // The first event is applied before the refusal and the third never is, so gain reads -3 and not
  // -9.
  EXPECT_EQ(validation::GetParam(mUnit, gain), -3.0f);
}

TEST_F(NubrikHost, ParametersAutomatedEvery32SamplesKeepTheOutputFinite)
{
  constexpr UInt32 kSlice = 32;
  // Integer division gives 1378 slices of 32 frames, which is 44096 frames.
  constexpr int kSlices = 44100 / kSlice;  // about a second
  SignalSource main{{testsignals::WhiteNoise(1 << 15, 71), testsignals::SineSweep(1 << 15, 44100.0, 20, 20000)}};
  SignalSource sidechain{{testsignals::WhiteNoise(1 << 15, 72), testsignals::Impulse(1 << 15, 100)}};
  // The maximum of 512 frames is well above the 32-frame slices rendered below.
  Prepare(44100.0, 512, &main, &sidechain);
  const auto params = validation::Parameters(mUnit);
  // Every band on, so that most automation is heard.
  for (int b = 1; b <= 6; ++b)
    validation::SetNamed(mUnit, params, {{"Active " + std::to_string(b), Float32(1 + b % 2)}});

  // The fixed seed repeats the same parameters and values on every run, so the failure message for
  // a slice always names the same change.
  std::mt19937 rng(3201);
  std::uniform_int_distribution<size_t> which(0, params.size() - 1);
  std::vector<float> left(kSlice), right(kSlice);
  for (int k = 0; k < kSlices; ++k)
  {
    const validation::ParamDesc& p = params[which(rng)];
    const Float32 v = validation::RandomValue(p, rng);
    // Odd slices set the parameter directly and even slices schedule an immediate event, so both
    // paths alternate through the run.
    if (k % 2)
    {
      ASSERT_EQ(validation::SetParam(mUnit, p.mID, v), noErr);
    }
    else
    {
      const AudioUnitParameterEvent e = Immediate(p.mID, v);
      ASSERT_EQ(AudioUnitScheduleParameters(mUnit, &e, 1), noErr);
    }
    // Time stamps follow on without gaps, k times 32.
    ASSERT_EQ(RenderInto(double(k) * kSlice, kSlice, left.data(), right.data()), noErr) << "slice " << k;
    ASSERT_TRUE(validation::AllFinite(left) && validation::AllFinite(right))
        << "slice " << k << " after " << p.mName << " = " << v;
  }
}
