// The scope control: construction on the editor, scaling and drawing.
#include "editor/IScope.h"

#include "editor/ScopeFrequencyGrid.h"
#include "editor/ScopeGraphicsCanvas.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <algorithm>

namespace
{
// The rectangle at 100 %, every coordinate scaled with the GUI.
IRECTResize ScaledLayout(const IRECT& r)
{
  // Each coordinate of the 100 % rectangle is tagged with kRectScale so it scales with the GUI;
  // width and height are passed rather than right and bottom.
  return IRECTResize(IRECTp(r.L, kRectScale), IRECTp(r.T, kRectScale), IRECTp(r.W(), kRectScale),
                     IRECTp(r.H(), kRectScale));
}
}  // namespace

// Binds no parameter (-1). Text metrics are set up at scale 1 at once, with a measure that is
// empty while there is no editor.
IScope::IScope(IPlugBase* plug, IRECT rect, int commandId, double freqMin, double freqMax, double sampleRate)
  : IControl(plug, -1, IChannelBlend(), ScaledLayout(rect)),
    ScopeModel(rect, commandId, freqMin, freqMax, sampleRate)
{
  UpdateTextMetrics(1.0, 1.0, Measure());
}

IScope::~IScope() = default;

IGraphics* IScope::Graphics() const
{
  return mPlug ? mPlug->GetGUI() : nullptr;
}

IRECT IScope::GetDrawArea() const
{
  const int size = mMetrics.mFontSize;
  // The widest label is cached per font size and measured again only when mMetrics' font size
  // changes. Without a measure, the bare rectangle is returned and the cache is not updated, so
  // the next call tries again.
  if (size != mWidestLabelSize)
  {
    const ScopeTextMeasure measure = Measure();
    if (!measure)
      return mRECT;
    mWidestLabel = 0;
    for (const auto& label : mGridLabels)
      mWidestLabel = std::max(mWidestLabel, measure(label, size));
    mWidestLabelSize = size;
  }
  return mRECT.Union(FrequencyLabelReach(mPlotRECT, size, mWidestLabel));
}

ScopeTextMeasure IScope::Measure() const
{
  IGraphics* g = Graphics();
  if (!g)
    return ScopeTextMeasure();
  return [g](const char* text, int fontSize) { return ScopeGraphicsCanvas::MeasureText(*g, text, fontSize); };
}

void IScope::Rescale(double sx, double sy)
{
  IControl::Rescale(sx, sy);
  // The control rectangle is scaled first, so ScopeModel works from the new mRECT.
  ScopeModel::Rescale(mRECT, sx, sy, Measure());
  SetDirty(false);
}

void IScope::SetTargetAndDrawRECTs(IRECT r)
{
  IControl::SetTargetAndDrawRECTs(r);
  // Reuses the scale factors already in effect instead of taking new ones.
  PlaceInRect(r, mScaleX, mScaleY);
  SetDirty(false);
}

bool IScope::Draw(IGraphics* graphics)
{
  if (!graphics)
    return true;
  ScopeGraphicsCanvas canvas(*graphics, mBlend);
  return mPainter.Draw(canvas, graphics);
}
