#pragma once

#include "framework/IPlugEditor.h"
#include "gui/BitmapStorage.h"
#include "gui/FontStorage.h"
#include "gui/IBitmap.h"
#include "gui/IChannelBlend.h"
#include "gui/IColor.h"
#include "gui/IMouseMod.h"
#include "gui/IRECT.h"
#include "gui/IRECTList.h"
#include "gui/RelaxedAtomic.h"
#include "platform/imaging/LICE_SysBitmap.h"
#include "platform/wdl/WDL_Mutex.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class IControl;
class IParam;
class IPlugBase;
class IPopupMenu;
struct IText;

// The editor object: the controls in drawing order (index 0 is the
// background), the frame buffer they draw into, the mouse state the plug-in
// reads, and the worker thread that publishes latency changes. It keeps the
// controls in step with the parameters, and once a frame collects the dirty
// controls, lets them draw and hands the frame to the platform.
//
// The platform half (window, presentation, menus, text fields, paths,
// cursor) is the virtual slots below; here they behave as an editor without
// a window system: nothing is shown and nothing is chosen.
class IGraphics : public IPlugEditor
{
public:
  static constexpr int kDefaultFPS = 25;
  // Consecutive clean frames after which every control hears OnGUIIdle.
  static constexpr int kIdleTicksBeforeIdle = 20;

