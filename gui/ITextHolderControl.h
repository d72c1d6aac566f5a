#pragma once

#include "gui/IControl.h"
#include "platform/wdl/WDL_String.h"

// A control that shows a text the plug-in or another control sets: the base
// of every text control (the stock ones and the editor's own), and what a
// control's value and name displays point at.
class ITextHolderControl : public IControl
{
public:
  using IControl::IControl;

  // Replaces the shown text when it differs (exact comparison; null counts
  // as "") and marks the control dirty; otherwise nothing.
  void SetTextFromPlug(const char* text);
  const char* GetTextStr() const { return mStr.Get(); }

protected:
  WDL_String mStr;
};
