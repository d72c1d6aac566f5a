#include "host/ProcessCommand.h"

#include "host/AudioWriter.h"
#include "host/HostError.h"
#include "host/HostUnit.h"
#include "host/InputFiles.h"
#include "host/PathIdentity.h"
#include "host/StateOutput.h"
#include "host/TempFile.h"
#include "host/UnitSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int kPrerollFrames = 8192;
constexpr int kLatencyQuietMs = 50;
constexpr int kLatencyCapMs = 10000;
constexpr double kProgressAfterSeconds = 5.0;
// Renders of the whole file before the latency must have settled.
constexpr int kMaxRenders = 3;

class Progress
{
public:
  Progress(const std::string& label, long long total, int rate)
    : mLabel(label), mTotal(total), mOn(::isatty(2) && total > (long long)(kProgressAfterSeconds * rate))
  {
  }
  ~Progress()
  {
    if (mOn && mShown >= 0)
      std::fputs("\n", stderr);
  }
  void Update(long long done)
  {
    if (!mOn || mTotal <= 0)
      return;
    const int percent = int(std::min<long long>(100, done * 100 / mTotal));
    if (percent == mShown)
      return;
    mShown = percent;
    std::fprintf(stderr, "\r%s: %3d%%", mLabel.c_str(), percent);
    std::fflush(stderr);
  }

private:
  std::string mLabel;
  long long mTotal;
  bool mOn;
  int mShown = -1;
};

// The unit with the user's settings, ready to render.
void Ready(HostUnit& unit, const UnitSettings& settings, int rate, bool withSidechain, int block)
{
  unit.Prepare(Float64(rate), withSidechain, UInt32(block));
  settings.Apply(unit);
}

// Silence lets the plug-in publish the latency of its settings.
void Preroll(HostUnit& unit, const InputFiles& files, StereoBlocks& blocks, int block)
{
  blocks.Clear();
  const int n = std::max(1, (kPrerollFrames + block - 1) / block);
  for (int b = 0; b < n; ++b)
    unit.Render(UInt32(block), blocks.In(), files.SidechainOf(blocks), blocks.Out());
}

long long LatencyFrames(const HostUnit& unit, int rate)
{
  return std::max(0L, std::lround(unit.LatencySeconds() * rate));
}

// One pass over the whole input; the first `latency` frames the plug-in gives
// are its delay, not the file. Returns the seconds it took.
double RenderPass(HostUnit& unit, const InputFiles& files, StereoBlocks& blocks, AudioWriter& writer, int block,
                  long long latency)
{
  const AudioReader& input = *files.Input();
  const long long frames = input.Frames();
  const long long total = frames + latency;
  long long rendered = 0;
  long long written = 0;
  Progress progress(input.Path(), total, input.SampleRate());
  const auto start = std::chrono::steady_clock::now();
  while (written < frames)
  {
    const int n = int(std::min<long long>(block, std::max<long long>(total - rendered, 1)));
    files.ReadBlock(&blocks, n);
    unit.Render(UInt32(n), blocks.In(), files.SidechainOf(blocks), blocks.Out());
    const long long skip = std::clamp<long long>(latency - rendered, 0, n);
    const long long keep = std::min<long long>(n - skip, frames - written);
    if (keep > 0)
      writer.WriteStereo(blocks.mOut[0] + skip, blocks.mOut[1] + skip, int(keep));
    rendered += n;
    written += std::max<long long>(keep, 0);
    progress.Update(rendered);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

int RunProcess(const ProcessOptions& o, const std::string& componentFolder)
{
  // Everything the user gave is checked before any output exists.
  const InputFiles files(o.mInput, o.mSidechain);
  const AudioReader& input = *files.Input();
  CheckWritesApart({{o.mInput, "the input"}, {o.mSidechain, "the side-chain"}},
                   {{o.mOutput, "the output"}, {o.mSaveState, StateOutput::kWhat}});
  UnitSettings settings(o.mState, o.mPreset, o.mPresetFile, o.mSettings);

  auto unit = std::make_unique<HostUnit>(componentFolder);
  settings.Resolve(*unit);

  // Both outputs exist, as temporary files, before the render.
  const int rate = input.SampleRate();
  const int block = o.mBlock;
  auto writer = std::make_unique<AudioWriter>(o.mOutput, rate, input.Channels());
  StateOutput state(o.mSaveState);

  Ready(*unit, settings, rate, files.Sidechain() != nullptr, block);
  StereoBlocks blocks(block);
  long long latency = 0;
  unsigned seen = 0;
  if (o.mCompensate)
  {
    Preroll(*unit, files, blocks, block);
    unit->WaitForLatencyToSettle(kLatencyQuietMs, kLatencyCapMs);
    latency = LatencyFrames(*unit, rate);
    seen = unit->LatencyChanges();
  }
  double seconds = 0.0;
  for (int pass = 1;; ++pass)
  {
    seconds = RenderPass(*unit, files, blocks, *writer, block, latency);
    if (!o.mCompensate)
      break;
    // The plug-in publishes its latency from a thread of its own, which a
    // machine may hold back even past the wait above (it gives up after ten
    // seconds). Listen until the render is done and the latency has settled;
    // when it settled on another value than the one compensated, render
    // again with that one.
    unit->WaitForLatencyToSettle(kLatencyQuietMs, kLatencyCapMs);
    if (unit->LatencyChanges() == seen)
      break;
    const long long settled = LatencyFrames(*unit, rate);
    if (settled == latency)
      break;
    if (pass == kMaxRenders)
      throw HostError("the plug-in's latency does not settle", 1);
    latency = settled;
    // From the start, on a fresh instance, as the first pass began.
    unit.reset();
    unit = std::make_unique<HostUnit>(componentFolder);
    Ready(*unit, settings, rate, files.Sidechain() != nullptr, block);
    Preroll(*unit, files, blocks, block);
    seen = unit->LatencyChanges();
    files.Rewind();
    writer.reset();
    writer = std::make_unique<AudioWriter>(o.mOutput, rate, input.Channels());
  }

  state.Write(*unit);
  writer->Finish();
  TempFile::CommitAll({state.File(), &writer->File()});

  if (o.mStats)
  {
    const double audio = double(input.Frames()) / rate;
    std::fprintf(stderr, "rendered %.3f s of audio in %.3f s: %.1fx real time\n", audio, seconds,
                 seconds > 0.0 ? audio / seconds : 0.0);
  }
  return 0;
}
