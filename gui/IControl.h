#pragma once

#include "gui/IChannelBlend.h"
#include "gui/IMouseMod.h"
#include "gui/IRECT.h"
#include "gui/IResize.h"
#include "gui/IText.h"
#include "gui/RelaxedAtomic.h"
#include "platform/wdl/WDL_String.h"

#include <cstdint>
#include <vector>

class IGraphics;
class IPlugBase;
class ITextHolderControl;

// Everything the editor shows and the user touches: a rectangle, optionally
// bound to one parameter (and to aux parameters) whose value it holds
// normalised (0 to 1), a text style, a blend, a tooltip and the flags that
// drive redrawing, visibility and input. Plain values enter at the editor's
// boundary; a control never converts them.
//
// Host threads write the value, the default, the dirty and redraw flags, the
// aux values, the visibility flags and the graying (flag and blend weight)
// while the main thread draws: each of those is read and written whole.
class IControl : public IResize
{
public:
  struct AuxParam
  {
    RelaxedAtomic<double> mValue;  // normalised
    int32_t mParamIdx;

    AuxParam(int paramIdx, double value) : mValue(value), mParamIdx(paramIdx) {}
  };

  // The editor's form: resizable, both rectangles from the layout's
  // variant-0 values as they stand (the next rescale applies the modes).
  // Bound to a parameter, the default is its normalised default.
  IControl(IPlugBase* plug, int paramIdx, IChannelBlend blend, const IRECTResize& layout);
  // The stock form: a fixed rectangle, never rescaled.
  IControl(IPlugBase* plug, const IRECT& rect, int paramIdx = -1,
           IChannelBlend blend = IChannelBlend());
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  // ---- Virtual interface, in slot order (after IResize::Rescale) ----
  ~IControl() override;
  // A right click asks for a value.
  virtual void OnMouseDown(int x, int y, IMouseMod* mod);
  virtual void OnMouseUp(int x, int y, IMouseMod* mod);
  virtual void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod);
  // Back to the default, when there is one.
  virtual void OnMouseDblClick(int x, int y, IMouseMod* mod);
  virtual void OnMouseWheel(int x, int y, IMouseMod* mod, int d);
  // True when the key was taken.
  virtual bool OnKeyDown(int x, int y, int key);
  virtual void OnMouseOver(int x, int y, IMouseMod* mod);
  virtual void OnMouseOut();
  virtual void OnDrop(const char* path);
  virtual bool Draw(IGraphics* graphics) = 0;
  // A value from the plug-in: stored and redrawn, never sent back. The first
  // value a control without a default receives becomes its default.
  virtual void SetValueFromPlug(double normalized);
  virtual double GetValue();
  // A value from the user: stored, sent to the plug-in and redrawn, unless it
  // is the value the control already holds.
  virtual void SetValueFromUserInput(double normalized);
  virtual void SetDefaultValue(double normalized);
  virtual void SetTargetAndDrawRECTs(IRECT r);
  // The text of an in-place text field opened without a parameter.
  virtual void TextFromTextEntry(const char* text);
  virtual void Hide(bool hide);
  virtual void ExcludeFromDraw(bool exclude);
  virtual void GrayOut(bool gray);
  virtual void SetGrayLook(bool gray);
  virtual bool IsHit(int x, int y);
  // Clamps the value, marks the control dirty and, when asked, sends the
  // value to the plug-in and updates the value and name displays.
  virtual void SetDirty(bool pushParamToPlug = true);
  // A redraw requested while drawing keeps the control dirty one more frame.
  virtual void SetClean();
  virtual bool IsDirty();
  // After a run of frames without any dirty control.
  virtual void OnGUIIdle();
  virtual void SetAuxParamValueFromPlug(int auxIdx, double normalized);
  // The area the drawing reaches now: the rectangle, unless a control that
  // draws past it says more. A drawing pass that meets it draws the control.
  virtual IRECT GetDrawArea() const { return mRECT; }

  // ---- Prompts ----
  // Asks the editor for a new value of the bound parameter: over the control
  // for a list, else over a 40 x 16 box at its centre.
  void PromptUserInput();
  void PromptUserInputInRect(IRECT* rect);
  // Where PromptUserInput asks, for a parameter with or without display
  // texts.
  IRECT PromptRECT(bool hasDisplayTexts) const;

  // ---- Aux parameters ----
  // Null for an index outside the list.
  AuxParam* GetAuxParam(int idx);
  int AuxParamIdx(int paramIdx) const;
  // An attached control tells its editor, which keeps an index of the
  // controls of every parameter.
  void AddAuxParam(int paramIdx);
  void SetAllAuxParamsFromGUI();
  int NAuxParams() const { return static_cast<int>(mAuxParams.size()); }

  // The bound parameter's current value, to be drawn again.
  void SetValueFromParam();

  // ---- Accessors ----
  int ParamIdx() const { return mParamIdx; }
  // The editor that holds the control (set when attached), null before.
  void SetAttachedGraphics(IGraphics* graphics) { mAttachedTo = graphics; }
  IPlugBase* GetPlug() const { return mPlug; }
  const IRECT& GetRECT() const { return mRECT; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  void SetTargetRECT(const IRECT& r) { mTargetRECT = r; }
  IText* GetText() { return &mText; }
  void SetText(const IText& text) { mText = text; }
  const IChannelBlend& GetBlend() const { return mBlend; }
  double GetDefaultValue() const { return mDefaultValue; }
  void GetClamp(double* lo, double* hi) const
  {
    *lo = mClampLo;
    *hi = mClampHi;
  }
  void Clamp(double lo, double hi)
  {
    mClampLo = lo;
    mClampHi = hi;
  }
  const char* GetTooltip() const { return mTooltip.Get(); }
  // maxLen above 0 keeps at most that many characters (not bytes) of text.
  void SetTooltip(const char* text, int maxLen = 0);
  bool IsHidden() const { return mHide; }
  bool IsExcludedFromDraw() const { return mExcludeFromDraw; }
  bool IsGrayed() const { return mGrayed; }
  bool GetDisablePrompt() const { return mDisablePrompt; }
  void DisablePrompt(bool disable) { mDisablePrompt = disable; }
  bool GetDblAsSingleClick() const { return mDblAsSingleClick; }
  void SetDblAsSingleClick(bool on) { mDblAsSingleClick = on; }
  bool GetMOWhenGrayed() const { return mMOWhenGrayed; }
  void SetMOWhenGrayed(bool on) { mMOWhenGrayed = on; }
  // The draw area when the control was last drawn into a frame (empty
  // before, and once its hiding is redrawn): with the area now, what a
  // change of the control redraws. Main thread only.
  const IRECT& GetDrawnArea() const { return mDrawnArea; }
  void SetDrawnArea(const IRECT& area) { mDrawnArea = area; }
  void SetValDisplayControl(ITextHolderControl* c) { mValDisplayControl = c; }
  void SetNameDisplayControl(ITextHolderControl* c) { mNameDisplayControl = c; }

protected:
  IText mText;
  IPlugBase* mPlug;
  IRECT mRECT;
  IRECT mTargetRECT;
  int32_t mParamIdx;
  std::vector<AuxParam> mAuxParams;
  RelaxedAtomic<double> mValue{0.0};
  // Below 0: no default yet.
  RelaxedAtomic<double> mDefaultValue{-1.0};
  double mClampLo = 0.0;
  double mClampHi = 1.0;
  RelaxedAtomic<bool> mDirty{true};
  RelaxedAtomic<bool> mHide{false};
  RelaxedAtomic<bool> mExcludeFromDraw{false};
  RelaxedAtomic<bool> mGrayed{false};
  RelaxedAtomic<bool> mRedraw{false};
  bool mDisablePrompt = true;
  bool mDblAsSingleClick = false;
  bool mMOWhenGrayed = false;
  IChannelBlend mBlend;
  ITextHolderControl* mValDisplayControl = nullptr;
  ITextHolderControl* mNameDisplayControl = nullptr;
  WDL_String mTooltip;
  IGraphics* mAttachedTo = nullptr;

private:
  IRECT mDrawnArea;
  // The normalised default of the bound parameter, -1 without one.
  double ParamDefault() const;
  // The editor that prompts for this control's parameter; null without one.
  IGraphics* PromptingGraphics() const;
};
