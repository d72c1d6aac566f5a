/*
 * Implements the shared layout helpers: rectangles that follow the GUI scale, sizes of rescaled
 * bitmap copies, the frame a value picks, text styles at another size, and passing commands to the
 * plug-in. Every function is free and keeps no state, and each one that takes a pointer checks it
 * for null.
 */
#include "editor/EditorControlLayout.h"

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

IRECTResize ScaledLayout(int x, int y, int w, int h)
{
  return IRECTResize(IRECTp(x, kRectScale), IRECTp(y, kRectScale), IRECTp(w, kRectScale),
                     IRECTp(h, kRectScale));
}

IRECTResize FrameLayout(int x, int y, const IBitmap& bitmap)
{
  return ScaledLayout(x, y, bitmap.FrameWidth(), bitmap.FrameHeight());
}

int ScaledBitmapWidth(const IBitmap& bitmap, double sx)
{
  // Divides by the image's resolution and truncates before scaling, so a width of 200 at mScaleX 2
  // and sx 1.5 gives trunc(100 x 1.5) = 150.
  return static_cast<int>(static_cast<int>(bitmap.W / bitmap.mScaleX) * sx);
}

int ScaledBitmapHeight(const IBitmap& bitmap, double sy)
{
  return static_cast<int>(static_cast<int>(bitmap.H / bitmap.mScaleY) * sy);
}

IBitmap RescaledBitmap(IGraphics* graphics, const IBitmap& unscaled, double sx, double sy)
{
  if (!graphics)
    return unscaled;
  return graphics->ScaleBitmap(&unscaled, ScaledBitmapWidth(unscaled, sx),
                               ScaledBitmapHeight(unscaled, sy));
}

IRECT ScaleRECT(const IRECT& r, double gx, double gy)
{
  return IRECT(static_cast<int>(r.L * gx), static_cast<int>(r.T * gy), static_cast<int>(r.R * gx),
               static_cast<int>(r.B * gy));
}

int FrameOfValue(int nFrames, double value)
{
  if (nFrames < 2)
    return 1;
  // Rounds to the nearest of frames 0 .. nFrames-1 and then makes it 1-based; e.g. 3 frames and
  // value 0.6 give k = trunc(1.7) = 1, which is frame 2. Values above 1 clamp to the last frame,
  // negative values to the first.
  const int k = static_cast<int>((nFrames - 1) * value + 0.5);
  if (k < 0)
    return 1;
  return k < nFrames ? k + 1 : nFrames;
}

IText StyleWithSize(const IText& style, int size)
{
  IText t = style;
  t.mSize = size;
  // With the cached font cleared, the renderer builds a font for the new size instead of reusing
  // the copied style's font.
  t.mCached = nullptr;
  return t;
}

void SendCommand(IPlugBase* plug, int commandId)
{
  if (plug && commandId >= 0)
    plug->OnParamChange(commandId);
}

IGraphics* EditorOf(IPlugBase* plug)
{
  return plug ? plug->GetGUI() : nullptr;
}
