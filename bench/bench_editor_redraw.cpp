#include "tests/support/EditorSession.h"
#include "tests/support/IsolatedDataHome.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

// The long run of the editor's random sessions: each iteration is one more
// seeded session of clicks, drags, wheel steps, keys, menus and typed values
// at a GUI scale, every presented frame checked against a full redraw. The
// seeds go on from where the test's end. A difference stops the run with the
// seed and the steps that led to it. For a long soak:
//   bench_editor_redraw --benchmark_min_time=600
namespace
{
constexpr std::uint32_t kFirstSeed = 1000;
constexpr int kSteps = 60;

void BM_EditorRandomSessions(benchmark::State& state)
{
  const int scale = int(state.range(0));
  std::uint32_t seed = kFirstSeed;
  for (auto _ : state)
  {
    const std::string failure = RandomSession(scale, seed, kSteps);
    if (!failure.empty())
    {
      state.SkipWithError(("seed " + std::to_string(seed) + ", " + failure).c_str());
      break;
    }
    ++seed;
  }
  state.counters["sessions"] = double(seed - kFirstSeed);
}
}  // namespace

// The choices of "GUI Scale": 0 is 50 %, 6 is 200 %.
BENCHMARK(BM_EditorRandomSessions)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
