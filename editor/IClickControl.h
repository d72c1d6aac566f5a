#pragma once

#include "editor/IBitmapControlExt.h"

// A push button: any press sends the command and shows the pressed frame
// until the release. The second press of a double click sends it again.
// Modifiers are the plug-in's to read from the editor.
class IClickControl : public IBitmapControlExt
{
public:
  IClickControl(IPlugBase* plug, int x, int y, int commandId, const IBitmap* bitmap);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;

  int GetCommandId() const { return mCommandId; }

protected:
  int32_t mCommandId;
};
