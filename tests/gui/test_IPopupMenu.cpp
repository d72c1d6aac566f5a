/*
 * Checks the popup menu model: where each insertion form places an item for a given index, which
 * flags and submenu an item carries, how items are checked one at a time or alone, and how the
 * numbering prefix shapes the displayed text. Each test builds its own menus on the stack, so no
 * state passes between tests. Out-of-range indices are expected to come back as a null item, empty
 * text or false.
 */
#include "gui/IPopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Collects every item's text in order, so that a whole menu can be compared with an expected
// vector in one EXPECT_EQ.
std::vector<std::string> Texts(const IPopupMenu& m)
{
  std::vector<std::string> out;
  for (int i = 0; i < m.GetNItems(); ++i)
    out.push_back(m.GetItemText(i));
  return out;
}

using Strings = std::vector<std::string>;

// One row of the insertion table: the index given to every form, and the item texts the menu must
// then hold.
struct InsertCase
{
  int index;
  Strings expected;
};

class IPopupMenuInsert : public ::testing::TestWithParam<InsertCase>
{
};

TEST_P(IPopupMenuInsert, EveryFormFollowsTheIndexRule)
{
  // The same index through each of the forms that take one.
  for (int form = 0; form < 4; ++form)
  {
    // A fresh menu and submenu are built for each form, so one form's insertion never shows up in
    // the next form's check.
    IPopupMenu menu, sub;
    menu.AddItem("a");
    menu.AddItem("b");
    menu.AddItem("c");
    // With three items, index 10 inserts at min(10, 3) = 3, the same slot as -1, while -2 and -5
    // both go first.
    const int idx = GetParam().index;
    switch (form)
    {
      case 0:
        menu.AddItem(new IPopupMenuItem("new"), idx);
        break;
      case 1:
        menu.AddItem("new", idx, IPopupMenuItem::kDisabled);
        break;
      case 2:
        menu.AddItem("new", idx, &sub);
        break;
      case 3:
        // The separator's text is overwritten with "new" so that the same expected list can show
        // where it landed.
        menu.AddSeparator(idx)->mText.Set("new");
        break;
    }
    // Streaming the form number tells which of the four forms broke the rule.
    EXPECT_EQ(Texts(menu), GetParam().expected) << "form " << form;
  }
}

// -1 appends; 0 and up inserts at min(index, count); other negatives first.
INSTANTIATE_TEST_SUITE_P(Table, IPopupMenuInsert,
                         ::testing::Values(InsertCase{-1, {"a", "b", "c", "new"}},
                                           InsertCase{0, {"new", "a", "b", "c"}},
                                           InsertCase{1, {"a", "new", "b", "c"}},
                                           InsertCase{3, {"a", "b", "c", "new"}},
                                           InsertCase{10, {"a", "b", "c", "new"}},
                                           InsertCase{-5, {"new", "a", "b", "c"}},
                                           InsertCase{-2, {"new", "a", "b", "c"}}));

TEST(IPopupMenu, ItemsCarryTheirFlagsAndSubmenus)
{
  IPopupMenu menu, sub;
  IPopupMenuItem* plain = menu.AddItem("plain");
  IPopupMenuItem* title = menu.AddItem("title", -1, IPopupMenuItem::kTitle | IPopupMenuItem::kDisabled);
  IPopupMenuItem* opens = menu.AddItem("more", &sub);
  IPopupMenuItem* sep = menu.AddSeparator();

  EXPECT_EQ(plain->GetFlags(), IPopupMenuItem::kNoFlags);
  EXPECT_EQ(plain->GetSubmenu(), nullptr);
  EXPECT_TRUE(title->GetIsTitle());
  EXPECT_FALSE(title->GetEnabled());
  EXPECT_EQ(opens->GetSubmenu(), &sub);
  EXPECT_EQ(opens->GetFlags(), IPopupMenuItem::kNoFlags);
  EXPECT_TRUE(sep->GetIsSeparator());
  // Index 3 is the separator, whose text reads as an empty string.
  EXPECT_STREQ(menu.GetItemText(3), "");

  // With four items, indices 4 and -1 are both outside the menu and give null.
  EXPECT_EQ(menu.GetItem(4), nullptr);
  EXPECT_EQ(menu.GetItem(-1), nullptr);
  EXPECT_STREQ(menu.GetItemText(9), "");
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);

  menu.Clear();
  EXPECT_EQ(menu.GetNItems(), 0);
  EXPECT_EQ(sub.GetNItems(), 0);  // the submenu is the maker's, untouched
}

TEST(IPopupMenu, Checks)
{
  IPopupMenu menu;
  for (const char* t : {"a", "b", "c"})
    menu.AddItem(t);
  EXPECT_TRUE(menu.SetItemChecked(1, true));
  EXPECT_FALSE(menu.SetItemChecked(3, true));
  EXPECT_TRUE(menu.IsItemChecked(1));
  EXPECT_FALSE(menu.IsItemChecked(7));

  menu.GetItem(0)->SetChecked(true);
  menu.CheckItemAlone(2);
  EXPECT_FALSE(menu.IsItemChecked(0));
  EXPECT_FALSE(menu.IsItemChecked(1));
  EXPECT_TRUE(menu.IsItemChecked(2));

  // A check leaves the other flags alone.
  IPopupMenuItem* item = menu.AddItem("d", -1, IPopupMenuItem::kDisabled);
  item->SetChecked(true);
  item->SetChecked(false);
  EXPECT_EQ(item->GetFlags(), IPopupMenuItem::kDisabled);

  // -1 matches no item, so the item checked before is cleared as well, and nothing ends up
  // checked.
  menu.CheckItemAlone(-1);
  for (int i = 0; i < menu.GetNItems(); ++i)
    EXPECT_FALSE(menu.IsItemChecked(i));
}

// Prefix width, zero-based item index, and the text expected on screen.
struct PrefixCase
{
  int prefix;
  int itemIdx;
  const char* shown;
};

class IPopupMenuPrefix : public ::testing::TestWithParam<PrefixCase>
{
};

TEST_P(IPopupMenuPrefix, NumbersTheOneBasedPosition)
{
  IPopupMenu menu;
  // Twelve items reach position 12, so prefix 2 can show both a padded 09 and an unpadded 12.
  for (int i = 0; i < 12; ++i)
    menu.AddItem("x");
  menu.SetPrefix(GetParam().prefix);
  WDL_String shown;
  // Prefix 2 on index 8 shows position 9 as "09: x", while prefix 0 leaves the text bare.
  menu.GetItemDisplayText(GetParam().itemIdx, &shown);
  EXPECT_STREQ(shown.Get(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, IPopupMenuPrefix,
                         ::testing::Values(PrefixCase{0, 8, "x"}, PrefixCase{1, 0, "1: x"},
                                           PrefixCase{1, 11, "12: x"}, PrefixCase{2, 8, "09: x"},
                                           PrefixCase{2, 11, "12: x"}, PrefixCase{3, 4, "005: x"}));

TEST(IPopupMenu, OnlyKnownPrefixesAreTaken)
{
  IPopupMenu menu;
  menu.SetPrefix(2);
  // 4 is not an accepted prefix, so the earlier 2 stays; -1 below is refused the same way, and 0
  // is taken.
  menu.SetPrefix(4);
  EXPECT_EQ(menu.GetPrefix(), 2);
  menu.SetPrefix(-1);
  EXPECT_EQ(menu.GetPrefix(), 2);
  menu.SetPrefix(0);
  EXPECT_EQ(menu.GetPrefix(), 0);
}
}  // namespace
