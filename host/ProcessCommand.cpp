#include "host/ProcessCommand.h"

#include "host/AudioReader.h"
#include "host/AudioWriter.h"
#include "host/HostError.h"
#include "host/HostUnit.h"
#include "host/InputFile.h"
#include "host/PathIdentity.h"
#include "host/SettingResolver.h"
#include "host/TempFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace
{
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 768000;
constexpr int kPrerollFrames = 8192;
constexpr int kLatencyQuietMs = 50;
constexpr int kLatencyCapMs = 10000;
constexpr double kProgressAfterSeconds = 5.0;

// A state or preset document; none comes near this size.
constexpr size_t kMaxDocumentBytes = size_t(16) << 20;
// Renders of the whole file before the latency must have settled.
constexpr int kMaxRenders = 3;

std::string ReadDocument(const std::string& path)
{
  return InputFile(path).ReadAll(kMaxDocumentBytes);
}

void CheckRate(const AudioReader& file)
{
  if (file.SampleRate() < kMinRate || file.SampleRate() > kMaxRate)
    throw HostError(file.Path() + ": sample rate " + std::to_string(file.SampleRate()) +
                    " Hz is outside 8000 to 768000 Hz");
}

const HostUnit::Preset& FindPreset(const std::vector<HostUnit::Preset>& presets, const std::string& name)
{
  for (const auto& p : presets)
    if (p.mName == name)
      return p;
  for (const auto& p : presets)
    if (std::to_string(p.mNumber) == name)
      return p;
  std::string names;
  for (const auto& p : presets)
    names += (names.empty() ? "" : ", ") + ("\"" + p.mName + "\"");
  throw HostError("unknown factory preset '" + name + "' (the plug-in has " + names + ")");
}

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

// Writing an output over a file that is read, or over the other output,
// would destroy what the run needs or keeps.
void CheckOutputsApart(const ProcessOptions& o)
{
  struct Named
  {
    const std::string& mPath;
    const char* mWhat;
  };
  const Named reads[] = {{o.mInput, "the input"}, {o.mSidechain, "the side-chain"}};
  const Named writes[] = {{o.mOutput, "the output"}, {o.mSaveState, "the state file"}};
  for (const Named& w : writes)
  {
    if (w.mPath.empty())
      continue;
    for (const Named& r : reads)
      if (!r.mPath.empty() && SameFile(w.mPath, r.mPath))
        throw HostError(w.mPath + ": " + w.mWhat + " would overwrite " + r.mWhat);
  }
  if (!o.mSaveState.empty() && SameFile(o.mOutput, o.mSaveState))
    throw HostError(o.mSaveState + ": the state file would overwrite the output");
}

// What the user asked of the plug-in, ready to apply to a unit.
struct Settings
{
  std::string mStateDoc;
  std::string mPresetDoc;
  HostUnit::Preset mPreset;
  std::vector<SettingResolver::Resolved> mValues;
};

void Apply(HostUnit& unit, const ProcessOptions& o, const Settings& s, int rate, bool withSidechain)
{
  unit.Prepare(Float64(rate), withSidechain, UInt32(o.mBlock));
  if (!o.mState.empty() && unit.RestoreState(s.mStateDoc) != noErr)
    throw HostError(o.mState + ": the plug-in refuses this state");
  if (!o.mPreset.empty() && unit.ChoosePreset(s.mPreset) != noErr)
    throw HostError("the plug-in refuses the factory preset '" + o.mPreset + "'");
  if (!o.mPresetFile.empty() && unit.RestoreState(s.mPresetDoc) != noErr)
    throw HostError(o.mPresetFile + ": the plug-in refuses this preset file");
  for (const auto& v : s.mValues)
    if (OSStatus err = unit.SetParameter(v.mID, v.mValue))
      throw HostError("the plug-in refuses parameter " + std::to_string(v.mID) + " (error " + std::to_string(err) +
                          ")",
                      1);
}

// One block of each channel the render passes around.
class Blocks
{
public:
  explicit Blocks(int block) : mBlock(block), mBuf(size_t(block) * 6, 0.0f) {}

  float* At(int k) { return mBuf.data() + size_t(k) * size_t(mBlock); }
  const float* const* In() { return Pointers(0); }
  const float* const* Sidechain() { return Pointers(2); }
  float* const* Out()
  {
    mOut[0] = At(4);
    mOut[1] = At(5);
    return mOut;
  }
  void Clear() { std::fill(mBuf.begin(), mBuf.end(), 0.0f); }

private:
  const float* const* Pointers(int first)
  {
    mPtr[first / 2][0] = At(first);
    mPtr[first / 2][1] = At(first + 1);
    return mPtr[first / 2];
  }

  int mBlock;
  std::vector<float> mBuf;
  const float* mPtr[2][2] = {};
  float* mOut[2] = {};
};

// Silence lets the plug-in publish the latency of its settings.
void Preroll(HostUnit& unit, Blocks& b, int block, bool withSidechain)
{
  b.Clear();
  const int blocks = std::max(1, (kPrerollFrames + block - 1) / block);
  for (int i = 0; i < blocks; ++i)
    unit.Render(UInt32(block), b.In(), withSidechain ? b.Sidechain() : nullptr, b.Out());
}

long long LatencyFrames(const HostUnit& unit, int rate)
{
  return std::max(0L, std::lround(unit.LatencySeconds() * rate));
}

// One pass over the whole input; the first `latency` frames the plug-in gives
// are its delay, not the file. Returns the seconds it took.
double RenderPass(HostUnit& unit, AudioReader& input, AudioReader* sidechain, AudioWriter& writer, Blocks& b,
                  int block, long long latency)
{
  const long long frames = input.Frames();
  const long long total = frames + latency;
  long long rendered = 0;
  long long written = 0;
  Progress progress(input.Path(), total, input.SampleRate());
  const auto start = std::chrono::steady_clock::now();
  while (written < frames)
  {
    const int n = int(std::min<long long>(block, std::max<long long>(total - rendered, 1)));
    input.ReadStereo(b.At(0), b.At(1), n);
    if (sidechain)
      sidechain->ReadStereo(b.At(2), b.At(3), n);
    unit.Render(UInt32(n), b.In(), sidechain ? b.Sidechain() : nullptr, b.Out());
    const long long skip = std::clamp<long long>(latency - rendered, 0, n);
    const long long keep = std::min<long long>(n - skip, frames - written);
    if (keep > 0)
      writer.WriteStereo(b.At(4) + skip, b.At(5) + skip, int(keep));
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
  AudioReader input(o.mInput);
  CheckRate(input);
  std::unique_ptr<AudioReader> sidechain;
  if (!o.mSidechain.empty())
  {
    sidechain = std::make_unique<AudioReader>(o.mSidechain);
    if (sidechain->SampleRate() != input.SampleRate())
      throw HostError(o.mSidechain + ": sample rate " + std::to_string(sidechain->SampleRate()) +
                      " Hz differs from the input's " + std::to_string(input.SampleRate()) + " Hz");
  }
  CheckOutputsApart(o);
  Settings settings;
  if (!o.mState.empty())
    settings.mStateDoc = ReadDocument(o.mState);
  if (!o.mPresetFile.empty())
    settings.mPresetDoc = ReadDocument(o.mPresetFile);

  auto unit = std::make_unique<HostUnit>(componentFolder);
  const SettingResolver resolver(*unit, unit->Parameters());
  for (const auto& s : o.mSettings)
    settings.mValues.push_back(resolver.Resolve(s.mName, s.mValue));
  if (!o.mPreset.empty())
    settings.mPreset = FindPreset(unit->FactoryPresets(), o.mPreset);

  // Both outputs exist, as temporary files, before the render.
  const int rate = input.SampleRate();
  auto writer = std::make_unique<AudioWriter>(o.mOutput, rate, input.Channels());
  std::unique_ptr<TempFile> stateFile;
  if (!o.mSaveState.empty())
    stateFile = std::make_unique<TempFile>(o.mSaveState);

  Apply(*unit, o, settings, rate, sidechain != nullptr);
  Blocks blocks(o.mBlock);
  long long latency = 0;
  unsigned seen = 0;
  if (o.mCompensate)
  {
    Preroll(*unit, blocks, o.mBlock, sidechain != nullptr);
    unit->WaitForLatencyToSettle(kLatencyQuietMs, kLatencyCapMs);
    latency = LatencyFrames(*unit, rate);
    seen = unit->LatencyChanges();
  }
  double seconds = 0.0;
  for (int pass = 1;; ++pass)
  {
    seconds = RenderPass(*unit, input, sidechain.get(), *writer, blocks, o.mBlock, latency);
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
    Apply(*unit, o, settings, rate, sidechain != nullptr);
    Preroll(*unit, blocks, o.mBlock, sidechain != nullptr);
    seen = unit->LatencyChanges();
    input.Rewind();
    if (sidechain)
      sidechain->Rewind();
    writer.reset();
    writer = std::make_unique<AudioWriter>(o.mOutput, rate, input.Channels());
  }

  if (stateFile)
  {
    const std::string doc = unit->SaveState();
    if (doc.empty())
      throw HostError("the plug-in gives no state to save", 1);
    stateFile->WriteAll(doc);
    stateFile->Close();
  }
  writer->Finish();
  // Nothing is committed until every output is complete; an output that
  // cannot be committed takes the other back with it.
  if (stateFile)
    stateFile->Commit();
  try
  {
    writer->File().Commit();
  }
  catch (const HostError&)
  {
    if (stateFile)
      stateFile->Withdraw();
    throw;
  }

  if (o.mStats)
  {
    const double audio = double(input.Frames()) / rate;
    std::fprintf(stderr, "rendered %.3f s of audio in %.3f s: %.1fx real time\n", audio, seconds,
                 seconds > 0.0 ? audio / seconds : 0.0);
  }
  return 0;
}
