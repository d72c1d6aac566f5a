#pragma once

#include "platform/imaging/LICE_MemBitmap.h"

#include <string>
#include <vector>

// Tiny bitmaps for drawing tests: fill, read and write single pixel words,
// and a picture of where anything was drawn.

inline void Fill(LICE_IBitmap& bm, LICE_pixel word)
{
  for (int y = 0; y < bm.getHeight(); ++y)
    for (int x = 0; x < bm.getWidth(); ++x)
      bm.getBits()[y * bm.getRowSpan() + x] = word;
}

inline LICE_MemBitmap FilledBitmap(int w, int h, LICE_pixel word)
{
  LICE_MemBitmap bm(w, h);
  Fill(bm, word);
  return bm;
}

// The word that fills frame k (1-based) of StackedFrames: red k.
inline constexpr LICE_pixel FrameWord(int k)
{
  return LICE_RGBA(static_cast<unsigned>(k), 0, 0, 255);
}

// n frames of w x frameH stacked top to bottom, each filled with its
// FrameWord.
inline LICE_MemBitmap StackedFrames(int w, int frameH, int n)
{
  LICE_MemBitmap bm(w, frameH * n);
  for (int y = 0; y < frameH * n; ++y)
    for (int x = 0; x < w; ++x)
      bm.getBits()[y * bm.getRowSpan() + x] = FrameWord(y / frameH + 1);
  return bm;
}

inline LICE_pixel PixelOf(const LICE_IBitmap& bm, int x, int y)
{
  return bm.getBits()[y * bm.getRowSpan() + x];
}

inline void SetPixelOf(LICE_IBitmap& bm, int x, int y, LICE_pixel word)
{
  bm.getBits()[y * bm.getRowSpan() + x] = word;
}

// One string per row: '#' where the pixel differs from background, '.' where
// it does not.
inline std::vector<std::string> InkRows(const LICE_IBitmap& bm, LICE_pixel background)
{
  std::vector<std::string> rows;
  for (int y = 0; y < bm.getHeight(); ++y)
  {
    std::string row;
    for (int x = 0; x < bm.getWidth(); ++x)
      row += PixelOf(bm, x, y) == background ? '.' : '#';
    rows.push_back(row);
  }
  return rows;
}
