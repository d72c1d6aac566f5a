// Host validation: the formats a fresh unit offers on every bus, and the
// formats it accepts and refuses as a host tries them.
#include "NubrikHost.h"

#include <limits>

namespace
{
constexpr AudioUnitScope kIn = kAudioUnitScope_Input;
constexpr AudioUnitScope kOut = kAudioUnitScope_Output;
// The format the unit offers and accepts: 32-bit float, packed, one buffer per channel.
constexpr UInt32 kFloatNonInterleaved = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked |
                                        kAudioFormatFlagIsNonInterleaved;

AudioStreamBasicDescription Format(double rate, UInt32 channels, UInt32 flags = kFloatNonInterleaved,
                                   UInt32 bits = 32, AudioFormatID id = kAudioFormatLinearPCM)
{
  // Non-interleaved buffers hold one channel each, so a frame is bits/8 bytes (4 for 32-bit);
  // interleaved frames hold every channel, e.g. 2 × 4 = 8.
  const UInt32 bytes = (flags & kAudioFormatFlagIsNonInterleaved) ? bits / 8 : bits / 8 * channels;
  // One frame per packet, so bytes per packet equal bytes per frame; the last field is the
  // reserved zero.
  return AudioStreamBasicDescription{rate, id, flags, bytes, 1, bytes, channels, bits, 0};
}

AudioStreamBasicDescription ReadFormat(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
  // Zeroed first, so a failed read returns rate 0 and no channels, which then fails the callers'
  // comparisons too.
  AudioStreamBasicDescription f{};
  UInt32 size = sizeof(f);
  // EXPECT rather than ASSERT, because the helper returns a value.
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_StreamFormat, scope, element, &f, &size), noErr);
  EXPECT_EQ(size, sizeof(f));
  return f;
}

Float64 ReadRate(AudioUnit unit)
{
  // Stays 0.0 if the read fails.
  Float64 rate = 0.0;
  UInt32 size = sizeof(rate);
  EXPECT_EQ(AudioUnitGetProperty(unit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &rate, &size),
            noErr);
  return rate;
}

// One attempted stream-format write: the bus, the format tried, the status it must return, and the
// channel count and rate the unit must report afterwards.
struct FormatCase
{
  const char* what;
  AudioUnitScope scope;
  AudioUnitElement element;
  AudioStreamBasicDescription format;
  OSStatus result;
  UInt32 channelsAfter;
  Float64 rateAfter;
};
}  // namespace

TEST_F(NubrikHost, DefaultFormatsAre44100HzStereoFloatOnEveryBus)
{
  struct Bus
  {
    AudioUnitScope scope;
    AudioUnitElement element;
  };
  // Main input, side-chain input, output and the global scope, which must also answer the
  // stream-format query.
  for (const Bus& b : {Bus{kIn, 0}, Bus{kIn, 1}, Bus{kOut, 0}, Bus{kAudioUnitScope_Global, 0}})
  {
    SCOPED_TRACE(::testing::Message() << "scope " << b.scope << " bus " << b.element);
    const AudioStreamBasicDescription f = ReadFormat(mUnit, b.scope, b.element);
    EXPECT_EQ(f.mSampleRate, 44100.0);
    EXPECT_EQ(f.mFormatID, kAudioFormatLinearPCM);
    EXPECT_EQ(f.mFormatFlags, kFloatNonInterleaved);
    EXPECT_EQ(f.mBytesPerPacket, 4u);
    EXPECT_EQ(f.mFramesPerPacket, 1u);
    EXPECT_EQ(f.mBytesPerFrame, 4u);
    EXPECT_EQ(f.mChannelsPerFrame, 2u);
    EXPECT_EQ(f.mBitsPerChannel, 32u);
  }
  // The global rate property agrees with the bus formats.
  EXPECT_EQ(ReadRate(mUnit), 44100.0);
}

