// The LV2 plug-in's run() through lilv, as a Linux host runs it, against the
// component's render calls through HostUnit, as nubrik-host renders: 48 kHz
// stereo pink noise in 256-frame blocks, with the peers' six-band settings.
// BM_LV2VersusAU runs both paths in alternating stretches of one iteration,
// so that both see the same machine; its "lv2/au" counter is the LV2 path's
// time over the AU path's.
#include "hosting/HostUnit.h"
#include "lv2/LV2PortLayout.h"
#include "lv2/NubrikLV2URIs.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LilvHost.h"

#include "bench/BenchCounters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr double kFs = 48000.0;
constexpr uint32_t kBlock = 256;
constexpr int kPeriod = 48000;  // one second of input, looped
// Blocks each path renders before it is timed: the set-up work of the
// settings (the oversampling's filters) is done and the caches are warm.
constexpr int kWarmUpBlocks = 200;
// Blocks of one stretch of BM_LV2VersusAU (about a quarter of a second).
constexpr int kStretch = 48;

struct Setting
{
  std::string mName;
  std::string mValue;
};

enum Case
{
  kDefaults = 0,
  kSixStatic,
  kSixDynamic,
  kSixDynamic4x
};

// The settings of the peer comparison (shared bench's nubrik-vs-peers.sh).
std::vector<Setting> SettingsOf(int c)
{
  if (c == kDefaults)
    return {};
  const bool dynamic = c != kSixStatic;
  const std::string active = dynamic ? "Dynamic" : "Static";
  std::vector<Setting> s = {
      {"Type 1", "LowShelf"}, {"Freq 1", "80"},   {"Makeup 1", "4"},   {"Freq 2", "160"},  {"Q 2", "1"},
      {"Makeup 2", "-6"},     {"Freq 3", "400"},  {"Q 3", "2"},        {"Makeup 3", "5"},  {"Freq 4", "1250"},
      {"Q 4", "1.5"},         {"Makeup 4", "-4"}, {"Freq 5", "2500"},  {"Q 5", "0.8"},     {"Makeup 5", "6"},
      {"Type 6", "HighShelf"}, {"Freq 6", "8000"}, {"Makeup 6", "-3"}};
  for (int b = 1; b <= 6; ++b)
  {
    const std::string n = std::to_string(b);
    s.push_back({"Active " + n, active});
    if (dynamic)
    {
      s.push_back({"Threshold " + n, "-30"});
      s.push_back({"Ratio " + n, "2"});
    }
  }
  if (c == kSixDynamic4x)
    s.push_back({"OS Mode", "4x"});
  return s;
}

const char* LabelOf(int c)
{
  static const char* const kLabels[] = {"defaults", "six static", "six dynamic", "six dynamic 4x"};
  return kLabels[c];
}

// A parameter's name and the number both paths are given for it, resolved
// as nubrik-host resolves a --set: a display text the unit knows, else a
// number.
struct Resolved
{
  std::string mName;
  AudioUnitParameterID mID = 0;
  AudioUnitParameterValue mValue = 0.0f;
};

std::vector<Resolved> Resolve(const HostUnit& unit, const std::vector<Setting>& settings)
{
  const std::vector<HostUnit::ParameterDesc> params = unit.Parameters();
  std::vector<Resolved> resolved;
  for (const Setting& s : settings)
  {
    const auto p = std::find_if(params.begin(), params.end(),
                                [&](const HostUnit::ParameterDesc& d) { return d.mName == s.mName; });
    if (p == params.end())
      throw std::runtime_error("no parameter " + s.mName);
    AudioUnitParameterValue v = 0.0f;
    if (!(p->mHasValueStrings && unit.ValueFromString(p->mID, s.mValue, &v)))
      v = std::stof(s.mValue);
    resolved.push_back({s.mName, p->mID, v});
  }
  return resolved;
}

