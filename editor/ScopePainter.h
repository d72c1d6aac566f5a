#pragma once

#include "editor/ScopeCanvas.h"
#include "editor/ScopeCheatSheetLayout.h"
#include "editor/ScopeFrequencyGrid.h"
#include "editor/ScopeGainScale.h"
#include "editor/ScopeModel.h"
#include "editor/ScopeSpectrumRenderer.h"

#include <vector>

class IGraphics;

// Draws the scope from its model, back to front: grid, cheat sheet, spectra,
// spectrogram strips, frequency tracker, band curves, audition box, frame
// shadow, the three scales, the mouse read-out and the band handles. It
// reads the model and changes nothing of it but the two peaks the renderer
// finds and the alpha of the handle rim colours (23, 24).
//
// Main thread only. Every piece takes the canvas it draws on.
class ScopePainter
{
public:
  explicit ScopePainter(ScopeModel& scope) : mScope(scope) {}
  ScopePainter(const ScopePainter&) = delete;
  ScopePainter& operator=(const ScopePainter&) = delete;

  // The whole frame. Has the plug-in step its analysers first (graphics is
  // handed to it); draws nothing at all while the other callbacks are
  // unset. Always true.
  bool Draw(ScopeCanvas& canvas, IGraphics* graphics);

  void DrawGrid(ScopeCanvas& canvas);
  // The selected cheat sheet; in hover mode only the entries holding freq,
  // over the normal drawing. Returns whether an entry held freq.
  bool DrawCheatSheet(ScopeCanvas& canvas, bool hover, double freq);
  // The entries under the mouse (or the hit band), and on the piano keys
  // the note box.
  void DrawCheatSheetHover(ScopeCanvas& canvas);
  // Every shown spectrum of a pass (0 curves, 1 spectrogram, 2 heat map).
  void DrawSpectra(ScopeCanvas& canvas, int pass);
  // The loudest point of the pre- (mode 1) or post-filter (2) spectrum with
  // its frequency and note.
  void DrawFrequencyTracker(ScopeCanvas& canvas, int mode);
  // The dynamic bands' detector curves, then the summed curves of the
  // channel modes shown.
  void DrawBandCurves(ScopeCanvas& canvas);
  // One response curve (band -1: the sum of a channel mode): the band
  // between its static and full-range responses filled, the live response
  // as a line of a thickness.
  void DrawBandCurve(ScopeCanvas& canvas, const IColor& lineColor, const IColor& fillColor, int channel, int band,
                     bool fill, bool line, int thickness, int step);
  void DrawAuditionBox(ScopeCanvas& canvas);
  void DrawFrameShadow(ScopeCanvas& canvas);
  void DrawGainLabels(ScopeCanvas& canvas);
  void DrawLevelLabels(ScopeCanvas& canvas);
  void DrawFrequencyLabels(ScopeCanvas& canvas);
  void DrawMouseReadout(ScopeCanvas& canvas);
  void DrawBandHandles(ScopeCanvas& canvas);

private:
  // The hit band when it names a band in use, else -1.
  int HitBand() const;
  // Bands in use, 0 while the band arrays are not set.
  int Bands() const;
  // The rings and needles of the last clicked dynamic band.
  void DrawDynamicRing(ScopeCanvas& canvas, int band, int x, int y, int d);
  void DrawChannelTriangles(ScopeCanvas& canvas, int channel, int x, int y, int d, int alpha);
  // A filled box behind a text drawn in its text rectangle.
  void DrawTextBox(ScopeCanvas& canvas, const IRECT& box, const IRECT& textRect, const char* text,
                   const ScopeTextStyle& style);
  void DrawScaleLabels(ScopeCanvas& canvas, const std::vector<ScopeScaleLabel>& labels, const ScopeTextStyle& style);
  // The frequency and the x position of every plot column 0 .. W for the
  // axes, worked out again only when the plot or the view range changes.
  void UpdateColumns(const ScopeAxes& axes);

  ScopeModel& mScope;
  ScopeSpectrumRenderer mRenderer;
  // The editor's frame the scope was last drawn in (0 outside one).
  unsigned mAnalysedFrame = 0;
  // Kept between frames so that a frame allocates nothing once sized.
  std::vector<ScopeGridLine> mGridLines;
  std::vector<int> mGridColumns;
  std::vector<ScopeScaleLabel> mScaleLabels;
  std::vector<ScopeFrequencyLabel> mFrequencyLabels;
  // The columns of the band curves and the axes they were made for.
  std::vector<double> mColumnFreqs;
  std::vector<int> mColumnXs;
  IRECT mColumnsPlot;
  double mColumnsLogMin = 0.0;
  double mColumnsDecades = 0.0;
  std::vector<ScopeSheetBox> mSheetBoxes;
  std::vector<ScopeSpectrumCall> mSpectrumCalls;
};
