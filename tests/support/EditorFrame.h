#pragma once

#include "tests/support/PixelBitmap.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A W x H editor attached to a test plug-in for drawing tests: its frame
// buffer starts black and is wholly the draw rectangle; images handed to the
// test double load under ids of their own.
template <int W, int H>
class EditorFrameTest : public ::testing::Test
{
protected:
  static constexpr LICE_pixel kBlack = LICE_RGBA(0, 0, 0, 255);

  EditorFrameTest()
  {
    plug.AttachGraphics(gui);
    Clear();
    gui->mDrawRECT = IRECT(0, 0, W, H);
  }

  void Clear(LICE_pixel word = kBlack) { Fill(*gui->GetDrawBitmap(), word); }
  LICE_pixel At(int x, int y) const { return PixelOf(*gui->GetDrawBitmap(), x, y); }
  // '#' wherever the frame is not black.
  std::vector<std::string> Ink() const { return InkRows(*gui->GetDrawBitmap(), kBlack); }
  bool NoInk() const { return Ink() == std::vector<std::string>(H, std::string(W, '.')); }

  // Loads the image through the editor under the next free id.
  IBitmap Load(const LICE_MemBitmap& image, int nStates = 1, bool horizontal = false)
  {
    const int id = static_cast<int>(gui->mImages.size()) + 1;
    gui->mImages[id] = image;
    return gui->LoadIBitmap(id, "resources/img/image.png", nStates, horizontal);
  }
  // n stacked frames of w x frameH, frame k filled with FrameWord(k).
  IBitmap Frames(int w, int frameH, int n) { return Load(StackedFrames(w, frameH, n), n); }

  TestGUIPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, W, H);  // the plug-in owns it
};
