#pragma once

#include "platform/imaging/LICE_MemBitmap.h"

// The bitmap that backs a view: the editor's frame buffer. Without a window
// system it is memory like any other, rows unaligned.
class LICE_SysBitmap : public LICE_MemBitmap
{
public:
  explicit LICE_SysBitmap(int w = 0, int h = 0) : LICE_MemBitmap(w, h, 1) {}
};
