#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LiveEditor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <string>
#include <vector>

// One frame-timer tick of the whole editor: the plug-in with "Presence",
// audio flowing, the analysers and the scope animating, the meters moving,
// and the frame presented on the headless display. The audio of the tick is
// rendered outside the timing; the editor's hook, its dirty collection,
// drawing and presentation are timed (the main thread's CPU time). Against
// it, one memcpy of a frame of the editor's size, measured in the same run
// and the same way: "copies" is the tick's cost in frame copies.
namespace
{
constexpr int kWarmUpTicks = 30;

// The main thread's CPU time: on a machine shared with other work it still
// counts only this thread's own cycles.
double Now()
{
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Seconds per memcpy of a w x h frame of 32-bit pixels.
double FrameCopySeconds(int w, int h)
{
  const size_t bytes = size_t(w) * size_t(h) * 4;
  std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
  constexpr int kRounds = 20;
  double best = 1e9;
  for (int round = 0; round < 5; ++round)
  {
    const auto t0 = Now();
    for (int i = 0; i < kRounds; ++i)
    {
      std::memcpy(b.data(), a.data(), bytes);
      benchmark::DoNotOptimize(b.data());
      benchmark::ClobberMemory();
      a[size_t(i) % bytes] ^= 1;
    }
    best = std::min(best, (Now() - t0) / kRounds);
  }
  return best;
}

void BM_EditorTick(benchmark::State& state)
{
  LiveEditor editor(int(state.range(0)));
  for (int i = 0; i < kWarmUpTicks; ++i)
    editor.Tick();
  double spent = 0.0;
  for (auto _ : state)
  {
    state.PauseTiming();
    editor.RenderTick();
    state.ResumeTiming();
    const double t0 = Now();
    editor.Run(LiveEditor::kTickSeconds);
    spent += Now() - t0;
  }
  const int w = editor.Editor()->Width();
  const int h = editor.Editor()->Height();
  const double tick = spent / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double copy = FrameCopySeconds(w, h);
  state.counters["ms_per_tick"] = tick * 1e3;
  state.counters["frame_copy_ms"] = copy * 1e3;
  state.counters["copies"] = tick / copy;
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}
}  // namespace

// The choices of "GUI Scale": 2 is 100 %, 6 is 200 %.
BENCHMARK(BM_EditorTick)->ArgName("scale_idx")->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
