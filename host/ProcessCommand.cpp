#include "host/ProcessCommand.h"

#include "host/AudioWriter.h"
#include "hosting/HostError.h"
#include "host/HostMessage.h"
#include "hosting/HostUnit.h"
#include "host/InputFiles.h"
#include "host/PathIdentity.h"
#include "host/RenderProgress.h"
#include "host/SettledLatency.h"
#include "host/StateOutput.h"
#include "host/TempFile.h"
#include "host/UnitSettings.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// Renders of the whole file before the latency must have settled.
constexpr int kMaxRenders = 3;

// The unit with the user's settings, ready to render.
void Ready(HostUnit& unit, const UnitSettings& settings, int rate, bool withSidechain, int block)
{
  unit.Prepare(Float64(rate), withSidechain, UInt32(block));
  settings.Apply(unit);
}

// Seconds of one pass: inside the plug-in's render calls alone (what the
// plug-in costs, as a host's audio thread sees it), and the whole loop with
// the files' reading and writing.
struct PassTime
{
  double mRender = 0.0;
  double mLoop = 0.0;
};

// One pass over the whole input; the first `latency` frames the plug-in gives
// are its delay, not the file.
PassTime RenderPass(HostUnit& unit, const InputFiles& files, StereoBlocks& blocks, AudioWriter& writer, int block,
                  long long latency, RenderProgress& progress)
{
  const AudioReader& input = *files.Input();
  const long long frames = input.Frames();
  const long long total = frames + latency;
  long long rendered = 0;
  long long written = 0;
  using Clock = std::chrono::steady_clock;
  Clock::duration inRender{};
  const auto start = Clock::now();
  while (written < frames)
  {
    const int n = int(std::min<long long>(block, std::max<long long>(total - rendered, 1)));
    files.ReadBlock(&blocks, n);
    const auto before = Clock::now();
    unit.Render(UInt32(n), blocks.In(), files.SidechainOf(blocks), blocks.Out());
    inRender += Clock::now() - before;
    const long long skip = std::clamp<long long>(latency - rendered, 0, n);
    const long long keep = std::min<long long>(n - skip, frames - written);
    if (keep > 0)
      writer.WriteStereo(blocks.mOut[0] + skip, blocks.mOut[1] + skip, int(keep));
    rendered += n;
    written += std::max<long long>(keep, 0);
    progress.Update(rendered, total);
  }
  using Seconds = std::chrono::duration<double>;
  return {Seconds(inRender).count(), Seconds(Clock::now() - start).count()};
}

// What was written, for the run's last line.
std::string Written(const ProcessOptions& o, const AudioReader& input, long long latency)
{
  char line[256];
  const int channels = input.Channels();
  std::snprintf(line, sizeof line, ": %.3f s, %d channel%s, %d Hz, 32-bit float; ",
                double(input.Frames()) / input.SampleRate(), channels, channels == 1 ? "" : "s",
                input.SampleRate());
  std::string text = "wrote " + o.mOutput + line;
  if (o.mCompensate)
    text += "latency of " + std::to_string(latency) + " samples compensated";
  else
    text += "latency not compensated";
  return text;
}
}  // namespace

int RunProcess(const ProcessOptions& o, const std::string& componentFolder)
{
  // Everything the user gave is checked before any output exists.
  const InputFiles files(o.mInput, o.mSidechain);
  const AudioReader& input = *files.Input();
  CheckWritesApart({{o.mInput, "the input"}, {o.mSidechain, "the side-chain"}},
                   {{o.mOutput, "the output"}, {o.mSaveState, StateOutput::kWhat}});
  UnitSettings settings(o);
  RenderProgress progress(input.Path(), o.mQuiet);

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
    SettledLatency::Preroll(*unit, files, blocks, block);
    latency = SettledLatency::Wait(*unit, rate);
    seen = unit->LatencyChanges();
  }
  PassTime seconds;
  for (int pass = 1;; ++pass)
  {
    seconds = RenderPass(*unit, files, blocks, *writer, block, latency, progress);
    if (!o.mCompensate)
      break;
    // The plug-in publishes its latency from a thread of its own, which a
    // machine may hold back even past the wait above (it gives up after ten
    // seconds). Listen until the render is done and the latency has settled;
    // when it settled on another value than the one compensated, render
    // again with that one.
    const long long settled = SettledLatency::Wait(*unit, rate);
    if (unit->LatencyChanges() == seen)
      break;
    if (settled == latency)
      break;
    if (pass == kMaxRenders)
      throw HostError("the plug-in's latency does not settle", 1);
    latency = settled;
    // From the start, on a fresh instance, as the first pass began.
    unit.reset();
    unit = std::make_unique<HostUnit>(componentFolder);
    Ready(*unit, settings, rate, files.Sidechain() != nullptr, block);
    SettledLatency::Preroll(*unit, files, blocks, block);
    seen = unit->LatencyChanges();
    files.Rewind();
    writer.reset();
    writer = std::make_unique<AudioWriter>(o.mOutput, rate, input.Channels());
  }

  state.Write(*unit);
  writer->Finish();
  TempFile::CommitAll({state.File(), &writer->File()});

  progress.Clear();
  if (!o.mQuiet)
    PrintHostMessage(Written(o, input, latency));
  if (o.mStats)
  {
    const double audio = double(input.Frames()) / rate;
    std::fprintf(stderr, "rendered %.3f s of audio in %.3f s inside the plug-in, %.3f s with the files: %.1fx real time\n",
                 audio, seconds.mRender, seconds.mLoop, seconds.mRender > 0.0 ? audio / seconds.mRender : 0.0);
  }
  return 0;
}
