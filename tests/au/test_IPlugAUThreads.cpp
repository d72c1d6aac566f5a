// A render thread against a host thread that sets parameters, resizes the
// block and reconnects inputs: everything meets under the plug-in mutex.
#include "tests/support/AUHost.h"
#include "TestAUPlugFixture.h"

#include <atomic>
#include <thread>

TEST_P(AUHostTest, RenderThreadAgainstAParameterThread)
{
  InputSource main(2, 1 << 16, 9);
  ASSERT_EQ(Feed(0, &main), noErr);
  ASSERT_EQ(AudioUnitInitialize(mUnit), noErr);
  AudioUnitParameterInfo info{};
  UInt32 size = sizeof(info);
  // Parameter 0's info supplies the min and max the host loop sweeps; its name strings are not
  // needed, so they are released at once, the unit name only when present.
  ASSERT_EQ(AudioUnitGetProperty(mUnit, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0, &info, &size),
            noErr);
  CFRelease(info.cfNameString);
  if (info.unitName)
    CFRelease(info.unitName);

  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  // Failures are counted in an atomic and read only after join, since this thread keeps rendering
  // while the host thread changes the unit.
  std::thread render([&] {
    std::vector<float> l(256), r(256);
    double t = 0;
    while (!stop.load())
    {
      AudioBufferListN<2> list;
      list.get()->mNumberBuffers = 2;
      // Each buffer holds 256 floats (256 * 4 bytes), though only 128 frames are rendered into it.
      list.get()->mBuffers[0] = AudioBuffer{1, 256 * 4, l.data()};
      list.get()->mBuffers[1] = AudioBuffer{1, 256 * 4, r.data()};
      AudioUnitRenderActionFlags flags = 0;
      const AudioTimeStamp ts = SampleTime(t);
      // 128 frames always fit; the block size never drops below 128.
      if (AudioUnitRender(mUnit, &flags, &ts, 0, 128, list.get()) != noErr)
        ++failures;
      // Sample time grows by 128 per block and wraps: from 59904 the next value, 60032, reaches
      // 60000, so it restarts at 0.
      t = t + 128 >= 60000 ? 0 : t + 128;
    }
  });
  for (int i = 0; i < 300; ++i)
  {
    // Values step through ten points of the range: i = 13 gives min + 0.3 * (max - min), and max
    // itself is never set.
    const Float32 v = info.minValue + (info.maxValue - info.minValue) * Float32(i % 10) / 10.0f;
    EXPECT_EQ(AudioUnitSetParameter(mUnit, 0, kAudioUnitScope_Global, 0, v, 0), noErr);
    // Six times in 300 rounds (i = 0, 50, ..., 250) the block maximum changes, to 128 at 0, 100
    // and 200 and to 512 at 50, 150 and 250, and the input is fed again while render runs.
    if (i % 50 == 0)
    {
      EXPECT_EQ(SetMaxFrames(i % 100 == 0 ? 128 : 512), noErr);
      EXPECT_EQ(Feed(0, &main), noErr);
    }
  }
  // The flag is set and the thread joined before failures is read, so no render is still counting.
  stop = true;
  render.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_F(TestPlugAU, LatencyFromAWorkerThreadWhileTheHostChangesListeners)
{
  ListenerLog log;
  std::atomic<bool> stop{false};
  TestAUPlug* plug = Plug();
  // Keeps setting latency, cycling 0 to 63, until the host loop ends.
  std::thread worker([&] {
    for (int i = 0; !stop.load(); ++i)
      plug->SetLatency(i % 64);
  });
  for (int i = 0; i < 300; ++i)
  {
    EXPECT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_Latency, &ListenerLog::Proc2, nullptr), noErr);
    EXPECT_EQ(AudioUnitRemovePropertyListener(mUnit, kAudioUnitProperty_Latency, &ListenerLog::Proc2), noErr);
  }
  stop = true;
  worker.join();
  // The worker's calls reach a listener registered once it has stopped.
  AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_Latency, &ListenerLog::Proc, &log);
  plug->SetLatency(7);
  // With the worker joined, only SetLatency(7) can reach this listener, so exactly one call is
  // logged, its value in seconds: 7 over 44100.
  ASSERT_EQ(log.mLatencySeen.size(), 1u);
  EXPECT_EQ(log.mLatencySeen[0], 7.0 / 44100.0);
}

namespace
{
// Counts calls made while removed is true, that is, after the test saw the remove return.
struct RemovedListener
{
  std::atomic<bool> removed{false};
  std::atomic<int> callsAfterRemoval{0};

  static void Proc(void* refCon, AudioUnit, AudioUnitPropertyID, AudioUnitScope, AudioUnitElement)
  {
    auto* self = static_cast<RemovedListener*>(refCon);
    if (self->removed.load())
      ++self->callsAfterRemoval;
  }
};
}  // namespace

TEST_F(TestPlugAU, ARemovedListenerIsNeverCalledAfterTheRemoveReturns)
{
  RemovedListener listener;
  std::atomic<bool> stop{false};
  TestAUPlug* plug = Plug();
  std::thread worker([&] {
    for (int i = 0; !stop.load(); ++i)
      plug->SetLatency(i % 64);
  });
  for (int i = 0; i < 300; ++i)
  {
    // The flag is cleared before each add and set only after the remove returns, so any call that
    // sees true came too late; the worker keeps notifying across all rounds.
    listener.removed = false;
    ASSERT_EQ(AudioUnitAddPropertyListener(mUnit, kAudioUnitProperty_Latency, &RemovedListener::Proc, &listener),
              noErr);
    ASSERT_EQ(AudioUnitRemovePropertyListener(mUnit, kAudioUnitProperty_Latency, &RemovedListener::Proc), noErr);
    listener.removed = true;
  }
  stop = true;
  worker.join();
  EXPECT_EQ(listener.callsAfterRemoval.load(), 0);
}
