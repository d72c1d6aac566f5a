#pragma once

#include "editor/ScopeModel.h"
#include "editor/ScopePainter.h"
#include "gui/IControl.h"
#include "gui/IPopupMenu.h"

class IGraphics;
class IPlugBase;

// The editor's spectrum and EQ display: one control that draws the model of
// ScopeModel (spectra, band curves and handles, grid, scales, cheat sheets,
// read-outs) and hands every mouse gesture to the plug-in's handler as the
// command mCommandId, with the gesture in its fields for the length of that
// call. It binds no parameter.
//
// Threads: mouse events and drawing run on the main thread. The handler
// writes the display settings and ranges (relaxed atomics) from any thread;
// what it changes of the handle geometry it only marks stale, and the main
// thread recomputes it before it next hit-tests or draws.
class IScope : public IControl, public ScopeModel
{
public:
  // rect at 100 %; the band and spectrum pointers and the callbacks are set
  // by whoever wires the scope to the plug-in.
  IScope(IPlugBase* plug, IRECT rect, int commandId, double freqMin, double freqMax, double sampleRate);
  ~IScope() override;

  // ---- IControl ----
  // The scale factors, text metrics, plot, strips and handles anew.
  void Rescale(double sx, double sy) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d) override;
  void OnMouseOver(int x, int y, IMouseMod* mod) override;
  void OnMouseOut() override;
  bool Draw(IGraphics* graphics) override;
  // The control and target rectangles, then plot, strips and handles.
  void SetTargetAndDrawRECTs(IRECT r) override;
  // The rectangle and where the frequency labels can reach past it.
  IRECT GetDrawArea() const override;

  // The band menu and its two submenus; the fourth is only emptied.
  IPopupMenu mBandMenu;
  IPopupMenu mTypeMenu;
  IPopupMenu mChannelMenu;
  IPopupMenu mSpareMenu;

protected:
  void ReportGesture() override;
  bool OpenBandMenu(int band, const IMouseMod& pressMod, ScopeMenuId& menu, int& index) override;

private:
  IGraphics* Graphics() const;
  // Text widths in the editor's font; none while there is no editor.
  ScopeTextMeasure Measure() const;
  void ClearMenus();

  ScopePainter mPainter{*this};
  // The widest frequency label at a font size, measured once for it.
  mutable int mWidestLabelSize = -1;
  mutable int mWidestLabel = 0;
};
