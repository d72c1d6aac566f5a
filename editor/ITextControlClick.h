#pragma once

#include "editor/ITextControlExt.h"

// A text read-out that sends a command when pressed with any button (the
// meters' reset texts). Grayed out, it draws at half its colour's alpha.
class ITextControlClick : public ITextControlExt
{
public:
  ITextControlClick(IPlugBase* plug, IRECT r, const IText* style, const char* text, int commandId);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  // The style the text is drawn in now.
  IText DrawnStyle() const;
  int GetCommandId() const { return mCommandId; }

protected:
  int32_t mCommandId;
};
