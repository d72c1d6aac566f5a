// What the plug-in renders in LV2 hosts equals what nubrik-host renders with
// the same settings, bit for bit: through lilv and through lv2apply, in any
// block length the host picks, in place, with or without a side-chain, and
// with a second instance at work beside it.
#include "tests/lv2/LV2Suite.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lv2test;
using lilvhost::Instance;
using lilvhost::HostConfig;
using lilvhost::WorkerMode;

namespace
{
const std::vector<std::string> kPresence4x{"--preset", "Presence", "--set", "OS Mode=4x"};

// A fresh instance, active, with "Presence" loaded onto its ports and OS
// Mode at 4x (applied by the first run()).
std::unique_ptr<Instance> Presence4x(const HostConfig& setup)
{
  auto host = std::make_unique<Instance>(SharedWorld(), kURI, setup);
  if (!host->Valid())
    return nullptr;
  const lilvhost::State presence = host->LoadState(PresetURI("presence"));
  if (!presence)
    return nullptr;
  host->RestoreState(presence.get());
  host->Control("os_mode") = 2.0f;
  host->Activate();
  return host;
}

class LV2Render : public LV2Test
{
protected:
  // nubrik-host's render of `in` with these settings, kept for the suite.
  static const Audio& HostReference(const Audio& in, const std::vector<std::string>& settings, int block = 256)
  {
    static std::map<std::pair<const Audio*, std::vector<std::string>>, Audio> cache;
    std::vector<std::string> options{"--no-compensate", "--block", std::to_string(block)};
    options.insert(options.end(), settings.begin(), settings.end());
    const auto key = std::make_pair(&in, options);
    auto found = cache.find(key);
    if (found == cache.end())
    {
      std::string error;
      const std::optional<Audio> out = HostProcess(in, options, &error);
      EXPECT_EQ(error, "");
      found = cache.emplace(key, out ? *out : Audio{}).first;
    }
    return found->second;
  }
  static const Audio& Demo()
  {
    static const Audio demo = DemoSignal(48000, 3.0);
    return demo;
  }
  static const Audio& Short()
  {
    static const Audio demo = DemoSignal(48000, 0.5, 7);
    return demo;
  }
  // Longer than the latency at 4x, so that the signal comes out.
  static const Audio& Tiny()
  {
    static const Audio demo = DemoSignal(48000, 0.15, 8);
    return demo;
  }
};

// The demo through "Presence" at 4x in 256-frame blocks, with OS Mode
// applied in run() (no worker) and by a worker that runs at once.
TEST_F(LV2Render, PresenceAt4xEqualsNubrikHostBitForBit)
{
  const Audio& reference = HostReference(Demo(), kPresence4x);
  ASSERT_EQ(reference.Frames(), Demo().Frames());
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Synchronous})
  {
    SCOPED_TRACE(worker == WorkerMode::None ? "no worker" : "worker");
    HostConfig setup;
    setup.worker = worker;
    setup.maxBlockLength = 256;
    const auto host = Presence4x(setup);
    ASSERT_NE(host, nullptr);
    const Channels out = Render(*host, Demo(), 256);
    EXPECT_TRUE(SameSamples(reference.channels, out));
    EXPECT_EQ(host->Control("latency"), 3093.0f);
    if (worker == WorkerMode::Synchronous)
    {
      EXPECT_GT(host->Work().Scheduled(), 0u) << "OS Mode did not go to the worker";
    }
  }
}

// lv2apply feeds the four audio inputs from a four-channel file and runs
// with the defaults except the controls it is given.
TEST_F(LV2Render, Lv2applyWritesWhatNubrikHostWrites)
{
  const TempDir dir;
  const Audio& in = Short();
  Audio four = in;
  four.channels.resize(4, std::vector<float>(in.Frames(), 0.0f));
  const std::string inPath = dir.Folder() + "in4.wav";
  const std::string outPath = dir.Folder() + "lv2apply.wav";
  ASSERT_TRUE(WriteWav(inPath, four));
  auto environment = SanitizerRuntimeEnvironment();
  environment.emplace_back("LV2_PATH", NUBRIK_LV2_PATH);
  const RunResult r =
      RunProgram({"lv2apply", "-i", inPath, "-o", outPath, "-c", "os_mode", "2", "-c", "active_2", "2", "-c",
                  "threshold_2", "-30", "-c", "freq_2", "900", "-c", "makeup_5", "4.5", "-c", "active_5", "1", kURI},
                 environment);
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string hostIn = dir.Folder() + "in.wav";
  const std::string hostOut = dir.Folder() + "host.wav";
  ASSERT_TRUE(WriteWav(hostIn, in));
  const RunResult h = RunHost({"process", hostIn, hostOut, "--quiet", "--no-compensate", "--block", "1", "--set",
                               "OS Mode=4x", "--set", "Active 2=Dynamic", "--set", "Threshold 2=-30", "--set",
                               "Freq 2=900", "--set", "Makeup 5=4.5", "--set", "Active 5=Static"});
  ASSERT_EQ(h.status, 0) << h.err;

  const std::optional<Audio> mine = ReadWav(outPath);
  const std::optional<Audio> theirs = ReadWav(hostOut);
  ASSERT_TRUE(mine && theirs);
  EXPECT_TRUE(SameSamples(theirs->channels, mine->channels));
  // The files too, but for the time stamp libsndfile writes into the PEAK
  // chunk (nubrik-host leaves it 0 so that its files repeat).
  const auto withoutTimeStamp = [](std::string bytes) {
    const size_t peak = bytes.find("PEAK");
    if (peak != std::string::npos && peak + 16 <= bytes.size())
      bytes.replace(peak + 12, 4, 4, '\0');
    return bytes;
  };
  EXPECT_TRUE(withoutTimeStamp(ReadFile(outPath)) == withoutTimeStamp(ReadFile(hostOut)));
}

