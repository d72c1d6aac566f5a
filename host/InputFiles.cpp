/*
 * Opens the optional input and side-chain readers and checks each rate against the inclusive range
 * kMinRate to kMaxRate. When both files exist, it also checks that their rates match. SampleRate
 * prefers the input, then the side-chain, then the fallback. ReadBlock fills both stereo pairs of
 * a StereoBlocks, with zeros where a file is absent.
 */
#include "host/InputFiles.h"

#include "hosting/HostError.h"

#include <algorithm>

namespace
{
std::unique_ptr<AudioReader> Open(const std::string& path)
{
  if (path.empty())
    return nullptr;
  auto file = std::make_unique<AudioReader>(path);
  if (file->SampleRate() < InputFiles::kMinRate || file->SampleRate() > InputFiles::kMaxRate)
    throw HostError(file->Path() + ": sample rate " + std::to_string(file->SampleRate()) +
                    " Hz is outside 8000 to 768000 Hz");
  return file;
}
}  // namespace

InputFiles::InputFiles(const std::string& input, const std::string& sidechain)
  : mInput(Open(input)), mSidechain(Open(sidechain))
{
  // A lone side-chain may have any accepted rate; the match is checked only when both files are
  // open.
  if (mInput && mSidechain && mSidechain->SampleRate() != mInput->SampleRate())
    throw HostError(mSidechain->Path() + ": sample rate " + std::to_string(mSidechain->SampleRate()) +
                    " Hz differs from the input's " + std::to_string(mInput->SampleRate()) + " Hz");
}

int InputFiles::SampleRate(int fallback) const
{
  if (mInput)
    return mInput->SampleRate();
  return mSidechain ? mSidechain->SampleRate() : fallback;
}

void InputFiles::Rewind() const
{
  for (AudioReader* file : {mInput.get(), mSidechain.get()})
    if (file)
      file->Rewind();
}

void InputFiles::ReadBlock(StereoBlocks* blocks, int n) const
{
  const auto read = [n](AudioReader* file, float* const* to) {
    if (file)
      file->ReadStereo(to[0], to[1], n);
    else
      for (int ch = 0; ch < 2; ++ch)
        std::fill(to[ch], to[ch] + n, 0.0f);
  };
  read(mInput.get(), blocks->mIn);
  read(mSidechain.get(), blocks->mSidechain);
}
