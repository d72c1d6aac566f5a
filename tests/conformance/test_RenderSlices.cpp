// Host and plug-in validation of rendering: the largest slice a host
// announces and every smaller one, slices above it refused, the same output
// whatever the slicing, and Reset and new rates between renders.
#include "NubrikHost.h"
#include "tests/support/TestSignals.h"

namespace
{
constexpr double kRate = 44100.0;
// The largest slice sizes a host announces, smallest first; each run also renders the smaller
// ones.
constexpr UInt32 kMaxSlices[] = {64, 512, 1024, 4096};

// Six bands of every kind, the side-chain detector, the loudness matcher
// and a dry blend: most of the block process at once.
const std::vector<std::pair<std::string, Float32>> kBusySettings = {
    {"Active 1", 1},      {"Makeup 1", 6},        {"Active 2", 2},      {"Threshold 2", -30},
    {"Ratio 2", 4},       {"Attack 2", 2},        {"Release 2", 30},    {"Active 3", 1},
    {"Q 3", 3},           {"Makeup 3", -4},       {"Active 4", 2},      {"Ratio 4", 0.6f},
    {"Threshold 4", -20}, {"ChMode 4", 3},        {"Active 5", 2},      {"ExtSC 5", 2},
    {"Threshold 5", -24}, {"Active 6", 1},        {"Makeup 6", 3},      {"Pelvo Lite Mode", 1},
    {"Mix", 80},          {"Output Gain", -1.5f},
};

class RenderSlices : public NubrikHost
{
protected:
  // Both main channels are noise, so the default-settings test compares against a signal that
  // changes on every sample.
  SignalSource mMain{{testsignals::WhiteNoise(1 << 15, 11, 0.5f), testsignals::WhiteNoise(1 << 15, 12, 0.5f)}};
  SignalSource mSideChain{{testsignals::SineSweep(1 << 15, kRate, 40, 16000), testsignals::WhiteNoise(1 << 15, 13)}};

  // Renders `frames` from time 0 in the repeating pattern of slices.
  void RenderPattern(const std::vector<UInt32>& slices, size_t frames, std::vector<float>* left,
                     std::vector<float>* right)
  {
    size_t done = 0;
    for (size_t k = 0; done < frames; ++k)
    {
      // Cycles through the pattern and cuts the final slice to what remains: pattern {1000} over
      // 12288 frames gives twelve slices of 1000 and one of 288.
      const UInt32 n = UInt32(std::min<size_t>(slices[k % slices.size()], frames - done));
      // Passing n as both count and slice size makes each entry one render call; done is the
      // sample time, so consecutive slices join with no gap.
      ASSERT_EQ(RenderRun(double(done), n, n, left, right), noErr) << "slice of " << n << " at " << done;
      done += n;
    }
  }

  // The output of a fresh instance with `settings`, rendered in `slices`.
  void RenderFresh(const std::vector<std::pair<std::string, Float32>>& settings, UInt32 maxFrames,
                   const std::vector<UInt32>& slices, size_t frames, std::vector<float>* left,
                   std::vector<float>* right)
  {
    // The fixture's unit is parked and restored after the fresh instance is closed, so each call
    // starts from a new instance.
    AudioUnit saved = mUnit;
    ASSERT_EQ(OpenAComponent(mComponent, &mUnit), noErr);
    // maxFrames is announced before the settings are applied, and no slice in the pattern may
    // exceed it.
    Prepare(kRate, maxFrames, &mMain, &mSideChain);
    validation::SetNamed(mUnit, validation::Parameters(mUnit), settings);
    RenderPattern(slices, frames, left, right);
    EXPECT_EQ(CloseComponent(mUnit), noErr);
    mUnit = saved;
  }
};
}  // namespace

TEST_F(RenderSlices, EveryAnnouncedLargestSliceAndEachSmallerCountPassTheInputAtDefaults)
{
  for (UInt32 maxFrames : kMaxSlices)
  {
    SCOPED_TRACE(::testing::Message() << "largest slice " << maxFrames);
    AudioUnit unit = nullptr;
    ASSERT_EQ(OpenAComponent(mComponent, &unit), noErr);
    std::swap(unit, mUnit);
    Prepare(kRate, maxFrames, &mMain);
    // Starts with the largest size, counts of 1 and 13, one below the largest, then every smaller
    // announced size: for 512 this is {512, 1, 13, 511, 64}, 1101 frames.
    std::vector<UInt32> slices{maxFrames, 1, 13, maxFrames - 1};
    for (UInt32 smaller : kMaxSlices)
      if (smaller < maxFrames)
        slices.push_back(smaller);
    std::vector<float> left, right;
    // Summing the pattern makes RenderPattern run it exactly once.
    size_t frames = 0;
    for (UInt32 n : slices)
      frames += n;
    RenderPattern(slices, frames, &left, &right);
    // RenderRun appends to the vectors, so after the whole pattern left holds every frame.
    ASSERT_EQ(left.size(), frames);
    for (size_t i = 0; i < frames; ++i)
    {
      // At default settings the output must equal the main input sample for sample, across every
      // slice boundary.
      ASSERT_EQ(left[i], mMain.At(0, 0.0, UInt32(i))) << i;
      ASSERT_EQ(right[i], mMain.At(1, 0.0, UInt32(i))) << i;
    }

    // One frame more than announced is refused and nothing is written.
    std::vector<float> l(maxFrames + 1, 7.0f), r(maxFrames + 1, 7.0f);
    EXPECT_EQ(RenderInto(double(frames), maxFrames + 1, l.data(), r.data()), kAudioUnitErr_InvalidPropertyValue);
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](float v) { return v == 7.0f; }));
    EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](float v) { return v == 7.0f; }));
    // And the unit renders on afterwards.
    EXPECT_EQ(RenderInto(double(frames), maxFrames, l.data(), r.data()), noErr);
    std::swap(unit, mUnit);
    ASSERT_EQ(CloseComponent(unit), noErr);
  }
}

