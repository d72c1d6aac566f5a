#include "host/AudioReader.h"

#include "host/HostError.h"

#include <algorithm>

AudioReader::AudioReader(const std::string& path) : mPath(path), mInput(path)
{
  mFile = sf_open_fd(mInput.Descriptor(), SFM_READ, &mInfo, SF_FALSE);
  if (!mFile)
    throw HostError("cannot read " + path + ": " + sf_strerror(nullptr));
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
}

int AudioReader::ReadStereo(float* left, float* right, int n)
{
  if (n <= 0)
    return 0;
  const size_t need = size_t(n) * size_t(mInfo.channels);
  if (mInterleaved.size() < need)
    mInterleaved.resize(need);
  const sf_count_t got = sf_readf_float(mFile, mInterleaved.data(), n);
  if (got < n && sf_error(mFile) != SF_ERR_NO_ERROR)
    throw HostError("cannot read " + mPath + ": " + sf_strerror(mFile));
  const int frames = int(std::max<sf_count_t>(got, 0));
  if (mInfo.channels == 1)
  {
    std::copy(mInterleaved.begin(), mInterleaved.begin() + frames, left);
    std::copy(mInterleaved.begin(), mInterleaved.begin() + frames, right);
  }
  else
  {
    for (int i = 0; i < frames; ++i)
    {
      left[i] = mInterleaved[size_t(2 * i)];
      right[i] = mInterleaved[size_t(2 * i + 1)];
    }
  }
  std::fill(left + frames, left + n, 0.0f);
  std::fill(right + frames, right + n, 0.0f);
  return frames;
}
