// The analyser-options menu on a real Nubrik: its entries, the checks it
// shows, and what a choice writes (straight into the parameter, the host
// not told), and the command it sends with the mouse-down flag set.
#include "editor/IAnalyzerMenu.h"

#include "gui/IGraphics.h"
#include "plugin/NubrikAnalyzerMenuItems.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikParams.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;
using HostEvent = RecordingNubrik::HostEvent;

// The set-up button's image: two frames of 30 x 20 editor pixels.
const IBitmap kButton(60, 80, nullptr, 2, false, 136, 2.0, 2.0);
// The button's top-left corner; a click at kX + 5, kY + 5 lands inside its 30 x 20 frame.
constexpr int kX = 943;
constexpr int kY = 59;

class AnalyzerMenu : public ::testing::Test
{
protected:
  // The items are added before the control is attached, so the menu is complete before any test
  // clicks it.
  AnalyzerMenu() : menu(new IAnalyzerMenu(host.plug.get(), kX, kY, &kButton))
  {
    AddNubrikAnalyzerMenuItems(menu);
    host.gui->AttachControl(menu);
  }

  // A click on the button while the menu answers with choose.
  void ClickChoosing(std::function<IPopupMenu*(IPopupMenu*)> choose)
  {
    // The scripted editor calls choose with the menu at the moment it would show it; passing
    // nullptr shows the menu and chooses nothing.
    host.gui->mChooseInMenu = std::move(choose);
    Click(*host.gui, kX + 5, kY + 5);
  }

  NubrikEditorHost host;
  IAnalyzerMenu* menu;
};

TEST_F(AnalyzerMenu, SitsAtItsPlaceWithTheSizeOfOneFrame)
{
  // One frame of the two-frame 60 x 80 image at scale 2 is 30 x 20 editor pixels, so the rectangle
  // runs from 943 to 973 and from 59 to 79.
  EXPECT_EQ(menu->GetRECT(), IRECT(943, 59, 973, 79));
  // The menu binds to no parameter of its own; each entry carries its own index.
  EXPECT_EQ(menu->ParamIdx(), -1);
}

TEST_F(AnalyzerMenu, HoldsItsNineteenEntriesInMenuOrder)
{
  const std::vector<std::string> texts = {
      "Pre Filter Spectrum", "Sidechain Spectrum", "Post Filter Spectrum", "Post Predictive Spectrum",
      "Delta Spectrum", "Spectrum Type", "Max Spectrum", "HiRes Spectrum", "Spectrogram", "",
      "Frequency Tracker", "", "Show Grid", "Show Pre-Filter Curves", "Show Musical Note",
      "Show only selected curve", "EQ Cheat Sheet", "", "Reset Analyzer View"};
  const IPopupMenu& m = menu->GetMenu();
  // Separators count as items, so the nineteen entries are sixteen named ones and three
  // separators, at positions 9, 11 and 17.
  ASSERT_EQ(m.GetNItems(), 19);
  ASSERT_EQ(menu->NItems(), 19);
  for (int i = 0; i < 19; ++i)
  {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[static_cast<size_t>(i)], m.GetItemText(i));
    // An empty expected text marks a separator, so each entry's text and separator flag are
    // checked together.
    EXPECT_EQ(m.GetItem(i)->GetIsSeparator(), texts[static_cast<size_t>(i)].empty());
  }
  // The last entry is a command, not a parameter: its index field holds the command id.
  const IAnalyzerMenuItem* reset = menu->GetItem(18);
  EXPECT_TRUE(reset->mIsCommand);
  EXPECT_EQ(reset->mParamIdx, kCmdResetAnalyzerView);
  EXPECT_EQ(reset->mCommandKind, IAnalyzerMenuItem::kCommandPlain);
}

