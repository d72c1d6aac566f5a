/*
 * Exercises the plug-in base's channel bookkeeping through TestPlug: which input/output counts are
 * legal, per-channel connection flags, and how host buffers and per-channel scratch buffers end up
 * in GetInData/GetOutData. The Fixture uses an eight-frame block, four numbered inputs and two
 * outputs pre-filled with -1, so each check can tell where a sample came from. Tests set
 * connections before attaching buffers, because attaching uses those flags to choose host memory
 * or scratch memory. Later tests cover block-size changes, pass-through with a delay line, bus
 * labels and LimitExtraChannels.
 */
#include "TestPlug.h"

#include <gtest/gtest.h>

#include <vector>

TEST(IPlugBaseChannels, LegalIO)
{
  TestPlug plug;
  // Each case pairs an input/output count with the expected verdict for the default plug. The
  // expectations treat -1 as matching any count: {4, -1} passes because some configuration has
  // four inputs, and {-1, 3} fails because none has three outputs.
  const struct
  {
    int in, out;
    bool legal;
  } cases[] = {{4, 2, true}, {4, -1, true}, {3, 2, false}, {-1, -1, true},
               {2, 2, true}, {-1, 3, false}, {2, 4, false}};
  for (const auto& c : cases)
    EXPECT_EQ(plug.LegalIO(c.in, c.out), c.legal) << c.in << "-" << c.out;
  // With a null channel-IO string there is no configuration at all, so even the fully open (-1,
  // -1) query fails.
  TestPlug none(0, nullptr, 0);
  EXPECT_FALSE(none.LegalIO(-1, -1));
}

TEST(IPlugBaseChannels, ConnectionFlagsAndRanges)
{
  TestPlug plug;
  EXPECT_FALSE(plug.IsInChannelConnected(0));
  // The range asks for channels 1 through 10, but only 1 to 3 exist among the four inputs. Channel
  // 0 stays unconnected and channel 4 is never touched.
  plug.SetInputChannelConnections(1, 10, true);  // limited to the count
  EXPECT_EQ(std::vector<bool>({plug.IsInChannelConnected(0), plug.IsInChannelConnected(1),
                               plug.IsInChannelConnected(3)}),
            std::vector<bool>({false, true, true}));
  // Indices past either end report unconnected instead of failing.
  EXPECT_FALSE(plug.IsInChannelConnected(4));
  EXPECT_FALSE(plug.IsInChannelConnected(-1));
  // The range starts at -3 with a count of 4, so it ends at -3 + 4 = 1, before channel 1.
  plug.SetOutputChannelConnections(-3, 4, true);  // channels 0 only
  EXPECT_TRUE(plug.IsOutChannelConnected(0));
  EXPECT_FALSE(plug.IsOutChannelConnected(1));
}

namespace
{
// Input channel c holds (c+1)*100 + s, so channel 2 at sample 5 is 305. Outputs start at -1, so
// any sample that processing never wrote stays visible.
struct Fixture : ::testing::Test
{
  static constexpr int kFrames = 8;
  TestPlug plug;
  std::vector<float> in[4];
  std::vector<float> out[2];
  float* inPtrs[4];
  float* outPtrs[2];

  void SetUp() override
  {
    // The block size is set first so the scratch buffers the tests compare against hold kFrames
    // samples.
    plug.SetBlockSize(kFrames);
    for (int c = 0; c < 4; ++c)
    {
      in[c].resize(kFrames);
      for (int s = 0; s < kFrames; ++s)
        in[c][s] = static_cast<float>((c + 1) * 100 + s);
      inPtrs[c] = in[c].data();
    }
    for (int c = 0; c < 2; ++c)
    {
      out[c].assign(kFrames, -1.0f);
      outPtrs[c] = out[c].data();
    }
  }
};
}

TEST_F(Fixture, UnconnectedInputsReadTheirScratchBuffers)
{
  plug.SetInputChannelConnections(0, 2, true);
  plug.SetInputChannelConnections(2, 2, false);
  // data holds the connected channels' buffers one after another
  float* connected[2] = {inPtrs[0], inPtrs[1]};
  // The call covers four channels but passes only two pointers. Attaching consumes pointers only
  // for connected channels, so channels 2 and 3 fall back to their scratch buffers, which start
  // zeroed.
  plug.AttachInputBuffers(0, 4, connected, kFrames);
  double** data = plug.GetInData();
  for (int s = 0; s < kFrames; ++s)
  {
    EXPECT_EQ(data[0][s], in[0][s]);
    EXPECT_EQ(data[1][s], in[1][s]);
    EXPECT_EQ(data[2][s], 0.0);
    EXPECT_EQ(data[3][s], 0.0);
  }
  // Comparing the pointer, not just the contents, shows that channel 2 reads its own scratch
  // storage.
  EXPECT_EQ(data[2], plug.GetInChannel(2)->mScratchBuf.Get());
}

