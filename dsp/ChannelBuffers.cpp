/*
 * Allocates, zeroes and copies channel sets, and frees them: a pointer array plus one separately
 * allocated double array per channel, so Free2D deletes each channel before the pointer array.
 * Clear2D and Copy1D skip null pointers instead of failing.
 */
#include "dsp/ChannelBuffers.h"

#include <algorithm>

double** Alloc2D(int len, int nChannels)
{
  if (nChannels < 0 || len < 0)
    return nullptr;
  // nChannels 0 still gives a non-null, empty pointer array, which Free2D accepts.
  double** p = new double*[nChannels];
  for (int c = 0; c < nChannels; ++c)
    p[c] = new double[len];
  return p;
}

void Free2D(double** p, int nChannels)
{
  if (!p)
    return;
  for (int c = 0; c < nChannels; ++c)
    delete[] p[c];
  delete[] p;
}

void Clear2D(double** p, int len, int nChannels)
{
  if (!p || len <= 0)
    return;
  for (int c = 0; c < nChannels; ++c)
    if (p[c])
      std::fill(p[c], p[c] + len, 0.0);
}

void Copy1D(const double* src, double* dst, int len, int dstOffset)
{
  if (!src || !dst || len <= 0)
    return;
  std::copy(src, src + len, dst + dstOffset);
}

void Copy2D(double** src, double** dst, int len, int nChannels, int dstOffset)
{
  if (!src || !dst)
    return;
  for (int c = 0; c < nChannels; ++c)
    Copy1D(src[c], dst[c], len, dstOffset);
}
