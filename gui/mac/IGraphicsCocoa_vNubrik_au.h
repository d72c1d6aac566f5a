#pragma once

#include "gui/IMouseMod.h"
#include "gui/IRECT.h"
#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSTextField.h"
#include "platform/cocoa/NSTimer.h"
#include "platform/cocoa/NSView.h"

#include <memory>

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;
struct IText;

// The editor's view: runs the frame timer, turns the platform's events into
// editor calls in GUI pixels, draws by asking the editor to draw, and hosts
// the in-place text field and the popup menus. It points to the editor
// without owning it; once disconnected (the editor closed its window, or the
// view left its superview) every event method does nothing. Always held by a
// shared handle. Main thread only, but for UpdateFPS (see IGraphicsMac).
class IGraphicsCocoa_vNubrik_au : public NSView, public NSTextFieldDelegate, public NSToolTipOwner
{
public:
  // init: every variable cleared.
  IGraphicsCocoa_vNubrik_au();
  ~IGraphicsCocoa_vNubrik_au() override;

  // Connects to graphics: the editor's size as frame, the frame timer at the
  // editor's rate in the common run-loop modes, file drops when the editor
  // takes them.
  void initWithIGraphics(IGraphicsMac* graphics);

  bool isOpaque() override;
  bool acceptsFirstResponder() override { return true; }
  // A click in an inactive window reaches the editor.
  bool acceptsFirstMouse(const NSEvent* event) override;
  void viewDidMoveToWindow() override;
  void drawRect(NSRect rect) override;
  // Only the view's own timer counts.
  void onTimer(NSTimer* timer);

  void mouseDown(const NSEvent& event) override;
  void mouseUp(const NSEvent& event) override;
  void mouseDragged(const NSEvent& event) override;
  void rightMouseDown(const NSEvent& event) override;
  void rightMouseUp(const NSEvent& event) override;
  void rightMouseDragged(const NSEvent& event) override;
  void mouseMoved(const NSEvent& event) override;
  // Exactly one character, else dropped; keys the editor does not know or
  // does not take go on to the next responder.
  void keyDown(const NSEvent& event) override;
  // Closes an open text field without applying it; whole steps of deltaY,
  // or of deltaX when deltaY has none.
  void scrollWheel(const NSEvent& event) override;

  void killTimer();
  // Closes an open text field without applying it and disconnects.
  void removeFromSuperview() override;

  // The menu (or submenu) in which an item was chosen, with its index set;
  // null when none was. rect in view coordinates.
  IPopupMenu* createIPopupMenu(IPopupMenu* menu, NSRect rect);
  // Only with a control and while no field is open.
  void createTextEntry(IControl* control, IParam* param, const IText* style, const char* text, NSRect rect);
  // Closes the text field without applying its text.
  void endUserInput();
  void controlTextDidEndEditing(NSTextField* field) override;

  // A new timer only for a new rate.
  void UpdateFPS(int fps);
  void SetWindowTransparency(int alpha);

  // view:stringForToolTip:point:userData: the tooltip of the control under
  // the mouse.
  NSString stringForToolTip(NSView* view, NSToolTipTag tag, NSPoint point, void* userData) override;
  // rect in GUI pixels.
  void registerToolTip(const IRECT& rect);

  NSDragOperation draggingEntered(const NSDraggingInfo& info) override;
  bool performDragOperation(const NSDraggingInfo& info) override;

  IGraphicsMac* GetGraphics() const { return mGraphics; }
  NSTimer* GetTimer() const { return mTimer.get(); }
  NSTextField* GetTextField() const { return mTextFieldView.get(); }

private:
  // The editor disconnects the view when it closes its window.
  friend class IGraphicsMac;

  // The event's point in GUI pixels, remembered as the last mouse position.
  void getMouseXY(const NSEvent& event, int* x, int* y);
  // The point and modifier record of a mouse event; false when disconnected.
  bool MouseEvent(const NSEvent& event, bool rightButton, int* x, int* y, IMouseMod* mod);
  // A repeating timer of 1 / fps seconds in the common modes.
  void StartTimer(int fps);

  IGraphicsMac* mGraphics = nullptr;
  std::shared_ptr<NSTimer> mTimer;
  int mPrevX = 0;
  int mPrevY = 0;
  std::shared_ptr<NSTextField> mTextFieldView;
  IControl* mEdControl = nullptr;
  IParam* mEdParam = nullptr;
};

// The modifier records of the view's events: a left-button event (also a
// move or a wheel step) has L, with Command also R; a right-button event R alone.
IMouseMod LeftButtonMod(NSEventModifierFlags flags);
IMouseMod RightButtonMod(NSEventModifierFlags flags);
// The editor's key code of a key press (key code, and its one character);
// -1 for a key the editor does not know.
int EditorKeyCode(unsigned short keyCode, unichar character);
