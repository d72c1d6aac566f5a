// Every call of the plug-in base into its editor object lives here; the base
// knows the editor only through IPlugEditor.
#include "framework/IPlugBase.h"

#include "framework/Log.h"

void IPlugBase::AttachGraphics(IPlugEditor* graphics)
{
  Trace("AttachGraphics", __LINE__, "%s", graphics ? "editor" : "null");
  if (!graphics)
    return;
  WDL_MutexLock lock(&mMutex);
  graphics->PrepDraw();
  for (int i = 0; i < NParams(); ++i)
    graphics->SetParameterFromPlug(i, GetParam(i)->GetNormalized(), true);
  mGraphics = graphics;
}

void IPlugBase::RedrawParamControls()
{
  if (!mGraphics)
    return;
  for (int i = 0; i < NParams(); ++i)
    mGraphics->SetParameterFromPlug(i, GetParam(i)->Value(), false);
}

void IPlugBase::DeleteGraphics()
{
  delete mGraphics;
  mGraphics = nullptr;
}
