// The info menu: its items as the layout gives them, the About text of the
// running plug-in, the web pages, and the switches and the GUI scale written
// straight into their parameters.
#include "editor/IMyHelpMenuTTScaleOS.h"

#include "editor/InfoMenuAddresses.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikParams.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/TestGUIPlug.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;
using HostEvent = RecordingNubrik::HostEvent;

// The clicks at (1000, 30) land inside this rectangle, which spans x 974 to 1054 and y 22 to 55.
const IRECT kInfoRECT(974, 22, 1054, 55);

// Flattens a menu into its item texts, with each separator written as "-", so a whole layout can
// be checked in one comparison.
std::vector<std::string> Texts(const IPopupMenu& m)
{
  std::vector<std::string> t;
  for (int i = 0; i < m.GetNItems(); ++i)
    t.push_back(m.GetItem(i)->GetIsSeparator() ? "-" : m.GetItemText(i));
  return t;
}

class InfoMenu : public ::testing::Test
{
protected:
  // A -1 in a parameter slot leaves that optional item out of the menu; here the tooltip switch
  // and the scale submenu are kept.
  InfoMenu()
    : info(new IMyHelpMenuTTScaleOS(host.plug.get(), kInfoRECT, kManualURL, kVersionCheckURL,
                                    kToggleTooltips, -1, kGUIScale, -1, -1))
  {
    host.gui->AttachControl(info);
    // Attaching the control may already have produced host events, so clearing them lets each test
    // see only its own.
    host.plug->mHostEvents.clear();
  }
  // The test graphics calls the chooser with the menu it is about to show. A null chooser closes
  // the menu without a choice.
  void ClickChoosing(std::function<IPopupMenu*(IPopupMenu*)> choose)
  {
    host.gui->mChooseInMenu = std::move(choose);
    Click(*host.gui, 1000, 30);
  }

  NubrikEditorHost host;
  IMyHelpMenuTTScaleOS* info;
};

TEST_F(InfoMenu, ListsTheLayoutsItemsAndTheCurrentScale)
{
  // The scale items run from 50% to 200% in steps of 25, so index 3 is (125 - 50) / 25.
  host.Set(kGUIScale, 3);  // "125%"
  ClickChoosing(nullptr);
  EXPECT_EQ(info->GetRECT(), kInfoRECT);
  EXPECT_EQ(Texts(info->GetMenu()), (std::vector<std::string>{"Info", "-", "About ...", "Open Manual ...",
                                                               "Check Version ...", "-", "Enable Tooltips", "-",
                                                               "GUI Scale"}));
  EXPECT_TRUE(info->GetMenu().GetItem(0)->GetIsTitle());
  // Index 6 is "Enable Tooltips", counting the title and separators.
  EXPECT_TRUE(info->GetMenu().IsItemChecked(6));  // tooltips are on
  EXPECT_EQ(info->GetMenu().GetItem(8)->GetSubmenu(), &info->GetScaleMenu());
  EXPECT_EQ(Texts(info->GetScaleMenu()),
            (std::vector<std::string>{"50%", "75%", "100%", "125%", "150%", "175%", "200%"}));
  // Only the current scale is checked: index 3 here.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(info->GetScaleMenu().IsItemChecked(i), i == 3);
  // The menu pops up over the control's own rectangle.
  EXPECT_EQ(host.gui->mLastMenuRECT, kInfoRECT);
}

TEST_F(InfoMenu, AClickClearsTheMouseDownFlagBeforeTheMenuOpens)
{
  // Starts true so that the check fails if the chooser is never called.
  bool downWhileShown = true;
  ClickChoosing([&](IPopupMenu*) {
    downWhileShown = host.gui->mMouseDown;
    return nullptr;
  });
  EXPECT_FALSE(downWhileShown);
  // Rebuilt at every opening: the same nine items, not eighteen.
  ClickChoosing(nullptr);
  // This is the second opening, and it still gives nine items, so the menu is rebuilt rather than
  // appended to.
  EXPECT_EQ(info->GetMenu().GetNItems(), 9);
}

TEST_F(InfoMenu, ChoosingAGUIScaleSetsItStraightAndStartsTheResize)
{
  ClickChoosing(TestGraphics::ChoosePath({"GUI Scale", "150%"}));
  // 150% is index (150 - 50) / 25 = 4. It is written as a plain value, while the pending GUI scale
  // becomes 150 / 100 = 1.5.
  EXPECT_EQ(host.Value(kGUIScale), 4.0);
  double scale = 0.0;
  EXPECT_TRUE(host.plug->GetPendingGUIScale(&scale));
  EXPECT_EQ(scale, 1.5);
  // No begin, value or end events reach the host for either parameter.
  EXPECT_TRUE(host.plug->mHostEvents.empty());
}

TEST_F(InfoMenu, EnableTooltipsSwitchesThemOffAndOnAgain)
{
  ClickChoosing(TestGraphics::ChoosePath({"Enable Tooltips"}));
  // Tooltips start on, so the first choice turns them to 0, and the plug-in's own flag follows.
  EXPECT_EQ(host.Value(kToggleTooltips), 0.0);
  EXPECT_EQ(host.plug->mToggleTooltips, 0);
  ClickChoosing(TestGraphics::ChoosePath({"Enable Tooltips"}));
  EXPECT_EQ(host.Value(kToggleTooltips), 1.0);
  EXPECT_TRUE(host.plug->mHostEvents.empty());
}

