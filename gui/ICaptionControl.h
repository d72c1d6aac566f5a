#pragma once

#include "gui/ITextControl.h"

// A text control showing its parameter's display text, with the unit when
// asked; a click or double click prompts for a value once the prompt is
// enabled (DisablePrompt(false)).
class ICaptionControl : public ITextControl
{
public:
  // Bound to paramIdx without taking the parameter's default.
  ICaptionControl(IPlugBase* plug, const IRECT& rect, int paramIdx, const IText* style, bool showParamLabel = true);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  // The parameter's display for its current value, then " " and its label
  // when the label is shown.
  void UpdateCaption();

private:
  bool mShowParamLabel;
};
