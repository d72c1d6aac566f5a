#include "host/ProcessCommand.h"

#include "host/AudioReader.h"
#include "host/AudioWriter.h"
#include "host/HostError.h"
#include "host/HostUnit.h"
#include "host/SettingResolver.h"
#include "host/TempFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 768000;
constexpr int kPrerollFrames = 8192;
constexpr int kLatencyQuietMs = 50;
constexpr int kLatencyCapMs = 200;
constexpr double kProgressAfterSeconds = 5.0;

std::string ReadTextFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  if (!f)
    throw HostError("cannot read " + path);
  std::ostringstream s;
  s << f.rdbuf();
  if (f.bad())
    throw HostError("cannot read " + path);
  return s.str();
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
  const std::string stateDoc = o.mState.empty() ? std::string() : ReadTextFile(o.mState);
  const std::string presetDoc = o.mPresetFile.empty() ? std::string() : ReadTextFile(o.mPresetFile);

  HostUnit unit(componentFolder);
  const SettingResolver resolver(unit, unit.Parameters());
  std::vector<SettingResolver::Resolved> settings;
  for (const auto& s : o.mSettings)
    settings.push_back(resolver.Resolve(s.mName, s.mValue));
  HostUnit::Preset preset;
  if (!o.mPreset.empty())
    preset = FindPreset(unit.FactoryPresets(), o.mPreset);

  const int rate = input.SampleRate();
  const int block = o.mBlock;
  unit.Prepare(Float64(rate), sidechain != nullptr, UInt32(block));

  if (!o.mState.empty() && unit.RestoreState(stateDoc) != noErr)
    throw HostError(o.mState + ": the plug-in refuses this state");
  if (!o.mPreset.empty() && unit.ChoosePreset(preset) != noErr)
    throw HostError("the plug-in refuses the factory preset '" + o.mPreset + "'");
  if (!o.mPresetFile.empty() && unit.RestoreState(presetDoc) != noErr)
    throw HostError(o.mPresetFile + ": the plug-in refuses this preset file");
  for (const auto& s : settings)
    if (OSStatus err = unit.SetParameter(s.mID, s.mValue))
      throw HostError("the plug-in refuses parameter " + std::to_string(s.mID) + " (error " + std::to_string(err) +
                          ")",
                      1);

  std::vector<float> buf(size_t(block) * 6, 0.0f);
  float* inL = buf.data();
  float* inR = inL + block;
  float* scL = inR + block;
  float* scR = scL + block;
  float* outL = scR + block;
  float* outR = outL + block;
  const float* in[2] = {inL, inR};
  const float* sc[2] = {scL, scR};
  float* out[2] = {outL, outR};

  long long latency = 0;
  if (o.mCompensate)
  {
    // Silence lets the plug-in publish the latency of its settings.
    std::fill(buf.begin(), buf.end(), 0.0f);
    const int blocks = std::max(1, (kPrerollFrames + block - 1) / block);
    for (int b = 0; b < blocks; ++b)
      unit.Render(UInt32(block), in, sidechain ? sc : nullptr, out);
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
    input.ReadStereo(inL, inR, n);
    if (sidechain)
      sidechain->ReadStereo(scL, scR, n);
    unit.Render(UInt32(n), in, sidechain ? sc : nullptr, out);
    // The first `latency` frames are the plug-in's delay, not the file.
    const long long skip = std::clamp<long long>(latency - rendered, 0, n);
    const long long keep = std::min<long long>(n - skip, frames - written);
    if (keep > 0)
      writer.WriteStereo(outL + skip, outR + skip, int(keep));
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
