// Host validation: the information of all 120 parameters (names, ranges,
// units, flags), their value texts read both ways, and values set and read
// back at and beyond the ends of their ranges.
#include "NubrikHost.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace
{
using validation::ParamDesc;

// These are the flags every parameter must carry. The masked flags are compared with the whole
// set, so any one of them missing fails.
constexpr AudioUnitParameterOptions kAlwaysSet =
    kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
    kAudioUnitParameterFlag_HasCFNameString | kAudioUnitParameterFlag_IsHighResolution |
    kAudioUnitParameterFlag_CFNameRelease;

// The host asks for a name of the given length. TextOf copies the text into a std::string, and the
// returned CFString is then released when the unit gave one.
std::string IDName(AudioUnit unit, AudioUnitParameterID id, SInt32 length)
{
  AudioUnitParameterIDName q{id, length, nullptr};
  UInt32 size = sizeof(q);
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_ParameterIDName, kAudioUnitScope_Global, 0, &q, &size),
            noErr);
  const std::string name = TextOf(q.outName);
  if (q.outName)
    CFRelease(q.outName);
  return name;
}

// Half a unit of the last decimal the text shows.
double DisplayResolution(const std::string& text)
{
  const size_t dot = text.find('.');
  if (dot == std::string::npos)
    return 0.5;
  // Only the digits right after the dot are counted, so a unit suffix is skipped. "-3.25 dB" has
  // two decimals and gives 0.005, and "12" has no dot and gives 0.5.
  size_t decimals = 0;
  while (dot + 1 + decimals < text.size() && std::isdigit(static_cast<unsigned char>(text[dot + 1 + decimals])))
    ++decimals;
  return 0.5 * std::pow(10.0, -double(decimals));
}
}  // namespace

TEST_F(NubrikHost, EveryParameterDescribesItself)
{
  const std::vector<ParamDesc> params = validation::Parameters(mUnit);
  // The test fails at once if the count is wrong, because every check below walks this list.
  ASSERT_EQ(params.size(), validation::kParameterCount);
  std::set<std::string> names;
  for (const ParamDesc& p : params)
  {
    SCOPED_TRACE(::testing::Message() << p.mID << " " << p.mName);
    EXPECT_FALSE(p.mName.empty());
    // insert returns false in second for a name already in the set, which would mean two
    // parameters share a name.
    EXPECT_TRUE(names.insert(p.mName).second) << "the name is taken";
    EXPECT_EQ(p.mCFName, p.mName);
    // Asking for the full length must give the same name as the parameter information.
    EXPECT_EQ(IDName(mUnit, p.mID, kAudioUnitParameterName_Full), p.mName);

    EXPECT_EQ(p.mFlags & kAlwaysSet, kAlwaysSet);
    EXPECT_EQ(p.mFlags & kAudioUnitParameterFlag_NonRealTime, 0u) << "every parameter can be automated";
    EXPECT_EQ(p.mFlags & kAudioUnitParameterFlag_HasClump, 0u);
    // rfind at position 0 tests for a prefix: names starting with "Solo " must carry
    // IsElementMeta, and no other parameter may.
    const bool solo = p.mName.rfind("Solo ", 0) == 0;
    EXPECT_EQ((p.mFlags & kAudioUnitParameterFlag_IsElementMeta) != 0, solo);
    // The flag must be set exactly when the parameter has a list of value texts.
    EXPECT_EQ((p.mFlags & kAudioUnitParameterFlag_ValuesHaveStrings) != 0, !p.mValueStrings.empty());

    EXPECT_TRUE(std::isfinite(p.mMin) && std::isfinite(p.mMax));
    EXPECT_LT(p.mMin, p.mMax);
    EXPECT_GE(p.mCurrent, p.mMin);
    EXPECT_LE(p.mCurrent, p.mMax);

    switch (p.mUnit)
    {
      case kAudioUnitParameterUnit_Indexed:
      case kAudioUnitParameterUnit_Boolean:
        // One text per whole value, counted from 0.
        EXPECT_EQ(p.mMin, 0.0f);
        // OS Mode, for example, has a maximum of 2 and three texts, "Off", "2x" and "4x", as
        // checked at the end.
        EXPECT_EQ(p.mValueStrings.size(), size_t(p.mMax) + 1);
        EXPECT_TRUE(p.mUnitName.empty());
        break;
      case kAudioUnitParameterUnit_CustomUnit:
        EXPECT_FALSE(p.mUnitName.empty());
        break;
      case kAudioUnitParameterUnit_Generic:
        EXPECT_TRUE(p.mUnitName.empty());
        break;
      // Any other unit kind counts as a failure.
      default:
        ADD_FAILURE() << "unit " << p.mUnit;
    }
  }
  EXPECT_EQ(validation::Named(params, "Freq 1").mUnitName, "Hz");
  EXPECT_EQ(validation::Named(params, "Output Gain").mUnitName, "dB");
  EXPECT_EQ(validation::Named(params, "OS Mode").mValueStrings, (std::vector<std::string>{"Off", "2x", "4x"}));
}

