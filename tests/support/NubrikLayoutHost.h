#pragma once

#include "editor/EditorBitmaps.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_PNG.h"
#include "tests/support/NubrikEditorHost.h"

#include <map>
#include <string>

// The editor's images as the bundle holds them, read once from the source
// tree.
inline const std::map<int, LICE_MemBitmap>& EditorImagesFromSource()
{
  static const std::map<int, LICE_MemBitmap> images = [] {
    std::map<int, LICE_MemBitmap> m;
    for (const EditorBitmapInfo& info : kEditorBitmaps)
    {
      const std::string path = std::string(NUBRIK_SOURCE_DIR) + "/resources/img/" + info.mFile;
      if (auto png = LICE_LoadPNG(path.c_str()))
        LICE_Copy(&m[info.mId], png.get());
    }
    return m;
  }();
  return images;
}

// A recording Nubrik whose test editor holds the plug-in's whole layout,
// built as the constructor builds it: the controls, every parameter's value
// pushed to them, the scope sized. The editor has not been opened.
struct NubrikLayoutHost : NubrikEditorHost
{
  NubrikLayoutHost()
  {
    gui->mImages = EditorImagesFromSource();
    plug->BuildGUI(gui, Nubrik::kBuildGUI);
    plug->RedrawParamControls();
    plug->ApplyScopeSize();
  }

  IControl* Control(int idx) const { return gui->GetControl(idx); }
  // The first control bound to the parameter.
  IControl* ControlOf(int paramIdx) const
  {
    for (int i = 0; i < gui->NControls(); ++i)
      if (gui->GetControl(i)->ParamIdx() == paramIdx)
        return gui->GetControl(i);
    return nullptr;
  }
  // The topmost control a click at (x, y) reaches, as the editor finds it.
  IControl* ControlAt(int x, int y) const { return gui->GetControl(gui->GetMouseControlIdx(x, y)); }
  // The view factory opened the editor, then the first frame-timer tick.
  void OpenAndTick()
  {
    plug->OnGUIOpen();
    plug->OnGUITimer();
  }
};
