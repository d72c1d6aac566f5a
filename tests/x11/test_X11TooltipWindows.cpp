// Tooltips of the real editor on an X server: a rest on a control with a
// tooltip, while the host's idle calls come, shows a popup of its own below
// the pointer with the control's text, marked as a tooltip so that no one
// takes it for a menu; a click, a key, leaving the window or moving off the
// control takes it away; with the editor's tooltips off from the start,
// none shows.
// The editor's headers before the kit's X11 ones.
#include "gui/IControl.h"

#include "X11ModalKit.h"
#include "tests/support/XWindowGrab.h"

#include <X11/Xatom.h>

#include <cstring>

namespace
{
constexpr char kAllBands[] = "Toggle all filter static/dynamic; shift off/dynamic";
constexpr char kReset[] = "Spectrum analyzer reset";
constexpr char kMeterModes[] = "Meter modes: Peak/RMS/EBU/VU";

// Far longer than a tooltip takes to come or go.
constexpr std::chrono::milliseconds kLimit{20000};
// Well past the delay, for one that must not come.
constexpr std::chrono::milliseconds kQuiet{2000};

class X11Tooltip : public X11Modal
{
protected:
  void SetUp() override
  {
    X11Modal::SetUp();
    mUser = std::make_unique<X11User>(sServer->Name());
  }
  void TearDown() override
  {
    mUser.reset();
    X11Modal::TearDown();
  }

  // The centre of the shown control whose tooltip is text.
  std::pair<int, int> ControlWithTooltip(const char* text) const
  {
    IGraphicsMac* g = mEditor->Editor();
    for (int i = 0; i < g->NControls(); ++i)
    {
      const IControl* c = g->GetControl(i);
      if (!c->IsHidden() && c->GetTooltip() && std::strcmp(c->GetTooltip(), text) == 0)
        return Centre(c->GetTargetRECT());
    }
    throw std::runtime_error(std::string("no control with the tooltip ") + text);
  }
  // A point of the editor 10 pixels or more from every control with a
  // tooltip.
  std::pair<int, int> BlankSpot() const
  {
    IGraphicsMac* g = mEditor->Editor();
    for (int y = 20; y < g->Height() - 20; y += 5)
      for (int x = 20; x < g->Width() - 20; x += 5)
      {
        bool clear = true;
        for (int i = 0; i < g->NControls() && clear; ++i)
        {
          const IControl* c = g->GetControl(i);
          const IRECT r = c->GetTargetRECT();
          clear = c->IsHidden() || !c->GetTooltip() || !*c->GetTooltip() || x < r.L - 10 || x > r.R + 10 ||
                  y < r.T - 10 || y > r.B + 10;
        }
        if (clear)
          return {x, y};
      }
    throw std::runtime_error("no blank spot");
  }

  std::vector<X11Seen> Tooltips() { return mUser->Tooltips(); }
  bool TurnUntilTooltips(std::size_t n, std::chrono::milliseconds limit)
  {
    return TurnUntil([&] { return Tooltips().size() == n; }, limit);
  }
  // The pointer there, as the editor hears it.
  void MoveTo(int x, int y)
  {
    mUser->Input().MoveTo(x, y);
    Settle();
  }

  std::unique_ptr<X11User> mUser;
};

// The atoms of a window's _NET_WM_WINDOW_TYPE.
std::vector<std::string> WindowTypes(Display* d, Window w)
{
  std::vector<std::string> types;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM, &actual, &format,
                         &count, &after, &data) == Success &&
      data)
  {
    for (unsigned long i = 0; i < count; ++i)
      if (char* name = XGetAtomName(d, reinterpret_cast<const Atom*>(data)[i]))
      {
        types.emplace_back(name);
        XFree(name);
      }
    XFree(data);
  }
  return types;
}

bool IsRgb(const NubrikFrame& f, int x, int y, int r, int g, int b)
{
  const std::uint8_t* p = f.Pixel(x, y);
  return p[0] == r && p[1] == g && p[2] == b;
}

class X11TooltipOff : public X11Tooltip
{
protected:
  LiveEditorOptions EditorOptions() const override
  {
    LiveEditorOptions options = X11Tooltip::EditorOptions();
    options.settings.emplace_back("Toggle Tooltips", 0.0);
    return options;
  }
};
}  // namespace