  // A frame rate of 0 or less becomes kDefaultFPS. The worker starts last.
  IGraphics(IPlugBase* plug, int w, int h, int fps);
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- Virtual interface, in slot order ----
  // Presents the frame buffer; false when there is nothing to present to.
  virtual bool DrawScreen(const IRECT* rect);
  // DrawIText in measuring mode.
  virtual bool MeasureIText(IText* text, const char* str, IRECT* rect);
  // The box of the pixels DrawIText(text, str, rect) touches; empty when it
  // draws nothing.
  IRECT ITextInk(IText* text, const char* str, const IRECT& rect);
  // Closes an open text field without applying its text.
  virtual void EndTextEntry();
  // New size and frame buffer; without keepControls every control goes
  // first. Then the plug-in hears of it.
  virtual void Resize(int w, int h, bool keepControls);
  // Every control goes and the plug-in builds its layout again.
  virtual void RebuildGUI();
  virtual bool WindowIsOpen();
  virtual const char* GetGUIAPI();
  virtual int ShowMessageBox(const char* text, const char* caption, int type);
  // The menu (or submenu) in which an item was chosen, null for none.
  virtual IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect);
  virtual void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str,
                               IParam* param);
  virtual void HostPath(WDL_String* path);
  virtual void PluginPath(WDL_String* path);
  virtual void DesktopPath(WDL_String* path);
  virtual void AppSupportPath(WDL_String* path);
  virtual void PromptForFile(WDL_String* file, int action, WDL_String* dir,
                             const char* extensions);
  virtual bool PromptForColor(IColor* color);
  virtual bool OpenURL(const char* url);
  void* OpenWindow(void* parent) override;
  // There is no Carbon editor.
  virtual void* OpenCarbonWindow(void* window, void* control, int x, int y);
  virtual void AttachToHostWindow(void* hostWindow);
  virtual void DetachFromHostWindow();
  void CloseWindow() override;
  virtual void* GetWindow();
  virtual bool ReservedQuery();
  // Changes the redraw timer of an open view; without one the rate is not
  // remembered.
  virtual void UpdateFPS(int fps);
  virtual void SetCursorType(int type);
  virtual void SetWindowTransparency(int alpha);
  // Stops the worker, then frees the key catcher, the controls (last index
  // first) and the frame buffers.
  ~IGraphics() override;
  virtual void HideMouseCursor();
  virtual void ShowMouseCursor();
  virtual void UpdateTooltips();
  // Loads a resource image; null when it cannot.
  virtual LICE_IBitmap* OSLoadBitmap(int id, const char* name);

  // ---- What the framework asks (IPlugEditor) ----
  // Makes the frame buffer at the current size and an empty scratch bitmap.
  void PrepDraw() override;
  // Every control bound to paramIdx takes the value, and every control
  // holding it as an aux parameter its aux value.
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override;
  void SetAllControlsDirty(bool pushParamToPlug) override;
  IGraphics* GetGraphics() override { return this; }

  // ---- Attaching ----
  // Takes ownership; returns the control's index, or -1 (the control
  // deleted) when the list cannot grow.
  int AttachControl(IControl* control);
  // A panel of the colour over the whole editor, inserted at index 0.
  void AttachPanelBackground(const IColor* color);
  // Takes ownership.
  void AttachKeyCatcher(IControl* control);
  void SetPriorityKeyCatcher(IControl* control);
  // Builds the index of the controls of every parameter again; the
  // attaching calls and IControl::AddAuxParam keep it up to date.
  void ReindexParamControls();

  // ---- Parameter synchronisation (by parameter index) ----
  void SetControlValueFromUserInput(int paramIdx, double value, bool normalized);
  void SetControlDefaultValue(int paramIdx, double normalized);
  void ClampControl(int paramIdx, double lo, double hi, bool normalized);
  void HideControl(int paramIdx, bool hide);
  void GrayOutControl(int paramIdx, bool gray);
  void SetControlGrayLook(int paramIdx, bool gray);
  void SetTooltipsFromParamNames();

  // ---- By control index (outside the list: ignored, 0.0) ----
  void SetControlFromPlug(int controlIdx, double normalized);
  double GetControlValue(int controlIdx) const;

  // ---- Frame cycle ----
  // The plug-in's per-frame hook.
  void OnGUITimer();
  // Widens *out (arriving empty) by every dirty, shown control; counts the
  // clean frames and calls OnGUIIdle after a run of them. The dirty
  // controls' rectangles are also kept apart in DirtyRects.
  bool IsDirty(IRECT* out);
  // The rectangles of the dirty controls the last IsDirty found, those near
  // one another merged: what the view invalidates one by one.
  const IRECTList& DirtyRects() const { return mDirtyRects; }
  void OnGUIIdle();
  // Draws the controls that meet the invalid rectangle, then presents.
  void Draw(const IRECT* rect);
  // Draws each rectangle as a strict pass of its own, then presents once.
  // Every pass is clipped to its rectangle and draws every control whose
  // drawing reaches it, so the picture inside the rectangles is what a
  // full redraw gives.
  void DrawRects(const IRECT* rects, int n);
  // Every shown control (or only the one given) drawn over the whole window
  // into a new frame buffer whose every pixel starts as blank, counted as
  // the frame last drawn: what the frame would be, had all of it been drawn.
  // Leaves the dirty state of every control as it was; for checking the
  // partial drawing and where each control draws.
  std::unique_ptr<LICE_SysBitmap> DrawFullFrame(const IControl* only = nullptr, LICE_pixel blank = 0);
  // While Draw or DrawRects runs, the number of that frame (counted from 1,
  // however many passes it makes); 0 at any other time. A control that
  // must act once a frame (the scope steps the analysers) tells a second
  // drawing in one frame by it.
  unsigned FrameInProgress() const { return mFrameInProgress; }
  void SetStrictDrawing(bool strict);

  // ==== Input dispatch, prompts and GUI scaling ====
  // The platform view reports every event here in GUI pixels. A press gives
  // the mouse to the topmost control under it that is neither hidden nor
  // grayed (the capture) until the release; every handler first records
  // the event's modifiers in mMouseMod. A mod pointer may be null (no
  // buttons or keys).
  void OnMouseDown(int x, int y, IMouseMod* mod);
  // The capture goes before the control hears of the release, and the end
  // of the host gesture after.
  void OnMouseUp(int x, int y, IMouseMod* mod);
  // Only to the capture, and only for a changed position.
  void OnMouseDrag(int x, int y, IMouseMod* mod);
  // The second press of a double click. True when the control takes it as
  // a press (and so holds the capture).
  bool OnMouseDblClick(int x, int y, IMouseMod* mod);
  // Sets the Wheel flag in *mod.
  void OnMouseWheel(int x, int y, IMouseMod* mod, int d);
  // False while mouse-over handling is off.
  bool OnMouseOver(int x, int y, IMouseMod* mod);
  void OnMouseOut();
  // True when a control (or the key catcher) took the key. x and y are the
  // last mouse position the view saw.
  bool OnKeyDown(int x, int y, int key);
  void OnDrop(const char* path, int x, int y);
  // The capture, else the topmost shown control at (x, y) that is not
  // grayed (with mouseOver, a grayed control that takes mouse-over counts);
  // -1 for none.
  int GetMouseControlIdx(int x, int y, bool mouseOver = false);
  void ReleaseMouseCapture();
  // The parameter of the control GetMouseControlIdx finds, -1 for the
  // background or none; kept for TakeLastClickedParam.
  int ParamIdxAtPoint(int x, int y);
  int TakeLastClickedParam();

  // Asks the user for a value of param for control, over rect: a popup of
  // the display texts for a list, else an in-place text field.
  void PromptUserInput(IControl* control, IParam* param, IRECT* rect);
  // Applies the text of a finished text field opened for param: a display
  // text of a list, or a number read whole (ParseNumberWithKiloSuffix, with
  // the parameter's unit). Any other text leaves the parameter as it was.
  void SetFromStringAfterPrompt(IControl* control, IParam* param, const char* text);

  // Every resizable control takes the reference size and scale, rescales
  // its bitmaps and fonts, and recomputes its rectangles from its layout.
  // A call from inside a control's rescale returns at once.
  void RescaleControls(int refWidth, int refHeight, double sx, double sy);
  // ==== End of input dispatch, prompts and GUI scaling ====

  // ---- Bitmaps (IGraphicsBitmaps.cpp) ----
  // The cached image of id, loaded through OSLoadBitmap on the first
  // request; the same id gives the same image whatever the name. An image
  // that cannot be loaded gives a 0 x 0 handle without pixels, which draws
  // nothing (and is asked for again next time).
  IBitmap LoadIBitmap(int id, const char* name, int nStates = 1, bool framesAreHorizontal = false);
  // The resampled copy of src, cached by src's resource id alone: the first
  // size asked for stands until ReleaseScaledBitmaps.
  IBitmap ScaleBitmap(const IBitmap* src, int destW, int destH);
  void ReleaseScaledBitmaps();
  void ReleaseLoadedBitmaps();
  // A resampled copy outside the caches (id -1, scale 1.0): the caller owns
  // its pixels, or hands them to the loaded cache with RetainBitmap.
  IBitmap ScaleBitmapCopy(const IBitmap* src, int destW, int destH);
  void RetainBitmap(const IBitmap* bitmap);
  void ReleaseBitmap(const IBitmap* bitmap);
  // The part of the image under rect, kept in the loaded cache under id -1.
  IBitmap CropBitmap(const IBitmap* bitmap, const IRECT* rect);
  // A bitmap (one frame) behind every control, inserted at index 0.
  void AttachBackground(int id, const char* name);

  // ---- Drawing into the frame buffer (IGraphicsDraw.cpp: bitmaps;
  // IGraphicsShapes.cpp: lines, arcs, fills, pixels) ----
  // Bitmap blits are clipped to the draw rectangle; lines, arcs and fills
  // only to the frame buffer. The opacity is the blend's weight (1.0 without
  // a blend). All return true.
  // 1:1 blit of the part of dest inside the draw rectangle, from (srcX, srcY)
  // of the bitmap moved by what the clipping cut off.
  bool DrawBitmap(const IBitmap* bitmap, const IRECT* dest, int srcX, int srcY,
                  const IChannelBlend* blend = nullptr);
  bool DrawKitBitmap(const LICE_IBitmap* bitmap, const IRECT* dest, int srcX, int srcY,
                     const IChannelBlend* blend = nullptr);
  // Frame number state (1-based); below 2, or with fewer than 2 frames, the
  // first.
  bool DrawBitmapState(const IBitmap* bitmap, const IRECT* dest, int state,
                       const IChannelBlend* blend = nullptr);
  // The whole image centred on (cx, cy), turned by angle radians about its
  // centre moved down by yOffsetZeroDeg; clipped only to the frame buffer.
  bool DrawRotatedBitmap(const IBitmap* bitmap, int cx, int cy, double angle, int yOffsetZeroDeg,
                         const IChannelBlend* blend = nullptr);
  // base without its alpha, plus mask turned by the angle, under top turned
  // alike, built in the scratch bitmap and blitted at (x, y).
  bool DrawRotatedMask(const IBitmap* base, const IBitmap* mask, const IBitmap* top, int x, int y,
                       double angleDegrees, const IChannelBlend* blend = nullptr);
  bool BlitRegion(const LICE_IBitmap* bitmap, int x, int y, const IRECT* dest, const IRECT* clip,
                  const IChannelBlend* blend = nullptr);
  bool ShiftBitmapPixels(LICE_IBitmap* bitmap, int x, int y, const IChannelBlend* blend = nullptr);
  bool ZoomBitmapContents(LICE_IBitmap* bitmap, float sx, float sy,
                          const IChannelBlend* blend = nullptr);
  // End points truncated to whole pixels.
  bool DrawLine(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1,
                float x2, float y2);
  // As DrawLine at the colour's alpha as opacity; only the blend's method
  // counts.
  bool DrawLineColorAlpha(const IColor* color, const IChannelBlend* blend, bool aa, float x1,
                          float y1, float x2, float y2);
  bool DrawFloatLine(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1,
                     float x2, float y2);
  // Radians, 0 at 12 o'clock, clockwise.
  bool DrawArc(const IColor* color, const IChannelBlend* blend, bool aa, float cx, float cy,
               float r, float minAngle, float maxAngle);
  bool DrawCircle(const IColor* color, const IChannelBlend* blend, bool aa, float cx, float cy,
                  float r);
  bool DrawRadialLine(const IColor* color, float cx, float cy, float angle, float rMin, float rMax,
                      const IChannelBlend* blend = nullptr, bool aa = false);
  bool DrawRect(const IColor* color, const IRECT* rect);
  bool DrawIRectOutline(const IColor* color, const IRECT* rect,
                        const IChannelBlend* blend = nullptr);
  bool DrawVerticalLine(const IColor* color, int x, int yLo, int yHi);
  bool DrawHorizontalLine(const IColor* color, int y, int xLo, int xHi);
  // At the fraction x (0..1) of the rectangle's width from its left.
  bool DrawVerticalLineInRect(const IColor* color, const IRECT* rect, float x);
  // At the fraction y (0..1) of the rectangle's height from its bottom.
  bool DrawHorizontalLineInRect(const IColor* color, const IRECT* rect, float y);
  bool DrawBezier(const IColor* color, const IChannelBlend* blend, bool aa, float x1, float y1,
                  float x2, float y2, float x3, float y3, float x4, float y4, float tolerance);
  bool DrawThickBezier(const IColor* color, const IChannelBlend* blend, float x1, float y1,
                       float x2, float y2, float x3, float y3, float x4, float y4, float width,
                       float tolerance);
  bool FillIRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend = nullptr);
  bool FillCircle(const IColor* color, int cx, int cy, float r,
                  const IChannelBlend* blend = nullptr, bool aa = false);
  bool FillTriangle(const IColor* color, int x1, int y1, int x2, int y2, int x3, int y3,
                    const IChannelBlend* blend = nullptr);
  // Three rectangles and four discs of radius cornerRadius.
  bool FillRoundRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend,
                     int cornerRadius, bool aa);
  bool RoundRect(const IColor* color, const IRECT* rect, const IChannelBlend* blend,
                 int cornerRadius, bool aa);
  bool FillIConvexPolygon(const IColor* color, const int* x, const int* y, int n,
                          const IChannelBlend* blend = nullptr);
  bool FillIRectGradient(const IRECT* rect);
  // One pixel at the nearest whole coordinates.
  bool DrawPoint(const IColor* color, float x, float y, const IChannelBlend* blend = nullptr);
  bool DrawPointOnBitmap(LICE_IBitmap* bitmap, const IColor* color, float x, float y,
                         const IChannelBlend* blend = nullptr);
  // The colour's word as it stands, no blending; nothing outside the frame.
  bool ForcePixel(const IColor* color, int x, int y);
  // kColorTransparent outside the frame.
  IColor GetPoint(int x, int y) const;
  LICE_pixel* GetBits();

  // ---- Text (IGraphicsText.cpp) ----
  // Draws text in rect, aligned by the style and not clipped; or, measuring,
  // moves rect onto the text's extent. An empty text changes nothing and
  // counts as done; false only when the style's font cannot be made.
  bool DrawIText(IText* text, const char* str, IRECT* rect, bool measure = false);
  // The style's glyph font, from the cache or made now and cached; null
  // when the native font cannot be made.
  LICE_IFont* CacheFont(IText* text);

  // ---- Worker thread ----
  // Starts the worker (idempotent); true while it runs.
  bool StartWorkerThread();
  // Stops and joins the worker; safe to call more than once.
  void StopWorkerThread();
  bool IsWorkerRunning() const { return mRunning.load(std::memory_order_acquire); }
  // Whether the worker is inside a pass now, asking the plug-in to apply a
  // pending latency. Read false between two reads that find the plug-in's
  // latency equal to its request, it says that the worker is done with that
  // latency and takes the plug-in mutex no more until a block asks for
  // another. Any thread.
  bool IsWorkerInPass() const { return mWorkerInPass.load(); }

  // ---- Accessors ----
  IPlugBase* GetPlug() const { return mPlug; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }
  int NControls() const { return mControls.GetSize(); }
  // Null outside the list.
  IControl* GetControl(int idx) const { return mControls.Get(idx); }
  const IRECT& GetDrawRECT() const { return mDrawRECT; }
  LICE_SysBitmap* GetDrawBitmap() const { return mDrawBitmap.get(); }
  LICE_MemBitmap* GetTmpBitmap() const { return mTmpBitmap.get(); }
  bool GetStrictDrawing() const { return mStrict; }
  int GetMouseCapture() const { return mMouseCapture; }
  int GetMouseOver() const { return mMouseOver; }
  IControl* GetKeyCatcher() const { return mKeyCatcher.get(); }
  IControl* GetPriorityKeyCatcher() const { return mPriorityKeyCatcher; }

  // The straightforward way, kept as the reference of the one above: the
  // view invalidates and draws one rectangle over every dirty control.
  bool mReferenceDrawing = false;

  // Set by the layout builder before it rescales; the toolkit does not read
  // them.
  double mGUIScaleX = 1.0;
  double mGUIScaleY = 1.0;
  // Resolution of the resource images relative to GUI pixels.
  double mBitmapScaleX = 1.0;
  double mBitmapScaleY = 1.0;
  // Mouse moves become mouse-over and mouse-out; tooltips are registered.
  // The plug-in's handler switches them from any thread.
  RelaxedAtomic<bool> mHandleMouseOver{false};
  RelaxedAtomic<bool> mEnableTooltips{false};
  // A button is down, and the modifiers of the last mouse event: the
  // plug-in's handler reads them from any thread, and some editor menus set
  // the flag themselves.
  RelaxedAtomic<bool> mMouseDown{false};
  AtomicMouseMod mMouseMod;

