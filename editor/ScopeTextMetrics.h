#pragma once

#include <functional>

// Width in pixels of a text in the scope's label font ("Verdana", right
// aligned, antialiased) at a font size; the editor measures with its text
// drawing in measuring mode.
using ScopeTextMeasure = std::function<int(const char* text, int fontSize)>;

// Font sizes and pixel distances of the scope at one GUI scale, measured
// once per scale change.
struct ScopeTextMetrics
{
  int mFontSize = 12;           // scale labels, read-outs, note box
  int mLevelLabelW = 0;         // width of "-144": level labels and read-out
  int mGainLabelW = 0;          // width of "-48": gain labels
  int mGainReadoutW = 0;        // width of "-48.0": gain read-out
  int mSheetFontSize = 15;      // cheat-sheet names
  int mHandleRadius = 7;        // band handles
  int mHandleDiameter = 14;     // hover highlight
  int mShadowDepth = 32;        // frame shadow
  int mPreStripOffset = 67;     // spectrogram row of the pre-filter analyser, above B
  int mPostStripOffset = 48;    // spectrogram row of the post-filter analyser, above B
  int mStripHeight = 16;        // spectrogram rows
  int mTrackerFontSize = 20;    // frequency-tracker boxes
  int mTrackerRightMargin = 32; // frequency-tracker boxes
  int mBoxMargin = 5;           // tracker and note boxes
  int mTrackerGap = 10;         // between the two tracker boxes
  int mBandLabelHeight = 15;    // cheat-sheet band boxes and white keys
  int mBlackKeyHeight = 10;     // black keys
  int mSheetLabelW = 20;        // cheat-sheet name rectangle; note box offset
  int mSheetLabelH = 12;        // cheat-sheet name rectangle
  // Distances of the drawing that follow the scale but are no text metrics.
  int mCurveThickness = 2;      // summed EQ curves
  int mShadowOffset = 2;        // how far the frame shadow starts outside the plot
  int mTriangleSize = 7;        // channel triangles of the band handles

  // All metrics for the scale factors; without a measure the three label
  // widths are 0.
  void Update(double sx, double sy, const ScopeTextMeasure& measure);
};