TEST_F(AnalyzerMenu, FillsEachSubmenuSlotWithItsParametersDisplayTexts)
{
  struct Slot
  {
    int slot;
    int menuItem;
    int param;
    std::vector<std::string> first;  // the first texts
    int count;
  };
  // Each row gives the submenu slot, the main-menu position it hangs on, the parameter it sets,
  // its first texts and its text count, one text per parameter value.
  const Slot slots[] = {
      {1, 16, kEQCheatSheet, {"Off", "Piano Keys"}, 15},
      {2, 8, kSpectrogramMode, {"Off", "Standard", "Heat map"}, 3},
      {3, 5, kSmoothSpectrumCurve, {"Smoothed", "ISO Smoothed", "Raw Data"}, 8},
      {4, 10, kFrequencyTracking, {"Off", "Pre-Filter", "Post-Filter"}, 3},
  };
  for (const Slot& s : slots)
  {
    SCOPED_TRACE(s.slot);
    EXPECT_EQ(menu->GetSubMenuParam(s.slot), s.param);
    const IPopupMenu* sub = menu->GetSubMenu(s.slot);
    // The slot's submenu must be the very object the main-menu item holds, so checks set on one
    // are seen through the other.
    EXPECT_EQ(menu->GetMenu().GetItem(s.menuItem)->GetSubmenu(), sub);
    ASSERT_EQ(sub->GetNItems(), s.count);
    for (size_t j = 0; j < s.first.size(); ++j)
      EXPECT_EQ(s.first[j], sub->GetItemText(static_cast<int>(j)));
  }
  // The fifteenth and last text of slot 1 checks the end of the list as well as its start.
  EXPECT_STREQ(menu->GetSubMenu(1)->GetItemText(14), "Drums:HiHat Cymbals");
}

TEST_F(AnalyzerMenu, ASecondEntryForATakenSlotAddsNothing)
{
  // Slot 3 is already taken and kind 6 matches no item kind: neither call adds to the list or the
  // popup, and slot 3 keeps its parameter.
  menu->AddItem("Again", kShowMax, IAnalyzerMenu::kItemSubmenu3);
  menu->AddItem("Unknown kind", kShowMax, 6);
  EXPECT_EQ(menu->NItems(), 19);
  EXPECT_EQ(menu->GetMenu().GetNItems(), 19);
  EXPECT_EQ(menu->GetSubMenuParam(3), kSmoothSpectrumCurve);
}

TEST_F(AnalyzerMenu, ChecksASubmenusItemExactlyWhenItsParameterIsOne)
{
  // "Spectrum Type" stands for a parameter of eight values: only value 1
  // checks it; the submenu checks the current value alone.
  for (int value : {0, 1, 2, 7})
  {
    SCOPED_TRACE(value);
    // The checks are read after a click, so they show the value set before it.
    host.Set(kSmoothSpectrumCurve, value);
    ClickChoosing(nullptr);
    // Item 5 is Spectrum Type's own entry in the main menu: value 1 checks it, while 0, 2 and 7
    // leave it clear.
    EXPECT_EQ(menu->GetMenu().IsItemChecked(5), value == 1);
    for (int j = 0; j < 8; ++j)
      EXPECT_EQ(menu->GetSubMenu(3)->IsItemChecked(j), j == value);
  }
}

TEST_F(AnalyzerMenu, ChecksSwitchesByTheirParameters)
{
  host.Set(kAnalyzerShowGrid, 1);
  host.Set(kShowMax, 0);
  ClickChoosing(nullptr);
  EXPECT_TRUE(menu->GetMenu().IsItemChecked(12));   // Show Grid
  EXPECT_FALSE(menu->GetMenu().IsItemChecked(6));   // Max Spectrum
  EXPECT_FALSE(menu->GetMenu().IsItemChecked(18));  // a command is never checked
}

