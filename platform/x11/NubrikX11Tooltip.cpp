#include "platform/x11/NubrikX11Tooltip.h"

#include "platform/cocoa/NSView.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11QuietErrors.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11TooltipLayout.h"
#include "platform/x11/NubrikX11TooltipMark.h"

#include <X11/Xutil.h>

#include <string>

namespace
{
using Clock = NubrikX11TooltipState::Clock;
}  // namespace

NubrikX11Tooltip::NubrikX11Tooltip(NubrikX11Display& display, NSWindow& window, ::Window owner)
  : mDisplay(display), mWindow(window), mOwner(owner)
{
}

NubrikX11Tooltip::~NubrikX11Tooltip() = default;

::Window NubrikX11Tooltip::XWindow() const { return mSurface ? mSurface->XWindow() : None; }

void NubrikX11Tooltip::Moved(NSPoint location, int rootX, int rootY)
{
  mState.Moved(Clock::now(), rootX, rootY, AreaAt(mWindow, location));
  Follow();
}

void NubrikX11Tooltip::Pressed()
{
  mState.Pressed();
  Follow();
}

void NubrikX11Tooltip::Left()
{
  mState.Left();
  Follow();
}

void NubrikX11Tooltip::Hide()
{
  mState.Hide();
  Follow();
}

void NubrikX11Tooltip::Service()
{
  if (mState.Waiting() && mState.Update(Clock::now()))
    Show();
}

void NubrikX11Tooltip::Follow()
{
  // Events only ever hide it; its time comes in Service.
  if (!mState.Shown())
    mSurface.reset();
}

void NubrikX11Tooltip::Show()
{
  using P = NubrikX11Painter;
  // Any earlier popup goes first, so at most one exists at a time.
  mSurface.reset();
  Display* d = mDisplay.XDisplay();
  XWindowAttributes owner{};
  {
    // The owner may already be destroyed, and without it there is no screen to place on, so
    // nothing shows.
    const NubrikX11QuietErrors quiet(d);
    if (mOwner == None || !XGetWindowAttributes(d, mOwner, &owner))
      return;
  }
  // The painter and the mark are made on the first show and kept for later ones.
  if (!mPainter)
    mPainter = std::make_unique<P>();
  const int screenWidth = WidthOfScreen(owner.screen);
  const int screenHeight = HeightOfScreen(owner.screen);
  const NubrikX11TooltipLayout layout(
      mState.Text(), [this](const std::string& text) { return mPainter->TextWidth(text); }, screenWidth);
  const NubrikPixelRect at = layout.Place(mState.PointerX(), mState.PointerY(), screenWidth, screenHeight);
  if (!mMark)
    mMark = std::make_unique<NubrikX11TooltipMark>(d);
  // The mark is set in beforeMap, so the window is a tooltip from its first appearance. A null
  // surface leaves nothing drawn.
  mSurface = NubrikX11Surface::Create(mDisplay, NubrikX11Surface::Kind::kPopup, mOwner, at.x, at.y, at.width,
                                      at.height, std::string(), [this](::Window w) { mMark->Set(w); });
  if (!mSurface)
    return;
  LICE_IBitmap& canvas = mSurface->Canvas();
  // The whole window is filled and then framed. Each line is drawn in its own box from the layout.
  P::Fill(canvas, NubrikPixelRect{0, 0, layout.Width(), layout.Height()}, P::kBackground);
  P::Frame(canvas, NubrikPixelRect{0, 0, layout.Width(), layout.Height()}, P::kBorder);
  for (std::size_t i = 0; i < layout.Lines().size(); ++i)
    mPainter->Text(canvas, layout.Lines()[i], layout.LineBox(int(i)), P::kText, P::Align::kLeft);
  mSurface->Present();
}

NubrikX11TooltipArea NubrikX11Tooltip::AreaAt(NSWindow& window, NSPoint location)
{
  NSView* content = window.contentView();
  NSView* hit = content ? content->hitTest(location) : nullptr;
  // Walks from the deepest view under the point out through its superviews. The first view with an
  // area containing the point wins, and within a view the last-added area is tried first.
  for (NSView* view = hit; view; view = view->superview())
  {
    const NSPoint p = view->convertPointFromView(location, nullptr);
    // The view's address serves as its identity, so SameAs tells apart areas of different views
    // that share a tag.
    const std::vector<NSToolTipArea>& areas = view->toolTipAreas();
    for (auto it = areas.rbegin(); it != areas.rend(); ++it)
      if (NSPointInRect(p, it->rect))
        return NubrikX11TooltipArea{reinterpret_cast<std::uintptr_t>(view), long(it->tag),
                                    view->toolTipAtPoint(p).utf8()};
  }
  return NubrikX11TooltipArea{};
}