TEST_F(InfoMenu, OpensTheManualAndTheVersionPage)
{
  ClickChoosing(TestGraphics::ChoosePath({"Open Manual ..."}));
  ClickChoosing(TestGraphics::ChoosePath({"Check Version ..."}));
  // Choosing the title does nothing, so only two addresses are opened.
  ClickChoosing(TestGraphics::ChoosePath({"Info"}));
  EXPECT_EQ(host.gui->mOpenedURLs, (std::vector<std::string>{kManualURL, kVersionCheckURL}));
  EXPECT_TRUE(host.gui->mMessageBoxes.empty());
}

// The About box's lines for the running plug-in: everything but the build
// date is known here; the date is the compiler's "Mmm dd yyyy".
std::string ExpectedAbout(const char* channels, int latency)
{
  // The channel text and the latency change from test to test; the sample rate is the one set in
  // the About test.
  return std::string("Manufacturer: Corvelline\nPlugin name: Nubrik\nVersion: 3.2.5\nBuild date: DATE\n"
                     "Format: AU x64\nHost: Unknown\nChannels: ") +
         channels + "\nPlugin delay: " + std::to_string(latency) + " smp\nSample Rate: 44100.00 Hz\n";
}

// The text with the build date, when it has the compiler's form, replaced by
// "DATE".
std::string WithoutDate(const std::string& about)
{
  // If the key is absent, the text comes back unchanged.
  const std::string key = "Build date: ";
  const size_t at = about.find(key);
  if (at == std::string::npos)
    return about;
  const size_t from = at + key.size();
  // This takes up to 11 characters, fewer near the end of the text. The size check below rejects
  // those short cases before any index is read.
  const std::string date = about.substr(from, 11);
  // Reads date[i] without bounds. It is only reached after date.size() == 11 has passed, because
  // && stops at the first false.
  auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(date[i])) != 0; };
  // A day below ten is padded with a space, so position 4 may be a space or a digit. If the form
  // does not match, the text is returned unchanged and the comparison fails on the real date.
  const bool ok = date.size() == 11 && std::isupper(static_cast<unsigned char>(date[0])) &&
                  std::islower(static_cast<unsigned char>(date[1])) && std::islower(static_cast<unsigned char>(date[2])) &&
                  date[3] == ' ' && (date[4] == ' ' || digit(4)) && digit(5) && date[6] == ' ' && digit(7) &&
                  digit(8) && digit(9) && digit(10);
  return ok ? about.substr(0, from) + "DATE" + about.substr(from + 11) : about;
}

TEST_F(InfoMenu, TheAboutBoxShowsTheConnectedAndTheExistingChannels)
{
  RecordingNubrik& plug = *host.plug;
  plug.SetSampleRate(44100.0);
  // Four inputs and two outputs are connected, as all of those that exist. The About text writes
  // connected counts first, then existing counts in brackets.
  plug.SetInputChannelConnections(0, 4, true);
  plug.SetOutputChannelConnections(0, 2, true);
  ClickChoosing(TestGraphics::ChoosePath({"About ..."}));
  ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
  EXPECT_EQ(host.gui->mMessageBoxes[0].caption, "About");
  // A message box type of 0 is expected.
  EXPECT_EQ(host.gui->mMessageBoxes[0].type, 0);
  EXPECT_EQ(WithoutDate(host.gui->mMessageBoxes[0].text), ExpectedAbout("4-2 (4-2)", plug.GetLatency()));

  // Only the main pair comes in.
  plug.SetInputChannelConnections(2, 2, false);
  // The static text builder gives the same lines without opening the menu.
  EXPECT_EQ(WithoutDate(IMyHelpMenuTTScaleOS::AboutText(&plug).Get()),
            ExpectedAbout("2-2 (4-2)", plug.GetLatency()));
}

TEST(InfoMenuOptions, TheOptionalItemsActOnTheirParametersAndCommand)
{
  // The reset item acts on this index; it appears in the change list below.
  constexpr int kScaleReset = 150;
  TestGUIPlug plug;
  TestGraphics* gui = new TestGraphics(&plug, 200, 100);
  plug.AttachGraphics(gui);
  // Empty addresses and a -1 tooltip slot. The mode, scale-reset and bypass slots turn into the
  // oversampling submenu, the reset item and the tolerance switch.
  IMyHelpMenuTTScaleOS* info = new IMyHelpMenuTTScaleOS(&plug, IRECT(0, 0, 50, 20), "", "", -1,
                                                        TestGUIPlug::kMode, -1, kScaleReset, TestGUIPlug::kBypass);
  gui->AttachControl(info);

  auto choose = [&](std::vector<std::string> path) {
    gui->mChooseInMenu = TestGraphics::ChoosePath(std::move(path));
    Click(*gui, 5, 5);
  };
  choose({"Oversampling", "High"});
  EXPECT_EQ(Texts(info->GetMenu()),
            (std::vector<std::string>{"Info", "-", "About ...", "Open Manual ...", "Check Version ...", "-",
                                      "Enable EQ Component Tolerances", "-", "GUI Scale Reset", "-",
                                      "Oversampling"}));
  // "High" is item 2 of the mode's display texts.
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kMode)->Value(), 2.0);

  choose({"Enable EQ Component Tolerances"});
  // The switch moves the bypass parameter from 0 to 1.
  EXPECT_EQ(plug.GetParam(TestGUIPlug::kBypass)->Value(), 1.0);
  choose({"GUI Scale Reset"});
  choose({"Open Manual ..."});
  // The changes come in the order of the choices: mode, bypass, reset. Opening the manual adds
  // none.
  EXPECT_EQ(plug.mChanges, (std::vector<int>{TestGUIPlug::kMode, TestGUIPlug::kBypass, kScaleReset}));
  EXPECT_EQ(gui->mOpenedURLs, std::vector<std::string>{""});  // an empty address goes on as ""
  EXPECT_TRUE(plug.mInforms.empty());
}
}  // namespace
