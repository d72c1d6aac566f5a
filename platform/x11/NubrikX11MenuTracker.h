#pragma once

// A popup menu while it is up: the chain of open levels (the top one and the
// submenus opened from it), where each sits on the screen, the highlighted
// row of each, and what the pointer and the keys do to them, up to the
// moment the user chooses an item or dismisses the menu. The answer is an
// index path, which NSMenu resolves as it resolves a scripted one. No X in
// it: positions are the screen's pixels.

#include "platform/cocoa/NubrikMenuScript.h"
#include "platform/x11/NubrikX11MenuLayout.h"

#include <vector>

class NSMenu;

class NubrikX11MenuTracker
{
public:
  enum class Key
  {
    kUp,
    kDown,
    kLeft,
    kRight,
    kReturn,
    kEscape,
  };

  struct Level
  {
    const NSMenu* menu;
    NubrikX11MenuLayout layout;
    int x;  // top left on the screen
    int y;
    int highlighted;  // row, -1 for none
    int parentRow;    // the row of the level above that opened it; -1 for the top
  };

  // A release this far (pixels, each way) from where the menu opened ends a
  // press-drag-release choice; nearer, it is the release of the opening click.
  static constexpr int kDragSlop = 3;

  // The menu at the pointer (pointerX, pointerY), kept on a screen of
  // screenWidth x screenHeight. buttonHeld: the press that opened the menu is
  // still down, so its release may choose.
  NubrikX11MenuTracker(const NSMenu& menu, const NubrikX11MenuLayout::Measure& measure, int screenWidth,
                       int screenHeight, int pointerX, int pointerY, bool buttonHeld);

  // Each returns whether what is shown changed.
  bool PointerMoved(int x, int y);
  bool ButtonPressed(int x, int y);
  bool ButtonReleased(int x, int y);
  bool KeyPressed(Key key);

  bool Done() const { return mDone; }
  // Cancel until an item is chosen.
  const NubrikMenuAnswer& Answer() const { return mAnswer; }
  const std::vector<Level>& Levels() const { return mLevels; }

private:
  // The deepest level holding (x, y), -1 for none; *row its row there.
  int LevelAt(int x, int y, int* row) const;
  // Shows the submenu of row of level (closing deeper ones first).
  void OpenSubmenu(std::size_t level, int row);
  void CloseAfter(std::size_t level);
  void Choose(std::size_t level, int row);
  void Dismiss();
  Level MakeLevel(const NSMenu& menu, int x, int y, int parentRow) const;

  NubrikX11MenuLayout::Measure mMeasure;
  int mScreenWidth;
  int mScreenHeight;
  int mStartX;
  int mStartY;
  bool mButtonHeld;
  bool mDragged = false;
  bool mPressedInside = false;
  bool mDone = false;
  NubrikMenuAnswer mAnswer;
  std::vector<Level> mLevels;
};
