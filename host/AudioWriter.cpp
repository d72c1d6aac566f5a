#include "host/AudioWriter.h"

#include "host/HostError.h"

AudioWriter::AudioWriter(const std::string& path, int sampleRate, int channels)
  : mPath(path), mTemp(path), mChannels(channels)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  mFile = sf_open_fd(mTemp.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!mFile)
    throw HostError("cannot write " + path + ": " + sf_strerror(nullptr));
}

AudioWriter::~AudioWriter()
{
  if (mFile)
    sf_close(mFile);
}

void AudioWriter::WriteStereo(const float* left, const float* right, int n)
{
  if (n <= 0)
    return;
  const size_t need = size_t(n) * size_t(mChannels);
  if (mInterleaved.size() < need)
    mInterleaved.resize(need);
  if (mChannels == 1)
    for (int i = 0; i < n; ++i)
      mInterleaved[size_t(i)] = float((double(left[i]) + double(right[i])) * 0.5);
  else
    for (int i = 0; i < n; ++i)
    {
      mInterleaved[size_t(2 * i)] = left[i];
      mInterleaved[size_t(2 * i + 1)] = right[i];
    }
  if (sf_writef_float(mFile, mInterleaved.data(), n) != n)
    throw HostError("cannot write " + mPath + ": " + sf_strerror(mFile));
}

void AudioWriter::Finish()
{
  const int err = sf_close(mFile);
  mFile = nullptr;
  if (err != 0)
    throw HostError("cannot write " + mPath + ": " + sf_error_number(err));
  mTemp.Close();
}
