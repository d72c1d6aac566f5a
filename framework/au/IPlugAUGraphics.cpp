// Every call of the Audio Unit binding into the editor object lives here, so
// that the binding builds before (and without) the editor class.
#include "framework/au/IPlugAU.h"

#if __has_include("gui/IGraphics.h")
#include "gui/IGraphics.h"
#define NUBRIK_AU_HAVE_IGRAPHICS 1
#else
#define NUBRIK_AU_HAVE_IGRAPHICS 0
#endif

void IPlugAU::NotifyGraphicsParam(int paramIdx, double value)
{
#if NUBRIK_AU_HAVE_IGRAPHICS
  if (IGraphics* gui = GetGUI())
    gui->SetParameterFromPlug(paramIdx, value, false);
#else
  (void)paramIdx;
  (void)value;
#endif
}

void IPlugAU::SetAllGraphicsDirty()
{
#if NUBRIK_AU_HAVE_IGRAPHICS
  if (IGraphics* gui = GetGUI())
    gui->SetAllControlsDirty();
#endif
}
