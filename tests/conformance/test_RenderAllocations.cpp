// Plug-in validation: the block process allocates nothing. A counting
// allocator is wrapped around each render call, for settings that reach
// every part of the process.
#include "CountingAllocator.h"
#include "NubrikHost.h"
#include "tests/support/TestSignals.h"

namespace
{
using Settings = std::vector<std::pair<std::string, Float32>>;

// One parameterised run: the parameter values to apply by name, and whether the host-side bypass
// is switched on as well.
struct AllocationCase
{
  const char* name;
  Settings settings;
  bool bypass;
};

// Lets gtest print a case by its name in test output.
void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

// Switches on all six bands, each with its own type, channel mode and side-chain choice, plus the
// named global settings; only the oversampling mode is taken as an argument.
Settings AllBands(Float32 oversampling)
{
  Settings s = {{"OS Mode", oversampling}, {"Pelvo Lite Mode", 2}, {"Mix", 70}, {"Output Gain", -2}};
  for (int b = 1; b <= 6; ++b)
  {
    const std::string n = std::to_string(b);
    // The modulo patterns vary each band: band 1 gets Active 2, Type 1, ChMode 1, ExtSC 1, and
    // band 4 gets Active 1, Type 1, ChMode 4, ExtSC 0.
    s.insert(s.end(), {{"Active " + n, Float32(1 + b % 2)}, {"Type " + n, Float32(b % 3)},
                       {"ChMode " + n, Float32(b % 5)}, {"ExtSC " + n, Float32(b % 4)}, {"Threshold " + n, -40}});
  }
  return s;
}

const AllocationCase kCases[] = {
    {"Defaults", {}, false},
    {"AllBands", AllBands(0), false},
    {"AllBands2x", AllBands(1), false},
    {"AllBands4x", AllBands(2), false},
    {"SoloAndDeltaMonitor", {{"Active 2", 2}, {"Solo 2", 1}, {"Monitor", 1}, {"OS Mode", 1}}, false},
    {"AnalysersAndMeters",
     {{"Sidechain Spectrum", 1}, {"HiRes Analyzer", 1}, {"Spectrogram Mode", 2}, {"Analyzer Mode", 3},
      {"Main Meter Mode", 2}, {"Main Channel Mode", 3}, {"ExtSC 1", 2}, {"Active 1", 2}},
     false},
    {"ABOff", {{"AB", 0}, {"Active 1", 1}}, false},
    {"Bypassed", AllBands(2), true},
};

class RenderAllocations : public NubrikHost, public ::testing::WithParamInterface<AllocationCase>
{
};
}  // namespace

// Guards against a counter that sees nothing: copying the class info must register at least one
// allocation, or a zero count in the render test would prove nothing.
TEST_F(NubrikHost, TheCounterSeesTheComponentsOwnAllocations)
{
  size_t counted = 0;
  CFPropertyListRef state = nullptr;
  {
    AllocationCounter counter;
    state = validation::CopyClassInfo(mUnit);
    counted = counter.Count();
  }
  // Released after the counter's scope has closed, so only the copy is counted.
  CFRelease(state);
  EXPECT_GT(counted, 0u);
}

TEST_P(RenderAllocations, TheBlockProcessAllocatesNothing)
{
  constexpr UInt32 kSlice = 512;
  SignalSource main{{testsignals::WhiteNoise(1 << 14, 81), testsignals::SineSweep(1 << 14, 48000.0, 30, 15000)}};
  SignalSource sidechain{{testsignals::WhiteNoise(1 << 14, 82), testsignals::WhiteNoise(1 << 14, 83)}};
  Prepare(48000.0, kSlice, &main, &sidechain);
  validation::SetNamed(mUnit, validation::Parameters(mUnit), GetParam().settings);
  // Bypass is set after the settings, so the bypassed case still has all bands configured at 4x.
  if (GetParam().bypass)
  {
    ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);
  }

  // The buffers are sized before the loop, so they never grow while a counter is live.
  std::vector<float> left(kSlice), right(kSlice);
  for (int k = 0; k < 24; ++k)
  {
    OSStatus result = noErr;
    size_t counted = 0;
    {
      // The counter spans only the render call; the assertions run after it is gone, so their
      // messages are not counted.
      AllocationCounter counter;
      // Each call starts at k × 512 frames, giving 24 consecutive slices.
      result = RenderInto(double(k) * kSlice, kSlice, left.data(), right.data());
      counted = counter.Count();
    }
    ASSERT_EQ(result, noErr);
    ASSERT_EQ(counted, 0u) << "render " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, RenderAllocations, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AllocationCase>& i) { return std::string(i.param.name); });
