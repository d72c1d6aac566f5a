// The tooltip's model without a server: when it shows, with which text and
// at which pointer, what hides it, and where its window goes on the screen.
#include "platform/x11/NubrikX11TooltipLayout.h"
#include "platform/x11/NubrikX11TooltipState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
using S = NubrikX11TooltipState;
using L = NubrikX11TooltipLayout;

// At turns milliseconds into a time after the clock's epoch, so each step can give a plain
// absolute time such as 800.
S::Time At(int ms) { return S::Time{} + std::chrono::milliseconds(ms); }

// kSolo and kGain share their first number but differ in the second number and in the text. The
// cases treat them as two separate areas.
const NubrikX11TooltipArea kSolo{1, 4, "Filter solo"};
const NubrikX11TooltipArea kGain{1, 5, "Band gain"};
// A control without a tooltip of its own, and the space between controls.
const NubrikX11TooltipArea kBlank{1, 2, ""};
// kNone is value-initialised and stands for the pointer being over no area at all.
const NubrikX11TooltipArea kNone{};

// One thing that happens to the tooltip, or a look at it at a time.
struct Step
{
  // kMove, kPress, kLeave and kHide are passed to the state without any check. kLook moves the
  // state's clock to ms and then compares what is shown.
  enum Kind
  {
    kMove,
    kPress,
    kLeave,
    kHide,
    kLook,
  } kind;
  // A move uses ms, x, y and area, and a look uses ms, x, y and shows. The other kinds ignore all
  // of these fields.
  int ms = 0;
  int x = 0, y = 0;
  NubrikX11TooltipArea area;
  // Of a look: the text shown ("" for none) and the pointer it shows at.
  std::string shows;
};

// Make fills every field in order, so each helper below stays a single line.
Step Make(Step::Kind kind, int ms = 0, int x = 0, int y = 0, const NubrikX11TooltipArea& area = {},
          const std::string& shows = "")
{
  return Step{kind, ms, x, y, area, shows};
}
Step Move(int ms, int x, int y, const NubrikX11TooltipArea& area) { return Make(Step::kMove, ms, x, y, area); }
Step Press() { return Make(Step::kPress); }
Step Leave() { return Make(Step::kLeave); }
Step Hide() { return Make(Step::kHide); }
// Nothing expects no tooltip at time ms. Shows expects the given text, shown for the pointer at
// (x, y).
Step Nothing(int ms) { return Make(Step::kLook, ms); }
Step Shows(int ms, const std::string& text, int x, int y) { return Make(Step::kLook, ms, x, y, {}, text); }

struct Case
{
  const char* what;
  std::vector<Step> steps;
};
}  // namespace

