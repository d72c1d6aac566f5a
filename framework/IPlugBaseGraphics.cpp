// Every call of the plug-in base into its editor object lives here, so that
// the base itself needs only the forward declaration of IGraphics.
#include "framework/IPlugBase.h"

#include "framework/Log.h"

#include "gui/IGraphics.h"

void IPlugBase::AttachGraphics(IGraphics* graphics)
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
