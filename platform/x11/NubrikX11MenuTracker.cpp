/*
 * Turns pointer and key events into changes to a stack of open menu levels, from the top level
 * down through each submenu opened from a row of the level above, until Choose or Dismiss sets the
 * answer and mDone. Once done, every handler returns false. Otherwise each handler reports whether
 * the levels or their highlights changed, so the caller knows to redraw. Fit places each level so
 * it lies on the screen. A chosen item's answer is the chain of parentRow values from the second
 * level down, followed by the row taken.
 */
#include "platform/x11/NubrikX11MenuTracker.h"

#include "platform/cocoa/NSMenu.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Where a box of size along one axis starts so that it lies on [0, limit):
// at want when it fits there, else at other (the far side) when that fits,
// else pushed in from the end.
int Fit(int want, int size, int limit, int other)
{
  // Example: the pointer is at 900 on a screen 1000 wide and the level is 200 wide. 900 + 200
  // overflows, so other, 900 - 200 = 700, is taken. std::max keeps a negative want at 0.
  if (want + size <= limit)
    return std::max(0, want);
  // A negative other means there is no far side, as in OpenSubmenu's vertical placement, so the
  // box is pushed in from the end.
  if (other >= 0 && other + size <= limit)
    return other;
  // A box bigger than limit starts at 0 and runs off the far end.
  return std::max(0, limit - size);
}
}  // namespace

NubrikX11MenuTracker::NubrikX11MenuTracker(const NSMenu& menu, const NubrikX11MenuLayout::Measure& measure,
                                           int screenWidth, int screenHeight, int pointerX, int pointerY,
                                           bool buttonHeld)
  : mMeasure(measure),
    mScreenWidth(screenWidth),
    mScreenHeight(screenHeight),
    mStartX(pointerX),
    mStartY(pointerY),
    mButtonHeld(buttonHeld)
{
  // The top level is built at 0,0 and placed afterwards, because its size comes only from its
  // layout.
  Level top = MakeLevel(menu, 0, 0, -1);
  // Right of and below the pointer; where that runs off, to its left or above.
  top.x = Fit(pointerX, top.layout.Width(), screenWidth, pointerX - top.layout.Width());
  top.y = Fit(pointerY, top.layout.Height(), screenHeight, pointerY - top.layout.Height());
  // mLevels is never empty from here on: CloseAfter keeps levels up to the index given and kLeft
  // keeps the last one, so mLevels.back() in the handlers always exists.
  mLevels.push_back(std::move(top));
}

NubrikX11MenuTracker::Level NubrikX11MenuTracker::MakeLevel(const NSMenu& menu, int x, int y, int parentRow) const
{
  // A new level starts with no highlighted row (-1).
  return Level{&menu, NubrikX11MenuLayout(menu, mMeasure), x, y, -1, parentRow};
}

int NubrikX11MenuTracker::LevelAt(int x, int y, int* row) const
{
  // The walk goes from the deepest level to the top, so where a submenu overlaps its parent the
  // submenu wins. Counting down with k-- > 0 keeps the unsigned index from wrapping.
  for (std::size_t k = mLevels.size(); k-- > 0;)
  {
    const Level& l = mLevels[k];
    if (x >= l.x && x < l.x + l.layout.Width() && y >= l.y && y < l.y + l.layout.Height())
    {
      *row = l.layout.RowAt(x - l.x, y - l.y);
      return int(k);
    }
  }
  *row = -1;
  return -1;
}

void NubrikX11MenuTracker::CloseAfter(std::size_t level)
{
  // Levels 0 to level stay; every deeper one goes.
  if (mLevels.size() > level + 1)
    mLevels.erase(mLevels.begin() + std::ptrdiff_t(level + 1), mLevels.end());
}

void NubrikX11MenuTracker::OpenSubmenu(std::size_t level, int row)
{
  // Moving within the row whose submenu is already open leaves that submenu, its highlight and its
  // deeper levels as they are.
  if (mLevels.size() > level + 1 && mLevels[level + 1].parentRow == row)
    return;
  CloseAfter(level);
  const Level& parent = mLevels[level];
  // The layout has a row per item, separators included, so a row index is also the NSMenu item
  // index.
  const NSMenu* sub = parent.menu->itemAtIndex(row)->submenu();
  if (!sub)
    return;
  Level next = MakeLevel(*sub, 0, 0, row);
  // This is the row's top on the screen less the padding, which lines the submenu's first row up
  // with it. Example: parent.y is 100 and the row top is 26, so rowTop is 122 and the submenu's
  // first row sits at 126, level with the row.
  const int rowTop = parent.y + parent.layout.Rows()[std::size_t(row)].top - NubrikX11MenuLayout::kPadding;
  // Beside the parent, its first row level with the row that opened it.
  next.x = Fit(parent.x + parent.layout.Width(), next.layout.Width(), mScreenWidth,
               parent.x - next.layout.Width());
  // Vertically there is no far side (-1), so a submenu that would run off the bottom is pushed up
  // to end at the screen's edge.
  next.y = Fit(rowTop, next.layout.Height(), mScreenHeight, -1);
  mLevels.push_back(std::move(next));
}

