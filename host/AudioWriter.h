#pragma once

#include "host/TempFile.h"

#include <sndfile.h>

#include <string>
#include <vector>

// Writes a 32-bit float WAV file through a temporary file beside it; the file
// appears under its name only once committed. A mono file gets the mean of the
// two channels. The file holds no time stamp: the same samples give the same
// bytes.
class AudioWriter
{
public:
  AudioWriter(const std::string& path, int sampleRate, int channels);  // throws HostError
  ~AudioWriter();
  AudioWriter(const AudioWriter&) = delete;
  AudioWriter& operator=(const AudioWriter&) = delete;

  void WriteStereo(const float* left, const float* right, int n);  // throws HostError
  // Completes the file; nothing may be written after.
  void Finish();  // throws HostError
  TempFile& File() { return mTemp; }

private:
  // Frames collected before they go to the file: a render gives a block at
  // a time, and a write call per block would cost more than the block's audio.
  static constexpr int kWriteBehind = 8192;

  // Writes the collected frames.
  void Flush();  // throws HostError

  std::string mPath;
  TempFile mTemp;  // outlives mFile, which writes through its descriptor
  int mChannels;
  SNDFILE* mFile = nullptr;
  // Interleaved frames not yet written: mPending of them.
  std::vector<float> mInterleaved;
  int mPending = 0;
};
