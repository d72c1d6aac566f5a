// The file dialog's model without a server: what it lists, typing, keys and
// clicks, and the answer it gives back.
#include "platform/x11/NubrikX11FilePanelState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
using Key = NubrikX11FilePanelState::Key;
using S = NubrikX11FilePanelState;

// Shown builds the dialog's request. The flag open picks the Open or the Save mode, folder and
// name fill the listing and the field, and "nvx" is the only allowed type, which is what the
// listing test below depends on.
NubrikPanelShown Shown(const std::string& folder, bool open, const std::string& name = "")
{
  NubrikPanelShown shown{};
  shown.open = open;
  shown.directory = NSString(folder);
  shown.name = NSString(name);
  shown.allowedTypes = {"nvx"};
  return shown;
}

// Inside gives a box's centre, with the halves rounded down. For example, {x 10, y 20, width 100,
// height 18} gives (60, 29).
std::pair<int, int> Inside(const NubrikPixelRect& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }

class X11PanelModel : public ::testing::Test
{
protected:
  // The folder gets five files and one directory. Only "A.NVX", "a.nvx" and "b.nvx" are expected
  // in the list: "c.xml" has another type, ".hidden.nvx" starts with a dot, and "folder.nvx" is a
  // directory despite its name.
  void SetUp() override
  {
    for (const char* name : {"b.nvx", "A.NVX", "c.xml", ".hidden.nvx", "a.nvx"})
      WriteFile(mDir.Path() + "/" + name, "x");
    ::mkdir((mDir.Path() + "/folder.nvx").c_str(), 0700);
  }
  TempDir mDir;
};
}  // namespace

TEST_F(X11PanelModel, ListsTheFolderFilesOfTheAllowedTypesInAnyCaseSorted)
{
  const S s(Shown(mDir.Path(), true));
  // "A.NVX" comes before "a.nvx", which fits an order by byte value, where upper case sorts first.
  EXPECT_EQ(s.Files(), (std::vector<std::string>{"A.NVX", "a.nvx", "b.nvx"}));
  EXPECT_EQ(s.Field(), "");
  EXPECT_FALSE(s.CanAccept());
  // A missing folder lists nothing.
  EXPECT_TRUE(S(Shown(mDir.Path() + "/none", true)).Files().empty());
}

TEST_F(X11PanelModel, TypingBackspaceAndReturnGiveTheFieldAsTheAnswer)
{
  S s(Shown(mDir.Path(), false, "old"));
  EXPECT_EQ(s.Field(), "old");
  // Three backspaces clear "old". The fourth finds the field empty and returns false, because
  // nothing changed.
  for (int k = 0; k < 3; ++k)
    s.KeyPressed(Key::kBackspace);
  EXPECT_FALSE(s.KeyPressed(Key::kBackspace));
  // Return on an empty field does nothing.
  EXPECT_FALSE(s.KeyPressed(Key::kReturn));
  EXPECT_FALSE(s.Done());
  s.Type("Caf");
  s.Type("\xC3\xA9!");  // "é!"
  // This backspace takes off the "!". The next one removes both bytes of the accented letter, so
  // the field stays valid UTF-8.
  s.KeyPressed(Key::kBackspace);
  s.KeyPressed(Key::kBackspace);  // the whole "é"
  s.Type("e");
  // A tab is not taken into the field, so Type reports no change.
  EXPECT_FALSE(s.Type("\t"));
  EXPECT_EQ(s.Field(), "Cafe");
  // The answer's path is the field's text exactly as typed, with no folder put in front of it.
  EXPECT_TRUE(s.KeyPressed(Key::kReturn));
  ASSERT_TRUE(s.Done());
  EXPECT_TRUE(s.Answer().ok);
  EXPECT_EQ(s.Answer().path, NSString("Cafe"));
}

