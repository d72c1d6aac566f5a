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
  std::string mPath;
  InputFile mInput;  // outlives mFile, which reads through its descriptor
  SF_INFO mInfo{};
  SNDFILE* mFile = nullptr;
  std::vector<float> mInterleaved;
};
