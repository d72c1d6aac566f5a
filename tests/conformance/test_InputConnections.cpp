// Host validation of the inputs: render callbacks on the main and the
// side-chain bus, an upstream unit connected in front, disconnection, and
// the render notifications around each render.
#include "NubrikHost.h"
#include "tests/support/TestSignals.h"

namespace
{
constexpr UInt32 kSlice = 512;

class InputConnections : public NubrikHost
{
protected:
  OSStatus Connect(AudioUnit unit, AudioUnit source, UInt32 destBus)
  {
    const AudioUnitConnection c{source, 0, destBus};
    return AudioUnitSetProperty(unit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, destBus, &c,
                                sizeof(c));
  }
};
}  // namespace

TEST_F(InputConnections, EachBusCallbackIsPulledOncePerTimeStamp)
{
  InputSource main(2, 1 << 14, 21);
  InputSource sidechain(2, 1 << 14, 22);
  ASSERT_EQ(SetFormat(kAudioUnitScope_Input, 1, 2), noErr);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(Feed(1, &sidechain), noErr);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  std::vector<std::vector<float>> out;
  for (int block = 0; block < 4; ++block)
  {
    ASSERT_EQ(Render(block * double(kSlice), kSlice, &out), noErr);
    // A second render of the same time stamp reuses what was pulled.
    ASSERT_EQ(Render(block * double(kSlice), kSlice, &out), noErr);
  }
  EXPECT_EQ(main.mCalls, 4);
  EXPECT_EQ(sidechain.mCalls, 4);
  EXPECT_EQ(main.mBuses, std::vector<UInt32>(4, 0u));
  EXPECT_EQ(sidechain.mBuses, std::vector<UInt32>(4, 1u));
}

TEST_F(InputConnections, TheSideChainReachesABandKeyedOnIt)
{
  // A band that cuts only while its side-chain detector hears something.
  const auto keyed = [&](SignalSource* sidechain, std::vector<float>* left) {
    AudioUnit unit = nullptr;
    ASSERT_EQ(OpenAComponent(mComponent, &unit), noErr);
    std::swap(unit, mUnit);
    SignalSource main{{testsignals::WhiteNoise(1 << 14, 31, 0.25f), testsignals::WhiteNoise(1 << 14, 32, 0.25f)}};
    Prepare(44100.0, kSlice, &main, sidechain);
    validation::SetNamed(mUnit, validation::Parameters(mUnit),
                         {{"Active 3", 2}, {"ExtSC 3", 3}, {"Threshold 3", -40}, {"Ratio 3", 10}, {"Range 3", -30}});
    std::vector<float> right;
    ASSERT_EQ(RenderRun(0.0, 8 * kSlice, kSlice, left, &right), noErr);
    std::swap(unit, mUnit);
    EXPECT_EQ(CloseComponent(unit), noErr);
  };
  SignalSource loud{{testsignals::SineSweep(1 << 14, 44100.0, 100, 10000), testsignals::WhiteNoise(1 << 14, 33)}};
  SignalSource quiet{{testsignals::Silence(1 << 14), testsignals::Silence(1 << 14)}};
  std::vector<float> withKey, withoutKey;
  keyed(&loud, &withKey);
  keyed(&quiet, &withoutKey);
  ASSERT_EQ(withKey.size(), withoutKey.size());
  double keyedEnergy = 0.0, plainEnergy = 0.0;
  for (size_t i = withKey.size() / 2; i < withKey.size(); ++i)
  {
    keyedEnergy += double(withKey[i]) * withKey[i];
    plainEnergy += double(withoutKey[i]) * withoutKey[i];
  }
  // The keyed band cuts: clearly less energy than with a silent key.
  EXPECT_LT(keyedEnergy, 0.9 * plainEnergy);
}

TEST_F(InputConnections, AnUpstreamUnitFeedsTheInputAndDisconnectsToSilence)
{
  SignalSource source{{testsignals::WhiteNoise(1 << 14, 41), testsignals::SineSweep(1 << 14, 44100.0, 20, 20000)}};
  AudioUnit upstream = nullptr;
  ASSERT_EQ(OpenAComponent(mComponent, &upstream), noErr);
  std::swap(upstream, mUnit);
  Prepare(44100.0, kSlice, &source);
  std::swap(upstream, mUnit);

  ASSERT_EQ(Connect(mUnit, upstream, 0), noErr);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  // Two units at their defaults in a row pass the source unchanged.
  std::vector<float> left, right;
  ASSERT_EQ(RenderRun(0.0, 4 * kSlice, kSlice, &left, &right), noErr);
  for (size_t i = 0; i < left.size(); ++i)
  {
    ASSERT_EQ(left[i], source.At(0, 0.0, UInt32(i))) << i;
    ASSERT_EQ(right[i], source.At(1, 0.0, UInt32(i))) << i;
  }

  // A connection without a source leaves the bus unfed: silence.
  ASSERT_EQ(Connect(mUnit, nullptr, 0), noErr);
  std::vector<float> l2, r2;
  ASSERT_EQ(RenderRun(4.0 * kSlice, kSlice, kSlice, &l2, &r2), noErr);
  EXPECT_TRUE(std::all_of(l2.begin(), l2.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(std::all_of(r2.begin(), r2.end(), [](float v) { return v == 0.0f; }));

  // A unit is never its own source.
  EXPECT_EQ(Connect(mUnit, mUnit, 0), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(CloseComponent(upstream), noErr);
}

TEST_F(InputConnections, RenderNotificationsComeBeforeAndAfterEachRender)
{
  SignalSource main{{testsignals::WhiteNoise(1 << 12, 51)}};
  Prepare(44100.0, kSlice, &main);
  NotifyLog log;
  ASSERT_EQ(AudioUnitAddRenderNotify(mUnit, &NotifyLog::Proc, &log), noErr);
  std::vector<float> left, right;
  ASSERT_EQ(RenderRun(0.0, 3 * kSlice, kSlice, &left, &right), noErr);
  const std::vector<AudioUnitRenderActionFlags> expected = {
      kAudioUnitRenderAction_PreRender, kAudioUnitRenderAction_PostRender, kAudioUnitRenderAction_PreRender,
      kAudioUnitRenderAction_PostRender, kAudioUnitRenderAction_PreRender, kAudioUnitRenderAction_PostRender};
  EXPECT_EQ(log.mFlags, expected);
  ASSERT_EQ(AudioUnitRemoveRenderNotify(mUnit, &NotifyLog::Proc, &log), noErr);
  ASSERT_EQ(RenderRun(3.0 * kSlice, kSlice, kSlice, &left, &right), noErr);
  EXPECT_EQ(log.mFlags.size(), expected.size());
}