TEST(X11TooltipModel, ShowsAfterARestOnAnAreaWithTextAndGoesOnPressLeaveOrMovingOn)
{
  // A rest starts with the last move onto an area, and the tooltip shows 800 ms later. A drift of
  // 2 pixels keeps the rest going, while 3 pixels or a different area restarts it. Once a tooltip
  // has shown, moving on to the next area within 500 ms off every area shows it after only 100 ms:
  // with the gap entered at 900 and kGain reached at 1400, it shows at 1500. Reaching kGain at
  // 1401 takes the full 800 ms, so it shows at 2201.
  const Case cases[] = {
      {"a rest shorter than the delay shows nothing", {Move(0, 100, 100, kSolo), Nothing(799)}},
      {"a rest of the delay shows the text at the pointer",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100)}},
      {"a drift of 2 pixels keeps the time; it shows at the last place",
       {Move(0, 100, 100, kSolo), Move(500, 102, 98, kSolo), Shows(800, "Filter solo", 102, 98)}},
      {"a move of 3 pixels starts the rest again",
       {Move(0, 100, 100, kSolo), Move(500, 103, 100, kSolo), Nothing(800), Nothing(1299),
        Shows(1300, "Filter solo", 103, 100)}},
      {"a move to another area starts the rest again",
       {Move(0, 100, 100, kSolo), Move(500, 101, 101, kGain), Nothing(800), Shows(1300, "Band gain", 101, 101)}},
      {"an area without text never shows", {Move(0, 100, 100, kBlank), Nothing(5000)}},
      {"no area never shows", {Move(0, 100, 100, kNone), Nothing(5000)}},
      {"a press hides it", {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Press(), Nothing(801)}},
      {"a press before the delay keeps it from showing", {Move(0, 100, 100, kSolo), Press(), Nothing(5000)}},
      {"after a press the area stays quiet while the pointer moves on it",
       {Move(0, 100, 100, kSolo), Press(), Move(100, 110, 104, kSolo), Nothing(5000)}},
      {"after a press another area shows after the whole delay",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Press(), Move(900, 200, 100, kGain),
        Nothing(1699), Shows(1700, "Band gain", 200, 100)}},
      {"after a press the same area shows again once the pointer was elsewhere",
       {Move(0, 100, 100, kSolo), Press(), Move(100, 300, 100, kBlank), Move(200, 100, 100, kSolo), Nothing(999),
        Shows(1000, "Filter solo", 100, 100)}},
      {"a menu or the window going hides it and quiets its area",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Hide(), Nothing(801),
        Move(900, 120, 100, kSolo), Nothing(5000)}},
      {"leaving the window hides it; back on the area it takes the whole delay",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Leave(), Nothing(801),
        Move(1000, 100, 100, kSolo), Nothing(1799), Shows(1800, "Filter solo", 100, 100)}},
      {"moves on the shown tooltip's area keep it where it showed",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Move(900, 150, 120, kSolo),
        Shows(950, "Filter solo", 100, 100)}},
      {"out of every area hides it", {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100),
                                      Move(900, 300, 100, kNone), Nothing(900), Nothing(5000)}},
      {"onto an area without text hides it", {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100),
                                              Move(900, 300, 100, kBlank), Nothing(900), Nothing(5000)}},
      {"moving on from a tooltip, the next shows after the short delay",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Move(900, 200, 100, kGain), Nothing(900),
        Nothing(999), Shows(1000, "Band gain", 200, 100)}},
      {"moving on through a gap, within half a second, is still moving on",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Move(900, 150, 100, kNone),
        Move(1400, 200, 100, kGain), Nothing(1499), Shows(1500, "Band gain", 200, 100)}},
      {"after more than half a second off every area the whole delay counts again",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Move(900, 150, 100, kNone),
        Move(1401, 200, 100, kGain), Nothing(2200), Shows(2201, "Band gain", 200, 100)}},
      {"after a press, moving on is no moving on",
       {Move(0, 100, 100, kSolo), Shows(800, "Filter solo", 100, 100), Press(), Move(900, 200, 100, kGain),
        Nothing(1000), Shows(1700, "Band gain", 200, 100)}},
  };
  // Each case starts from a fresh state. SCOPED_TRACE names the case and the step in any failure
  // message.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    S s;
    for (std::size_t i = 0; i < c.steps.size(); ++i)
    {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = c.steps[i];
      switch (step.kind)
      {
        case Step::kMove: s.Moved(At(step.ms), step.x, step.y, step.area); break;
        case Step::kPress: s.Pressed(); break;
        case Step::kLeave: s.Left(); break;
        case Step::kHide: s.Hide(); break;
        case Step::kLook:
          // A look first brings the state up to the step's time. ASSERT ends the case on a wrong
          // shown state, since the later checks of text and pointer would mean nothing after that.
          s.Update(At(step.ms));
          ASSERT_EQ(s.Shown(), !step.shows.empty());
          if (s.Shown())
          {
            EXPECT_EQ(s.Text(), step.shows);
            EXPECT_EQ(s.PointerX(), step.x);
            EXPECT_EQ(s.PointerY(), step.y);
          }
          break;
      }
    }
  }
}

