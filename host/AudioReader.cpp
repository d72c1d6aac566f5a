/*
 * Opens an audio file with libsndfile through InputFile's descriptor and hands out its frames as
 * separate left and right blocks. It reads ahead kReadAhead frames at a time; ReadStereo drains
 * that buffer and Refill replaces it.
 */
#include "host/AudioReader.h"

#include "hosting/HostError.h"

#include <algorithm>

AudioReader::AudioReader(const std::string& path) : mPath(path), mInput(path)
{
  // SF_FALSE leaves closing the descriptor to InputFile.
  mFile = sf_open_fd(mInput.Descriptor(), SFM_READ, &mInfo, SF_FALSE);
  if (!mFile)
    throw HostError("cannot read " + path + ": " + sf_strerror(nullptr));
  // The file is closed before throwing, since the destructor does not run for a constructor that
  // throws.
  if (mInfo.channels < 1 || mInfo.channels > 2)
  {
    const int channels = mInfo.channels;
    sf_close(mFile);
    mFile = nullptr;
    throw HostError(path + ": " + std::to_string(channels) + " channels; only mono and stereo files are supported");
  }
}

AudioReader::~AudioReader()
{
  if (mFile)
    sf_close(mFile);
}

void AudioReader::Rewind()
{
  if (sf_seek(mFile, 0, SEEK_SET) != 0)
    throw HostError("cannot read " + mPath + " again from its start", 1);
  mNext = mFilled = 0;
}

bool AudioReader::Refill()
{
  mInterleaved.resize(size_t(kReadAhead) * size_t(mInfo.channels));
  const sf_count_t got = sf_readf_float(mFile, mInterleaved.data(), kReadAhead);
  // A short read without an error is the end of the file, not a failure.
  if (got < kReadAhead && sf_error(mFile) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + mPath + ": " + sf_strerror(mFile));
  mNext = 0;
  mFilled = int(std::max<sf_count_t>(got, 0));
  return mFilled > 0;
}

int AudioReader::ReadStereo(float* left, float* right, int n)
{
  int frames = 0;
  while (frames < n && (mNext < mFilled || Refill()))
  {
    const int take = std::min(n - frames, mFilled - mNext);
    const float* from = mInterleaved.data() + size_t(mNext) * size_t(mInfo.channels);
    if (mInfo.channels == 1)
    {
      std::copy(from, from + take, left + frames);
      std::copy(from, from + take, right + frames);
    }
    else
    {
      for (int i = 0; i < take; ++i)
      {
        left[frames + i] = from[2 * i];
        right[frames + i] = from[2 * i + 1];
      }
    }
    frames += take;
    mNext += take;
  }
  // Zeroes the frames past the file's end; max keeps the range empty when n is not positive.
  std::fill(left + frames, left + std::max(n, frames), 0.0f);
  std::fill(right + frames, right + std::max(n, frames), 0.0f);
  return frames;
}
