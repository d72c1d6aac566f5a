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

  // A text wider or taller than the rectangle reaches past it.
  IRECT GetDrawArea() const override;

protected:
  // The box of the pixels the text takes as Draw draws it: the text in the
  // style at the rectangle, measured by the editor the control is attached
  // to (empty before). Kept until the text, style or rectangle changes.
  virtual IRECT TextInk() const;

  WDL_String mStr;

private:
  mutable IRECT mInk;
  mutable WDL_String mInkStr;
  mutable IRECT mInkRECT;
  mutable IText mInkStyle;
  mutable bool mInkKnown = false;
};
