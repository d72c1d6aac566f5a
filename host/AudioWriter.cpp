/*
 * Collects left and right blocks into interleaved frames, mixed to mono when the file has one
 * channel, and writes them through libsndfile as a float WAV into a temporary file. Finish writes
 * what remains and closes the library's handle. It then zeroes the PEAK chunk's time stamp in the
 * finished file and closes the temporary file.
 */
#include "host/AudioWriter.h"

#include "hosting/HostError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace
{
std::uint32_t LittleEndian32(const unsigned char* p)
{
  // The bytes 10 00 00 00 read as 16.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The library stamps a float WAV's PEAK chunk with the time of writing; a
// zero stamp makes identical renders identical files. False when the file
// cannot be read or written back.
bool ClearPeakTimeStamp(int fd)
{
  unsigned char head[12];
  if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  // The chunks before the samples: format, PEAK and the like.
  off_t at = 12;
  unsigned char chunk[8];
  // Walks the chunk headers after the RIFF header until the data chunk or the file's end.
  while (::pread(fd, chunk, sizeof chunk, at) == ssize_t(sizeof chunk) && std::memcmp(chunk, "data", 4) != 0)
  {
    const std::uint32_t size = LittleEndian32(chunk + 4);
    if (std::memcmp(chunk, "PEAK", 4) == 0)
    {
      // Version, then the time stamp.
      const unsigned char zero[4] = {0, 0, 0, 0};
      // Fails when the chunk is too short to hold the version and the stamp.
      return size >= 8 && ::pwrite(fd, zero, sizeof zero, at + 12) == ssize_t(sizeof zero);
    }
    // A chunk of odd size carries a pad byte: a 7-byte chunk puts the next header 16 bytes on.
    at += off_t(8) + off_t(size) + off_t(size & 1u);
  }
  // A file without a PEAK chunk needs no change.
  return true;
}
}  // namespace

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
  mInterleaved.resize(size_t(kWriteBehind) * size_t(mChannels));
  for (int done = 0; done < n;)
  {
    const int take = std::min(n - done, kWriteBehind - mPending);
    float* const to = mInterleaved.data() + size_t(mPending) * size_t(mChannels);
    if (mChannels == 1)
      for (int i = 0; i < take; ++i)
        to[i] = float((double(left[done + i]) + double(right[done + i])) * 0.5);
    else
      for (int i = 0; i < take; ++i)
      {
        to[2 * i] = left[done + i];
        to[2 * i + 1] = right[done + i];
      }
    done += take;
    mPending += take;
    if (mPending == kWriteBehind)
      Flush();
  }
}

void AudioWriter::Flush()
{
  const int n = mPending;
  // Cleared before the write, so frames from a failed write are not written again.
  mPending = 0;
  if (n > 0 && sf_writef_float(mFile, mInterleaved.data(), n) != n)
    throw HostError("cannot write " + mPath + ": " + sf_strerror(mFile));
}

void AudioWriter::Finish()
{
  Flush();
  // The library closes first so that its final header is in place before the stamp is cleared.
  const int err = sf_close(mFile);
  mFile = nullptr;
  if (err != 0)
    throw HostError("cannot write " + mPath + ": " + sf_error_number(err));
  // Reset so that a header that reads back wrong can be told apart from a system error.
  errno = 0;
  if (!ClearPeakTimeStamp(mTemp.Descriptor()))
    throw HostError("cannot write " + mPath + ": " + (errno ? std::strerror(errno) : "its header reads back wrong"));
  mTemp.Close();
}
