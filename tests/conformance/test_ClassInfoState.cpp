// Host and plug-in validation of the class-info state: what one instance
// saves, a new instance restores, and saves again identically, byte for byte.
#include "NubrikHost.h"

namespace
{
using validation::CopyClassInfo;
using validation::SetClassInfo;
using validation::StateData;

class ClassInfoState : public NubrikHost
{
protected:
  AudioUnit OpenAnother()
  {
    AudioUnit unit = nullptr;
    EXPECT_EQ(OpenAComponent(mComponent, &unit), noErr);
    return unit;
  }

  // Saves from `from`, restores into `into` and saves again: both states
  // must be the same dictionary with the same bytes.
  void ExpectRoundTrip(AudioUnit from, AudioUnit into)
  {
    CFPropertyListRef saved = CopyClassInfo(from);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(StateData(saved).empty());
    ASSERT_EQ(SetClassInfo(into, saved), noErr);
    CFPropertyListRef again = CopyClassInfo(into);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(StateData(again), StateData(saved));
    EXPECT_TRUE(CFEqual(again, saved));
    CFRelease(again);
    CFRelease(saved);
  }
};
}  // namespace

TEST_F(ClassInfoState, SavedStateRestoresIntoANewInstanceAndSavesIdentically)
{
  const std::vector<validation::ParamDesc> params = validation::Parameters(mUnit);
  std::mt19937 rng(2201);
  ASSERT_TRUE(validation::SetRandomParameters(mUnit, params, rng));

  AudioUnit other = OpenAnother();
  ASSERT_NE(other, nullptr);
  ExpectRoundTrip(mUnit, other);
  // The values arrive as the state's text carries them: six decimals.
  for (const auto& p : params)
  {
    const Float32 want = validation::GetParam(mUnit, p.mID);
    EXPECT_NEAR(validation::GetParam(other, p.mID), want, 5e-7 + 1e-7 * std::fabs(want)) << p.mName;
  }
  // Reading the state changes nothing.
  CFPropertyListRef first = CopyClassInfo(mUnit);
  CFPropertyListRef second = CopyClassInfo(mUnit);
  EXPECT_TRUE(CFEqual(first, second));
  CFRelease(first);
  CFRelease(second);
  EXPECT_EQ(CloseComponent(other), noErr);
}

TEST_F(ClassInfoState, RoundTripsAreByteIdenticalForRandomSettings)
{
  const std::vector<validation::ParamDesc> params = validation::Parameters(mUnit);
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u})
  {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    ASSERT_TRUE(validation::SetRandomParameters(mUnit, params, rng));
    ExpectRoundTrip(mUnit, mUnit);
    AudioUnit fresh = OpenAnother();
    ExpectRoundTrip(mUnit, fresh);
    // And on from the restored instance to a third.
    AudioUnit third = OpenAnother();
    ExpectRoundTrip(fresh, third);
    EXPECT_EQ(CloseComponent(third), noErr);
    EXPECT_EQ(CloseComponent(fresh), noErr);
  }
}

TEST_F(ClassInfoState, TheChosenFactoryPresetTravelsWithTheState)
{
  const AUPreset presence{1, nullptr};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &presence,
                                 sizeof(presence)),
            noErr);
  AudioUnit other = OpenAnother();
  ExpectRoundTrip(mUnit, other);
  AUPreset current{-1, nullptr};
  UInt32 size = sizeof(current);
  ASSERT_EQ(AudioUnitGetProperty(other, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &current, &size),
            noErr);
  EXPECT_EQ(current.presetNumber, 1);
  EXPECT_EQ(TextOf(current.presetName), "Presence");
  CFRelease(current.presetName);
  EXPECT_EQ(CloseComponent(other), noErr);
}
