/*
 * Lays a menu out as rows stacked downward from kPadding: separators get kSeparatorHeight and
 * other items kRowHeight. The width fits the widest indented title plus the left and right
 * margins, and is never below kMinWidth. RowAt hit-tests a point in the layout's own coordinates,
 * and Next steps through choosable rows, wrapping at both ends.
 */
#include "platform/x11/NubrikX11MenuLayout.h"

#include "platform/cocoa/NSMenu.h"

#include <algorithm>

NubrikX11MenuLayout::NubrikX11MenuLayout(const NSMenu& menu, const Measure& measure)
{
  int y = kPadding;
  int widest = 0;
  for (NSInteger i = 0; i < menu.numberOfItems(); ++i)
  {
    const NSMenuItem* item = menu.itemAtIndex(i);
    NubrikX11MenuRow row;
    row.top = y;
    if (item->isSeparatorItem())
    {
      row.kind = NubrikX11MenuRow::kSeparator;
      row.height = kSeparatorHeight;
    }
    else
    {
      row.title = item->title().utf8();
      row.state = item->state();
      row.indentation = int(item->indentationLevel());
      row.height = kRowHeight;
      if (item->hasSubmenu())
      {
        row.kind = NubrikX11MenuRow::kSubmenu;
        // A submenu row needs at least one item; when the menu does not autoenable, the item
        // itself must also be enabled.
        row.enabled = (!menu.autoenablesItems() ? item->isEnabled() : true) && item->submenu()->numberOfItems() > 0;
      }
      else
        row.enabled = menu.canChoose(item);
      widest = std::max(widest, row.indentation * kIndentStep + measure(row.title));
    }
    y += row.height;
    mRows.push_back(std::move(row));
  }
  mHeight = y + kPadding;
  mWidth = std::max(kMinWidth, kTitleLeft + widest + kTitleRight);
}

int NubrikX11MenuLayout::RowAt(int x, int y) const
{
  if (x < 0 || x >= mWidth)
    return -1;
  for (std::size_t i = 0; i < mRows.size(); ++i)
    if (y >= mRows[i].top && y < mRows[i].top + mRows[i].height)
      return int(i);
  return -1;
}

bool NubrikX11MenuLayout::Takes(int row) const
{
  return row >= 0 && row < int(mRows.size()) && mRows[std::size_t(row)].kind != NubrikX11MenuRow::kSeparator &&
         mRows[std::size_t(row)].enabled;
}

int NubrikX11MenuLayout::Next(int row, int step) const
{
  const int n = int(mRows.size());
  if (n == 0)
    return -1;
  int at = row;
  // Starting from outside the rows, a step of +1 reaches row 0 first and a step of -1 reaches the
  // last row.
  if (at < 0 || at >= n)
    at = step > 0 ? -1 : n;
  for (int k = 0; k < n; ++k)
  {
    // Wraps both ways: with 5 rows, row 0 and a step of -1 give 4. After n tries with no choosable
    // row, the result is -1.
    at = ((at + step) % n + n) % n;
    if (Takes(at))
      return at;
  }
  return -1;
}