TEST_F(X11Tooltip, ARestOnAControlShowsItsTextBelowThePointerInAMarkedWindowOfItsOwn)
{
  const auto [x, y] = ControlWithTooltip(kAllBands);
  MoveTo(x, y);
  ASSERT_TRUE(TurnUntilTooltips(1, kLimit));
  const X11Seen tip = Tooltips()[0];
  // Below the pointer and a little right of it, clear of its shape.
  EXPECT_GE(tip.x, x);
  EXPECT_LE(tip.x, x + 4);
  EXPECT_GE(tip.y - y, 16);
  EXPECT_LE(tip.y - y, 20);
  // One line of text.
  EXPECT_LT(tip.height, 30);
  EXPECT_GT(tip.width, tip.height);
  // No menu for anyone counting them.
  mUser->WaitForNoPopup();

  Display* d = mUser->XDisplay();
  EXPECT_EQ(WindowTypes(d, tip.window), std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLTIP"});
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(d, tip.window, &hint));
  EXPECT_STREQ(hint.res_name, "nubrik-tooltip");
  EXPECT_STREQ(hint.res_class, "Nubrik");
  XFree(hint.res_name);
  XFree(hint.res_class);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(d, tip.window, &a));
  EXPECT_TRUE(a.override_redirect);

  // A grey one-pixel border, a light ground, and dark text within the
  // padding.
  const NubrikFrame shot = GrabXWindow(d, tip.window);
  ASSERT_EQ(shot.width, tip.width);
  for (int i = 0; i < shot.width; ++i)
    ASSERT_TRUE(IsRgb(shot, i, 0, 128, 128, 128) && IsRgb(shot, i, shot.height - 1, 128, 128, 128)) << i;
  for (int j = 0; j < shot.height; ++j)
    ASSERT_TRUE(IsRgb(shot, 0, j, 128, 128, 128) && IsRgb(shot, shot.width - 1, j, 128, 128, 128)) << j;
  EXPECT_TRUE(IsRgb(shot, 1, 1, 242, 242, 242));
  EXPECT_TRUE(IsRgb(shot, shot.width - 2, shot.height - 2, 242, 242, 242));
  int dark = 0, strayDark = 0;
  for (int j = 1; j < shot.height - 1; ++j)
    for (int i = 1; i < shot.width - 1; ++i)
    {
      const std::uint8_t* p = shot.Pixel(i, j);
      if (p[0] < 90 && p[1] < 90 && p[2] < 90)
      {
        ++dark;
        strayDark += i < 5 || i >= shot.width - 5;
      }
    }
  EXPECT_GT(dark, 100) << "no text";
  EXPECT_EQ(strayDark, 0);

  // Onto another control: its text, shorter, in place of the first.
  const auto [rx, ry] = ControlWithTooltip(kReset);
  MoveTo(rx, ry);
  ASSERT_TRUE(TurnUntil(
      [&] {
        const std::vector<X11Seen> tips = Tooltips();
        return tips.size() == 1 && tips[0].width < tip.width;
      },
      kLimit));
  EXPECT_GE(Tooltips()[0].y - ry, 16);
}

TEST_F(X11Tooltip, AClickAKeyLeavingTheWindowOrMovingOffTheControlTakesItAway)
{
  const auto [x, y] = ControlWithTooltip(kAllBands);
  const auto [bx, by] = BlankSpot();
  struct Case
  {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a click", [&] { mUser->Input().Click(Button1); }},
      {"a key", [&] { mUser->Input().Tap(XK_Shift_L); }},
      {"leaving the window", [&] { mUser->Input().MoveTo(mWindow->Width() + 40, y); }},
      {"off the control", [&] { mUser->Input().MoveTo(bx, by); }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    // From elsewhere: the control is new to the pointer.
    MoveTo(bx, by);
    MoveTo(x, y);
    ASSERT_TRUE(TurnUntilTooltips(1, kLimit));
    c.act();
    EXPECT_TRUE(TurnUntilTooltips(0, kLimit));
  }
  // A rest on the blank spot brings none.
  EXPECT_FALSE(TurnUntilTooltips(1, kQuiet));
}

TEST_F(X11Tooltip, AClickThatOpensAMenuLeavesTheMenuTheOnlyPopup)
{
  const auto [x, y] = ControlWithTooltip(kMeterModes);
  MoveTo(x, y);
  ASSERT_TRUE(TurnUntilTooltips(1, kLimit));
  AsUser([&, x = x, y = y](X11User& u) {
    u.ClickAt(x, y);
    u.WaitForPopups(1);
    if (!u.Tooltips().empty())
      throw std::runtime_error("a tooltip beside the menu");
    u.Input().Tap(XK_Escape);
    u.WaitForNoPopup();
  });
  // The pointer rests where it clicked: that control stays quiet.
  EXPECT_FALSE(TurnUntilTooltips(1, kQuiet));
}

TEST_F(X11TooltipOff, WithTooltipsOffFromTheStartNoneShows)
{
  EXPECT_TRUE(mEditor->View()->toolTipAreas().empty());
  const auto [x, y] = ControlWithTooltip(kAllBands);
  MoveTo(x, y);
  EXPECT_FALSE(TurnUntilTooltips(1, kQuiet));
  mUser->WaitForNoPopup();
}