TEST_F(NubrikHost, FormatsAcceptedAndRefused)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Signed-integer flags; the 32-bit integer case reuses them with 32 bits.
  const UInt32 signed16 = kAudioFormatFlagIsSignedInteger | kAudioFormatFlagIsPacked |
                          kAudioFormatFlagIsNonInterleaved;
  // A refused format returns kAudioUnitErr_InvalidProperty here, while a bad sample-rate property
  // write below returns kAudioUnitErr_InvalidPropertyValue.
  constexpr OSStatus kRefused = kAudioUnitErr_InvalidProperty;
  // A 0 Hz format is accepted but leaves the rate at 44100, while NaN, infinite and negative rates
  // are refused; every refused case must leave 2 channels and 44100 Hz.
  const FormatCase cases[] = {
      {"stereo main", kIn, 0, Format(44100, 2), noErr, 2, 44100},
      {"stereo side-chain", kIn, 1, Format(44100, 2), noErr, 2, 44100},
      {"stereo output", kOut, 0, Format(44100, 2), noErr, 2, 44100},
      {"mono main", kIn, 0, Format(44100, 1), kRefused, 2, 44100},
      {"mono output", kOut, 0, Format(44100, 1), kRefused, 2, 44100},
      {"3 channels main", kIn, 0, Format(44100, 3), kRefused, 2, 44100},
      {"3 channels output", kOut, 0, Format(44100, 3), kRefused, 2, 44100},
      {"16-bit integer", kIn, 0, Format(44100, 2, signed16, 16), kRefused, 2, 44100},
      {"32-bit integer", kIn, 0, Format(44100, 2, signed16, 32), kRefused, 2, 44100},
      {"interleaved float", kIn, 0, Format(44100, 2, kAudioFormatFlagsNativeFloatPacked), kRefused, 2, 44100},
      {"64-bit float", kIn, 0, Format(44100, 2, kFloatNonInterleaved, 64), kRefused, 2, 44100},
      {"not linear PCM", kIn, 0, Format(44100, 2, kFloatNonInterleaved, 32, NubrikFourCC("aac ")), kRefused, 2,
       44100},
      {"0 Hz keeps the rate", kIn, 0, Format(0, 2), noErr, 2, 44100},
      {"NaN Hz", kIn, 0, Format(nan, 2), kRefused, 2, 44100},
      {"infinite rate", kOut, 0, Format(inf, 2), kRefused, 2, 44100},
      {"negative rate", kIn, 0, Format(-48000, 2), kRefused, 2, 44100},
      {"48 kHz", kIn, 0, Format(48000, 2), noErr, 2, 48000},
      {"96 kHz side-chain", kIn, 1, Format(96000, 2), noErr, 2, 96000},
      {"192 kHz output", kOut, 0, Format(192000, 2), noErr, 2, 192000},
  };
  for (const FormatCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    AudioUnit unit = nullptr;
    // Each case gets a fresh unit, so an earlier case's accepted rate never carries over.
    ASSERT_EQ(OpenAComponent(mComponent, &unit), noErr);
    EXPECT_EQ(AudioUnitSetProperty(unit, kAudioUnitProperty_StreamFormat, c.scope, c.element, &c.format,
                                   sizeof(c.format)),
              c.result);
    EXPECT_EQ(ReadFormat(unit, c.scope, c.element).mChannelsPerFrame, c.channelsAfter);
    // A rate written on one bus moves the global rate and every bus: the 96 kHz side-chain case
    // must read 96000 on the main input and the output too.
    EXPECT_EQ(ReadRate(unit), c.rateAfter);
    // Every bus reports the one rate.
    EXPECT_EQ(ReadFormat(unit, kIn, 0).mSampleRate, c.rateAfter);
    EXPECT_EQ(ReadFormat(unit, kOut, 0).mSampleRate, c.rateAfter);
    EXPECT_EQ(CloseComponent(unit), noErr);
  }
}

TEST_F(NubrikHost, ARefusedFormatLeavesTheBusAsItWas)
{
  const AudioStreamBasicDescription stereo48 = Format(48000, 2);
  const AudioStreamBasicDescription mono = Format(96000, 1);
  // The first write moves the main bus to 48 kHz, so the check can tell a refused write apart from
  // a return to the defaults.
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kIn, 0, &stereo48, sizeof(stereo48)), noErr);
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kIn, 0, &mono, sizeof(mono)),
            kAudioUnitErr_InvalidProperty);
  const AudioStreamBasicDescription f = ReadFormat(mUnit, kIn, 0);
  EXPECT_EQ(f.mChannelsPerFrame, 2u);
  // The refused mono write carried 96 kHz, yet the bus took neither its channel count nor its
  // rate.
  EXPECT_EQ(f.mSampleRate, 48000.0);
  // Initialised with the main input at 48 kHz stereo, and paired with the Uninitialize below.
  EXPECT_EQ(AudioUnitInitialize(mUnit), noErr);
  // Once initialised, the side-chain takes stereo beside the stereo main input.
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_StreamFormat, kIn, 1, &stereo48, sizeof(stereo48)), noErr);
  EXPECT_EQ(AudioUnitUninitialize(mUnit), noErr);
}

TEST_F(NubrikHost, SampleRateWritesRefuseRatesThatAreNoRates)
{
  // Unlike a stream-format write, a sample-rate write of 0 Hz is refused, along with negative, NaN
  // and infinite values.
  for (Float64 bad : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()})
  {
    EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, &bad,
                                   sizeof(bad)),
              kAudioUnitErr_InvalidPropertyValue)
        << bad;
    // After each refusal the rate is still 44100.
    EXPECT_EQ(ReadRate(mUnit), 44100.0);
  }
}
