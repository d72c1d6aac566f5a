// The render path as a host drives it, for any unit on IPlugAU.
#include "tests/support/AUHost.h"

namespace
{
// Block length in frames. Render times advance by it, so block 3 starts at sample 192.
constexpr UInt32 kFrames = 64;

// Two input callbacks that fail. Proc returns -1234, which a render must pass back unchanged.
// Empty reports success but clears the first buffer's data pointer.
struct FailingSource
{
  static OSStatus Proc(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32, AudioBufferList*)
  {
    return -1234;
  }
  // Hands back a buffer without memory.
  static OSStatus Empty(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                        AudioBufferList* io)
  {
    io->mBuffers[0].mData = nullptr;
    return noErr;
  }
};

// Returns true when every sample still holds 12345, the marker that refused renders must leave in
// place. An empty output also counts as untouched.
bool Untouched(const std::vector<std::vector<float>>& out)
{
  for (const auto& ch : out)
    for (float v : ch)
      if (v != 12345.0f)
        return false;
  return true;
}
}

// Every bad call must be refused before any input is pulled, so mCalls stays 0. The bad calls are
// a 257-frame block against a 256 maximum, mismatched buffer shapes, a short buffer, a missing
// sample time, a null timestamp and a null list.
TEST_P(AUHostTest, RenderRefusesBadArgumentsAndLeavesTheOutputs)
{
  InputSource in(2, 4096, 1);
  ASSERT_EQ(Feed(0, &in), noErr);
  ASSERT_EQ(SetMaxFrames(256), noErr);
  std::vector<std::vector<float>> out;
  EXPECT_EQ(Render(0, 257, &out), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(Untouched(out));
  EXPECT_EQ(Render(0, kFrames, &out, 2, 1), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(Untouched(out));
  EXPECT_EQ(Render(0, kFrames, &out, 3), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(Untouched(out));
  EXPECT_EQ(in.mCalls, 0);

  AudioUnitRenderActionFlags flags = 0;
  AudioTimeStamp noSampleTime = SampleTime(0);
  // Only the host-time flag is set, so the timestamp carries no valid sample time.
  noSampleTime.mFlags = kAudioTimeStampHostTimeValid;
  AudioBufferListN<2> list;
  list.get()->mNumberBuffers = 2;
  std::vector<float> a(kFrames, 12345.0f), b(kFrames, 12345.0f);
  list.get()->mBuffers[0] = AudioBuffer{1, kFrames * 4, a.data()};
  // 64 × 4 − 4 = 252 bytes, one float short of a 64-frame block.
  list.get()->mBuffers[1] = AudioBuffer{1, kFrames * 4 - 4, b.data()};  // one sample short
  const AudioTimeStamp ts = SampleTime(0);
  EXPECT_EQ(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, list.get()), kAudioUnitErr_InvalidPropertyValue);
  // Restored to full size, so the next calls can fail only on the timestamp or the list.
  list.get()->mBuffers[1].mDataByteSize = kFrames * 4;
  EXPECT_EQ(AudioUnitRender(mUnit, &flags, &noSampleTime, 0, kFrames, list.get()), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitRender(mUnit, &flags, nullptr, 0, kFrames, list.get()), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, nullptr), kAudioUnitErr_InvalidPropertyValue);
  // The host's own buffers keep their 12345 fill after every refusal.
  EXPECT_EQ(a, std::vector<float>(kFrames, 12345.0f));
  EXPECT_EQ(b, std::vector<float>(kFrames, 12345.0f));
  EXPECT_EQ(in.mCalls, 0);
  // The largest block is fine, before Initialize too.
  EXPECT_EQ(Render(0, 256, &out), noErr);
}

// Rendering the same sample time twice pulls each input only once, and a new time pulls again.
// Each source is only asked for its own bus: 0 for main, 1 for aux.
TEST_P(AUHostTest, InputsArePulledOncePerTimeStamp)
{
  InputSource main(2, 4096, 1), aux(2, 4096, 2);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(Feed(1, &aux), noErr);
  std::vector<std::vector<float>> out;
  ASSERT_EQ(Render(0, kFrames, &out), noErr);
  ASSERT_EQ(Render(0, kFrames, &out), noErr);
  EXPECT_EQ(main.mCalls, 1);
  EXPECT_EQ(aux.mCalls, 1);
  ASSERT_EQ(Render(kFrames, kFrames, &out), noErr);
  EXPECT_EQ(main.mCalls, 2);
  EXPECT_EQ(aux.mCalls, 2);
  EXPECT_EQ(main.mBuses, (std::vector<UInt32>{0, 0}));
  EXPECT_EQ(aux.mBuses, (std::vector<UInt32>{1, 1}));
}

// With bypass on, output sample t+i equals main input sample t+i−latency, and is zero before the
// input starts. With a latency of 10, for example, outputs 0–9 are silent and output 10 is input
// 0. The aux input never reaches the output.
TEST_P(AUHostTest, BypassPassesTheInputDelayedByTheLatencyBitExact)
{
  InputSource main(2, 8192, 7), aux(2, 8192, 8);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(Feed(1, &aux), noErr);
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);
  UInt32 bypass = 0, size = sizeof(bypass);
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &bypass, &size),
            noErr);
  EXPECT_EQ(bypass, 1u);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  // Read after Initialize, in the state the renders then run in.
  const int latency = int(LatencySamples());

  std::vector<std::vector<float>> out;
  for (int block = 0; block < 8; ++block)
  {
    const double t = double(block) * kFrames;
    ASSERT_EQ(Render(t, kFrames, &out), noErr);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < int(kFrames); ++i)
      {
        const int src = int(t) + i - latency;
        const float expected = src < 0 ? 0.0f : main.At(c, 0, src);
        ASSERT_EQ(out[size_t(c)][size_t(i)], expected) << "channel " << c << " sample " << t + i;
      }
  }
}

