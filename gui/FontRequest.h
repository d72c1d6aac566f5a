#pragma once

#include "platform/imaging/GDIFont.h"

struct IText;

// What the native font of a text style is asked for: the height, the
// escapement (and orientation) in tenths of a degree, the weight, italic,
// the rendering quality and the face.
struct FontRequest
{
  static constexpr int kMinHeight = 2;

  int height;
  int escapement;
  int weight;
  bool italic;
  unsigned int quality;
  const char* face;

  // The first attempt for a style: its size (at least kMinHeight), bold
  // only for the bold style, italic only for the italic one; quality 0
  // stays the platform's default, 2 and 3 antialias, any other value not.
  static FontRequest ForText(const IText& text);
  // The height of the second and last attempt, when the first gave a line
  // height other than the height asked: scaled so that the line comes out
  // near it.
  static int CorrectedHeight(int height, int lineHeight);

  // Null when no font can be made.
  HFONT Create() const;
};
