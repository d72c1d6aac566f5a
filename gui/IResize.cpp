/*
 * Rescale only stores the factors; resampling is left to overrides.
 */
#include "gui/IResize.h"

void IResize::Rescale(double sx, double sy)
{
  mScaleX = sx;
  mScaleY = sy;
}