// The host passes null data pointers. The unit fills each with its own buffer, distinct per
// channel and at least one block long, holding the bypassed input.
TEST_P(AUHostTest, OutputBuffersWithoutMemoryAreGivenTheUnitsOwn)
{
  InputSource main(2, 4096, 3);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);
  const int latency = int(LatencySamples());
  AudioBufferListN<2> list;
  list.get()->mNumberBuffers = 2;
  list.get()->mBuffers[0] = AudioBuffer{1, kFrames * 4, nullptr};
  list.get()->mBuffers[1] = AudioBuffer{1, kFrames * 4, nullptr};
  AudioUnitRenderActionFlags flags = 0;
  const AudioTimeStamp ts = SampleTime(0);
  ASSERT_EQ(AudioUnitRender(mUnit, &flags, &ts, 0, kFrames, list.get()), noErr);
  const auto* l = static_cast<const float*>(list.get()->mBuffers[0].mData);
  const auto* r = static_cast<const float*>(list.get()->mBuffers[1].mData);
  ASSERT_NE(l, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(l, r);
  EXPECT_GE(list.get()->mBuffers[0].mDataByteSize, kFrames * 4);
  // Only samples from the latency onward are compared, since earlier ones precede the first input
  // sample.
  for (int i = latency; i < int(kFrames); ++i)
  {
    EXPECT_EQ(l[i], main.At(0, 0, i - latency));
    EXPECT_EQ(r[i], main.At(1, 0, i - latency));
  }
}

// A failing pull ends the render with the source's own status and leaves the outputs untouched.
// The render notify sees a single call with flags value 4.
TEST_P(AUHostTest, AFailingPullEndsTheRender)
{
  AURenderCallbackStruct cb{&FailingSource::Proc, nullptr};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                                 sizeof(cb)),
            noErr);
  NotifyLog log;
  AudioUnitAddRenderNotify(mUnit, &NotifyLog::Proc, &log);
  std::vector<std::vector<float>> out;
  EXPECT_EQ(Render(0, kFrames, &out), -1234);
  EXPECT_TRUE(Untouched(out));
  EXPECT_EQ(log.mFlags, std::vector<AudioUnitRenderActionFlags>{4});

  // A source that hands back a buffer without memory is refused, not read.
  cb.inputProc = &FailingSource::Empty;
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                                 sizeof(cb)),
            noErr);
  // Renders at the next block's time, because a repeat of time 0 would not pull the input again.
  EXPECT_EQ(Render(kFrames, kFrames, &out), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(Untouched(out));
}