// Pink-ish stereo noise (white noise through three one-pole filters, about
// -3 dB per octave), a different sequence on each channel.
struct Source
{
  std::vector<float> mChannel[2];
  int mPos = 0;

  Source()
  {
    for (int c = 0; c < 2; ++c)
    {
      mChannel[c].resize(kPeriod);
      uint32_t r = 12345u + 777u * uint32_t(c);
      double b0 = 0.0, b1 = 0.0, b2 = 0.0;
      for (int i = 0; i < kPeriod; ++i)
      {
        r = r * 1664525u + 1013904223u;
        const double white = double(r >> 8) / 8388608.0 - 1.0;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        mChannel[c][i] = float(0.1 * (b0 + b1 + b2 + white * 0.1848));
      }
    }
  }
  // The next block into two buffers, the loop taken in at most two pieces.
  void Next(float* left, float* right)
  {
    const int first = std::min<int>(kBlock, kPeriod - mPos);
    float* to[2] = {left, right};
    for (int c = 0; c < 2; ++c)
    {
      std::copy_n(mChannel[c].begin() + mPos, first, to[c]);
      std::copy_n(mChannel[c].begin(), int(kBlock) - first, to[c] + first);
    }
    mPos = (mPos + int(kBlock)) % kPeriod;
  }
};

// The component opened from its bundle and rendered as nubrik-host renders
// a file without a side-chain; or, with sidechain, with the side-chain bus
// configured and fed silence, as the LV2 shell always has it.
class AUPath
{
public:
  AUPath(int c, bool sidechain) : mUnit(NUBRIK_COMPONENT_DIR), mWithSidechain(sidechain)
  {
    mUnit.Prepare(kFs, sidechain, kBlock);
    for (const Resolved& r : Resolve(mUnit, SettingsOf(c)))
      if (mUnit.SetParameter(r.mID, r.mValue) != noErr)
        throw std::runtime_error("the unit refuses " + r.mName);
    for (auto& b : mIn)
      b.assign(kBlock, 0.0f);
    for (auto& b : mOut)
      b.assign(kBlock, 0.0f);
    mSilence.assign(kBlock, 0.0f);
    for (int i = 0; i < kWarmUpBlocks; ++i)
      Block();
  }
  void Block()
  {
    mSource.Next(mIn[0].data(), mIn[1].data());
    const float* in[2] = {mIn[0].data(), mIn[1].data()};
    const float* silence[2] = {mSilence.data(), mSilence.data()};
    float* out[2] = {mOut[0].data(), mOut[1].data()};
    mUnit.Render(kBlock, in, mWithSidechain ? silence : nullptr, out);
    benchmark::DoNotOptimize(mOut[0].data());
  }
  HostUnit& Unit() { return mUnit; }

private:
  HostUnit mUnit;
  const bool mWithSidechain;
  Source mSource;
  std::vector<float> mIn[2];
  std::vector<float> mOut[2];
  std::vector<float> mSilence;
};

// The bundle found through LV2_PATH and instantiated by lilv with what a
// Linux host gives (URID map, a log, the block lengths, a worker that works
// at once), every audio port connected (the side-chain to silence), the
// settings on its control ports.
class LV2Path
{
public:
  LV2Path(int c, const HostUnit& resolver) : mWorld(NUBRIK_LV2_PATH), mInstance(mWorld, kNubrikLV2URI, Config())
  {
    if (!mInstance.Valid())
      throw std::runtime_error("the LV2 plug-in does not instantiate: " + mInstance.Log().All());
    for (const Resolved& r : Resolve(resolver, SettingsOf(c)))
      mInstance.Control(LV2PortLayout::SymbolOf(r.mName)) = r.mValue;
    mInL = mInstance.Buffer(mInstance.Port("in_l"));
    mInR = mInstance.Buffer(mInstance.Port("in_r"));
    mOutL = mInstance.Buffer(mInstance.Port("out_l"));
    mInstance.Activate();
    for (int i = 0; i < kWarmUpBlocks; ++i)
    {
      mSource.Next(mInL, mInR);
      mInstance.Run(kBlock);
    }
  }
  // run() alone, as a host's audio thread calls it: once the settings are
  // in, the worker has nothing to hand back.
  void Block()
  {
    mSource.Next(mInL, mInR);
    lilv_instance_run(mInstance.Get(), kBlock);
    benchmark::DoNotOptimize(mOutL);
  }
  float Latency() { return mInstance.Control("latency"); }

private:
  static lilvhost::HostConfig Config()
  {
    lilvhost::HostConfig config;
    config.sampleRate = kFs;
    config.maxBlockLength = int32_t(kBlock);
    config.nominalBlockLength = int32_t(kBlock);
    config.worker = lilvhost::WorkerMode::Synchronous;
    config.capacity = kBlock;
    return config;
  }

