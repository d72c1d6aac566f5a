#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

// Reads any file libsndfile knows (WAV, AIFF, FLAC, ...) as two float
// channels; a mono file feeds both.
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

private:
  std::string mPath;
  SF_INFO mInfo{};
  SNDFILE* mFile = nullptr;
  std::vector<float> mInterleaved;
};
