// Popup menus of the real editor on an X server: shown as windows of their
// own at the pointer, answered with the mouse and the keyboard through XTest,
// and the choice applied as the editor applies a scripted one.
// The editor's headers before the kit's X11 ones.
#include "editor/IAnalyzerMenu.h"
#include "platform/cocoa/NSMenu.h"
#include "platform/cocoa/NSRunLoop.h"
#include "plugin/NubrikParams.h"

#include "X11ModalKit.h"

#include <gtest/gtest-spi.h>

namespace
{
class X11Menu : public X11Modal
{
protected:
  std::pair<int, int> AnalyserButton() const { return Centre(Control<IAnalyzerMenu>()->GetRECT()); }
  static NubrikMenuShown LastMenu() { return NubrikMenuScript().History().back(); }
};

constexpr unsigned long Rgb(LICE_pixel p) { return (LICE_GETR(p) << 16) | (LICE_GETG(p) << 8) | LICE_GETB(p); }
}  // namespace

TEST_F(X11Menu, AClickOnAnItemOfTheAnalyserMenuAppliesItAndTheEditorTakesClicksAfterwards)
{
  ASSERT_NE(Control<IAnalyzerMenu>(), nullptr);
  const double before = Value(kPreFilterSpectrum);
  const auto [bx, by] = AnalyserButton();
  for (int round = 1; round <= 2; ++round)
  {
    AsUser([&, bx = bx, by = by](X11User& u) {
      u.ClickAt(bx, by);
      const X11Seen menu = u.WaitForPopups(1)[0];
      // At the pointer, right of and below it.
      if (menu.x != bx || menu.y != by)
        throw std::runtime_error("the menu is not at the pointer");
      const auto [x, y] = X11User::RowCentre(menu, 0, 0);
      u.ClickAt(x, y);
      u.WaitForNoPopup();
    });
    const NubrikMenuShown shown = LastMenu();
    EXPECT_FALSE(shown.scripted);
    EXPECT_EQ(shown.chosen, std::vector<int>{0});
    EXPECT_EQ(shown.titles.at(0), NSString("Pre Filter Spectrum"));
    EXPECT_EQ(Value(kPreFilterSpectrum), round == 1 ? 1.0 - before : before) << round;
  }
}

TEST_F(X11Menu, AClickOutsideOrEscapeDismissesTheMenuWithNothingChosen)
{
  const double before = Value(kPreFilterSpectrum);
  const auto [bx, by] = AnalyserButton();
  for (const bool escape : {false, true})
  {
    AsUser([&, bx = bx, by = by](X11User& u) {
      u.ClickAt(bx, by);
      const X11Seen menu = u.WaitForPopups(1)[0];
      // Over the first item, then away.
      const auto [x, y] = X11User::RowCentre(menu, 0, 0);
      u.Input().MoveTo(x, y);
      if (escape)
        u.Input().Tap(XK_Escape);
      else
        u.ClickAt(menu.x + menu.width + 200, menu.y + menu.height + 200);
      u.WaitForNoPopup();
    });
    const NubrikMenuShown shown = LastMenu();
    EXPECT_TRUE(shown.matched) << escape;
    EXPECT_TRUE(shown.chosen.empty()) << escape;
    EXPECT_EQ(Value(kPreFilterSpectrum), before) << escape;
  }
}

// The button's press before the menu and the one right after it closes are
// well within a double click's time, with the menu's clicks between them:
// the second is a first click of its own and opens the menu again.
TEST_F(X11Menu, AClickRightAfterTheMenuClosesOpensItAgain)
{
  const auto [bx, by] = AnalyserButton();
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    const X11Seen menu = u.WaitForPopups(1)[0];
    u.ClickAt(menu.x + menu.width + 200, menu.y + menu.height + 200);
    u.WaitForNoPopup();
    u.ClickAt(bx, by);
    u.WaitForPopups(1);
    u.Input().Tap(XK_Escape);
    u.WaitForNoPopup();
  });
  EXPECT_GE(NubrikMenuScript().History().size(), 2u);
}