  lilvhost::World mWorld;
  lilvhost::Instance mInstance;
  Source mSource;
  float* mInL = nullptr;
  float* mInR = nullptr;
  float* mOutL = nullptr;
};

void BM_AU(benchmark::State& state)
{
  const int c = int(state.range(0));
  AUPath au(c, false);
  for (auto _ : state)
    au.Block();
  SetSampleCounters(state, double(state.iterations()) * kBlock);
  state.SetLabel(LabelOf(c));
}

void BM_LV2(benchmark::State& state)
{
  const int c = int(state.range(0));
  const HostUnit resolver(NUBRIK_COMPONENT_DIR);
  LV2Path lv2(c, resolver);
  for (auto _ : state)
    lv2.Block();
  SetSampleCounters(state, double(state.iterations()) * kBlock);
  state.counters["latency"] = lv2.Latency();
  state.SetLabel(LabelOf(c));
}

// The calling thread's CPU time: on a machine busy with other work it
// counts only this thread's own cycles, for both paths alike.
double ThreadSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Both paths, a stretch of each per iteration in turn, timed inside the
// render calls and run() alone, where nubrik-host's --stats and a block host
// time them; "lv2/au" is the LV2 path's time over the AU path's. With the
// AU path's side-chain bus configured (range(1) 1) what is left is the
// shell's own cost.
void BM_LV2VersusAU(benchmark::State& state)
{
  const int c = int(state.range(0));
  AUPath au(c, state.range(1) != 0);
  LV2Path lv2(c, au.Unit());
  double auSeconds = 0.0, lv2Seconds = 0.0;
  for (auto _ : state)
  {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < kStretch; ++i)
      au.Block();
    const double t1 = ThreadSeconds();
    for (int i = 0; i < kStretch; ++i)
      lv2.Block();
    const double t2 = ThreadSeconds();
    auSeconds += t1 - t0;
    lv2Seconds += t2 - t1;
  }
  const double audio = double(state.iterations()) * kStretch * kBlock / kFs;
  state.counters["au_rt@48k"] = auSeconds > 0.0 ? audio / auSeconds : 0.0;
  state.counters["lv2_rt@48k"] = lv2Seconds > 0.0 ? audio / lv2Seconds : 0.0;
  state.counters["lv2/au"] = auSeconds > 0.0 ? lv2Seconds / auSeconds : 0.0;
  state.SetLabel(LabelOf(c));
}
}  // namespace

// range(0): 0 defaults, 1 six static bands, 2 six dynamic, 3 six dynamic at
// 4x; BM_LV2VersusAU's range(1): the AU path's side-chain bus (0 none, as
// nubrik-host renders without a side-chain file; 1 configured, fed silence).
BENCHMARK(BM_AU)->ArgName("setting")->DenseRange(kDefaults, kSixDynamic4x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LV2)->ArgName("setting")->DenseRange(kDefaults, kSixDynamic4x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LV2VersusAU)
    ->ArgNames({"setting", "au_sidechain"})
    ->ArgsProduct({{kDefaults, kSixStatic, kSixDynamic, kSixDynamic4x}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