// Waiting is true only while an area with text is counting down. Update returns true only on the
// call that shows the tooltip: false at 799, true at 800, and false again at 900 while it stays
// shown.
TEST(X11TooltipModel, OnlyATooltipOnItsWayAsksForTheTime)
{
  // Every present asks whether one waits: nothing else is done then.
  S s;
  EXPECT_FALSE(s.Waiting());
  s.Moved(At(0), 10, 10, kBlank);
  EXPECT_FALSE(s.Waiting());
  EXPECT_FALSE(s.Update(At(10000)));
  s.Moved(At(0), 10, 10, kSolo);
  EXPECT_TRUE(s.Waiting());
  EXPECT_FALSE(s.Update(At(799)));
  EXPECT_TRUE(s.Update(At(800)));
  EXPECT_FALSE(s.Waiting());
  // Shown once: a later look shows nothing new.
  EXPECT_FALSE(s.Update(At(900)));
  EXPECT_TRUE(s.Shown());
}

TEST(X11TooltipModel, TheTextMakesOneLinePerLineAndTheWindowFitsThem)
{
  // 7 pixels a character; 5 pixels each side, 2 above and below, 17 a line.
  const auto measure = [](const std::string& text) { return 7 * int(text.size()); };
  struct Layout
  {
    std::string text;
    int maxWidth;
    std::vector<std::string> lines;
    int width, height;
  };
  const Layout cases[] = {
      {"Filter solo", 800, {"Filter solo"}, 87, 21},
      {"Band 1\nGain", 800, {"Band 1", "Gain"}, 52, 38},
      {"Band 1\nGain\n", 800, {"Band 1", "Gain"}, 52, 38},
      {"a\n\nbc", 800, {"a", "", "bc"}, 24, 55},
      // Never wider than the screen: the line is cut.
      {std::string(40, 'x'), 200, {std::string(40, 'x')}, 200, 21},
  };
  for (const Layout& c : cases)
  {
    SCOPED_TRACE(c.text);
    const L l(c.text, measure, c.maxWidth);
    EXPECT_EQ(l.Lines(), c.lines);
    EXPECT_EQ(l.Width(), c.width);
    EXPECT_EQ(l.Height(), c.height);
  }
  // The second line's box starts 5 pixels in from the left and 2 + 17 = 19 pixels down. It is as
  // wide as its measured text ("Band 1" is 42) and one line (17) high.
  const L two("Band 1\nGain", measure, 800);
  const NubrikPixelRect second = two.LineBox(1);
  EXPECT_EQ(second.x, 5);
  EXPECT_EQ(second.y, 19);
  EXPECT_EQ(second.width, 42);
  EXPECT_EQ(second.height, 17);
}

TEST(X11TooltipModel, TheWindowGoesBelowRightOfThePointerOnTheScreenAndNeverUnderIt)
{
  // An 87 x 21 window on an 800 x 600 screen.
  const L l("Filter solo", [](const std::string& text) { return 7 * int(text.size()); }, 800);
  struct Place
  {
    const char* what;
    int x, y;
    int left, top;
  };
  // The window goes 2 pixels right of the pointer and 18 below it. At the right edge it is pulled
  // in to 800 - 87 = 713. If it would run past the bottom, it goes above the pointer with its top
  // at y - 25, so 590 gives 565. At y 561 the bottom lands at 561 + 18 + 21 = 600, which still
  // fits below.
  const Place cases[] = {
      {"in the open: 2 right, 18 below", 100, 100, 102, 118},
      {"at the top left corner", 0, 0, 2, 18},
      {"at the right edge: pulled in", 790, 100, 713, 118},
      {"at the bottom: above the pointer", 100, 590, 102, 565},
      {"in the bottom right corner", 799, 599, 713, 574},
      {"just fitting below", 100, 561, 102, 579},
  };
  for (const Place& c : cases)
  {
    SCOPED_TRACE(c.what);
    const NubrikPixelRect b = l.Place(c.x, c.y, 800, 600);
    EXPECT_EQ(b.x, c.left);
    EXPECT_EQ(b.y, c.top);
    EXPECT_EQ(b.width, 87);
    EXPECT_EQ(b.height, 21);
    // In every case the box covers neither the pointer's hot spot nor the point 15 pixels below
    // it.
    EXPECT_FALSE(b.Contains(c.x, c.y));
    EXPECT_FALSE(b.Contains(c.x, c.y + 15)) << "under the pointer's shape";
  }
}
