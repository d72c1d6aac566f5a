// The alert's model without a server: lines, buttons, and which button each
// key and click presses.
#include "platform/x11/NubrikX11AlertState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using A = NubrikX11AlertState;
using Key = A::Key;

// Each character counts as 10 pixels, so button and line widths here are exact: "Cancel" is 60,
// "Yes" 30, "No" 20.
int Measure(const std::string& text) { return 10 * int(text.size()); }

// Every alert gets the header "Load Preset"; the alternate and other titles default to empty
// strings.
NubrikAlertShown Shown(const char* message, const char* def, const char* alt = "", const char* other = "")
{
  NubrikAlertShown shown{};
  shown.header = "Load Preset";
  shown.message = message;
  shown.defaultButton = def;
  shown.alternateButton = alt;
  shown.otherButton = other;
  return shown;
}

// The centre of a box, with integer halving: a box at x 100 and 80 wide gives x 140.
std::pair<int, int> Inside(const NubrikPixelRect& b) { return {b.x + b.width / 2, b.y + b.height / 2}; }
}  // namespace

TEST(X11AlertModel, TheMessageBreaksAtSpacesWithinTheWidthAndAtNewlines)
{
  // 368 pixels of text: 36 characters.
  const A a(Shown("The preset was not loaded: the file is not a preset of this plug-in.\nSecond", "OK"),
            Measure);
  // "Load Preset" is 110 pixels, well inside the line width, so it stays one line.
  EXPECT_EQ(a.HeaderLines(), std::vector<std::string>{"Load Preset"});
  EXPECT_EQ(a.MessageLines(), (std::vector<std::string>{"The preset was not loaded: the file", "is not a preset of this plug-in.",
                                                        "Second"}));
  // A word longer than a line stands alone.
  const std::string word(50, 'x');
  // The 50-character word is 500 pixels, wider than a 368-pixel line, so "a" closes its own line
  // and the word follows alone.
  const A lone(Shown(("a " + word).c_str(), "OK"), Measure);
  EXPECT_EQ(lone.MessageLines(), (std::vector<std::string>{"a", word}));
}

TEST(X11AlertModel, ButtonsRunFromTheRightDefaultFirstAndTheAlertHoldsThem)
{
  const A a(Shown("m", "Yes", "No", "Cancel"), Measure);
  ASSERT_EQ(a.Buttons().size(), 3u);
  // The buttons come back in the order default, alternate, other, each with the response of that
  // role.
  const std::vector<std::pair<std::string, CFOptionFlags>> want = {{"Yes", kCFUserNotificationDefaultResponse},
                                                                  {"No", kCFUserNotificationAlternateResponse},
                                                                  {"Cancel", kCFUserNotificationOtherResponse}};
  for (std::size_t i = 0; i < 3; ++i)
  {
    EXPECT_EQ(a.Buttons()[i].title, want[i].first);
    EXPECT_EQ(a.Buttons()[i].response, want[i].second);
  }
  // "Cancel" is 60 wide plus 2 x 16: 92; the others the least, 80.
  EXPECT_EQ(a.Buttons()[0].box.x, A::kWidth - A::kMargin - 80);
  // 8 is the gap between neighbouring buttons; "No" at 20 pixels plus padding still takes the
  // least width, 80.
  EXPECT_EQ(a.Buttons()[1].box.x, a.Buttons()[0].box.x - 8 - 80);
  EXPECT_EQ(a.Buttons()[2].box.x, a.Buttons()[1].box.x - 8 - 92);
  // The alert's height ends one margin below the button row.
  EXPECT_EQ(a.Height(), a.Buttons()[0].box.y + A::kButtonHeight + A::kMargin);
}

TEST(X11AlertModel, KeysAndClicksPressTheirButtons)
{
  struct Case
  {
    NubrikAlertShown shown;
    bool returnKey;  // else Escape
    // False means the key pressed no button and the alert stays open.
    bool done;
    CFOptionFlags response;
  };
  const Case cases[] = {
      {Shown("m", "OK"), true, true, kCFUserNotificationDefaultResponse},
      {Shown("m", "OK"), false, true, kCFUserNotificationDefaultResponse},
      {Shown("m", "OK", "Cancel"), false, true, kCFUserNotificationAlternateResponse},
      {Shown("m", "Yes", "No", "Cancel"), false, true, kCFUserNotificationOtherResponse},
      // Two buttons, neither a cancel: Escape picks none.
      {Shown("m", "Yes", "No"), false, false, kCFUserNotificationCancelResponse},
  };
  for (const Case& c : cases)
  {
    A a(c.shown, Measure);
    a.KeyPressed(c.returnKey ? Key::kReturn : Key::kEscape);
    EXPECT_EQ(a.Done(), c.done) << c.shown.alternateButton.utf8();
    // Answer is read only once Done, since the last case never finishes and its response goes
    // unchecked.
    if (a.Done())
    {
      EXPECT_EQ(a.Answer().response, c.response) << c.shown.alternateButton.utf8();
    }
  }

  A clicked(Shown("m", "Yes", "No"), Measure);
  const auto [nx, ny] = Inside(clicked.Buttons()[1].box);
  const auto [yx, yy] = Inside(clicked.Buttons()[0].box);
  clicked.ButtonPressed(nx, ny);
  // Pressed holds the index of the button under the press before any release.
  EXPECT_EQ(clicked.Pressed(), 1);
  clicked.ButtonReleased(yx, yy);  // let go elsewhere: nothing
  EXPECT_FALSE(clicked.Done());
  // Only a press and release inside the same button answers, here "No" as the alternate response.
  clicked.ButtonPressed(nx, ny);
  clicked.ButtonReleased(nx, ny);
  ASSERT_TRUE(clicked.Done());
  EXPECT_EQ(clicked.Answer().response, CFOptionFlags(kCFUserNotificationAlternateResponse));
}
