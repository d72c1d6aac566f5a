#pragma once

#include "gui/IRECTResize.h"

#include <cstdint>

// The scaling part of a control: its unscaled layout, the reference editor
// size that anchored coordinates are measured from, and the current scale.
class IResize
{
public:
  explicit IResize(const IRECTResize& layout = IRECTResize(), bool resizable = false)
    : mRECTResize(layout), mResizable(resizable)
  {
  }

  // Takes the new scale; controls with bitmaps or text also resample them.
  virtual void Rescale(double sx, double sy);
  virtual ~IResize() = default;

  int32_t mRefWidth = 100;
  int32_t mRefHeight = 100;
  double mScaleX = 1.0;
  double mScaleY = 1.0;
  IRECTResize mRECTResize;
  bool mResizable;
};
