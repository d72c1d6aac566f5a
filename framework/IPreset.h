#pragma once

#include "framework/ByteChunk.h"

// One preset slot: a name and a complete parameter state as a chunk.
struct IPreset
{
  static constexpr int kNameLen = 256;  // bytes, terminator included

  bool mInitialized = false;
  char mName[kNameLen] = {};
  ByteChunk mChunk;
  int mOrigin = 0;  // 1 for slots appended after construction
};