TEST_F(AnalyzerMenu, ASwitchTogglesByItsCheckStraightIntoTheParameter)
{
  host.Set(kAnalyzerShowGrid, 1);
  host.Set(kShowMax, 0);
  // A control bound to the parameter stays where it was: the value does not
  // travel through the editor.
  TestControl* bound = new TestControl(host.plug.get(), IRECT(0, 0, 5, 5), kShowMax);
  host.gui->AttachControl(bound);
  // This brings the bound control to the parameter's current value, 0, before the event log is
  // cleared, so only the menu's effects are counted afterwards.
  host.plug->RedrawParamControls();
  host.plug->mHostEvents.clear();

  ClickChoosing(TestGraphics::ChoosePath({"Show Grid"}));
  // Show Grid was 1 and so checked; choosing it writes 0, since a switch writes the opposite of
  // its check.
  EXPECT_EQ(host.Value(kAnalyzerShowGrid), 0.0);
  EXPECT_EQ(host.plug->mAnalyzerShowGrid, 0);  // the handler ran

  ClickChoosing(TestGraphics::ChoosePath({"Max Spectrum"}));
  EXPECT_EQ(host.Value(kShowMax), 1.0);
  EXPECT_EQ(host.plug->mShowMax, 1);
  // The parameter is now 1, yet the bound control still holds 0.
  EXPECT_EQ(bound->GetValue(), 0.0);

  // Neither switch produced a value event for the host.
  EXPECT_EQ(host.plug->Count(HostEvent::kValue, kAnalyzerShowGrid), 0);
  EXPECT_EQ(host.plug->Count(HostEvent::kValue, kShowMax), 0);
}

TEST_F(AnalyzerMenu, ASubmenuChoiceSetsItsIndexClampedToTheRange)
{
  ClickChoosing(TestGraphics::ChoosePath({"Spectrogram", "Heat map"}));
  EXPECT_EQ(host.Value(kSpectrogramMode), 2.0);
  EXPECT_EQ(host.plug->mSpectrogramMode, 2);

  // "ISO Bar 1/12" is the fifth text of the Spectrum Type submenu, so index 4 is written.
  ClickChoosing(TestGraphics::ChoosePath({"Spectrum Type", "ISO Bar 1/12"}));
  EXPECT_EQ(host.Value(kSmoothSpectrumCurve), 4.0);

  // An index beyond the texts (a platform that reports one) is limited.
  ClickChoosing([this](IPopupMenu* m) {
    // Item 10 is Frequency Tracker, whose submenu has three texts; a reported index of 9 is
    // limited to the last one, 2.
    IPopupMenu* sub = m->GetItem(10)->GetSubmenu();
    sub->SetChosenItemIdx(9);
    return sub;
  });
  EXPECT_EQ(host.Value(kFrequencyTracking), 2.0);
  // A submenu choice, like a switch, changes the parameter without a value event.
  EXPECT_EQ(host.plug->Count(HostEvent::kValue, kSpectrogramMode), 0);
}

TEST_F(AnalyzerMenu, NoChoiceOrASeparatorChangesNothing)
{
  host.Set(kAnalyzerShowGrid, 1);
  ClickChoosing(nullptr);
  // Index 9 is the separator between Spectrogram and Frequency Tracker, and index 5 is Spectrum
  // Type's own item, which holds no value of its own to set.
  ClickChoosing(TestGraphics::Choose(9));  // a separator
  ClickChoosing(TestGraphics::Choose(5));  // the item of a submenu itself
  EXPECT_EQ(host.Value(kAnalyzerShowGrid), 1.0);
  EXPECT_EQ(host.Value(kSmoothSpectrumCurve), 0.0);
  // Each of the three clicks shows the menu once, whether or not anything is chosen.
  EXPECT_EQ(host.gui->mMenusShown, 3);
  // The mouse-down flag is clear after each menu, chosen or not.
  EXPECT_FALSE(host.gui->mMouseDown);
}

TEST_F(AnalyzerMenu, ShowsItsMenuAtTheButtonAndIsOpenOnlyMeanwhile)
{
  bool openWhileShown = false;
  ClickChoosing([&](IPopupMenu*) {
    // IsMenuOpen is read from inside the scripted menu, while the menu is on screen.
    openWhileShown = menu->IsMenuOpen();
    return nullptr;
  });
  EXPECT_TRUE(openWhileShown);
  EXPECT_FALSE(menu->IsMenuOpen());
  // The menu is shown at the button's own rectangle.
  EXPECT_EQ(host.gui->mLastMenuRECT, menu->GetRECT());
}