// The editor's frame timer runs on behind an open menu, as it does while the
// platform tracks one: the analyser and the meters keep moving.
TEST_F(X11Menu, TheEditorsTimerRunsWhileTheMenuIsUp)
{
  const auto [bx, by] = AnalyserButton();
  double ran = 0;
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    u.WaitForPopups(1);
    const double before = NSRunLoop::mainRunLoop()->clock();
    // Until it has moved a good way, or for as long as any wait takes.
    const auto deadline = std::chrono::steady_clock::now() + X11User::kWaitLimit;
    while ((ran = NSRunLoop::mainRunLoop()->clock() - before) < 0.1 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    u.Input().Tap(XK_Escape);
    u.WaitForNoPopup();
  });
  EXPECT_GE(ran, 0.1) << "the editor's clock stood still behind the menu";
}

TEST_F(X11Menu, ASubmenuOpensOnHoverAndItsItemIsChosenByClickOrByKeys)
{
  // "Spectrum Type", the sixth item, lists the values of Smooth Spectrum Curve.
  const IParam* type = Plug()->GetParam(kSmoothSpectrumCurve);
  const int count = int(type->GetMax() - type->GetMin()) + 1;
  ASSERT_GE(count, 3);
  const int start = int(Value(kSmoothSpectrumCurve));
  const auto [bx, by] = AnalyserButton();

  const int clicked = (start + 1) % count;
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    const X11Seen top = u.WaitForPopups(1)[0];
    const auto [x, y] = X11User::RowCentre(top, 5, 0);
    u.Input().MoveTo(x, y);
    const X11Seen sub = u.WaitForPopups(2)[1];
    if (sub.x != top.x + top.width)
      throw std::runtime_error("the submenu is not beside its menu");
    const auto [sx, sy] = X11User::RowCentre(sub, clicked, 0);
    // Across to it along its own row, as a hand would.
    u.Input().MoveTo(sx, y);
    u.Input().MoveTo(sx, sy);
    u.Input().Click(Button1);
    u.WaitForNoPopup();
  });
  EXPECT_EQ(LastMenu().chosen, (std::vector<int>{5, clicked}));
  EXPECT_EQ(Value(kSmoothSpectrumCurve), clicked);

  // Down six times reaches "Spectrum Type"; Right opens it on its first item.
  const int keyed = (clicked + 1) % count;
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    const X11Seen top = u.WaitForPopups(1)[0];
    // The pointer out of the way, so that no hover changes the highlight.
    u.Input().MoveTo(top.x + top.width + 100, top.y);
    for (int k = 0; k < 6; ++k)
      u.Input().Tap(XK_Down);
    u.Input().Tap(XK_Right);
    u.WaitForPopups(2);
    for (int k = 0; k < keyed; ++k)
      u.Input().Tap(XK_Down);
    u.Input().Tap(XK_Return);
    u.WaitForNoPopup();
  });
  EXPECT_EQ(LastMenu().chosen, (std::vector<int>{5, keyed}));
  EXPECT_EQ(Value(kSmoothSpectrumCurve), keyed);
}

TEST_F(X11Menu, APressHeldOnTheButtonDraggedToAnItemAndReleasedThereChoosesIt)
{
  const double before = Value(kPreFilterSpectrum);
  const auto [bx, by] = AnalyserButton();
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.Input().MoveTo(bx, by);
    u.Input().Button(Button1, true);
    const X11Seen menu = u.WaitForPopups(1)[0];
    const auto [x, y] = X11User::RowCentre(menu, 0, 0);
    u.Input().MoveTo(x + 20, y);
    u.Input().Button(Button1, false);
    u.WaitForNoPopup();
  });
  EXPECT_EQ(LastMenu().chosen, std::vector<int>{0});
  EXPECT_EQ(Value(kPreFilterSpectrum), 1.0 - before);
}