TEST_F(X11PanelModel, AClickPicksAFileADoubleClickOpensIt)
{
  S s(Shown(mDir.Path(), true));
  // In the sorted list (A.NVX, a.nvx, b.nvx), row 2 is "b.nvx".
  const auto [x, y] = Inside(s.RowBox(2));
  EXPECT_TRUE(s.ButtonPressed(x, y, 1));
  EXPECT_EQ(s.Selected(), 2);
  EXPECT_EQ(s.Field(), "b.nvx");
  EXPECT_FALSE(s.Done());
  // The second click of a double click on another row only picks it.
  const auto [x1, y1] = Inside(s.RowBox(1));
  // A click count of 2 marks the second press of a double click. On a row that was not selected,
  // it only picks that row; the next count-2 press on the now selected row opens it.
  s.ButtonPressed(x1, y1, 2);
  EXPECT_FALSE(s.Done());
  s.ButtonPressed(x1, y1, 2);
  ASSERT_TRUE(s.Done());
  EXPECT_EQ(s.Answer().path, NSString("a.nvx"));
}

TEST_F(X11PanelModel, ButtonsActOnAReleaseOverThePressedButton)
{
  struct Case
  {
    bool ok;
    bool releasedElsewhere;
  };
  // The three cases are OK released on itself, Cancel released on itself, and OK released at (1,
  // 1), away from the button.
  for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}})
  {
    S s(Shown(mDir.Path(), false, "name"));
    const auto [x, y] = Inside(c.ok ? s.OkBox() : s.CancelBox());
    s.ButtonPressed(x, y, 1);
    EXPECT_FALSE(s.Done());
    if (c.releasedElsewhere)
      s.ButtonReleased(1, 1);
    else
      s.ButtonReleased(x, y);
    EXPECT_EQ(s.Done(), !c.releasedElsewhere);
    if (s.Done())
    {
      EXPECT_EQ(s.Answer().ok, c.ok);
      // Cancel answers with an empty path, even though the field still holds "name".
      EXPECT_EQ(s.Answer().path, NSString(c.ok ? "name" : ""));
    }
  }
}

TEST_F(X11PanelModel, EscapeAndTheWindowManagersCloseCancel)
{
  S escape(Shown(mDir.Path(), false, "name"));
  escape.KeyPressed(Key::kEscape);
  S closed(Shown(mDir.Path(), false, "name"));
  closed.Close();
  for (const S* s : {&escape, &closed})
  {
    ASSERT_TRUE(s->Done());
    EXPECT_FALSE(s->Answer().ok);
  }
}

TEST_F(X11PanelModel, TheListScrollsWithinItsFilesAndFollowsTheArrowKeys)
{
  TempDir many;
  // Fourteen files, "a.nvx" to "n.nvx", are more than fit. A row index of kVisibleRows falls past
  // the visible rows, so its box comes back with no width.
  for (int i = 0; i < 14; ++i)
    WriteFile(many.Path() + "/" + std::string(1, char('a' + i)) + ".nvx", "x");
  S s(Shown(many.Path(), true));
  EXPECT_EQ(s.RowBox(S::kVisibleRows).width, 0);
  // Scrolling stops at 14 - kVisibleRows, where the last file fills the last row. A further scroll
  // moves nothing and returns false, and -100 stops at 0.
  EXPECT_TRUE(s.Scroll(10));
  EXPECT_EQ(s.FirstVisible(), 14 - S::kVisibleRows);
  EXPECT_FALSE(s.Scroll(1));
  EXPECT_TRUE(s.Scroll(-100));
  EXPECT_EQ(s.FirstVisible(), 0);
  // With nothing selected, the first Down selects row 0, so kVisibleRows + 1 presses end on row
  // kVisibleRows. The list then scrolls by one, and that row sits in the last slot, one pixel
  // below the list's top edge plus kVisibleRows - 1 row heights.
  for (int k = 0; k <= S::kVisibleRows; ++k)
    s.KeyPressed(Key::kDown);
  EXPECT_EQ(s.Selected(), S::kVisibleRows);
  EXPECT_EQ(s.FirstVisible(), 1);
  EXPECT_EQ(s.Field(), std::string(1, char('a' + S::kVisibleRows)) + ".nvx");
  EXPECT_EQ(s.RowBox(S::kVisibleRows).y, s.ListBox().y + 1 + (S::kVisibleRows - 1) * S::kRowHeight);
}
