// Plug-in validation: for seeded random settings of all 120 parameters
// (oversampling and the side-chain detectors among them), white noise, a
// sine sweep, silence and an impulse come out finite at 44.1, 48, 96 and
// 192 kHz.
#include "NubrikHost.h"
#include "tests/support/TestSignals.h"

#include <functional>
#include <sstream>

namespace
{
// Frames per render call, and also the largest slice announced to Prepare.
constexpr UInt32 kSlice = 1024;
// Each random setting renders 6 × 1024 = 6144 frames, which is six render calls of kSlice.
constexpr size_t kFramesPerSetting = 6 * kSlice;
constexpr int kSettingsPerSignal = 6;
// 2^15 = 32768 samples per generated channel.
constexpr size_t kSignalLength = 1 << 15;

// A named generator whose make takes the rate and a seed and returns one channel.
struct Signal
{
  const char* name;
  std::function<std::vector<float>(double rate, uint32_t seed)> make;
};

const Signal kSignals[] = {
    {"white noise", [](double, uint32_t seed) { return testsignals::WhiteNoise(kSignalLength, seed); }},
    {"sine sweep", [](double rate, uint32_t) { return testsignals::SineSweep(kSignalLength, rate, 10, rate / 2); }},
    {"silence", [](double, uint32_t) { return testsignals::Silence(kSignalLength); }},
    {"impulse", [](double, uint32_t seed) { return testsignals::Impulse(kSignalLength, seed % 1000); }},
};

// Reads each parameter back from the unit, so the failure message shows the values the unit holds
// after the random draw and the OS Mode override.
std::string Describe(AudioUnit unit, const std::vector<validation::ParamDesc>& params)
{
  std::ostringstream s;
  for (const auto& p : params)
    s << p.mName << "=" << validation::GetParam(unit, p.mID) << "; ";
  return s.str();
}

class RandomSweep : public NubrikHost, public ::testing::WithParamInterface<double>
{
};
}  // namespace

TEST_P(RandomSweep, OutputStaysFiniteForRandomSettings)
{
  const double rate = GetParam();
  // Seeds come from the rate, so each rate draws its own settings yet reruns identically, e.g.
  // 44100 at 44.1 kHz.
  uint32_t seed = uint32_t(rate);
  for (const Signal& signal : kSignals)
  {
    SCOPED_TRACE(signal.name);
    AudioUnit unit = nullptr;
    ASSERT_EQ(OpenAComponent(mComponent, &unit), noErr);
    // Swapping the fresh instance into mUnit lets the fixture's helpers drive it; the swap back
    // below restores the fixture's own unit before the fresh one is closed.
    std::swap(unit, mUnit);
    SignalSource main{{signal.make(rate, seed + 1), signal.make(rate, seed + 2)}};
    // The side-chain's left channel is white noise for every signal, so the detectors see a live
    // key even when the main input is silence.
    SignalSource sidechain{{testsignals::WhiteNoise(kSignalLength, seed + 3), signal.make(rate, seed + 4)}};
    Prepare(rate, kSlice, &main, &sidechain);
    const auto params = validation::Parameters(mUnit);
    std::mt19937 rng(seed);
    // t carries on across settings, so each render continues the timeline instead of restarting at
    // zero.
    double t = 0.0;
    for (int setting = 0; setting < kSettingsPerSignal; ++setting)
    {
      ASSERT_TRUE(validation::SetRandomParameters(mUnit, params, rng));
      // Every oversampling factor at every rate, whatever the draw.
      validation::SetNamed(mUnit, params, {{"OS Mode", Float32(setting % 3)}});
      std::vector<float> left, right;
      ASSERT_EQ(RenderRun(t, kFramesPerSetting, kSlice, &left, &right), noErr);
      t += kFramesPerSetting;
      ASSERT_TRUE(validation::AllFinite(left) && validation::AllFinite(right))
          << "seed " << seed << ", setting " << setting << ": " << Describe(mUnit, params);
    }
    std::swap(unit, mUnit);
    ASSERT_EQ(CloseComponent(unit), noErr);
    // Steps the seed per signal: at 44.1 kHz the four signals use 44100, 44117, 44134 and 44151.
    seed += 17;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, RandomSweep, ::testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                           // Names each instance after its rate, e.g. 192000.0 becomes "192000Hz".
                           return std::to_string(int(i.param)) + "Hz";
                         });
