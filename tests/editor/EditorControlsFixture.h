#pragma once

#include "editor/EditorBitmaps.h"
#include "gui/IBitmap.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "tests/editor/EditorControlsTestPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <memory>

// An image of the editor's kind for a test: transparent pixels of the
// given size (all frames), drawn at the editor's resolution of 2.0.
struct TestImage
{
  TestImage(int w, int h, int frames, int id)
    : pixels(std::make_unique<LICE_MemBitmap>(w, h)),
      handle(w, h, pixels.get(), frames, false, id, kEditorBitmapScale, kEditorBitmapScale)
  {
  }
  std::unique_ptr<LICE_MemBitmap> pixels;
  IBitmap handle;
};

// The editor of the recording plug-in at 100 % (1060 x 696), with the
// controls a test attaches.
class EditorControlsFixture : public testing::Test
{
protected:
  EditorControlsFixture() : gui(new TestGraphics(&plug, 1060, 696))
  {
    plug.AttachGraphics(gui);
    gui->mBitmapScaleX = gui->mBitmapScaleY = kEditorBitmapScale;
  }

  template <class C>
  C* Attach(C* control)
  {
    gui->AttachControl(control);
    return control;
  }
  // A plain value set as the host sets it: the parameter and its controls.
  void SetFromHost(int paramIdx, double plain)
  {
    plug.GetParam(paramIdx)->Set(plain);
    gui->SetParameterFromPlug(paramIdx, plain, false);
  }
  // The GUI scale as the layout applies it.
  void Rescale(double scale)
  {
    gui->ReleaseScaledBitmaps();
    gui->mGUIScaleX = gui->mGUIScaleY = scale;
    gui->RescaleControls(1060, 696, scale, scale);
  }

  EditorControlsTestPlug plug;
  TestGraphics* gui;  // the plug-in owns it
};
