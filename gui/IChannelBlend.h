#pragma once

#include "gui/RelaxedAtomic.h"

#include <cstdint>

// The blend of one drawing call: a method and the call's opacity (0 to 1).
// A control's opacity changes from a host thread (graying) while the main
// thread draws with it, so it is read and written whole.
struct IChannelBlend
{
  enum EBlendMethod
  {
    kBlendNone = 0,        // over, with the source's alpha
    kBlendClobber = 1,     // copy, ignoring the source's alpha
    kBlendAdd = 2,
    kBlendColorDodge = 3
  };

  // The imaging kit's blend word: low byte the operation, plus flags.
  enum : int
  {
    kBlendWordCopy = 0,
    kBlendWordAdd = 1,
    kBlendWordColorDodge = 2,
    kBlendWordFilterBilinear = 0x100,
    kBlendWordUseSourceAlpha = 0x10000
  };

  int32_t mMethod = kBlendNone;
  RelaxedAtomic<float> mWeight{1.0f};

  constexpr IChannelBlend() = default;
  constexpr IChannelBlend(int32_t method, float weight = 1.0f) : mMethod(method), mWeight(weight) {}

  // An unknown method blends as kBlendNone.
  constexpr int ToBlendWord() const
  {
    switch (mMethod)
    {
      case kBlendClobber:
        return kBlendWordCopy;
      case kBlendAdd:
        return kBlendWordUseSourceAlpha | kBlendWordAdd;
      case kBlendColorDodge:
        return kBlendWordUseSourceAlpha | kBlendWordColorDodge;
      default:
        return kBlendWordUseSourceAlpha | kBlendWordCopy;
    }
  }

  // A drawing call given no blend draws as kBlendNone at full opacity.
  static constexpr int ToBlendWord(const IChannelBlend* blend)
  {
    return blend ? blend->ToBlendWord() : IChannelBlend().ToBlendWord();
  }
  static float ToOpacity(const IChannelBlend* blend)
  {
    return blend ? blend->mWeight.Get() : 1.0f;
  }
};