TEST_F(Fixture, AnInputThatStopsBeingFedReadsSilenceNotItsLastBlock)
{
  plug.SetInputChannelConnections(0, 4, true);
  plug.AttachInputBuffers(0, 4, inPtrs, kFrames);
  // The host stops feeding the side-chain pair.
  plug.SetInputChannelConnections(2, 2, false);
  double** data = plug.GetInData();
  for (int s = 0; s < kFrames; ++s)
  {
    EXPECT_EQ(data[2][s], 0.0) << s;
    EXPECT_EQ(data[3][s], 0.0) << s;
    EXPECT_EQ(data[0][s], in[0][s]);
  }
}

TEST_F(Fixture, ProcessCopiesInputsThroughToFloatOutputs)
{
  plug.SetInputChannelConnections(0, 4, true);
  plug.SetOutputChannelConnections(0, 2, true);
  plug.AttachInputBuffers(0, 4, inPtrs, kFrames);
  plug.AttachOutputBuffers(0, 2, outPtrs);
  // The default processing copies input to output, so the two outputs receive inputs 0 and 1
  // unchanged.
  plug.ProcessBuffers(0.0f, kFrames);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[1]);
}

TEST_F(Fixture, BlockLongerThanTheScratchBuffersIsCut)
{
  plug.SetInputChannelConnections(0, 4, true);
  plug.SetOutputChannelConnections(0, 2, true);
  std::vector<float> longIn(4 * kFrames, 1.0f), longOut(4 * kFrames, -1.0f);
  float* ins[4] = {longIn.data(), longIn.data(), longIn.data(), longIn.data()};
  float* outs[2] = {longOut.data(), longOut.data()};
  plug.AttachInputBuffers(0, 4, ins, 4 * kFrames);
  plug.AttachOutputBuffers(0, 2, outs);
  // The host buffers are 32 frames long but the block size is 8. Only the first 8 frames are
  // processed: longOut[7] becomes 1 and longOut[8] keeps its -1.
  plug.ProcessBuffers(0.0f, 4 * kFrames);  // no write past the scratch buffers
  EXPECT_EQ(longOut[kFrames - 1], 1.0f);
  EXPECT_EQ(longOut[kFrames], -1.0f);
}

TEST_F(Fixture, PassThroughWithoutLatencyCopiesAndZeroes)
{
  // A delay line with four inputs and two outputs but no latency set, so pass-through is a
  // straight copy.
  plug.SetDelayLine(new NChanDelayLine(4, 2));
  plug.SetInputChannelConnections(0, 4, true);
  plug.SetOutputChannelConnections(0, 2, true);
  plug.AttachInputBuffers(0, 4, inPtrs, kFrames);
  plug.AttachOutputBuffers(0, 2, outPtrs);
  plug.PassThroughBuffers(0.0f, kFrames);
  EXPECT_EQ(out[0], in[0]);
  EXPECT_EQ(out[1], in[1]);

  // One input and three outputs. The base ProcessDoubleReplacing is called directly: output 0
  // copies the input and the extra output o2 is cleared to zero over its initial 9s.
  TestPlug wide(0, "1-3");
  wide.SetBlockSize(4);
  double a[4] = {1, 2, 3, 4};
  double o0[4], o1[4] = {9, 9, 9, 9}, o2[4] = {9, 9, 9, 9};
  double* ins[1] = {a};
  double* outs[3] = {o0, o1, o2};
  wide.IPlugBase::ProcessDoubleReplacing(ins, outs, 4);
  EXPECT_EQ(std::vector<double>(o0, o0 + 4), std::vector<double>(a, a + 4));
  EXPECT_EQ(std::vector<double>(o2, o2 + 4), std::vector<double>(4, 0.0));
}

TEST_F(Fixture, BypassContinuesWithTheDelayedDryInput)
{
  plug.SetDelayLine(new NChanDelayLine(4, 2));
  // With a latency of 3, the processed first block fills the delay line. The bypassed second block
  // then outputs the dry input three frames late.
  plug.SetLatency(3);
  plug.SetInputChannelConnections(0, 4, true);
  plug.SetOutputChannelConnections(0, 2, true);
  // Block 1 processed: feeds the delay line. Block 2 bypassed.
  plug.AttachInputBuffers(0, 4, inPtrs, kFrames);
  plug.AttachOutputBuffers(0, 2, outPtrs);
  plug.ProcessBuffers(0.0f, kFrames);
  // Block 1 is copied before its buffers are changed in place to form block 2.
  std::vector<float> prev0 = in[0];
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s < kFrames; ++s)
      in[c][s] += 1000.0f;
  plug.AttachInputBuffers(0, 4, inPtrs, kFrames);
  plug.PassThroughBuffers(0.0f, kFrames);
  for (int s = 0; s < kFrames; ++s)
  {
    // Worked values: at s = 0 the expected sample is prev0[5] = 105, the tail of block 1. At s = 3
    // it is in[0][0] = 1100, the start of block 2 after adding 1000.
    const float expected = s < 3 ? prev0[kFrames - 3 + s] : in[0][s - 3];
    EXPECT_EQ(out[0][s], expected) << s;
  }
}