// A callback attaches only to an input bus that exists. A record of 8 bytes is refused, since it
// holds half of the two-pointer struct.
TEST_P(AUHostTest, RenderCallbackOnlyOnInputBuses)
{
  InputSource in(2, 1024, 1);
  AURenderCallbackStruct cb{&InputSource::Proc, &in};
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 2, &cb,
                                 sizeof(cb)),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Output, 0, &cb,
                                 sizeof(cb)),
            kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb, 8),
            kAudioUnitErr_InvalidPropertyValue);
}

// A second instance of the same component is bypassed and fed by src, then connected to this
// unit's main input. With both units bypassed, the output is src delayed by the latency twice.
TEST_P(AUHostTest, AnUpstreamUnitFeedsTheInputThroughItsRenderProcedure)
{
  ComponentInstance upstream = nullptr;
  ASSERT_EQ(OpenAComponent(mComponent, &upstream), noErr);
  InputSource src(2, 4096, 11);
  AURenderCallbackStruct cb{&InputSource::Proc, &src};
  ASSERT_EQ(AudioUnitSetProperty(upstream, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb,
                                 sizeof(cb)),
            noErr);
  const UInt32 on = 1;
  ASSERT_EQ(AudioUnitSetProperty(upstream, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &on,
                                 sizeof(on)),
            noErr);
  ASSERT_EQ(SetUInt32(kAudioUnitProperty_BypassEffect, 1), noErr);

  ListenerLog formats;
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_StreamFormat, &ListenerLog::Proc, &formats);
  // The fields are source unit, source output and destination input: upstream output 0 feeds input
  // 0 here.
  const AudioUnitConnection conn{upstream, 0, 0};
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, &conn,
                                 sizeof(conn)),
            noErr);
  EXPECT_EQ(formats.mCalls.size(), 1u);  // the source's format was applied as a write
  // A connection from the unit to itself is refused, and so is one naming destination input 2,
  // which does not exist.
  const AudioUnitConnection itself{mUnit, 0, 1};
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, &itself,
                                 sizeof(itself)),
            kAudioUnitErr_InvalidProperty);
  const AudioUnitConnection tooFar{upstream, 0, 2};
  EXPECT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, &tooFar,
                                 sizeof(tooFar)),
            kAudioUnitErr_InvalidProperty);

  // Each unit adds its own delay. With 10 samples per unit, for example, output 20 is source
  // sample 0.
  const int latency = int(LatencySamples()) * 2;  // both units delay
  std::vector<std::vector<float>> out;
  for (int block = 0; block < 4; ++block)
  {
    const double t = double(block) * kFrames;
    ASSERT_EQ(Render(t, kFrames, &out), noErr);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < int(kFrames); ++i)
      {
        const int s = int(t) + i - latency;
        ASSERT_EQ(out[size_t(c)][size_t(i)], s < 0 ? 0.0f : src.At(c, 0, s)) << c << ":" << t + i;
      }
  }
  // Four blocks at distinct times pull the upstream source once each.
  EXPECT_EQ(src.mCalls, 4);

  // Disconnecting leaves the input silent.
  const AudioUnitConnection none{nullptr, 0, 0};
  // A null source removes the connection. The next render then does not pull src at all.
  ASSERT_EQ(AudioUnitSetProperty(mUnit, kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, &none,
                                 sizeof(none)),
            noErr);
  ASSERT_EQ(Render(10000, kFrames, &out), noErr);
  EXPECT_EQ(src.mCalls, 4);
  EXPECT_EQ(CloseComponent(upstream), noErr);
}
