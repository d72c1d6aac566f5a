#pragma once

#include "gui/IBitmap.h"
#include "gui/IControl.h"
#include "platform/wdl/WDL_String.h"

// A button that asks for a file to open or save. Its bitmap shows while
// the panel is up; after a choice the control is drawn once more and its
// value steps, so the plug-in can pick the path up.
class IFileSelectorControl : public IControl
{
public:
  enum EFileAction
  {
    kFileOpen = 0,
    kFileSave = 1
  };
  enum EFileSelectorState
  {
    kFSNone,
    kFSSelecting,
    kFSDone
  };

  IFileSelectorControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IBitmap& bitmap, EFileAction action,
                       const char* dir = "", const char* extensions = "");

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;
  // Dirty while marked so, and once more after a choice.
  bool IsDirty() override;

  void GetLastSelectedFileForPlug(WDL_String* path) const;
  void SetLastSelectedFileFromPlug(const char* path);
  EFileSelectorState GetState() const { return mState; }

private:
  IBitmap mBitmap;
  WDL_String mFile;
  WDL_String mDir;
  WDL_String mExtensions;
  EFileAction mFileAction;
  EFileSelectorState mState = kFSNone;
};