void NubrikX11MenuTracker::Choose(std::size_t level, int row)
{
  std::vector<int> path;
  // Level k was opened from row parentRow of level k-1. Example: top row 2 opens a submenu, its
  // row 5 opens another, and row 1 is chosen there; the path is {2, 5, 1}.
  for (std::size_t k = 1; k <= level; ++k)
    path.push_back(mLevels[k].parentRow);
  path.push_back(row);
  mAnswer = NubrikMenuAnswer::IndexPath(std::move(path));
  mDone = true;
}

void NubrikX11MenuTracker::Dismiss()
{
  mAnswer = NubrikMenuAnswer::Cancel();
  mDone = true;
}

bool NubrikX11MenuTracker::PointerMoved(int x, int y)
{
  if (mDone)
    return false;
  // Once the pointer goes beyond kDragSlop on either axis from where the menu opened, mDragged
  // stays true for good.
  if (std::abs(x - mStartX) > kDragSlop || std::abs(y - mStartY) > kDragSlop)
    mDragged = true;
  int row = -1;
  const int at = LevelAt(x, y, &row);
  if (at < 0)
  {
    // Off every level: the deepest one forgets its highlight, unless a
    // submenu hangs from it.
    Level& deepest = mLevels.back();
    // The change is only whether a highlight was cleared; every open level stays open.
    const bool changed = deepest.highlighted >= 0;
    deepest.highlighted = -1;
    return changed;
  }
  const std::size_t level = std::size_t(at);
  const std::size_t before = mLevels.size();
  const int highlightedBefore = mLevels[level].highlighted;
  Level& l = mLevels[level];
  // Rows that can't be taken clear the highlight: separators, disabled items, and -1 over the
  // padding.
  l.highlighted = l.layout.Takes(row) ? row : -1;
  // Hovering a submenu row opens its submenu; any other row closes every level deeper than this
  // one.
  if (l.highlighted >= 0 && l.layout.Rows()[std::size_t(row)].kind == NubrikX11MenuRow::kSubmenu)
    OpenSubmenu(level, row);
  else
    CloseAfter(level);
  // A redraw is needed when levels opened or closed or this level's highlight moved.
  return mLevels.size() != before || mLevels[level].highlighted != highlightedBefore;
}

bool NubrikX11MenuTracker::ButtonPressed(int x, int y)
{
  if (mDone)
    return false;
  int row = -1;
  // A press outside every level dismisses the menu.
  if (LevelAt(x, y, &row) < 0)
  {
    Dismiss();
    return true;
  }
  // From here on, a release can choose even when the opening press never dragged.
  mPressedInside = true;
  return PointerMoved(x, y);
}

bool NubrikX11MenuTracker::ButtonReleased(int x, int y)
{
  if (mDone)
    return false;
  // The release first acts as a move, so highlights and submenus match where it ended.
  const bool changed = PointerMoved(x, y);
  // The release of the click that opened the menu leaves it up.
  const bool endsDrag = mButtonHeld && mDragged && !mPressedInside;
  // A release chooses only after a press inside the menu or at the end of a drag of the opening
  // press. Any other release changes at most the highlight.
  if (!mPressedInside && !endsDrag)
    return changed;
  int row = -1;
  const int at = LevelAt(x, y, &row);
  if (at < 0)
  {
    // Only the end of a drag dismisses when released outside. A release outside after a press
    // inside leaves the menu up.
    if (endsDrag)
      Dismiss();
    return changed || mDone;
  }
  const Level& l = mLevels[std::size_t(at)];
  // Releasing over a submenu row or over a row that can't be taken neither chooses nor closes
  // anything.
  if (l.layout.Takes(row) && l.layout.Rows()[std::size_t(row)].kind == NubrikX11MenuRow::kCommand)
    Choose(std::size_t(at), row);
  // mDone counts as a change, so the caller sees the choice or the dismissal.
  return changed || mDone;
}

bool NubrikX11MenuTracker::KeyPressed(Key key)
{
  if (mDone)
    return false;
  // Keys act on the deepest level, which always exists.
  Level& deepest = mLevels.back();
  const std::size_t level = mLevels.size() - 1;
  // The row is -1 when nothing is highlighted; Next then starts from the first or last row that
  // can be taken.
  const int row = deepest.highlighted;
  const bool opensSubmenu =
      deepest.layout.Takes(row) && deepest.layout.Rows()[std::size_t(row)].kind == NubrikX11MenuRow::kSubmenu;
  switch (key)
  {
    case Key::kUp:
    case Key::kDown:
    {
      // Next wraps, so Down on the last takeable row goes to the first. With no row to take it
      // gives -1, which clears the highlight.
      const int next = deepest.layout.Next(row, key == Key::kDown ? 1 : -1);
      deepest.highlighted = next;
      return next != row;
    }
    case Key::kRight:
    case Key::kReturn:
      if (opensSubmenu)
      {
        OpenSubmenu(level, row);
        Level& sub = mLevels.back();
        // The submenu opened by the key gets its first takeable row highlighted, so further arrow
        // keys act there.
        sub.highlighted = sub.layout.Next(-1, 1);
        return true;
      }
      // Return on a takeable command chooses it; Right on one does nothing.
      if (key == Key::kReturn && deepest.layout.Takes(row))
      {
        Choose(level, row);
        return true;
      }
      return false;
    case Key::kLeft:
      // Left never closes the top level; only Escape or a choice ends the menu from the keyboard.
      if (mLevels.size() < 2)
        return false;
      mLevels.pop_back();
      return true;
    case Key::kEscape:
      Dismiss();
      return true;
  }
  return false;
}