TEST_F(RenderSlices, TheOutputDoesNotDependOnTheSlicing)
{
  // 12288 frames, which is three slices of the largest size in the reference render.
  constexpr size_t kFrames = 3 * 4096;
  for (Float32 oversampling : {0.0f, 1.0f, 2.0f})
  {
    SCOPED_TRACE(::testing::Message() << "OS Mode " << oversampling);
    auto settings = kBusySettings;
    settings.emplace_back("OS Mode", oversampling);
    std::vector<float> wholeL, wholeR;
    RenderFresh(settings, 4096, {4096}, kFrames, &wholeL, &wholeR);
    // A NaN in the reference would never compare equal, so finiteness is checked before the
    // comparison.
    ASSERT_TRUE(validation::AllFinite(wholeL) && validation::AllFinite(wholeR));
    // One fixed small size, a mix including 1, 13 and the largest, and 1000, which divides neither
    // 4096 nor 12288.
    const std::vector<std::vector<UInt32>> patterns = {{64}, {512, 1024, 1, 4096, 13}, {1000}};
    for (const auto& pattern : patterns)
    {
      std::vector<float> l, r;
      RenderFresh(settings, 4096, pattern, kFrames, &l, &r);
      ASSERT_EQ(l.size(), kFrames);
      size_t firstDiff = kFrames;
      // Exact float equality: the loop stops at the first frame where either channel differs, and
      // firstDiff stays kFrames when none does.
      for (size_t i = 0; i < kFrames && firstDiff == kFrames; ++i)
        if (l[i] != wholeL[i] || r[i] != wholeR[i])
          firstDiff = i;
      // The message names the pattern by its first slice.
      EXPECT_EQ(firstDiff, kFrames) << "slices from " << pattern.front() << " differ from sample " << firstDiff;
    }
  }
}

TEST_F(RenderSlices, ResetBetweenRendersKeepsTheSettingsAndTheUnitRendering)
{
  Prepare(kRate, 512, &mMain, &mSideChain);
  const auto params = validation::Parameters(mUnit);
  validation::SetNamed(mUnit, params, kBusySettings);
  std::vector<float> left, right;
  double t = 0.0;
  // Four rounds of 2048 frames in 512-frame slices, each followed by a global Reset; t keeps
  // rising across the resets.
  for (int round = 0; round < 4; ++round)
  {
    ASSERT_EQ(RenderRun(t, 2048, 512, &left, &right), noErr);
    t += 2048;
    ASSERT_EQ(AudioUnitReset(mUnit, kAudioUnitScope_Global, 0), noErr);
  }
  // A new rate rebuilds the processing between renders.
  for (Float64 rate : {96000.0, 22050.0, kRate})
  {
    // Rates of 96000, 22050 and back to 44100 are written on the global scope between renders,
    // each followed by a 2048-frame render.
    ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate,
                                   sizeof(rate)),
              noErr);
    ASSERT_EQ(RenderRun(t, 2048, 512, &left, &right), noErr);
    t += 2048;
  }
  // left and right hold all seven runs, 14336 frames, so every round is checked.
  EXPECT_TRUE(validation::AllFinite(left) && validation::AllFinite(right));
  // Neither Reset nor the rate changes may alter a parameter: each busy setting must read back
  // exactly.
  for (const auto& s : kBusySettings)
    EXPECT_EQ(validation::GetParam(mUnit, validation::Named(params, s.first).mID), s.second) << s.first;

  // At the default settings the input still passes unchanged after a reset.
  AudioUnit plain = nullptr;
  ASSERT_EQ(OpenAComponent(mComponent, &plain), noErr);
  std::swap(plain, mUnit);
  Prepare(kRate, 512, &mMain);
  std::vector<float> l, r;
  ASSERT_EQ(RenderRun(0.0, 1024, 512, &l, &r), noErr);
  ASSERT_EQ(AudioUnitReset(mUnit, kAudioUnitScope_Global, 0), noErr);
  // Continues at 1024 after the reset, and output sample i is compared with input sample i over
  // both runs, so the reset adds no delay or gap.
  ASSERT_EQ(RenderRun(1024.0, 1024, 512, &l, &r), noErr);
  for (size_t i = 0; i < l.size(); ++i)
    ASSERT_EQ(l[i], mMain.At(0, 0.0, UInt32(i))) << i;
  std::swap(plain, mUnit);
  EXPECT_EQ(CloseComponent(plain), noErr);
}
