// Host validation, first phase: the component is found by its description,
// answers its version and the selectors it implements, and opens,
// initialises and closes. The times are reported, never asserted.
#include "NubrikHost.h"

#include <chrono>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a round cannot skew a reading; the
// double millisecond duration keeps fractions, e.g. 1.25 ms rather than 1.
double MillisecondsSince(Clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Looks the component up only by its description. NubrikUnit's result is discarded; the call just
// comes before the search.
Component FindNubrik()
{
  NubrikUnit();
  ComponentDescription looking = NubrikDescription();
  return FindNextComponent(nullptr, &looking);
}
}  // namespace

TEST(ComponentIdentity, FoundOnceByItsDescriptionAsAnEffect)
{
  const Component c = FindNubrik();
  ASSERT_NE(c, nullptr);
  ComponentDescription exact = NubrikDescription();
  // The exact description must match a single registration; if the component were registered
  // twice, this would count 2.
  EXPECT_EQ(CountComponents(&exact), 1);

  ComponentDescription desc{};
  ASSERT_EQ(GetComponentInfo(c, &desc, nullptr, nullptr, nullptr), noErr);
  EXPECT_EQ(desc.componentType, NubrikFourCC("aufx"));
  EXPECT_EQ(desc.componentSubType, NubrikFourCC("Zq58"));
  EXPECT_EQ(desc.componentManufacturer, NubrikFourCC("Zqmv"));

  // A host listing every effect finds it among them.
  ComponentDescription effects{kAudioUnitType_Effect, 0, 0, 0, 0};
  // Zero subtype, manufacturer and flags act as wildcards, so the search walks every effect. The
  // flag stays true once the component is seen, and the loop still runs to the end of the list.
  bool listed = false;
  for (Component it = FindNextComponent(nullptr, &effects); it; it = FindNextComponent(it, &effects))
    listed = listed || it == c;
  EXPECT_TRUE(listed);
}

TEST_F(NubrikHost, VersionIsTheSameIntegerThroughTheSelectorAndTheState)
{
  // The selector's answer is a long, so the version constant is widened before the comparison.
  EXPECT_EQ(GetComponentVersion(mUnit), long(kNubrikVersion));
  CFPropertyListRef state = validation::CopyClassInfo(mUnit);
  ASSERT_NE(state, nullptr);
  // The class-info dictionary carries the version under the "version" key as a CFNumber. The key
  // is created here, so it is released after the lookup.
  CFStringRef key = CFStringCreateWithCString(nullptr, "version", kCFStringEncodingUTF8);
  const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), key));
  SInt32 version = 0;
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(CFNumberGetValue(number, kCFNumberSInt32Type, &version));
  EXPECT_EQ(version, SInt32(kNubrikVersion));
  CFRelease(key);
  CFRelease(state);
}

TEST_F(NubrikHost, CanDoNamesTheImplementedSelectors)
{
  // Each of these selectors must report 1.
  const SInt16 implemented[] = {kAudioUnitInitializeSelect,          kAudioUnitUninitializeSelect,
                                kAudioUnitGetPropertyInfoSelect,     kAudioUnitGetPropertySelect,
                                kAudioUnitSetPropertySelect,         kAudioUnitGetParameterSelect,
                                kAudioUnitSetParameterSelect,        kAudioUnitResetSelect,
                                kAudioUnitAddPropertyListenerSelect, kAudioUnitRemovePropertyListenerSelect,
                                kAudioUnitRenderSelect,              kAudioUnitAddRenderNotifySelect,
                                kAudioUnitRemoveRenderNotifySelect,  kAudioUnitScheduleParametersSelect};
  for (SInt16 s : implemented)
    EXPECT_EQ(ComponentFunctionImplemented(mUnit, s), 1) << s;
  // Each of these selectors must report 0.
  const SInt16 notListed[] = {8, 12, 13, kAudioUnitRemovePropertyListenerWithUserDataSelect, kComponentOpenSelect,
                              kMusicDeviceMIDIEventSelect};
  for (SInt16 s : notListed)
    EXPECT_EQ(ComponentFunctionImplemented(mUnit, s), 0) << s;
}

TEST(ComponentIdentity, OpenInitialiseAndCloseTimesAreReported)
{
  const Component c = FindNubrik();
  ASSERT_NE(c, nullptr);
  // The first open is summed apart from the others, so the mean of later opens divides by kRounds
  // - 1 = 4.
  constexpr int kRounds = 5;
  double open = 0.0, init = 0.0, uninit = 0.0, close = 0.0, firstOpen = 0.0;
  for (int i = 0; i < kRounds; ++i)
  {
    AudioUnit unit = nullptr;
    Clock::time_point t = Clock::now();
    ASSERT_EQ(OpenAComponent(c, &unit), noErr);
    const double o = MillisecondsSince(t);
    (i == 0 ? firstOpen : open) += o;
    t = Clock::now();
    ASSERT_EQ(AudioUnitInitialize(unit), noErr);
    init += MillisecondsSince(t);
    t = Clock::now();
    ASSERT_EQ(AudioUnitUninitialize(unit), noErr);
    uninit += MillisecondsSince(t);
    t = Clock::now();
    ASSERT_EQ(CloseComponent(unit), noErr);
    close += MillisecondsSince(t);
  }
  // open holds only rounds 1 to 4. For example, opens of 0.4, 0.5, 0.6 and 0.5 ms give 2.0 / 4 =
  // 0.50 ms.
  const double later = open / (kRounds - 1);
  // The times go to standard output and into the test's recorded properties; nothing here can fail
  // on a slow step.
  std::printf("[ timings  ] open %.2f ms first, %.2f ms after; initialize %.2f ms; uninitialize %.2f ms; close "
              "%.2f ms (means of %d)\n",
              firstOpen, later, init / kRounds, uninit / kRounds, close / kRounds, kRounds);
  ::testing::Test::RecordProperty("open_first_ms", std::to_string(firstOpen));
  ::testing::Test::RecordProperty("open_ms", std::to_string(later));
  ::testing::Test::RecordProperty("initialize_ms", std::to_string(init / kRounds));
  ::testing::Test::RecordProperty("close_ms", std::to_string(close / kRounds));
}