struct BlockCase
{
  const char* what;
  uint32_t block;             // frames per run()
  int32_t maxBlockLength;     // announced, 0: not
  int32_t nominalBlockLength; // announced, 0: not
  bool inPlace;               // out_l/out_r on the memory of in_l/in_r
  bool tiny = false;          // a shorter signal, for the many runs of short blocks
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.what; }

class LV2RenderBlocks : public LV2Render, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(LV2RenderBlocks, EveryBlockLengthGivesNubrikHostsOutput)
{
  const BlockCase& c = GetParam();
  const Audio& in = c.tiny ? Tiny() : Short();
  const Audio& reference = HostReference(in, kPresence4x);
  HostConfig setup;
  setup.maxBlockLength = c.maxBlockLength;
  setup.nominalBlockLength = c.nominalBlockLength;
  setup.capacity = std::max<uint32_t>(c.block, 256);
  setup.options = c.maxBlockLength > 0 || c.nominalBlockLength > 0;
  const auto host = Presence4x(setup);
  ASSERT_NE(host, nullptr);
  if (c.inPlace)
  {
    host->ConnectAudio(host->Port("out_l"), host->Buffer(host->Port("in_l")));
    host->ConnectAudio(host->Port("out_r"), host->Buffer(host->Port("in_r")));
  }
  EXPECT_TRUE(SameSamples(reference.channels, Render(*host, in, c.block)));
  EXPECT_EQ(host->Control("latency"), 3093.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LV2RenderBlocks,
    ::testing::Values(BlockCase{"one", 1, 1, 1, false, true}, BlockCase{"seven", 7, 7, 0, false, true},
                      BlockCase{"b256", 256, 256, 256, false}, BlockCase{"b4096", 4096, 4096, 4096, false},
                      // A host that runs more than it announced: the plug-in cuts the block.
                      BlockCase{"pastMaxBlockLength", 4096, 256, 0, false},
                      BlockCase{"pastNominalOnly", 1000, 0, 64, false},
                      // No options at all: pieces of the plug-in's own length.
                      BlockCase{"noOptions", 12000, 0, 0, false},
                      // More than the plug-in takes in one piece, announced.
                      BlockCase{"pastLargestPiece", 20000, 65536, 0, false},
                      BlockCase{"inPlace", 256, 256, 0, true}, BlockCase{"inPlaceCut", 1000, 128, 0, true},
                      BlockCase{"inPlaceOdd", 7, 0, 0, true, true}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.what); });

// A dynamic band driven by the side-chain: an unconnected side-chain is a
// silent one; a connected one drives the band as nubrik-host's --sidechain.
TEST_F(LV2Render, TheSideChainDrivesItsBandAndIsSilentWhenUnconnected)
{
  const std::vector<std::string> settings{"--set", "Active 3=Dynamic", "--set", "ExtSC 3=Side-Chain", "--set",
                                          "Freq 3=800",        "--set", "Threshold 3=-40",   "--set",
                                          "Ratio 3=8",         "--set", "Range 3=-24"};
  const auto make = [] {
    auto host = std::make_unique<Instance>(SharedWorld(), kURI);
    host->Control("active_3") = 2.0f;
    host->Control("extsc_3") = 2.0f;
    host->Control("freq_3") = 800.0f;
    host->Control("threshold_3") = -40.0f;
    host->Control("ratio_3") = 8.0f;
    host->Control("range_3") = -24.0f;
    host->Activate();
    return host;
  };
  const Audio& in = Short();
  const Audio sidechain = DemoSignal(48000, 0.5, 99);

  const auto silent = make();
  const Channels withSilence = Render(*silent, in, 256);  // side-chain ports on zeros
  const auto open = make();
  open->ConnectAudio(open->Port("sc_l"), nullptr);
  open->ConnectAudio(open->Port("sc_r"), nullptr);
  EXPECT_TRUE(SameSamples(withSilence, Render(*open, in, 256)));

  const auto driven = make();
  const Channels withSidechain = Render(*driven, in, 256, &sidechain);
  std::string error;
  std::vector<std::string> options{"--no-compensate", "--block", "256"};
  options.insert(options.end(), settings.begin(), settings.end());
  const std::optional<Audio> reference = HostProcess(in, options, &error, &sidechain);
  ASSERT_TRUE(reference) << error;
  EXPECT_TRUE(SameSamples(reference->channels, withSidechain));
  EXPECT_FALSE(SameSamples(withSilence, withSidechain)) << "the side-chain changed nothing";
}

