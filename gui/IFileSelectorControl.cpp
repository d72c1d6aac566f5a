/*
 * Runs a file prompt from a button press. The press marks the control as selecting, asks the
 * editor for a file, toggles the value and marks the control done. IsDirty turns that done state
 * into exactly one extra redraw.
 */
#include "gui/IFileSelectorControl.h"

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

IFileSelectorControl::IFileSelectorControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IBitmap& bitmap,
                                           EFileAction action, const char* dir, const char* extensions)
  : IControl(plug, rect, paramIdx), mBitmap(bitmap), mFileAction(action)
{
  mDir.Set(dir ? dir : "");
  mExtensions.Set(extensions ? extensions : "");
}

void IFileSelectorControl::OnMouseDown(int, int, IMouseMod*)
{
  IGraphics* graphics = mPlug ? mPlug->GetGUI() : nullptr;
  if (!graphics)
    return;
  mState = kFSSelecting;
  // Marks the control for redraw in the selecting state without sending a value to the plug-in.
  SetDirty(false);
  graphics->PromptForFile(&mFile, mFileAction, &mDir, mExtensions.Get());
  // Toggles the value. 0 becomes 1, and any value above 0 becomes 0 because the sum exceeds 1, so
  // each choice changes what the plug-in receives.
  double value = mValue + 1.0;
  if (value > 1.0)
    value = 0.0;
  mValue = value;
  mState = kFSDone;
  SetDirty(true);
}

bool IFileSelectorControl::Draw(IGraphics* graphics)
{
  if (mState == kFSSelecting)
    graphics->DrawBitmap(&mBitmap, &mRECT, 0, 0, &mBlend);
  return true;
}

bool IFileSelectorControl::IsDirty()
{
  if (mDirty)
    return true;
  // Reports dirty once and drops back to kFSNone, so the next draw shows the control without its
  // bitmap.
  if (mState == kFSDone)
  {
    mState = kFSNone;
    return true;
  }
  return false;
}

void IFileSelectorControl::GetLastSelectedFileForPlug(WDL_String* path) const
{
  path->Set(mFile.Get());
}

void IFileSelectorControl::SetLastSelectedFileFromPlug(const char* path)
{
  mFile.Set(path ? path : "");
}
