// Every call of the plug-in base into its editor object lives here, so that
// the base itself needs only the forward declaration of IGraphics.
#include "framework/IPlugBase.h"

#include "framework/Log.h"

#if __has_include("gui/IGraphics.h")
#include "gui/IGraphics.h"
#define NUBRIK_HAVE_IGRAPHICS 1
#else
#define NUBRIK_HAVE_IGRAPHICS 0
#endif

void IPlugBase::AttachGraphics(IGraphics* graphics)
{
  Trace("AttachGraphics", __LINE__, "%s", graphics ? "editor" : "null");
  if (!graphics)
    return;
  WDL_MutexLock lock(&mMutex);
#if NUBRIK_HAVE_IGRAPHICS
  graphics->PrepDraw();
  for (int i = 0; i < NParams(); ++i)
    graphics->SetParameterFromPlug(i, GetParam(i)->GetNormalized(), true);
#endif
  mGraphics = graphics;
}

void IPlugBase::RedrawParamControls()
{
  if (!mGraphics)
    return;
#if NUBRIK_HAVE_IGRAPHICS
  for (int i = 0; i < NParams(); ++i)
    mGraphics->SetParameterFromPlug(i, GetParam(i)->Value(), false);
#endif
}

void IPlugBase::DeleteGraphics()
{
#if NUBRIK_HAVE_IGRAPHICS
  delete mGraphics;
#endif
  // Without the editor class no editor object can have been made.
  mGraphics = nullptr;
}
