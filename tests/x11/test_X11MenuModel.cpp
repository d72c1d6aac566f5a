// The popup menu's model without a server: rows and hit testing of a level,
// and what the pointer and the keys do to the open levels, on tiny menus
// measured at 7 pixels a byte.
#include "platform/cocoa/NSMenu.h"
#include "platform/x11/NubrikX11MenuLayout.h"
#include "platform/x11/NubrikX11MenuTracker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Key = NubrikX11MenuTracker::Key;
using L = NubrikX11MenuLayout;

int Measure(const std::string& text) { return 7 * int(text.size()); }

NSMenuItem::Action Noop() { return [](NSMenuItem*) {}; }

// "Alpha", separator, "Beta" (checked), "Off" (disabled), "More" > ("x",
// "y"), "Empty" > (), with items enabled by their flag.
std::shared_ptr<NSMenu> Sample()
{
  auto menu = std::make_shared<NSMenu>();
  menu->setAutoenablesItems(false);
  menu->addItemWithTitle("Alpha", Noop(), NSString());
  menu->addItem(NSMenuItem::separatorItem());
  menu->addItemWithTitle("Beta", Noop(), NSString())->setState(NSOnState);
  menu->addItemWithTitle("Off", Noop(), NSString())->setEnabled(false);
  auto more = std::make_shared<NSMenu>();
  more->setAutoenablesItems(false);
  more->addItemWithTitle("x", Noop(), NSString());
  more->addItemWithTitle("y", Noop(), NSString());
  menu->setSubmenu(more, menu->addItemWithTitle("More", nullptr, NSString()));
  menu->setSubmenu(std::make_shared<NSMenu>(), menu->addItemWithTitle("Empty", nullptr, NSString()));
  return menu;
}

// Row tops: 4, 26 (separator, 9 high), 35, 57, 79, 101; height 4 + 5 x 22 + 9 + 4.
constexpr int kTops[] = {4, 26, 35, 57, 79, 101};
constexpr int kHeight = 127;

class X11MenuModel : public ::testing::Test
{
protected:
  NubrikX11MenuTracker Open(int x, int y, bool held = false, int screenW = 1000, int screenH = 800)
  {
    return NubrikX11MenuTracker(*mMenu, Measure, screenW, screenH, x, y, held);
  }
  // The screen point in the middle of row `row` of the top level at (x, y).
  static std::pair<int, int> In(const NubrikX11MenuTracker& t, std::size_t level, int row)
  {
    const auto& l = t.Levels()[level];
    return {l.x + 30, l.y + kTops[row] + 5};
  }
  static std::vector<int> Path(const NubrikX11MenuTracker& t) { return t.Answer().indices; }

  std::shared_ptr<NSMenu> mMenu = Sample();
};
}  // namespace

TEST_F(X11MenuModel, RowsFollowTheItemsWithSeparatorsCountedAndTheWidestTitle)
{
  const L layout(*mMenu, Measure);
  ASSERT_EQ(layout.Rows().size(), 6u);
  EXPECT_EQ(layout.Height(), kHeight);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(layout.Rows()[i].top, kTops[i]) << i;
  EXPECT_EQ(layout.Rows()[1].kind, NubrikX11MenuRow::kSeparator);
  EXPECT_EQ(layout.Rows()[2].state, NSOnState);
  EXPECT_FALSE(layout.Rows()[3].enabled);
  EXPECT_TRUE(layout.Rows()[4].enabled);
  EXPECT_FALSE(layout.Rows()[5].enabled) << "a submenu with nothing in it";
  // Short titles: the least width.
  EXPECT_EQ(layout.Width(), L::kMinWidth);

  NSMenu wide;
  wide.addItemWithTitle(std::string(20, 'w').c_str(), Noop(), NSString())->setIndentationLevel(2);
  EXPECT_EQ(L(wide, Measure).Width(), L::kTitleLeft + 2 * L::kIndentStep + 140 + L::kTitleRight);
}