TEST_F(X11Menu, GrayedItemsAreDrawnUnlitAndTakeNoClickWhileEnabledOnesLightUp)
{
  // A menu of the test's own for the editor's window, through the platform
  // call the editor makes.
  NSMenu menu;
  menu.setAutoenablesItems(false);
  std::vector<std::string> chosen;
  const auto record = [&](NSMenuItem* item) { chosen.push_back(item->title().utf8()); };
  menu.addItemWithTitle("Enabled", record, NSString());
  menu.addItemWithTitle("Grayed", record, NSString())->setEnabled(false);
  menu.addItemWithTitle("Last", record, NSString())->setState(NSOnState);
  const NSInteger number = mEditor->Window()->windowNumber();
  XTestInput(sServer->Name()).MoveTo(300, 300);

  unsigned long grayed = 0;
  AsUser(
      [&](X11User& u) {
        const X11Seen m = u.WaitForPopups(1)[0];
        const auto [ex, ey] = X11User::RowCentre(m, 0, 0);
        const auto [gx, gy] = X11User::RowCentre(m, 1, 0);
        u.Input().MoveTo(ex, ey);
        u.WaitForPixel(m.window, 2, ey - m.y, Rgb(NubrikX11Painter::kHighlight));
        u.ClickAt(gx, gy);
        // Onto the last item, after the click: once that lights up, the menu
        // has had the click.
        const auto [lx, ly] = X11User::RowCentre(m, 2, 0);
        u.Input().MoveTo(lx, ly);
        u.WaitForPixel(m.window, 2, ly - m.y, Rgb(NubrikX11Painter::kHighlight));
        grayed = u.Pixel(m.window, 2, gy - m.y);
        // Still up: the click chose nothing.
        u.WaitForPopups(1);
        u.Input().Tap(XK_Escape);
        u.WaitForNoPopup();
      },
      [&] {
        NSMenu::popUpContextMenu(&menu, NSEvent::otherEventWithType(NSApplicationDefined, NSMakePoint(0, 0), 0, number),
                                 nullptr);
      });
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(grayed, Rgb(NubrikX11Painter::kBackground));
  EXPECT_TRUE(LastMenu().chosen.empty());
  EXPECT_EQ(LastMenu().titles, (std::vector<NSString>{"Enabled", "Grayed", "Last"}));
}

TEST_F(X11Menu, AScriptedAnswerStillGoesFirstAndNoWindowOpens)
{
  const double before = Value(kPreFilterSpectrum);
  NubrikMenuScript().Push(NubrikMenuAnswer::IndexPath({0}));
  const auto [bx, by] = AnalyserButton();
  // AsUser comes back once the editor's side has handled the click; had it
  // opened a menu, that menu would have been up after the steps, which fails.
  AsUser([&, bx = bx, by = by](X11User& u) { u.ClickAt(bx, by); });
  X11User(sServer->Name()).WaitForNoPopup();
  EXPECT_TRUE(LastMenu().scripted);
  EXPECT_EQ(Value(kPreFilterSpectrum), 1.0 - before);
}

// The user's steps give up before the menu their click opens is up, or end
// with it still up: either way the test fails with what went wrong, the menu
// is closed, and the editor's side comes back (it used to stay in the menu's
// loop for good).
TEST_F(X11Menu, StepsThatLeaveAMenuUpFailAndTheMenuIsClosedAfterThem)
{
  const auto [bx, by] = AnalyserButton();
  const auto clickAndGiveUp = [bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    throw std::runtime_error("gave up at once");
  };
  EXPECT_NONFATAL_FAILURE(AsUser(clickAndGiveUp), "gave up at once");
  X11User(sServer->Name()).WaitForNoPopup();

  const auto clickAndLeave = [bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    u.WaitForPopups(1);
  };
  EXPECT_NONFATAL_FAILURE(AsUser(clickAndLeave), "a menu or a dialog was still up after the steps");
  X11User(sServer->Name()).WaitForNoPopup();
  EXPECT_TRUE(LastMenu().chosen.empty());

  // The editor still takes clicks: a choice applies.
  const double before = Value(kPreFilterSpectrum);
  AsUser([&, bx = bx, by = by](X11User& u) {
    u.ClickAt(bx, by);
    const auto [x, y] = X11User::RowCentre(u.WaitForPopups(1)[0], 0, 0);
    u.ClickAt(x, y);
    u.WaitForNoPopup();
  });
  EXPECT_EQ(Value(kPreFilterSpectrum), 1.0 - before);
}
