#pragma once

// One level of a popup menu laid out for drawing: a row per item of the
// NSMenu (separators counted, so a row's index is the item's), each with its
// place in the level's window (device pixels, origin top left), what it is
// and whether it can be taken. Plain data: the X side draws it and hit tests
// through it.

#include "platform/cocoa/NSMenuItem.h"

#include <functional>
#include <string>
#include <vector>

class NSMenu;

struct NubrikX11MenuRow
{
  enum Kind
  {
    kCommand,
    kSubmenu,
    kSeparator,
  };
  Kind kind = kCommand;
  std::string title;
  // A command the menu lets be chosen, or a submenu with items.
  bool enabled = false;
  NSCellStateValue state = NSOffState;
  int indentation = 0;
  int top = 0;
  int height = 0;
};

class NubrikX11MenuLayout
{
public:
  // Width in pixels of a title as drawn.
  using Measure = std::function<int(const std::string& text)>;

  static constexpr int kRowHeight = 22;
  static constexpr int kSeparatorHeight = 9;
  // Above the first row and below the last.
  static constexpr int kPadding = 4;
  // Left of the title: room for the check mark; right of it: for the arrow.
  static constexpr int kTitleLeft = 24;
  static constexpr int kTitleRight = 28;
  static constexpr int kIndentStep = 10;
  static constexpr int kMinWidth = 120;

  NubrikX11MenuLayout(const NSMenu& menu, const Measure& measure);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  const std::vector<NubrikX11MenuRow>& Rows() const { return mRows; }

  // The row at (x, y) of the level's window, separators included; -1 off
  // every row (the padding, outside).
  int RowAt(int x, int y) const;
  // Whether row is one the user can take: an enabled command or submenu.
  bool Takes(int row) const;
  // The next row the user can take from row on, step +1 down or -1 up,
  // wrapping; from -1 the first (or last) such row. -1 when there is none.
  int Next(int row, int step) const;

private:
  std::vector<NubrikX11MenuRow> mRows;
  int mWidth = kMinWidth;
  int mHeight = 2 * kPadding;
};
