#pragma once

class IGraphics;

// What the plug-in base and its host binding ask of their editor object. The
// editor (IGraphics) implements it; the framework knows nothing else of it.
class IPlugEditor
{
public:
  virtual ~IPlugEditor() = default;

  // Makes the frame buffer at the editor's size.
  virtual void PrepDraw() = 0;
  // Moves the controls bound to paramIdx; a plain value is normalised by
  // the parameter first.
  virtual void SetParameterFromPlug(int paramIdx, double value, bool normalized) = 0;
  // Marks every control for redraw, sending its value to the plug-in when
  // asked.
  virtual void SetAllControlsDirty(bool pushParamToPlug) = 0;
  // The whole editor object, for the plug-in that made it.
  virtual IGraphics* GetGraphics() = 0;
  // The Audio Unit's view factories: a new view for the editor (any previous
  // one closed first), added to parent when given; null when the editor has
  // no window system. CloseWindow removes the open view.
  virtual void* OpenWindow(void* parent) = 0;
  virtual void CloseWindow() = 0;
};