TEST_F(X11MenuModel, HitTestingFindsRowsByTheirEdgesAndNothingInThePadding)
{
  const L layout(*mMenu, Measure);
  const struct
  {
    int x, y, row;
  } cases[] = {{10, 3, -1}, {10, 4, 0}, {10, 25, 0}, {10, 26, 1}, {10, 34, 1}, {10, 35, 2},
               {10, 122, 5}, {10, 123, -1}, {-1, 10, -1}, {L::kMinWidth, 10, -1}, {L::kMinWidth - 1, 10, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(layout.RowAt(c.x, c.y), c.row) << c.x << "," << c.y;
}

TEST_F(X11MenuModel, ArrowKeysStepOverSeparatorsAndGrayedItemsAndWrap)
{
  const L layout(*mMenu, Measure);
  EXPECT_EQ(layout.Next(-1, 1), 0);
  EXPECT_EQ(layout.Next(0, 1), 2);
  EXPECT_EQ(layout.Next(2, 1), 4);
  EXPECT_EQ(layout.Next(4, 1), 0);
  EXPECT_EQ(layout.Next(-1, -1), 4);
  EXPECT_EQ(layout.Next(0, -1), 4);
  NSMenu nothing;
  nothing.addItem(NSMenuItem::separatorItem());
  EXPECT_EQ(L(nothing, Measure).Next(-1, 1), -1);
}

TEST_F(X11MenuModel, TheMenuOpensAtThePointerAndStaysOnTheScreen)
{
  const struct
  {
    int x, y, wantX, wantY;
  } cases[] = {
      {100, 100, 100, 100},
      // Too near the right: left of the pointer; too near the bottom: above it.
      {950, 100, 950 - L::kMinWidth, 100},
      {100, 750, 100, 750 - kHeight},
      // On a screen too small either way: pushed in from the far edge.
      {30, 60, 0, 0},
  };
  for (const auto& c : cases)
  {
    const int h = c.x == 30 ? 100 : 800;
    const auto t = Open(c.x, c.y, false, c.x == 30 ? 100 : 1000, h);
    EXPECT_EQ(t.Levels()[0].x, c.x == 30 ? 0 : c.wantX) << c.x;
    EXPECT_EQ(t.Levels()[0].y, c.wantY) << c.x;
  }
}

TEST_F(X11MenuModel, HoverOpensASubmenuBesideItsRowAndAClickThereChoosesByIndexPath)
{
  auto t = Open(100, 100);
  const auto [mx, my] = In(t, 0, 4);
  EXPECT_TRUE(t.PointerMoved(mx, my));
  ASSERT_EQ(t.Levels().size(), 2u);
  EXPECT_EQ(t.Levels()[1].parentRow, 4);
  EXPECT_EQ(t.Levels()[1].x, 100 + L::kMinWidth);
  EXPECT_EQ(t.Levels()[1].y, 100 + kTops[4] - L::kPadding);
  // Moving within the submenu's row keeps it; another row of the top closes it.
  const auto [yx, yy] = In(t, 1, 1);
  t.PointerMoved(yx, yy - kTops[1] + 26);
  EXPECT_EQ(t.Levels()[1].highlighted, 1);
  t.ButtonPressed(yx, yy - kTops[1] + 26);
  EXPECT_FALSE(t.Done());
  t.ButtonReleased(yx, yy - kTops[1] + 26);
  ASSERT_TRUE(t.Done());
  EXPECT_EQ(t.Answer().kind, NubrikMenuAnswer::kIndexPath);
  EXPECT_EQ(Path(t), (std::vector<int>{4, 1}));
  // The answer names the item NSMenu resolves.
  std::vector<int> path;
  EXPECT_EQ(t.Answer().Resolve(*mMenu, &path), mMenu->itemAtIndex(4)->submenu()->itemAtIndex(1));

  auto u = Open(100, 100);
  u.PointerMoved(In(u, 0, 4).first, In(u, 0, 4).second);
  u.PointerMoved(In(u, 0, 0).first, In(u, 0, 0).second);
  EXPECT_EQ(u.Levels().size(), 1u);
  EXPECT_EQ(u.Levels()[0].highlighted, 0);
}

TEST_F(X11MenuModel, ASubmenuThatRunsOffTheRightOpensOnTheLeft)
{
  auto t = Open(1000 - L::kMinWidth - 10, 100);
  t.PointerMoved(In(t, 0, 4).first, In(t, 0, 4).second);
  ASSERT_EQ(t.Levels().size(), 2u);
  EXPECT_EQ(t.Levels()[1].x, t.Levels()[0].x - L::kMinWidth);
}

TEST_F(X11MenuModel, GrayedItemsSeparatorsAndEmptySubmenusTakeNoClick)
{
  for (const int row : {1, 3, 5})
  {
    auto t = Open(100, 100);
    const auto [x, y] = In(t, 0, row);
    t.ButtonPressed(x, y);
    t.ButtonReleased(x, y);
    EXPECT_FALSE(t.Done()) << row;
    EXPECT_EQ(t.Levels()[0].highlighted, -1) << row;
  }
}

TEST_F(X11MenuModel, APressOutsideOrEscapeDismissesWithNothingChosen)
{
  auto outside = Open(100, 100);
  EXPECT_TRUE(outside.ButtonPressed(50, 50));
  auto escape = Open(100, 100);
  escape.PointerMoved(In(escape, 0, 0).first, In(escape, 0, 0).second);
  EXPECT_TRUE(escape.KeyPressed(Key::kEscape));
  for (const auto* t : {&outside, &escape})
  {
    EXPECT_TRUE(t->Done());
    EXPECT_EQ(t->Answer().kind, NubrikMenuAnswer::kCancel);
  }
}

TEST_F(X11MenuModel, TheReleaseOfTheOpeningClickLeavesTheMenuUpButADragToAnItemChoosesIt)
{
  // On a screen that pushes the menu under the pointer, over "Beta":
  // released where it opened, or a pixel off, it stays up.
  auto click = Open(30, 40, true, 100, 100);
  ASSERT_EQ(click.Levels()[0].layout.RowAt(30, 40), 2);
  click.ButtonReleased(31, 41);
  EXPECT_FALSE(click.Done());
  // Pressed, dragged onto "Beta", released: chosen.
  auto drag = Open(100, 100, true);
  const auto [bx, by] = In(drag, 0, 2);
  drag.PointerMoved(bx, by);
  drag.ButtonReleased(bx, by);
  ASSERT_TRUE(drag.Done());
  EXPECT_EQ(Path(drag), std::vector<int>{2});
  // Dragged off the menu and released: dismissed.
  auto away = Open(100, 100, true);
  away.PointerMoved(600, 600);
  away.ButtonReleased(600, 600);
  EXPECT_TRUE(away.Done());
  EXPECT_EQ(away.Answer().kind, NubrikMenuAnswer::kCancel);
}

TEST_F(X11MenuModel, KeysWalkIntoASubmenuAndBackAndReturnChooses)
{
  auto t = Open(100, 100);
  t.KeyPressed(Key::kDown);  // Alpha
  t.KeyPressed(Key::kDown);  // Beta
  t.KeyPressed(Key::kDown);  // More
  EXPECT_EQ(t.Levels()[0].highlighted, 4);
  EXPECT_TRUE(t.KeyPressed(Key::kRight));
  ASSERT_EQ(t.Levels().size(), 2u);
  EXPECT_EQ(t.Levels()[1].highlighted, 0);
  EXPECT_TRUE(t.KeyPressed(Key::kLeft));
  EXPECT_EQ(t.Levels().size(), 1u);
  EXPECT_FALSE(t.KeyPressed(Key::kLeft));
  t.KeyPressed(Key::kReturn);  // opens it again
  t.KeyPressed(Key::kDown);
  EXPECT_TRUE(t.KeyPressed(Key::kReturn));
  ASSERT_TRUE(t.Done());
  EXPECT_EQ(Path(t), (std::vector<int>{4, 1}));
}
