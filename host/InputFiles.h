#pragma once

#include "host/AudioReader.h"
#include "host/StereoBlocks.h"

#include <memory>
#include <string>

// The main input and the side-chain files, each optional: opened and checked
// (a rate the plug-in takes, the same rate for both) before anything else.
class InputFiles
{
public:
  static constexpr int kMinRate = 8000;
  static constexpr int kMaxRate = 768000;

  // "" leaves that input out. Throws HostError.
  InputFiles(const std::string& input, const std::string& sidechain);

  AudioReader* Input() const { return mInput.get(); }
  AudioReader* Sidechain() const { return mSidechain.get(); }
  // The files' rate, fallback without any.
  int SampleRate(int fallback) const;
  // The next n frames of each file into the blocks' input and side-chain;
  // silence for a file left out and after a file's end.
  void ReadBlock(StereoBlocks* blocks, int n) const;
  // What the render call takes as side-chain: null without a side-chain file.
  const float* const* SidechainOf(const StereoBlocks& blocks) const
  {
    return mSidechain ? blocks.Sidechain() : nullptr;
  }

private:
  std::unique_ptr<AudioReader> mInput;
  std::unique_ptr<AudioReader> mSidechain;
};
