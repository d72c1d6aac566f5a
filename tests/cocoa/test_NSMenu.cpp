/*
 * Tests scripted context menus. Each NubrikMenuAnswer pushed on NubrikMenuScript is taken by the
 * next popUpContextMenu, in push order. An answer names an item by index path, by title path or
 * through a pick function. The script keeps a history of each showing: the titles, whether an
 * answer was scripted and matched, and the index path chosen. Indexes count separators, and only
 * enabled items with an action get chosen.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/NSMenu.h"

namespace
{
// Main menu: "Alpha", separator, "Beta" (submenu: "One", separator, "Two",
// "Three" disabled), "Gamma"; every command reports itself to chosen.
struct MenuFixture
{
  // Pointers to the items whose action ran, in the order they were chosen.
  std::vector<NSMenuItem*> chosen;
  std::shared_ptr<NSMenu> main = std::make_shared<NSMenu>();
  std::shared_ptr<NSMenu> sub = std::make_shared<NSMenu>();

  MenuFixture()
  {
    auto record = [this](NSMenuItem* sender) { chosen.push_back(sender); };
    // Autoenabling is off so the enabled flags set below are the ones that count; this is what
    // keeps Three disabled.
    main->setAutoenablesItems(false);
    sub->setAutoenablesItems(false);
    main->addItemWithTitle("Alpha", record, "");
    main->addItem(NSMenuItem::separatorItem());
    NSMenuItem* beta = main->addItemWithTitle("Beta", nullptr, "");
    main->setSubmenu(sub, beta);
    main->addItemWithTitle("Gamma", record, "");
    sub->addItemWithTitle("One", record, "");
    sub->addItem(NSMenuItem::separatorItem());
    sub->addItemWithTitle("Two", record, "")->setState(NSOnState);
    sub->addItemWithTitle("Three", record, "")->setEnabled(false);
  }

  void Pop(NSPoint at = NSMakePoint(12, 34))
  {
    // The event carries the popup location and window number 7, which the history records.
    NSMenu::popUpContextMenu(main.get(), NSEvent::otherEventWithType(NSApplicationDefined, at, 0, 7), nullptr);
  }
};
}  // namespace

using Menus = CocoaTest;

TEST_F(Menus, AnIndexPathCountsSeparatorsAndTheItemTellsItsMenuAndIndex)
{
  MenuFixture m;
  // {3} passes Alpha, the separator and Beta to land on Gamma; {2, 2} enters Beta's submenu and,
  // after One and the separator, lands on Two.
  NubrikMenuScript().Push(NubrikMenuAnswer::IndexPath({3}));
  NubrikMenuScript().Push(NubrikMenuAnswer::IndexPath({2, 2}));
  m.Pop();
  m.Pop();
  ASSERT_EQ(m.chosen.size(), 2u);
  EXPECT_EQ(m.chosen[0]->title(), NSString("Gamma"));
  EXPECT_EQ(m.chosen[0]->menu(), m.main.get());
  EXPECT_EQ(m.main->indexOfItem(m.chosen[0]), 3);
  EXPECT_EQ(m.chosen[1]->title(), NSString("Two"));
  EXPECT_EQ(m.chosen[1]->menu(), m.sub.get());
  EXPECT_EQ(m.sub->indexOfItem(m.chosen[1]), 2);
  EXPECT_EQ(m.chosen[1]->state(), NSOnState);

  const auto shown = NubrikMenuScript().History();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].chosen, (std::vector<int>{2, 2}));
  // A separator shows as an empty title.
  EXPECT_EQ(shown[0].titles, (std::vector<NSString>{"Alpha", "", "Beta", "Gamma"}));
  EXPECT_DOUBLE_EQ(shown[0].location.x, 12);
  EXPECT_DOUBLE_EQ(shown[0].location.y, 34);
  EXPECT_EQ(shown[0].windowNumber, 7);
}

TEST_F(Menus, ATitlePathFindsTheItemThroughItsSubmenu)
{
  MenuFixture m;
  NubrikMenuScript().Push(NubrikMenuAnswer::TitlePath({"Beta", "One"}));
  m.Pop();
  ASSERT_EQ(m.chosen.size(), 1u);
  EXPECT_EQ(m.chosen[0], m.sub->itemAtIndex(0));
  EXPECT_EQ(NubrikMenuScript().History()[0].chosen, (std::vector<int>{2, 0}));
}

TEST_F(Menus, CancelsAndAnswersNamingNothingChoosableChooseNothing)
{
  struct Case
  {
    const char* what;
    NubrikMenuAnswer answer;
    bool matched;
  } cases[] = {
      {"cancel", NubrikMenuAnswer::Cancel(), true},
      {"separator", NubrikMenuAnswer::IndexPath({1}), false},
      {"submenu itself", NubrikMenuAnswer::IndexPath({2}), false},
      {"disabled", NubrikMenuAnswer::TitlePath({"Beta", "Three"}), false},
      {"past the end", NubrikMenuAnswer::IndexPath({4}), false},
      {"negative", NubrikMenuAnswer::IndexPath({-1}), false},
      {"too deep", NubrikMenuAnswer::IndexPath({0, 0}), false},
      {"unknown title", NubrikMenuAnswer::TitlePath({"Delta"}), false},
  };
  // Cancel counts as matched yet chooses nothing. Each other answer names a separator, the
  // action-less Beta, a disabled item, an index out of range, a submenu Alpha lacks or an unknown
  // title, so it fails to match.
  for (const Case& c : cases)
  {
    MenuFixture m;
    // Clearing keeps each case's history to its own single showing.
    NubrikMenuScript().Clear();
    NubrikMenuScript().Push(c.answer);
    m.Pop();
    EXPECT_TRUE(m.chosen.empty()) << c.what;
    const auto shown = NubrikMenuScript().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].scripted) << c.what;
    EXPECT_EQ(shown[0].matched, c.matched) << c.what;
    EXPECT_TRUE(shown[0].chosen.empty()) << c.what;
  }
}

TEST_F(Menus, WithoutAnAnswerTheUserDismissesTheMenu)
{
  MenuFixture m;
  m.Pop();
  EXPECT_TRUE(m.chosen.empty());
  ASSERT_EQ(NubrikMenuScript().History().size(), 1u);
  // No answer was queued, so the showing is unscripted and counts as dismissed.
  EXPECT_FALSE(NubrikMenuScript().History()[0].scripted);
}

TEST_F(Menus, APickAnswerSeesTheMenuAsShown)
{
  MenuFixture m;
  std::vector<NSString> seen;
  NubrikMenuScript().Push(NubrikMenuAnswer::Pick([&seen](NSMenu& menu) {
    for (const auto& item : menu.itemArray())
      seen.push_back(item->title());
    // Index 2 is Beta and index 3 of its submenu is Three; returning it does not match because it
    // is disabled.
    return menu.itemAtIndex(2)->submenu()->itemAtIndex(3);  // disabled
  }));
  m.Pop();
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(m.chosen.empty());
  EXPECT_FALSE(NubrikMenuScript().History()[0].matched);
}

TEST_F(Menus, AutoenabledItemsCountAsEnabledWhenTheyHaveAnAction)
{
  NSMenu menu;
  NSMenuItem* withAction = menu.addItemWithTitle("a", [](NSMenuItem*) {}, "");
  NSMenuItem* without = menu.addItemWithTitle("b", nullptr, "");
  withAction->setEnabled(false);
  // With autoenabling on, an item with an action counts as enabled despite setEnabled(false), and
  // one without an action counts as disabled.
  EXPECT_TRUE(menu.canChoose(withAction));
  EXPECT_FALSE(menu.canChoose(without));
  menu.setAutoenablesItems(false);
  // With autoenabling off only the explicit flag counts, and b was never disabled.
  EXPECT_FALSE(menu.canChoose(withAction));
  EXPECT_TRUE(menu.canChoose(without));
}
