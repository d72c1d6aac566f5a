/*
 * Runs a popup menu over the editor. Run reads the editor's root window and the pointer, notes
 * which button is held, builds a tracker for the menu and grabs the pointer and keyboard. It then
 * shows the first level and runs a modal loop until the tracker is done. Handle turns X events
 * into tracker calls; when the tracker reports a change, Sync rebuilds the popup windows to match
 * the tracker's levels and redraws them. Afterwards the grabs are released and the popups
 * destroyed. A release of the opening press that the grab swallowed is put back in the queue for
 * the editor's window.
 */
#include "platform/x11/NubrikX11Menu.h"

#include "platform/cocoa/NSMenu.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11MenuTracker.h"
#include "platform/x11/NubrikX11ModalLoop.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11Window.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>

namespace
{
// Index b maps to Button1 + b, which Run relies on when it reads the held button.
constexpr unsigned int kButtonMasks[] = {Button1Mask, Button2Mask, Button3Mask};

// Only buttons 1 to 3 drive the menu; wheel and tilt buttons are ignored.
bool IsPointerButton(unsigned int button) { return button >= Button1 && button <= Button3; }
}  // namespace

NubrikX11Menu::NubrikX11Menu(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                             std::vector<NubrikX11Window*> editors)
  : mDisplay(display), mPainter(painter), mEditor(editor), mEditors(std::move(editors))
{
}

NubrikX11Menu::~NubrikX11Menu() = default;

