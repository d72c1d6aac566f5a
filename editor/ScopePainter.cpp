// The frame's order and the plot's frame: grid, spectra, shadow and scales.
#include "editor/ScopePainter.h"

#include "gui/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Paints one scope frame through the canvas. Analysers are stepped at most once per editor frame,
// the plug-in's pending geometry is applied, then layers are drawn back to front. The grid and
// scale layers take their positions from layout helpers fed with the model's axes; the results go
// into member vectors reused between frames. Spectra go through the renderer, which also records
// the pre- and post-filter peaks in the model for the frequency tracker drawn after them. The
// integer constants are indices into the model's colour table.
constexpr int kGridColour = 3;
constexpr int kShadowColour = 2;
constexpr int kBoxColour = 2;
constexpr int kLevelLabelColour = 0;
constexpr int kGainLabelColour = 21;
constexpr int kFrequencyLabelColour = 0;
}  // namespace

// Returns 0 unless the active, frequency and gain arrays are all set, so callers can index those
// three arrays for every band below the count.
int ScopePainter::Bands() const
{
  const ScopeModel& s = mScope;
  if (!s.mBandActive || !s.mBandFreq || !s.mBandGain)
    return 0;
  return s.BandCount();
}

// Any stored hit outside 0 .. Bands()-1, including any hit while the band arrays are unset, reads
// as -1.
int ScopePainter::HitBand() const
{
  const int b = mScope.mHitBand;
  return b >= 0 && b < Bands() ? b : -1;
}

bool ScopePainter::Draw(ScopeCanvas& canvas, IGraphics* graphics)
{
  ScopeModel& s = mScope;
  if (!s.mDrawEnabled)
    return true;
  // Once a frame, though a frame drawn rectangle by rectangle may draw the
  // scope in more than one of them.
  const unsigned frame = graphics ? graphics->FrameInProgress() : 0;
  // Frame 0 means no frame is in progress, so the analysers run on every such call. Otherwise a
  // frame drawn in two rectangles, say frame 7, steps them on the first draw and skips the second
  // because mAnalysedFrame already holds 7.
  if (s.mRunAnalyzers && (frame == 0 || frame != mAnalysedFrame))
    s.mRunAnalyzers.fn(s.mRunAnalyzers.ctx, graphics);
  mAnalysedFrame = frame;
  // The analysers have already been stepped when this returns early, so only the drawing is
  // skipped.
  if (!s.mCurveResponse || !s.mHoldBandDisplay || !s.mReleaseBandDisplay)
    return true;
  // The plug-in's changes since the last frame, on this thread.
  s.ApplyStaleGeometry();

  DrawGrid(canvas);
  DrawCheatSheet(canvas, false, 1.0);
  DrawCheatSheetHover(canvas);

  // The peaks are cleared before the spectra are drawn because the renderer fills them in;
  // DrawFrequencyTracker reads them afterwards, so it must stay after DrawSpectra.
  s.mPrePeak = ScopePeak();
  s.mPostPeak = ScopePeak();
  DrawSpectra(canvas, 0);
  // The curve pass 0 is always drawn; a positive spectrogram mode adds a second pass drawn with
  // that mode number.
  const int spectrogram = s.mSpectrogramMode;
  if (spectrogram > 0)
    DrawSpectra(canvas, spectrogram);

  const int tracking = s.mFrequencyTracking;
  if (tracking != 0 && (s.mShowPre || s.mShowPost))
    DrawFrequencyTracker(canvas, tracking);

  DrawBandCurves(canvas);
  if (s.mAuditionActive)
    DrawAuditionBox(canvas);

  // The shadow, scales, read-out and handles come after the spectra and curves so they sit on top;
  // handles are drawn last of all.
  DrawFrameShadow(canvas);
  DrawGainLabels(canvas);
  DrawLevelLabels(canvas);
  DrawFrequencyLabels(canvas);
  DrawMouseReadout(canvas);
  DrawBandHandles(canvas);
  return true;
}

void ScopePainter::DrawGrid(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  if (!s.mShowGrid)
    return;
  const ScopeAxes axes = s.Axes();
  const IRECT& p = axes.mPlot;
  // Copies the four gain steps into a plain array for GainGridLines, which rebuilds mGridLines in
  // place.
  const double steps[4] = {s.mGainSteps[0], s.mGainSteps[1], s.mGainSteps[2], s.mGainSteps[3]};
  GainGridLines(axes, steps, mGridLines);
  for (const ScopeGridLine& g : mGridLines)
    canvas.Line(p.L, g.y, p.L + p.W(), g.y, s.mColors[g.colour], ScopeLineKind::kBlended);
  // Each column is a vertical line from the plot's bottom up by its full height, at the x
  // positions worked out for the grid frequencies.
  GridLineColumns(s.mGridFreqs, axes, mGridColumns);
  for (int x : mGridColumns)
    canvas.Line(x, p.B, x, p.B - p.H(), s.mColors[kGridColour], ScopeLineKind::kBlended);
}

