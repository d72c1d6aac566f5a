#pragma once

#include "gui/IBitmap.h"
#include "gui/IRECT.h"
#include "gui/IRECTResize.h"
#include "gui/IText.h"

class IGraphics;
class IPlugBase;

// What the editor's own controls share: their scalable layout, the size of
// a bitmap's scaled copy, the frame a value shows, text styles at a size,
// and sending a command to the plug-in.

// Left, top, width and height, each following the GUI scale.
IRECTResize ScaledLayout(int x, int y, int w, int h);
// At (x, y) with the size of one frame of the bitmap.
IRECTResize FrameLayout(int x, int y, const IBitmap& bitmap);

// The size of the whole image (all frames) at GUI scale (sx, sy):
// trunc(trunc(W / its resolution) x sx) by trunc(trunc(H / its resolution) x sy).
int ScaledBitmapWidth(const IBitmap& bitmap, double sx);
int ScaledBitmapHeight(const IBitmap& bitmap, double sy);
// The editor's cached copy of the image at that scale; the image as it is
// without an editor.
IBitmap RescaledBitmap(IGraphics* graphics, const IBitmap& unscaled, double sx, double sy);

// A 100 % rectangle at GUI scale (gx, gy), each coordinate truncated.
IRECT ScaleRECT(const IRECT& r, double gx, double gy);

// The frame (1-based) that shows a value of an image with nFrames frames.
int FrameOfValue(int nFrames, double value);

// The style at another font size; its glyph font is made anew.
IText StyleWithSize(const IText& style, int size);

// Runs the plug-in's change handler with the command id; a negative id (or
// no plug-in) sends nothing.
void SendCommand(IPlugBase* plug, int commandId);

// The editor that draws a plug-in's controls; null without one.
IGraphics* EditorOf(IPlugBase* plug);