// Two instances with different settings, run block for block on one thread,
// each give what it gives alone.
TEST_F(LV2Render, TwoInstancesRenderAsEachDoesAlone)
{
  const auto other = [] {
    auto host = std::make_unique<Instance>(SharedWorld(), kURI);
    host->Control("os_mode") = 1.0f;
    host->Control("active_2") = 1.0f;
    host->Control("freq_2") = 1000.0f;
    host->Control("makeup_2") = 6.0f;
    host->Control("output_gain") = -3.0f;
    host->Activate();
    return host;
  };
  const Audio& in = Short();
  Channels aloneA, aloneB;
  {
    const auto a = Presence4x(HostConfig());
    ASSERT_NE(a, nullptr);
    aloneA = Render(*a, in, 256);
  }
  {
    const auto b = other();
    aloneB = Render(*b, in, 256);
  }
  ASSERT_FALSE(SameSamples(aloneA, aloneB)) << "the two settings must differ";

  const auto a = Presence4x(HostConfig());
  const auto b = other();
  ASSERT_NE(a, nullptr);
  Channels outA(2, std::vector<float>(in.Frames())), outB = outA;
  for (size_t at = 0; at < in.Frames(); at += 256)
  {
    // Each plug-in's own thread done with the latency, as Render does it.
    SettleLatency(*a);
    SettleLatency(*b);
    const size_t n = std::min<size_t>(256, in.Frames() - at);
    for (auto [host, out] : {std::make_pair(a.get(), &outA), std::make_pair(b.get(), &outB)})
    {
      const char* ins[2] = {"in_l", "in_r"};
      const char* outs[2] = {"out_l", "out_r"};
      for (size_t c = 0; c < 2; ++c)
        std::copy_n(in.channels[c].data() + at, n, host->Buffer(host->Port(ins[c])));
      host->Run(uint32_t(n));
      for (size_t c = 0; c < 2; ++c)
        std::copy_n(host->Buffer(host->Port(outs[c])), n, (*out)[c].data() + at);
    }
  }
  EXPECT_TRUE(SameSamples(aloneA, outA));
  EXPECT_TRUE(SameSamples(aloneB, outB));
  EXPECT_EQ(ShellOf(*a).SilentBlocks(), 0u);
  EXPECT_EQ(ShellOf(*b).SilentBlocks(), 0u);
  EXPECT_EQ(a->Control("latency"), 3093.0f);
  EXPECT_EQ(b->Control("latency"), 3070.0f);
}

// The latency port reports what the OS Mode of the block just rendered adds,
// from the first run() on and after every change, however the change
// reaches the component.
TEST_F(LV2Render, TheLatencyPortFollowsOSMode)
{
  const struct
  {
    float mode;
    float latency;
  } steps[] = {{0, 0}, {2, 3093}, {1, 3070}, {0, 0}, {1, 3070}, {2, 3093}};
  for (const WorkerMode worker : {WorkerMode::None, WorkerMode::Synchronous, WorkerMode::Threaded})
  {
    SCOPED_TRACE(int(worker));
    HostConfig setup;
    setup.worker = worker;
    Instance host(SharedWorld(), kURI, setup);
    host.Activate();
    for (const auto& step : steps)
    {
      // The plug-in's own thread done with the latency the last step asked
      // for, so that this run() renders and publishes.
      SettleLatency(host);
      host.Control("os_mode") = step.mode;
      host.Control("latency") = -1.0f;
      host.Run(256);
      if (worker == WorkerMode::Threaded)
      {
        // The change lands once the worker has done it.
        host.Work().Drain();
        host.Run(256);
      }
      EXPECT_EQ(host.Control("latency"), step.latency) << "OS Mode " << step.mode;
    }
  }
}
}  // namespace
