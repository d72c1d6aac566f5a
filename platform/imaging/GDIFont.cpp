/*
 * Backs the GDI-style font calls with NativeFont objects; CreateFont forwards only the arguments
 * that NativeFont::Create takes.
 */
#include "platform/imaging/GDIFont.h"

HFONT CreateFont(int height, int /*width*/, int escapement, int /*orientation*/, int weight, unsigned int italic,
                 unsigned int /*underline*/, unsigned int /*strikeOut*/, unsigned int /*charSet*/,
                 unsigned int /*outPrecision*/, unsigned int /*clipPrecision*/, unsigned int quality,
                 unsigned int /*pitchAndFamily*/, const char* faceName)
{
  return NativeFont::Create(height, escapement, weight, italic != 0, quality != NONANTIALIASED_QUALITY, faceName)
      .release();
}

void DeleteObject(HFONT font)
{
  // Deleting null does nothing, so a null handle from CreateFont may be passed here.
  delete font;
}
