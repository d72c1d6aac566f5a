#pragma once

#include "host/InputFile.h"

#include <sndfile.h>

#include <string>
#include <vector>

// Reads any regular file libsndfile knows (WAV, AIFF, FLAC, ...) as two
// float channels; a mono file feeds both.
class AudioReader
{
public:
  explicit AudioReader(const std::string& path);  // throws HostError
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  int SampleRate() const { return mInfo.samplerate; }
  int Channels() const { return mInfo.channels; }
  long long Frames() const { return mInfo.frames; }
  const std::string& Path() const { return mPath; }

  // Reads up to n frames into left and right; returns the frames read and
  // zeroes the rest of the n. Throws HostError on a read error.
  int ReadStereo(float* left, float* right, int n);
  // Back to the first frame.
  void Rewind();

private:
  // Frames read from the file at a time: a render asks for a block at a
  // time, and a read call per block would cost more than the block's audio.
  static constexpr int kReadAhead = 8192;

  // Refills the read-ahead; false at the end of the file.
  bool Refill();

  std::string mPath;
  InputFile mInput;  // outlives mFile, which reads through its descriptor
  SF_INFO mInfo{};
  SNDFILE* mFile = nullptr;
  // Interleaved frames read ahead; mNext .. mFilled are still to be taken.
  std::vector<float> mInterleaved;
  int mNext = 0;
  int mFilled = 0;
};