// A plug-in that records the editor's mouse-down flag at every command.
class CommandPlug : public TestGUIPlug
{
public:
  // Records the mouse-down flag at every parameter change, so a test can pair each command with
  // the flag as it ran.
  void OnParamChange(int idx) override
  {
    TestGUIPlug::OnParamChange(idx);
    const IGraphics* gui = GetGUI();
    mMouseDownAt.push_back(gui && gui->mMouseDown);
  }
  std::vector<bool> mMouseDownAt;
};

TEST(AnalyzerMenuCommand, SendsItsCommandWithTheMouseDownFlagSetAndClearsItAfterwards)
{
  constexpr int kCommand = 127;
  CommandPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, 200, 100);
  plug.AttachGraphics(gui);
  IAnalyzerMenu* menu = new IAnalyzerMenu(&plug, 10, 10, &kButton);
  menu->AddItem("Switch", TestGUIPlug::kBypass, IAnalyzerMenu::kItemSwitch);
  menu->AddItem("Command", kCommand, IAnalyzerMenu::kItemCommand, IAnalyzerMenuItem::kCommandPlain);
  gui->AttachControl(menu);

  gui->mChooseInMenu = TestGraphics::Choose(1);
  // Choose(1) picks the command, because the switch was added first and is item 0.
  Click(*gui, 15, 15);
  // The release went with the menu, yet the command counts as clicked, and
  // only while it runs.
  ASSERT_EQ(plug.mChanges, std::vector<int>{kCommand});
  // mChanges holds only the command, so entry 0 of mMouseDownAt is the flag the command saw.
  EXPECT_TRUE(plug.mMouseDownAt[0]);
  EXPECT_FALSE(gui->mMouseDown);
  EXPECT_TRUE(plug.mInforms.empty());
}

TEST(AnalyzerMenuCommand, ACommandWithoutAnIdAddsNoEntrySoEntriesKeepTheirItems)
{
  CommandPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, 200, 100);
  plug.AttachGraphics(gui);
  IAnalyzerMenu* menu = new IAnalyzerMenu(&plug, 10, 10, &kButton);
  // The entry with id -1 is dropped, so the switch becomes item 0 and Choose(0) below picks it.
  menu->AddItem("No id", -1, IAnalyzerMenu::kItemCommand, IAnalyzerMenuItem::kCommandPlain);
  menu->AddItem("Switch", TestGUIPlug::kBypass, IAnalyzerMenu::kItemSwitch);
  gui->AttachControl(menu);
  EXPECT_EQ(menu->NItems(), 1);

  gui->mChooseInMenu = TestGraphics::Choose(0);
  Click(*gui, 15, 15);
  // Choosing the switch sets bypass to 1, which shows that the switch, not the dropped command,
  // sits at item 0.
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kBypass)->Value(), 1.0);
}

TEST(AnalyzerMenuCommand, FileCommandsAskForTheirFileFirst)
{
  CommandPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, 200, 100);
  plug.AttachGraphics(gui);
  IAnalyzerMenu* menu = new IAnalyzerMenu(&plug, 10, 10, &kButton);
  menu->AddItem("Open", 130, IAnalyzerMenu::kItemCommand, IAnalyzerMenuItem::kCommandOpenFile);
  menu->AddItem("Save", 131, IAnalyzerMenu::kItemCommand, IAnalyzerMenuItem::kCommandSaveFile);
  // Kind 7 matches neither file kind; the checks below show it opens no panel and sends no
  // command.
  menu->AddItem("Other", 132, IAnalyzerMenu::kItemCommand, 7);
  gui->AttachControl(menu);

  for (int i = 0; i < 3; ++i)
  {
    gui->mChooseInMenu = TestGraphics::Choose(i);
    Click(*gui, 15, 15);
  }
  // Three clicks, but only two panels: the open kind and the save kind each ask for a file.
  ASSERT_EQ(gui->mFilePrompts.size(), 2u);
  EXPECT_EQ(gui->mFilePrompts[0].action, 0);  // open
  EXPECT_EQ(gui->mFilePrompts[1].action, 1);  // save
  // Each file command reaches the plug-in after its panel, in click order.
  EXPECT_EQ(plug.mChanges, (std::vector<int>{130, 131}));
}
}  // namespace