protected:
  // The topmost control at (x, y) that is neither hidden nor grayed; with
  // mouseOver a grayed control that takes mouse-over also counts. -1 for
  // none. The background takes part.
  int HitControl(int x, int y, bool mouseOver);

  // Calls fn on every control bound to paramIdx, in index order.
  template <class Fn>
  void ForBoundControls(int paramIdx, Fn fn);
  // Calls bound(control) for a control bound to paramIdx and aux(control,
  // auxIdx) for one holding it as an aux parameter (its first entry for
  // it), in index order, the bound call first for a control that does both.
  template <class Bound, class Aux>
  void ForParamControls(int paramIdx, Bound bound, Aux aux);
  // Adds the entries of the control at the end of the list to the index.
  void IndexControl(IControl* c);
  // The value normalised by the parameter unless it already is; false for a
  // parameter the plug-in does not have.
  bool Normalize(int paramIdx, double* value, bool normalized) const;
  void DeleteControls();
  // A control that draws in this frame: neither excluded nor hidden.
  static bool IsShown(const IControl& c);
  // Every shown control whose drawing reaches rect draws, clipped to it,
  // and (when clean is set) is clean afterwards.
  void DrawStrictPass(const IRECT& rect, bool clean = true, const IControl* only = nullptr);
  // The part of dest inside the draw rectangle, from (srcX, srcY) moved
  // along, blitted with the opacity and blend word.
  bool BlitClipped(const LICE_IBitmap* bitmap, const IRECT* dest, int srcX, int srcY, float opacity, int word);

  WDL_Mutex mMutex;  // the toolkit never locks it
  bool mRescaling = false;
  int mFPS;
  WDL_PtrList<IControl> mControls;
  // Per parameter index (0 and up), the controls bound to it (auxIdx -1)
  // or holding it as an aux parameter, in index order: a parameter's
  // controls are found without scanning every control.
  struct ParamControl
  {
    IControl* control;
    int auxIdx;
  };
  std::vector<std::vector<ParamControl>> mParamControls;
  IPlugBase* mPlug;
  IRECT mDrawRECT;
  IRECTList mDirtyRects;
  unsigned mFramesDrawn = 0;
  unsigned mFrameInProgress = 0;
  bool mCursorHidden = false;
  int mHiddenCursorX = -1;
  int mHiddenCursorY = -1;
  std::unique_ptr<LICE_SysBitmap> mDrawBitmap;
  std::unique_ptr<LICE_MemBitmap> mTmpBitmap;
  int mWidth;
  int mHeight;
  int mIdleTicks = 0;
  int mMouseCapture = -1;
  int mMouseOver = -1;
  int mMouseX = 0;
  int mMouseY = 0;
  int mLastClickedParam = -1;
  bool mStrict = true;
  bool mAcceptFileDrops = false;
  std::unique_ptr<IControl> mKeyCatcher;
  IControl* mPriorityKeyCatcher = nullptr;

  // ---- Caches (bitmaps and text) ----
  // Destroyed in reverse order after the controls and the frame buffer:
  // the resampled copies, the fonts, then the loaded images.
  BitmapStorage mBitmapStorage;  // loaded images by resource id
  FontStorage mFontStorage;
  BitmapStorage mScaledBitmapStorage;  // resampled copies by the source's id

private:
  static void WorkerThreadProc(IGraphics* graphics);

  std::thread mWorker;
  std::atomic<bool> mRunning{false};
  std::atomic<bool> mWorkerInPass{false};
};
