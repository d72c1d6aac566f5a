#include "platform/imaging/GDIFont.h"
#include "platform/imaging/LICE_Blend.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_CachedFont.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_ScaledBlit.h"
#include "platform/imaging/LICE_SysBitmap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

// The editor's hot paths per frame at 100 %: the background image blitted
// over the whole 1060 x 696 frame buffer and a couple of hundred texts; and
// the resampling a rescale does once. The time is per run; "runs/frame" says
// how many runs fit into one 60 Hz frame (16.7 ms).
namespace
{
constexpr int kWidth = 1060;
constexpr int kHeight = 696;
constexpr double kFrameSeconds = 1.0 / 60.0;

LICE_MemBitmap Background(int w, int h)
{
  LICE_MemBitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bm.getBits()[y * bm.getRowSpan() + x] = LICE_RGBA(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF, 255);
  return bm;
}

// How many runs fit into one 60 Hz frame, from the wall time of the loop.
class FrameShare
{
public:
  explicit FrameShare(benchmark::State& state) : mState(state), mStart(std::chrono::steady_clock::now()) {}
  ~FrameShare()
  {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    if (seconds > 0.0)
      mState.counters["runs/frame"] = kFrameSeconds * static_cast<double>(mState.iterations()) / seconds;
  }
  FrameShare(const FrameShare&) = delete;
  FrameShare& operator=(const FrameShare&) = delete;

private:
  benchmark::State& mState;
  std::chrono::steady_clock::time_point mStart;
};
}  // namespace

static void BM_BackgroundBlit(benchmark::State& state)
{
  const LICE_MemBitmap background = Background(kWidth, kHeight);
  LICE_SysBitmap frame(kWidth, kHeight);
  // Blend "none": the source's alpha counts, as every control draws.
  const int mode = static_cast<int>(state.range(0));
  const FrameShare share(state);
  for (auto _ : state)
  {
    LICE_Blit(&frame, &background, 0, 0, 0, 0, kWidth, kHeight, 1.0f, mode);
    benchmark::DoNotOptimize(frame.getBits());
  }
}
BENCHMARK(BM_BackgroundBlit)->Arg(LICE_BLIT_USE_ALPHA)->Arg(LICE_BLIT_MODE_COPY)->Unit(benchmark::kMillisecond);

static void BM_ScaledBlit2x(benchmark::State& state)
{
  const LICE_MemBitmap background = Background(kWidth, kHeight);
  LICE_MemBitmap scaled(2 * kWidth, 2 * kHeight);
  const FrameShare share(state);
  for (auto _ : state)
  {
    LICE_ScaledBlit(&scaled, &background, 0, 0, 2 * kWidth, 2 * kHeight, 0, 0, kWidth, kHeight, 1.0f,
                    LICE_BLIT_MODE_COPY | LICE_BLIT_FILTER_BILINEAR);
    benchmark::DoNotOptimize(scaled.getBits());
  }
}
BENCHMARK(BM_ScaledBlit2x)->Unit(benchmark::kMillisecond);

static void BM_TextDraws200(benchmark::State& state)
{
  LICE_SysBitmap frame(kWidth, kHeight);
  LICE_CachedFont font;
  HFONT native = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Verdana");
  if (!native)
  {
    state.SkipWithError("no font");
    return;
  }
  font.SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE);
  font.SetTextColor(LICE_RGBA(255, 255, 255, 255));
  char texts[200][16];
  for (int i = 0; i < 200; ++i)
    std::snprintf(texts[i], sizeof texts[i], "%.1f dB", -0.37 * i);
  const FrameShare share(state);
  for (auto _ : state)
  {
    for (int i = 0; i < 200; ++i)
    {
      const int x = (i % 10) * 100;
      const int y = (i / 10) * 34;
      RECT r{x, y, x + 90, y + 30};
      font.DrawText(&frame, texts[i], -1, &r, DT_NOCLIP | DT_CENTER | DT_VCENTER);
    }
    benchmark::DoNotOptimize(frame.getBits());
  }
}
BENCHMARK(BM_TextDraws200)->Unit(benchmark::kMillisecond);
