// How long the LV2 plug-in's run() can be held up by work on other threads:
// one thread restores two state documents by turns, every 100 ms (the host
// may, with state:threadSafeRestore), and every 16th block moves OS Mode,
// which the plug-in rebuilds on the host's worker thread. Each iteration is
// one 256-frame block at 48 kHz, paced as a sound card would (5.33 ms
// apart). Counters: "max_ms", the longest run() call; "p999_ms", its 99.9th
// percentile; "silent", the share of blocks rendered silent because a
// restore or a rebuild held the plug-in (run() leaves the latency port alone
// then).
#include "lv2/NubrikLV2URIs.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LilvHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBlock = 256;
constexpr int kBlocks = 1500;
constexpr std::chrono::microseconds kBlockPeriod{5333};

lilvhost::HostConfig Config()
{
  lilvhost::HostConfig c;
  c.worker = lilvhost::WorkerMode::Threaded;
  c.maxBlockLength = int32_t(kBlock);
  c.nominalBlockLength = int32_t(kBlock);
  return c;
}

void BM_LV2RunHeldUpByRestoreAndRebuild(benchmark::State& state)
{
  const lilvhost::World world(NUBRIK_LV2_PATH);
  lilvhost::Instance host(world, kNubrikLV2URI, Config());
  if (!host.Valid())
  {
    state.SkipWithError("the LV2 plug-in does not instantiate");
    return;
  }
  host.Activate();
  // Two documents that differ in what a restore rebuilds.
  host.Control("os_mode") = 2.0f;
  host.Control("main_meter_mode") = 3.0f;
  host.Run(kBlock);
  host.Work().Drain();
  const lilvhost::State first = host.SaveState(false);
  host.Control("os_mode") = 0.0f;
  host.Control("main_meter_mode") = 0.0f;
  host.Control("active_2") = 2.0f;
  host.Run(kBlock);
  host.Work().Drain();
  const lilvhost::State second = host.SaveState(false);

  uint32_t seed = 1;
  for (const uint32_t in : host.AudioInputs())
    if (float* to = host.Connection(in))
      for (uint32_t i = 0; i < kBlock; ++i)
      {
        seed = seed * 1664525u + 1013904223u;
        to[i] = float(double(seed >> 8) / 8388608.0 - 1.0) * 0.3f;
      }
  float& latency = host.Control("latency");

  std::atomic<bool> stop{false};
  // Far more often than any session, so that the 8 s meet some 80 restores.
  std::thread restorer([&] {
    for (int k = 0; !stop.load(); ++k)
    {
      host.RestoreState(k % 2 ? first.get() : second.get(), false);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  std::vector<double> ms;
  ms.reserve(kBlocks);
  long silent = 0;
  int block = 0;
  auto due = std::chrono::steady_clock::now();
  for (auto _ : state)
  {
    due += kBlockPeriod;
    std::this_thread::sleep_until(due);
    if (++block % 16 == 0)
      host.Control("os_mode") = float((block / 16) % 3);
    latency = -1.0f;
    const auto start = std::chrono::steady_clock::now();
    lilv_instance_run(host.Get(), kBlock);
    const auto end = std::chrono::steady_clock::now();
    host.Work().AfterRun();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    silent += latency == -1.0f ? 1 : 0;
  }
  stop = true;
  restorer.join();
  host.Work().Drain();

  std::sort(ms.begin(), ms.end());
  if (!ms.empty())
  {
    state.counters["max_ms"] = ms.back();
    state.counters["p999_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.999))];
    state.counters["silent"] = double(silent) / double(ms.size());
  }
}
BENCHMARK(BM_LV2RunHeldUpByRestoreAndRebuild)->Iterations(kBlocks)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