void ScopePainter::DrawSpectra(ScopeCanvas& canvas, int pass)
{
  ScopeModel& s = mScope;
  s.SpectrumCalls(pass, mSpectrumCalls);
  const ScopeRenderContext ctx = s.RenderContext();
  for (const ScopeSpectrumCall& call : mSpectrumCalls)
    mRenderer.DrawSpectrum(call, ctx, canvas, s.mPrePeak, s.mPostPeak);
}

void ScopePainter::DrawFrameShadow(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const IRECT& p = s.mPlotRECT;
  const int n = s.mMetrics.mShadowDepth;
  const int o = s.mMetrics.mShadowOffset;
  // Left, right and bottom edges, fading inwards; the top has none.
  for (int i = 0; i < n; ++i)
  {
    IColor c = s.mColors[kShadowColour];
    // Alpha falls with depth, floored at a factor of 0.3. For n = 4 the alphas are 255, 220, 180
    // and 139, since the last step's 0.25 is raised to 0.3. Each step moves the edges one pixel
    // inwards from o pixels outside the plot, and n = 0 draws nothing.
    c.A = static_cast<int>(std::sqrt(std::max(1.0 - static_cast<double>(i) / n, 0.3)) * 255.0);
    const int left = p.L - o + i;
    const int right = p.R + o - i;
    const int bottom = p.B + o - i;
    canvas.Line(left, bottom, right, bottom, c, ScopeLineKind::kBlended);
    canvas.Line(left, p.T, left, bottom, c, ScopeLineKind::kBlended);
    canvas.Line(right, p.T, right, bottom, c, ScopeLineKind::kBlended);
  }
}

void ScopePainter::DrawScaleLabels(ScopeCanvas& canvas, const std::vector<ScopeScaleLabel>& labels,
                                   const ScopeTextStyle& style)
{
  // An int formatted with %d fits in 16 bytes, sign included.
  char text[16];
  for (const ScopeScaleLabel& l : labels)
  {
    std::snprintf(text, sizeof text, "%d", l.value);
    canvas.Text(text, l.rect, style);
  }
}

void ScopePainter::DrawGainLabels(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const double steps[4] = {s.mGainSteps[0], s.mGainSteps[1], s.mGainSteps[2], s.mGainSteps[3]};
  // mScaleLabels is shared with DrawLevelLabels; each call rebuilds it completely before drawing
  // it.
  GainLabelRects(s.Axes(), steps, s.mMetrics.mFontSize, s.mMetrics.mGainLabelW, mScaleLabels);
  DrawScaleLabels(canvas, mScaleLabels, {s.mMetrics.mFontSize, s.mColors[kGainLabelColour], false});
}

void ScopePainter::DrawLevelLabels(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  const double steps[4] = {s.mLevelSteps[0], s.mLevelSteps[1], s.mLevelSteps[2], s.mLevelSteps[3]};
  LevelLabelRects(s.Axes(), steps, s.mMetrics.mFontSize, s.mMetrics.mLevelLabelW, mScaleLabels);
  DrawScaleLabels(canvas, mScaleLabels, {s.mMetrics.mFontSize, s.mColors[kLevelLabelColour], false});
}

void ScopePainter::DrawFrequencyLabels(ScopeCanvas& canvas)
{
  const ScopeModel& s = mScope;
  FrequencyLabelRects(s.mGridFreqs, s.mGridLabels, s.Axes(), s.mMetrics.mFontSize, mFrequencyLabels);
  const ScopeTextStyle style{s.mMetrics.mFontSize, s.mColors[kFrequencyLabelColour], false};
  for (const ScopeFrequencyLabel& l : mFrequencyLabels)
    canvas.Text(s.mGridLabels[l.index], l.rect, style);
}

void ScopePainter::DrawTextBox(ScopeCanvas& canvas, const IRECT& box, const IRECT& textRect, const char* text,
                               const ScopeTextStyle& style)
{
  // The box is filled first so the text lands on top; the box may be wider than textRect to give
  // the text a margin.
  canvas.FillRect(box, mScope.mColors[kBoxColour]);
  canvas.Text(text, textRect, style);
}
