// Every write from the plug-in into the scope or the editor's controls. The
// scope is only known by name here: each write does nothing until the
// editor exists, and the editor code fills the bodies in.
#include "plugin/Nubrik.h"

#include "gui/IGraphics.h"

// mScopeView whole into the scope, then its handle rectangles.
void Nubrik::ScopeSetView()
{
  if (!mScope)
    return;
}

void Nubrik::ScopeUpdateHandleRects()
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetFiltersOn(int /*on*/)
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetAnalyzerMode(int /*mode*/)
{
  if (!mScope)
    return;
}

void Nubrik::ScopeSetDisplay(EScopeDisplay /*which*/, int /*value*/)
{
  if (!mScope)
    return;
}

// Max curve from mShowMax, smoothed and average curves from their flags.
void Nubrik::ScopeSetAnalyzerCurves()
{
  if (!mScope)
    return;
}

// The five curve mirrors into the scope's curve flags.
void Nubrik::ScopeSetShowCurve()
{
  if (!mScope)
    return;
}

// mPreSpectra, mSideChainSpectra and mPostSpectra (and the bin sets) into the scope.
void Nubrik::ScopeSetSpectra()
{
  if (!mScope)
    return;
}

// On: tooltips and mouse-over handling; off: tooltips only go.
void Nubrik::EditorSetTooltips(bool /*on*/)
{
  if (!GetGUI())
    return;
}

// Each band's gain-reduction meter control (mBandControlIdx[b][17]) takes the mode and redraws.
void Nubrik::EditorSetGRMeterMode(int /*mode*/)
{
  if (!GetGUI())
    return;
  for (int b = 0; b < kNumBands; ++b)
  {
    if (mBandControlIdx[b][17] < 0)
      continue;
  }
}
