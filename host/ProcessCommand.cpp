#include "host/ProcessCommand.h"

#include "host/AudioWriter.h"
#include "host/HostError.h"
#include "host/HostUnit.h"
#include "host/InputFiles.h"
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
constexpr int kLatencyCapMs = 200;
constexpr double kProgressAfterSeconds = 5.0;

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
}  // namespace

int RunProcess(const ProcessOptions& o, const std::string& componentFolder)
{
  // Everything the user gave is checked before any output exists.
  const InputFiles files(o.mInput, o.mSidechain);
  const AudioReader& input = *files.Input();
  UnitSettings settings(o.mState, o.mPreset, o.mPresetFile, o.mSettings);

  HostUnit unit(componentFolder);
  settings.Resolve(unit);

  const int rate = input.SampleRate();
  const int block = o.mBlock;
  unit.Prepare(Float64(rate), files.Sidechain() != nullptr, UInt32(block));
  settings.Apply(unit);

  StereoBlocks blocks(block);
  long long latency = 0;
  if (o.mCompensate)
  {
    // Silence lets the plug-in publish the latency of its settings.
    const int n = std::max(1, (kPrerollFrames + block - 1) / block);
    for (int b = 0; b < n; ++b)
      unit.Render(UInt32(block), blocks.In(), files.SidechainOf(blocks), blocks.Out());
    unit.WaitForLatencyToSettle(kLatencyQuietMs, kLatencyCapMs);
    latency = std::max(0L, std::lround(unit.LatencySeconds() * rate));
  }

  AudioWriter writer(o.mOutput, rate, input.Channels());
  const long long frames = input.Frames();
  const long long total = frames + latency;
  long long rendered = 0;
  long long written = 0;
  Progress progress(o.mInput, total, rate);
  const auto start = std::chrono::steady_clock::now();
  while (written < frames)
  {
    const int n = int(std::min<long long>(block, std::max<long long>(total - rendered, 1)));
    files.ReadBlock(&blocks, n);
    unit.Render(UInt32(n), blocks.In(), files.SidechainOf(blocks), blocks.Out());
    // The first `latency` frames are the plug-in's delay, not the file.
    const long long skip = std::clamp<long long>(latency - rendered, 0, n);
    const long long keep = std::min<long long>(n - skip, frames - written);
    if (keep > 0)
      writer.WriteStereo(blocks.mOut[0] + skip, blocks.mOut[1] + skip, int(keep));
    rendered += n;
    written += std::max<long long>(keep, 0);
    progress.Update(rendered);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::unique_ptr<TempFile> stateFile;
  if (!o.mSaveState.empty())
  {
    const std::string doc = unit.SaveState();
    if (doc.empty())
      throw HostError("the plug-in gives no state to save", 1);
    stateFile = std::make_unique<TempFile>(o.mSaveState);
    stateFile->WriteAll(doc);
  }
  writer.Commit();
  if (stateFile)
    stateFile->Commit();

  if (o.mStats)
  {
    const double audio = double(frames) / rate;
    std::fprintf(stderr, "rendered %.3f s of audio in %.3f s: %.1fx real time\n", audio, seconds,
                 seconds > 0.0 ? audio / seconds : 0.0);
  }
  return 0;
}
