/*
 * Drives IPlugBase through TestPlug and checks construction, channel-IO parsing, version and API
 * strings, host identification, MIDI defaults and latency requests. It also follows how a
 * parameter change from the editor reaches the host notification and then the handler. A final
 * case runs latency changes on one thread while another sets parameters under the plug-in mutex.
 * The vectors that TestPlug records show both which calls happened and their order.
 */
#include "TestPlug.h"

#include "framework/Version.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(IPlugBase, ConstructionSetsFieldsParametersPresetsAndChannels)
{
  // 5 parameters, channel string "2-2 4-2", 2 presets and a latency of 7.
  TestPlug plug(5, "2-2 4-2", 2, 7);
  EXPECT_EQ(plug.NParams(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(plug.GetParam(i)->Type(), IParam::kTypeNone);
  ASSERT_EQ(plug.NPresets(), 2);
  EXPECT_STREQ(plug.GetPreset(0)->mName, "empty 0");
  EXPECT_STREQ(plug.GetPreset(1)->mName, "empty 1");
  EXPECT_FALSE(plug.GetPreset(0)->mInitialized);
  EXPECT_EQ(plug.GetPreset(0)->mChunk.Size(), 0);
  // For "2-2 4-2", the channel counts come out as 4 in and 2 out.
  EXPECT_EQ(plug.NInChannels(), 4);
  EXPECT_EQ(plug.NOutChannels(), 2);
  ASSERT_EQ(plug.NChannelIO(), 2);
  EXPECT_EQ(plug.GetChannelIO(0)->mIn, 2);
  EXPECT_EQ(plug.GetChannelIO(1)->mIn, 4);
  EXPECT_EQ(plug.GetChannelIO(1)->mOut, 2);
  EXPECT_EQ(plug.GetHost(), kHostUninit);
  // Sample rate and block size keep these defaults until they are set.
  EXPECT_EQ(plug.GetSampleRate(), 44100.0);
  EXPECT_EQ(plug.GetBlockSize(), 0);
  EXPECT_EQ(plug.GetLatency(), 7);
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 0);
  EXPECT_FALSE(plug.GetXMLState());
  EXPECT_EQ(plug.GetGUI(), nullptr);
  EXPECT_EQ(plug.GetDelay(), nullptr);
  EXPECT_STREQ(plug.GetEffectName(), "Effect");
  EXPECT_STREQ(plug.GetMfrName(), "Maker");
}

TEST(IPlugBase, ChannelIOStringParsing)
{
  const struct
  {
    const char* str;
    int entries;
    int nIn;
    int nOut;
  } cases[] = {
    {"2-2 4-2", 2, 4, 2}, {nullptr, 0, 0, 0}, {"", 0, 0, 0}, {"1-1", 1, 1, 1},
    {"2-2 ", 1, 2, 2},    {"x 2-6", 2, 2, 6},  {"3", 1, 3, 0},
  };
  // A trailing space adds no entry, an "x" token still counts as one, and "3" gives 3 in and 0
  // out.
  for (const auto& c : cases)
  {
    TestPlug plug(0, c.str, 0);
    EXPECT_EQ(plug.NChannelIO(), c.entries) << (c.str ? c.str : "null");
    EXPECT_EQ(plug.NInChannels(), c.nIn);
    EXPECT_EQ(plug.NOutChannels(), c.nOut);
  }
}

TEST(IPlugBase, NamesLongerThanTheirFieldsAreCut)
{
  const std::string longName(300, 'n');
  TestPlug plug(0, "1-1", 0, 0, longName.c_str());
  // The effect name keeps its first 127 characters.
  EXPECT_EQ(std::string(plug.GetEffectName()), longName.substr(0, 127));
  TestPlug none(0, "1-1", 0, 0, nullptr);
  EXPECT_STREQ(none.GetEffectName(), "");
}

TEST(IPlugBase, VersionsAndApi)
{
  TestPlug plug;
  EXPECT_EQ(plug.GetEffectVersion(false), 0x030205);
  // 0x030205 gives 3 * 1000 + 2 * 100 + 5 * 10 = 3250.
  EXPECT_EQ(plug.GetEffectVersion(true), 3250);
  char v[16];
  plug.GetEffectVersionStr(v);
  EXPECT_STREQ(v, "v3.2.5");
  EXPECT_STREQ(plug.GetAPIStr(), "AU");
  EXPECT_EQ(plug.GetAPI(), kAPIAU);
  EXPECT_STREQ(plug.GetArchStr(), "x64");
  const struct
  {
    int version;
    int decimal;
    const char* text;
  } cases[] = {{0x030205, 3250, "v3.2.5"}, {0x00010000, 1000, "v1.0.0"},
               {0x12FFFFFF, 255 * 1000 + 255 * 100 + 2550, "v255.255.255"}};
  for (const auto& c : cases)
  {
    // Each field is read as one byte, so the 0x12 above the three fields is dropped.
    EXPECT_EQ(GetDecimalVersion(c.version), c.decimal);
    GetVersionStr(c.version, v);
    EXPECT_STREQ(v, c.text);
  }
}

TEST(IPlugBase, ApiNamesAboveTheTableAreEmpty)
{
  const char* names[] = {"VST2", "VST3", "AU", "RTAS", "AAX", "App", "", ""};
  const int apis[] = {0, 1, 2, 3, 4, 5, 6, -1};
  for (int i = 0; i < 8; ++i)
  {
    IPlugBase* p = nullptr;
    struct ApiPlug : TestPlug
    {
      // Writing mAPI directly reaches the values 6 and -1, which lie outside the name table and
      // give "".
      explicit ApiPlug(int api) { mAPI = api; }
    } plug(apis[i]);
    p = &plug;
    EXPECT_STREQ(p->GetAPIStr(), names[i]) << apis[i];
  }
}

TEST(IPlugBase, SetParameterFromGuiStoresRoundedInformsRawThenHandles)
{
  TestPlug plug;
  plug.GetParam(1)->InitEnum("Mode", 0, 3);
  // On the 0..2 enum, 0.74 * 2 = 1.48 is stored as 1. The host is still told the raw 0.74, and
  // only then does the handler run.
  plug.SetParameterFromGUI(1, 0.74);
  EXPECT_EQ(plug.GetParam(1)->Value(), 1.0);
  ASSERT_EQ(plug.mInforms.size(), 1u);
  EXPECT_EQ(plug.mInforms[0].first, 1);
  EXPECT_EQ(plug.mInforms[0].second, 0.74);  // not the rounded position
  EXPECT_EQ(plug.mChanges, std::vector<int>{1});

  plug.SetParameterFromGUI(99, 0.5);  // no such parameter
  plug.SetParameterFromGUI(-1, 0.5);
  // Indices outside the parameter range neither notify the host nor call the handler.
  EXPECT_EQ(plug.mInforms.size(), 1u);
}

TEST(IPlugBase, SetParameterFromGui1NormalisesPlainValuesWithoutHandler)
{
  TestPlug plug;
  plug.GetParam(0)->InitDouble("Gain", 0, -10, 10, 0.1);
  // false means a plain value: (5 + 10) / 20 = 0.75 is sent to the host. OnParamChange is not
  // called.
  plug.SetParameterFromGUI1(0, false, 5.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(0)->Value(), 5.0);
  ASSERT_EQ(plug.mInforms.size(), 1u);
  EXPECT_DOUBLE_EQ(plug.mInforms[0].second, 0.75);
  EXPECT_TRUE(plug.mChanges.empty());
}

TEST(IPlugBase, ResetAndDirtyWalkEveryParameterInOrder)
{
  TestPlug plug(4);
  for (int i = 0; i < 4; ++i)
  {
    plug.GetParam(i)->InitDouble("p", 0, 0, 4, 1);
    plug.GetParam(i)->Set(i);
  }
  // Calls OnParamChange for every index, in order.
  plug.OnParamReset();
  EXPECT_EQ(plug.mChanges, (std::vector<int>{0, 1, 2, 3}));
  plug.DirtyParameters();
  ASSERT_EQ(plug.mInforms.size(), 4u);
  for (int i = 0; i < 4; ++i)
  {
    EXPECT_EQ(plug.mInforms[i].first, i);
    // Each value i on 0..4 is reported as i / 4.
    EXPECT_DOUBLE_EQ(plug.mInforms[i].second, i / 4.0);
  }
}

TEST(IPlugBase, HandlerReachedFromGuiMayTakeTheMutexAgain)
{
  struct Reentrant : TestPlug
  {
    void OnParamChange(int idx) override
    {
      // The case passes only if the same thread can lock the mutex a second time.
      WDL_MutexLock lock(&GetMutex());  // already held by SetParameterFromGUI
      TestPlug::OnParamChange(idx);
    }
  } plug;
  plug.SetParameterFromGUI(0, 1.0);
  EXPECT_EQ(plug.mChanges, std::vector<int>{0});
}

TEST(IPlugBase, PendingLatencyIsAppliedOnlyWhenItDiffers)
{
  TestPlug plug;
  plug.SetDelayLine(new NChanDelayLine(4, 2));
  plug.SetLatency(0);
  plug.ApplyPendingLatency();  // request 0 = latency 0: nothing
  EXPECT_EQ(plug.GetDelay()->GetBufferSize(), 0);
  plug.SetLatencyRequest(64);
  plug.ApplyPendingLatency();
  EXPECT_EQ(plug.GetLatency(), 64);
  const NChanDelayLine* d = plug.GetDelay();
  // A 64-sample latency resizes the delay buffer to 4 * 64 and clears it. Its write position
  // returns to 0.
  ASSERT_EQ(d->GetBufferSize(), 4 * 64);
  EXPECT_EQ(d->GetWriteAddr(), 0u);
  for (int i = 0; i < 4 * 64; ++i)
    ASSERT_EQ(d->GetBuffer()[i], 0.0);
  // A negative latency is stored as 0.
  plug.SetLatency(-5);
  EXPECT_EQ(plug.GetLatency(), 0);
}

// A shell whose host has no worker takes the latency in its render: the
// editor's worker, which would take the mutex meanwhile, then has nothing.
TEST(IPlugBase, AShellThatTakesTheLatencyInItsRenderLeavesTheWorkerNothing)
{
  TestPlug plug;
  plug.SetLatencyRequest(64);
  plug.TakeLatencyInShellRender();
  // After TakeLatencyInShellRender, ApplyPendingLatency leaves the request alone. The later
  // shell-render calls apply it, including the request back to 0.
  plug.ApplyPendingLatency();
  EXPECT_EQ(plug.GetLatency(), 0);
  plug.ApplyLatencyInShellRender();
  EXPECT_EQ(plug.GetLatency(), 64);
  plug.SetLatencyRequest(0);
  plug.ApplyPendingLatency();
  EXPECT_EQ(plug.GetLatency(), 64);
  plug.ApplyLatencyInShellRender();
  EXPECT_EQ(plug.GetLatency(), 0);
}

TEST(IPlugBase, AttachingNoEditorChangesNothing)
{
  TestPlug plug;
  plug.AttachGraphics(nullptr);
  EXPECT_EQ(plug.GetGUI(), nullptr);
  plug.RedrawParamControls();  // without an editor: nothing to do
}

TEST(IPlugBase, HostIdentificationThroughTheBase)
{
  TestPlug plug;
  plug.SetHost("com.apple.logic10", 0x0A0400);
  EXPECT_EQ(plug.GetHost(), kHostLogic);
  EXPECT_STREQ(plug.GetHostName(), "Logic");
  EXPECT_EQ(plug.GetHostVersion(false), 0x0A0400);
  // 0x0A0400 gives 10 * 1000 + 4 * 100 = 10400.
  EXPECT_EQ(plug.GetHostVersion(true), 10400);
  char v[16];
  plug.GetHostVersionStr(v);
  EXPECT_STREQ(v, "v10.4.0");
  plug.SetHost(nullptr, 0);
  EXPECT_EQ(plug.GetHost(), kHostUnknown);
}

TEST(IPlugBase, MidiDefaultsAndSamplesPerBeat)
{
  TestPlug plug;
  IMidiMsg msg;
  msg.MakeNoteOnMsg(60, 100, 0);
  // The default ProcessMidiMsg passes the message to SendMidiMsg, which records the note-on status
  // 0x90.
  plug.ProcessMidiMsg(&msg);
  EXPECT_EQ(plug.mSent, std::vector<int>{0x90});
  WDL_TypedBuf<IMidiMsg> list;
  EXPECT_TRUE(plug.SendMidiMsgs(&list));  // empty list
  list.Add(msg);
  list.Add(msg);
  plug.mSendResult = false;
  EXPECT_FALSE(plug.SendMidiMsgs(&list));
  // One earlier message plus two more: the second message was still sent after the first one
  // failed.
  EXPECT_EQ(plug.mSent.size(), 3u);
  char out[4] = "abc";
  // SpareHook2 returns false and empties the buffer it is given.
  EXPECT_FALSE(plug.SpareHook2(0, out));
  EXPECT_STREQ(out, "");
  EXPECT_DOUBLE_EQ(plug.GetSamplesPerBeat(), 44100.0 * 60.0 / 120.0);
  plug.mTempo = 0.0;
  // 44100 * 60 / 120 = 22050. A tempo of 0 gives 0 rather than a division by zero.
  EXPECT_EQ(plug.GetSamplesPerBeat(), 0.0);
}

TEST(IPlugBase, PluginInfoStrings)
{
  TestPlug plug;
  plug.SetPluginInfo("Vendor", "Name", "1.2.3");
  EXPECT_STREQ(plug.GetPluginVendor().Get(), "Vendor");
  EXPECT_STREQ(plug.GetPluginName().Get(), "Name");
  EXPECT_STREQ(plug.GetPluginVersion().Get(), "1.2.3");
}

TEST(IPlugBase, LatencyChangesWhileParametersMove)
{
  // The worker thread applies latency while a host thread sets parameters.
  TestPlug plug(2);
  plug.SetDelayLine(new NChanDelayLine(4, 2));
  plug.SetBlockSize(64);
  std::atomic<bool> stop{false};
  // The worker requests latencies cycling through 0 to 6 and applies each one. After 200 rounds
  // the last request is 199 % 7 = 3.
  std::thread worker([&] {
    for (int i = 0; i < 200; ++i)
    {
      plug.SetLatencyRequest(i % 7);
      plug.ApplyPendingLatency();
    }
    stop = true;
  });
  while (!stop)
  {
    // The host side holds the mutex while processing a block and setting a parameter.
    // SetParameterFromGUI then locks it again on the same thread.
    WDL_MutexLock lock(&plug.GetMutex());
    plug.PassThroughBuffers(0.0, 64);
    plug.SetParameterFromGUI(0, 0.5);
  }
  worker.join();
  EXPECT_EQ(plug.GetLatency(), 199 % 7);
}