bool NubrikX11Menu::Grab(::Window root)
{
  Display* d = mDisplay.XDisplay();
  const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  // Another client may hold a grab briefly, so up to 100 tries 10 ms apart wait about a second.
  // Both grabs must succeed together: if the keyboard is refused, the pointer grab is dropped so a
  // failed attempt leaves nothing held.
  for (int attempt = 0; attempt < kGrabAttempts; ++attempt)
  {
    // The press that opened the menu holds the pointer for this same
    // connection; the grab takes it over.
    if (XGrabPointer(d, root, False, pointerEvents, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
        GrabSuccess)
    {
      if (XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess)
        return true;
      XUngrabPointer(d, CurrentTime);
    }
    // poll with no descriptors simply sleeps for the timeout.
    poll(nullptr, 0, kGrabRetryMs);
  }
  return false;
}

NubrikMenuAnswer NubrikX11Menu::Run(const NSMenu& menu)
{
  Display* d = mDisplay.XDisplay();
  XWindowAttributes editor{};
  // If the editor's window is gone or its attributes cannot be read, the menu ends at once with a
  // cancel.
  if (mEditor.XWindow() == None || !XGetWindowAttributes(d, mEditor.XWindow(), &editor))
    return NubrikMenuAnswer::Cancel();
  mRoot = editor.root;
  ::Window rootReturn = None, child = None;
  int x = 0, y = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(d, mRoot, &rootReturn, &child, &x, &y, &wx, &wy, &mask);
  // The lowest-numbered held button is taken as the opening press; the tracker is told only
  // whether there was one.
  for (unsigned int b = 0; b < 3 && mHeldButton == 0; ++b)
    if (mask & kButtonMasks[b])
      mHeldButton = Button1 + b;

  mTracker = std::make_unique<NubrikX11MenuTracker>(
      menu, [this](const std::string& text) { return mPainter.TextWidth(text); },
      WidthOfScreen(editor.screen), HeightOfScreen(editor.screen), x, y, mHeldButton != 0);
  // Grabbed before anything shows: a click on the menu as soon as it is
  // there is the menu's.
  if (!Grab(mRoot))
    return NubrikMenuAnswer::Cancel();
  // Sync creates the first level's window. If no window could be made, the grabs are undone and
  // the menu cancels.
  Sync();
  if (mShown.empty())
  {
    XUngrabKeyboard(d, CurrentTime);
    XUngrabPointer(d, CurrentTime);
    return NubrikMenuAnswer::Cancel();
  }

  NubrikX11ModalLoop loop(mDisplay, mEditors);
  // Events for the root and for the popup windows go to Handle; the last function tells the loop
  // when to stop.
  loop.Run(
      [this](const XEvent& e) {
        if (e.xany.window == mRoot)
          return true;
        for (const Shown& s : mShown)
          if (s.surface->XWindow() == e.xany.window)
            return true;
        return false;
      },
      [this](XEvent& e) { Handle(e); }, [this] { return mTracker->Done(); });

  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  // Clearing mShown destroys the popup windows before the release is put back and the queue is
  // flushed.
  mShown.clear();
  ReturnRelease();
  XFlush(d);
  // If the loop stopped without the tracker finishing, the answer is a cancel.
  return mTracker->Done() ? mTracker->Answer() : NubrikMenuAnswer::Cancel();
}

void NubrikX11Menu::Handle(XEvent& event)
{
  bool changed = false;
  switch (event.type)
  {
    case Expose:
      // Each series of Expose events presents a popup only once, on its last event (count 0).
      if (event.xexpose.count == 0)
        for (const Shown& s : mShown)
          if (s.surface->XWindow() == event.xexpose.window)
            s.surface->Present();
      return;
    case MotionNotify: changed = mTracker->PointerMoved(event.xmotion.x_root, event.xmotion.y_root); break;
    case ButtonPress:
      if (IsPointerButton(event.xbutton.button))
        changed = mTracker->ButtonPressed(event.xbutton.x_root, event.xbutton.y_root);
      break;
    case ButtonRelease:
      if (!IsPointerButton(event.xbutton.button))
        return;
      // Only the first release of the opening button is kept for ReturnRelease; it still goes to
      // the tracker as well.
      if (event.xbutton.button == mHeldButton && !mHeldReleased)
      {
        mHeldReleased = true;
        mRelease = event.xbutton;
      }
      changed = mTracker->ButtonReleased(event.xbutton.x_root, event.xbutton.y_root);
      break;
    case KeyPress:
    {
      KeySym keysym = NoSymbol;
      char text[8];
      // Only the keysym is used; the text buffer is there because XLookupString needs one.
      XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
      using Key = NubrikX11MenuTracker::Key;
      switch (keysym)
      {
        case XK_Up:
        case XK_KP_Up: changed = mTracker->KeyPressed(Key::kUp); break;
        case XK_Down:
        case XK_KP_Down: changed = mTracker->KeyPressed(Key::kDown); break;
        case XK_Left:
        case XK_KP_Left: changed = mTracker->KeyPressed(Key::kLeft); break;
        case XK_Right:
        case XK_KP_Right: changed = mTracker->KeyPressed(Key::kRight); break;
        case XK_Return:
        case XK_KP_Enter:
        // Space chooses, just as Return does.
        case XK_space: changed = mTracker->KeyPressed(Key::kReturn); break;
        case XK_Escape: changed = mTracker->KeyPressed(Key::kEscape); break;
        default: break;
      }
      break;
    }
    default: return;
  }
  // A change that finished the tracker skips Sync, since the loop is ending and the popups will be
  // destroyed.
  if (changed && !mTracker->Done())
    Sync();
}

void NubrikX11Menu::Sync()
{
  const auto& levels = mTracker->Levels();
  // Levels that closed, or were replaced by others, go first.
  std::size_t keep = 0;
  // Keeps the longest prefix of windows whose menu, parent row and position still match the
  // levels. Example: shown A, B, C with levels now A, D gives keep 1; the windows for B and C are
  // destroyed and D gets a new one.
  while (keep < mShown.size() && keep < levels.size() && mShown[keep].menu == levels[keep].menu &&
         mShown[keep].parentRow == levels[keep].parentRow && mShown[keep].surface->X() == levels[keep].x &&
         mShown[keep].surface->Y() == levels[keep].y)
    ++keep;
  mShown.resize(keep);
  for (std::size_t k = keep; k < levels.size(); ++k)
  {
    const auto& l = levels[k];
    auto surface = NubrikX11Surface::Create(mDisplay, NubrikX11Surface::Kind::kPopup, mEditor.XWindow(), l.x, l.y,
                                            l.layout.Width(), l.layout.Height(), std::string());
    // If a window cannot be made, this level and any deeper ones stay unshown.
    if (!surface)
      break;
    mShown.push_back(Shown{std::move(surface), l.menu, l.parentRow});
  }
  // Every kept level is redrawn as well, since its highlight may have moved.
  for (std::size_t k = 0; k < mShown.size(); ++k)
  {
    Draw(k);
    mShown[k].surface->Present();
  }
}

void NubrikX11Menu::Draw(std::size_t level)
{
  using P = NubrikX11Painter;
  const NubrikX11MenuTracker::Level& l = mTracker->Levels()[level];
  LICE_IBitmap& canvas = mShown[level].surface->Canvas();
  const int w = l.layout.Width();
  P::Fill(canvas, NubrikPixelRect{0, 0, w, l.layout.Height()}, P::kBackground);
  P::Frame(canvas, NubrikPixelRect{0, 0, w, l.layout.Height()}, P::kBorder);
  const auto& rows = l.layout.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
  {
    const NubrikX11MenuRow& row = rows[i];
    if (row.kind == NubrikX11MenuRow::kSeparator)
    {
      // A separator is a one-pixel line across the middle of its row, inside the one-pixel inset.
      P::Fill(canvas, NubrikPixelRect{1, row.top + row.height / 2, w - 2, 1}, P::kSeparator);
      continue;
    }
    const bool lit = int(i) == l.highlighted;
    // A row whose submenu is open stays lit.
    const bool open = level + 1 < mTracker->Levels().size() && mTracker->Levels()[level + 1].parentRow == int(i);
    const NubrikPixelRect box{1, row.top, w - 2, row.height};
    if (lit || open)
      P::Fill(canvas, box, P::kHighlight);
    const LICE_pixel ink = !row.enabled ? P::kGrayText : (lit || open ? P::kHighlightText : P::kText);
    // The check mark or dash is drawn in the left margin, before the title.
    const NubrikPixelRect mark{0, row.top, NubrikX11MenuLayout::kTitleLeft, row.height};
    if (row.state == NSOnState)
      P::CheckMark(canvas, mark, ink);
    else if (row.state == NSMixedState)
      P::Dash(canvas, mark, ink);
    const int left = NubrikX11MenuLayout::kTitleLeft + row.indentation * NubrikX11MenuLayout::kIndentStep;
    // The title box reaches 8 pixels into the right margin, where the submenu arrow's 16-pixel box
    // also starts.
    mPainter.Text(canvas, row.title,
                  NubrikPixelRect{left, row.top, w - left - NubrikX11MenuLayout::kTitleRight + 8, row.height}, ink,
                  P::Align::kLeft);
    if (row.kind == NubrikX11MenuRow::kSubmenu)
      P::Arrow(canvas, NubrikPixelRect{w - NubrikX11MenuLayout::kTitleRight + 8, row.top, 16, row.height}, ink);
  }
}

void NubrikX11Menu::ReturnRelease()
{
  // Nothing goes back unless the opening button was released during the menu and the editor's
  // window still exists.
  if (!mHeldReleased || mEditor.XWindow() == None)
    return;
  Display* d = mDisplay.XDisplay();
  XEvent back{};
  XButtonEvent& b = back.xbutton;
  b = mRelease;
  b.window = mEditor.XWindow();
  b.subwindow = None;
  ::Window child = None;
  // Retargets the release at the editor's window, with its root coordinates converted to the
  // window's own. If translation fails, as across screens, the event is dropped.
  if (!XTranslateCoordinates(d, mRoot, b.window, mRelease.x_root, mRelease.y_root, &b.x, &b.y, &child))
    return;
  b.same_screen = True;
  // XPutBackEvent puts it at the head of the queue, so the editor sees this release next.
  XPutBackEvent(d, &back);
}