TEST_F(NubrikHost, ParameterNamesAreCutToTheLengthAHostAsksFor)
{
  // The expected name is the prefix cut to the asked length, capped at 31 characters. So 200 gives
  // at most 31 characters, and 0 gives an empty name.
  for (const ParamDesc& p : validation::Parameters(mUnit))
    for (SInt32 length : {0, 1, 4, 31, 200})
      EXPECT_EQ(IDName(mUnit, p.mID, length), p.mName.substr(0, size_t(std::min(length, 31)))) << p.mID;
}

TEST_F(NubrikHost, ValueTextsReadBothWays)
{
  for (const ParamDesc& p : validation::Parameters(mUnit))
  {
    SCOPED_TRACE(::testing::Message() << p.mID << " " << p.mName);
    if (!p.mValueStrings.empty())
    {
      // Each text names the value it is shown for. (A continuous parameter
      // with texts has them for some values only: those are read back too.)
      for (size_t i = 0; i < p.mValueStrings.size(); ++i)
      {
        const std::string& text = p.mValueStrings[i];
        Float32 value = -1.0f;
        ASSERT_EQ(validation::ValueFromString(mUnit, p.mID, text, &value), noErr);
        EXPECT_EQ(validation::StringFromValue(mUnit, p.mID, value), text);
        // Only indexed parameters must map text i back to the value i; a continuous parameter's
        // texts only need to round-trip.
        if (p.Indexed())
        {
          EXPECT_EQ(value, Float32(i)) << text;
        }
      }
      // A text that names no value leaves the host's value as it was.
      Float32 value = 0.25f;
      // The host's value starts at 0.25, and the call must both succeed and leave it unchanged.
      EXPECT_EQ(validation::ValueFromString(mUnit, p.mID, "no such text", &value), noErr);
      EXPECT_EQ(value, 0.25f);
      continue;
    }
    for (int k = 0; k <= 8; ++k)
    {
      // Nine evenly spaced values: k = 0 gives the minimum and k = 8 the maximum.
      const Float32 v = p.mMin + (p.mMax - p.mMin) * Float32(k) / 8.0f;
      const std::string text = validation::StringFromValue(mUnit, p.mID, v);
      Float32 back = -12345.0f;
      ASSERT_EQ(validation::ValueFromString(mUnit, p.mID, text, &back), noErr);
      // The tolerance is half a shown decimal plus a tiny relative term, so "1.5" allows 0.05
      // either way.
      EXPECT_NEAR(back, v, DisplayResolution(text) + 1e-6 * std::fabs(v)) << "'" << text << "'";
    }
  }
}

TEST_F(NubrikHost, EveryParameterTakesItsEndsAndIsLimitedToThem)
{
  for (const ParamDesc& p : validation::Parameters(mUnit))
  {
    SCOPED_TRACE(::testing::Message() << p.mID << " " << p.mName);
    const Float32 span = p.mMax - p.mMin;
    // Each pair is a value to set and the value expected back. Values one span beyond either end
    // must be limited to that end.
    const Float32 tries[][2] = {{p.mMax, p.mMax}, {p.mMin, p.mMin}, {p.mMax + span, p.mMax}, {p.mMin - span, p.mMin}};
    for (const auto& t : tries)
    {
      ASSERT_EQ(validation::SetParam(mUnit, p.mID, t[0]), noErr);
      EXPECT_EQ(validation::GetParam(mUnit, p.mID), t[1]) << "set " << t[0];
    }
    // The starting value is restored so the unit is left as it was before the next parameter is
    // tested.
    ASSERT_EQ(validation::SetParam(mUnit, p.mID, p.mCurrent), noErr);
  }
  // Outside the list and outside the global scope.
  Float32 v = 0.0f;
  EXPECT_NE(AudioUnitGetParameter(mUnit, validation::kParameterCount, kAudioUnitScope_Global, 0, &v), noErr);
  EXPECT_NE(validation::SetParam(mUnit, validation::kParameterCount, 0.0f), noErr);
  // A valid ID asked for in the input scope must fail with this error in particular.
  EXPECT_EQ(AudioUnitGetParameter(mUnit, 0, kAudioUnitScope_Input, 0, &v), kAudioUnitErr_InvalidProperty);
}
