// The view's popup menus and its in-place text field.
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"

#include "gui/IControl.h"
#include "gui/IPopupMenu.h"
#include "gui/IText.h"
#include "gui/mac/IGraphicsMac.h"
#include "gui/mac/IGraphicsMenuRcvr_vNubrik_au.h"
#include "gui/mac/IGraphicsNSMenu_vNubrik_au.h"
#include "gui/mac/ToNSString.h"
#include "platform/cocoa/NSScreen.h"
#include "platform/cocoa/NSWindow.h"

#include <cmath>

namespace
{
// A line of text, in points per point of the font's size.
constexpr CGFloat kLineHeightPerPoint = 1.3;

// Each channel from 0 to 255 is scaled to 0 to 1; 128 gives about 0.502.
NSColor ToNSColor(const IColor& c)
{
  return NSColor::colorWithCalibratedRed(c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}
}  // namespace

IPopupMenu* IGraphicsCocoa_vNubrik_au::createIPopupMenu(IPopupMenu* menu, NSRect rect)
{
  if (!menu)
    return nullptr;
  // The receiver records the item that was chosen. The menu is built from the IPopupMenu, with the
  // receiver as target.
  const auto receiver = std::make_shared<IGraphicsMenuRcvr_vNubrik_au>(rect);
  const auto nsMenu = std::make_shared<IGraphicsNSMenu_vNubrik_au>(menu, receiver.get());

  // Below the rectangle's lower left corner, in the window's base coordinates.
  NSPoint at = convertPointToView(NSMakePoint(NSMinX(rect), NSMinY(rect) - 4), nullptr);
  NSWindow* w = window();
  const NSScreen* screen = w ? w->screen() : nullptr;
  // The point is divided by the screen's backing scale, using 1 when there is no screen or no
  // positive scale. At scale 2, (200, 100) becomes (100, 50).
  const CGFloat scale = screen && screen->backingScaleFactor() > 0 ? screen->backingScaleFactor() : 1.0;
  at.x /= scale;
  at.y /= scale;
  const NSEvent event = NSEvent::otherEventWithType(NSApplicationDefined, at, 0, w ? w->windowNumber() : 0);
  // The call returns once the menu closes; the receiver then holds the chosen item or none.
  NSMenu::popUpContextMenu(nsMenu.get(), event, receiver.get());

  NSMenuItem* chosen = receiver->MenuItem();
  // The item may sit in a submenu. Its own menu maps back to the IPopupMenu it was built from, so
  // the result can differ from menu.
  const auto* chosenMenu = chosen ? dynamic_cast<const IGraphicsNSMenu_vNubrik_au*>(chosen->menu()) : nullptr;
  IPopupMenu* chosenIn = chosenMenu ? chosenMenu->AssociatedIPopupMenu() : nullptr;
  if (!chosenIn)
    return nullptr;
  chosenIn->SetChosenItemIdx(int(chosenMenu->indexOfItem(chosen)));
  return chosenIn;
}

void IGraphicsCocoa_vNubrik_au::createTextEntry(IControl* control, IParam* param, const IText* style,
                                                const char* text, NSRect rect)
{
  // Only one field at a time. A second call while a field is open is ignored.
  if (!control || mTextFieldView || !mGraphics)
    return;
  const IText& s = style ? *style : IText();
  // The field uses 90% of the style's size, truncated: 14 gives 12.
  const CGFloat fontSize = CGFloat(int(s.mSize * 0.9));
  // A value bar's rectangle is a few points high, less than a line of the
  // font: the field grows about its middle to hold one, or what is typed
  // could not be read.
  const CGFloat line = std::ceil(fontSize * kLineHeightPerPoint);
  if (NSHeight(rect) < line)
  {
    // With a font size of 12 the line is ceil(15.6) = 16. A rectangle 6 high at y 100 becomes y =
    // floor(100 + (6 - 16) / 2) = 95, 16 high.
    rect.origin.y = std::floor(NSMinY(rect) + (NSHeight(rect) - line) / 2);
    rect.size.height = line;
  }
  auto field = std::make_shared<NSTextField>(rect);
  field->setFont(NSFont::fontWithName(ToNSString(s.mFont), fontSize));
  switch (s.mAlign)
  {
    case IText::kAlignNear: field->setAlignment(NSLeftTextAlignment); break;
    case IText::kAlignCenter: field->setAlignment(NSCenterTextAlignment); break;
    case IText::kAlignFar: field->setAlignment(NSRightTextAlignment); break;
    default: break;
  }
  field->setLineBreakMode(NSLineBreakByTruncatingTail);
  field->setAllowsEditingTextAttributes(false);
  field->setTextColor(ToNSColor(s.mTextEntryFGColor));
  field->setBackgroundColor(ToNSColor(s.mTextEntryBGColor));
  field->setStringValue(ToNSString(text));
  field->setBordered(false);
  field->setFocusRingType(NSFocusRingTypeNone);
  // As delegate, the view gets controlTextDidEndEditing when editing ends.
  field->setDelegate(this);

  mTextFieldView = field;
  mEdControl = control;
  mEdParam = param;
  addSubview(field);
  if (NSWindow* w = window())
  {
    // The window is brought to the front and made key so that typing reaches the field.
    w->makeKeyAndOrderFront();
    w->makeFirstResponder(field.get());
  }
}

void IGraphicsCocoa_vNubrik_au::endUserInput()
{
  // The field is moved out first, so a call made while it is being removed finds no field.
  const std::shared_ptr<NSTextField> field = std::move(mTextFieldView);
  mEdControl = nullptr;
  mEdParam = nullptr;
  if (!field)
    return;
  // No end-of-editing call follows the removal.
  field->setDelegate(nullptr);
  field->removeFromSuperview();
  if (NSWindow* w = window())
    w->makeFirstResponder(this);
}

void IGraphicsCocoa_vNubrik_au::controlTextDidEndEditing(NSTextField* field)
{
  if (!field || field != mTextFieldView.get())
    return;
  if (mGraphics && mEdControl)
  {
    const std::string text = field->stringValue().utf8();
    // With a parameter, the editor reads the text as a value; without one, the control takes the
    // raw text.
    if (mEdParam)
      mGraphics->SetFromStringAfterPrompt(mEdControl, mEdParam, text.c_str());
    else
      mEdControl->TextFromTextEntry(text.c_str());
  }
  endUserInput();
  setNeedsDisplay(true);
}