TEST_F(Fixture, PassThroughToProcessRunsTheProcessing)
{
  struct Negating : TestPlug
  {
    void ProcessDoubleReplacing(double** ins, double** outs, int n) override
    {
      for (int c = 0; c < 2; ++c)
        for (int s = 0; s < n; ++s)
          outs[c][s] = -ins[c][s];
    }
  } neg;
  neg.SetBlockSize(kFrames);
  // This flag makes PassThroughBuffers run ProcessDoubleReplacing instead of the delay line. Even
  // with a latency of 2, out[0][5] is the negated sample at the same index, not a delayed one.
  neg.mPassThroughToProcess = true;
  neg.SetDelayLine(new NChanDelayLine(4, 2));
  neg.SetLatency(2);
  neg.SetInputChannelConnections(0, 4, true);
  neg.SetOutputChannelConnections(0, 2, true);
  neg.AttachInputBuffers(0, 4, inPtrs, kFrames);
  neg.AttachOutputBuffers(0, 2, outPtrs);
  neg.PassThroughBuffers(0.0f, kFrames);
  EXPECT_EQ(out[0][5], -in[0][5]);
}

TEST_F(Fixture, BlockSizeResizesZeroesAndRepointsScratchBuffers)
{
  double* scratch = plug.GetInChannel(3)->mScratchBuf.Get();
  scratch[0] = 5.0;
  // Setting the same size keeps the scratch contents. The resize to 4096 below reallocates the
  // storage and clears it to zero.
  plug.SetBlockSize(kFrames);  // unchanged: nothing cleared
  EXPECT_EQ(plug.GetInChannel(3)->mScratchBuf.Get()[0], 5.0);
  plug.SetBlockSize(4096);
  EXPECT_EQ(plug.GetBlockSize(), 4096);
  EXPECT_EQ(plug.GetInChannel(3)->mScratchBuf.GetSize(), 4096);
  EXPECT_EQ(plug.GetInChannel(3)->mScratchBuf.Get()[0], 0.0);
  // Unconnected entries follow the new storage (no dangling pointer).
  EXPECT_EQ(plug.GetInData()[3], plug.GetInChannel(3)->mScratchBuf.Get());
  EXPECT_EQ(plug.GetOutData()[1], plug.GetOutChannel(1)->mScratchBuf.Get());
  // A full 4096-frame pass-through then runs over the resized storage.
  plug.PassThroughBuffers(0.0, 4096);
}

TEST(IPlugBaseChannels, BusLabels)
{
  TestPlug plug;
  // With no labels yet, index 2 is more than one past the end and is ignored. The next call's
  // index 1 is only one past, so it is clamped instead.
  plug.SetInputBusLabel(2, "too far");
  EXPECT_EQ(plug.NInputBusLabels(), 0);
  plug.SetInputBusLabel(1, "aux input");  // inserted at min(1, 0) = 0
  plug.SetInputBusLabel(0, "main input");  // replaces the label at 0
  ASSERT_EQ(plug.NInputBusLabels(), 1);
  EXPECT_STREQ(plug.GetInputBusLabel(0)->Get(), "main input");
  // With one label present, index 1 now appends; the call after it replaces in place.
  plug.SetInputBusLabel(1, "aux input");
  ASSERT_EQ(plug.NInputBusLabels(), 2);
  EXPECT_STREQ(plug.GetInputBusLabel(1)->Get(), "aux input");
  plug.SetInputBusLabel(1, "side");
  ASSERT_EQ(plug.NInputBusLabels(), 2);
  EXPECT_STREQ(plug.GetInputBusLabel(1)->Get(), "side");
  plug.SetOutputBusLabel(0, "output");
  plug.SetOutputBusLabel(0, "out");
  ASSERT_EQ(plug.NOutputBusLabels(), 1);
  EXPECT_STREQ(plug.GetOutputBusLabel(0)->Get(), "out");
  plug.SetInputLabel(9, "x");
  // Channel labels are stored per channel: index 1 sets that input's mLabel.
  plug.SetInputLabel(1, "R");
  EXPECT_STREQ(plug.GetInChannel(1)->mLabel.Get(), "R");
}

TEST(IPlugBaseChannels, LimitExtraChannels)
{
  TestPlug plug(0, "4-4");
  plug.SetBlockSize(16);
  plug.SetInputChannelConnections(0, 4, true);
  // All four inputs were connected, but afterwards only inputs 0 and 1 stay connected. Unconnected
  // input 3 reads its scratch buffer.
  plug.LimitExtraChannels();
  EXPECT_TRUE(plug.IsInChannelConnected(1));
  EXPECT_FALSE(plug.IsInChannelConnected(2));
  EXPECT_EQ(plug.GetInData()[3], plug.GetInChannel(3)->mScratchBuf.Get());
  EXPECT_FALSE(plug.IsOutChannelConnected(1));
  EXPECT_TRUE(plug.IsOutChannelConnected(2));
}
