// What the editor asks the user: popup menus, text fields, alerts, panels,
// the colour picker, and what it opens with the workspace.
#include "MacTestKit.h"

#include "gui/EMessageBoxType.h"
#include "gui/IPopupMenu.h"
#include "platform/cocoa/NSMenu.h"
#include "tests/support/TempDir.h"

namespace
{
// A 400 x 300 editor with one recording control over all of it.
class Prompts : public MacTest
{
protected:
  void SetUp() override
  {
    MacTest::SetUp();
    MakeEditor(400, 300);
    mControl = Attach<EventControl>(IRECT(0, 0, 400, 300));
    mView = Show();
  }

  EventControl* mControl = nullptr;
  IGraphicsCocoa_vNubrik_au* mView = nullptr;
};

// Returns an empty default record when no menu has been shown, so callers can read its fields
// without checking.
NubrikMenuShown LastMenu()
{
  const auto shown = NubrikMenuScript().History();
  return shown.empty() ? NubrikMenuShown{} : shown.back();
}
}  // namespace

TEST_F(Prompts, MessageBoxButtonsAndResultsFollowTheType)
{
  struct Case
  {
    int type;
    NubrikAlertAnswer answer;
    const char* defaultButton;
    const char* alternateButton;
    const char* otherButton;
    int result;
  };
  // Each type fixes the buttons and the number returned for each answer; the OK-only type returns
  // 0 when the alert is cancelled rather than answered.
  const Case cases[] = {
      {4, NubrikAlertAnswer::Button("Yes"), "Yes", "No", "", 1},
      {4, NubrikAlertAnswer::Button("No"), "Yes", "No", "", 7},
      {3, NubrikAlertAnswer::Button("Cancel"), "Yes", "No", "Cancel", 2},
      {3, NubrikAlertAnswer::Button("No"), "Yes", "No", "Cancel", 7},
      {1, NubrikAlertAnswer::Button("OK"), "OK", "Cancel", "", 1},
      {1, NubrikAlertAnswer::Button("Cancel"), "OK", "Cancel", "", 7},
      {0, NubrikAlertAnswer::Button("OK"), "OK", "", "", 1},
      {0, NubrikAlertAnswer::Response(kCFUserNotificationCancelResponse), "OK", "", "", 0},
  };
  for (const Case& c : cases)
  {
    // Cleared before the answer is pushed, so History().at(0) is always this case's alert.
    NubrikAlertScript().Clear();
    NubrikAlertScript().Push(c.answer);
    EXPECT_EQ(mGraphics->ShowMessageBox("The text", "About", c.type), c.result) << c.type;
    // at(0) fails the test outright if no alert was shown.
    const NubrikAlertShown shown = NubrikAlertScript().History().at(0);
    EXPECT_EQ(shown.header, NSString("About"));
    EXPECT_EQ(shown.message, NSString("The text"));
    EXPECT_EQ(shown.flags, CFOptionFlags(kCFUserNotificationNoteAlertLevel));
    EXPECT_EQ(shown.timeout, 0.0);
    EXPECT_EQ(shown.defaultButton, NSString(c.defaultButton));
    EXPECT_EQ(shown.alternateButton, NSString(c.alternateButton));
    EXPECT_EQ(shown.otherButton, NSString(c.otherButton));
  }
}

TEST_F(Prompts, AnErrorBoxIsAStopAlertWithTheButtonsOfItsType)
{
  for (const int buttons : {int(kMessageBoxOK), int(kMessageBoxOKCancel)})
  {
    NubrikAlertScript().Clear();
    // The error bit is ORed into the button type; with no scripted answer pushed, the call still
    // returns 1.
    EXPECT_EQ(mGraphics->ShowMessageBox("It failed", "Save", buttons | kMessageBoxError), 1);
    const NubrikAlertShown shown = NubrikAlertScript().History().at(0);
    EXPECT_EQ(shown.flags, CFOptionFlags(kCFUserNotificationStopAlertLevel));
    EXPECT_EQ(shown.message, NSString("It failed"));
    // Only the OK/Cancel form has a second button.
    EXPECT_EQ(shown.alternateButton, NSString(buttons == kMessageBoxOKCancel ? "Cancel" : ""));
  }
}

// Two-digit prefixes number items from 01, and the separator takes a number too, so "Checked" is
// 03 and the chosen "Plain" is index 4.
TEST_F(Prompts, AMenuShowsItsItemsAsTheyAreAndReportsTheIndexSeparatorsCounted)
{
  IPopupMenu menu;
  menu.SetPrefix(IPopupMenu::kPrefixTwoDigits);
  menu.AddItem("Title", -1, IPopupMenuItem::kTitle);
  menu.AddSeparator();
  menu.AddItem("Checked", -1, IPopupMenuItem::kChecked);
  menu.AddItem("Off", -1, IPopupMenuItem::kDisabled);
  menu.AddItem("Plain");

  // Look at the platform menu while it is up, then choose "Plain".
  std::vector<std::string> seen;
  NubrikMenuScript().Push(NubrikMenuAnswer::Pick([&](NSMenu& m) {
    // Automatic enabling is off; otherwise the platform could re-enable the disabled "Off" item.
    EXPECT_FALSE(m.autoenablesItems());
    for (const auto& item : m.itemArray())
      seen.push_back(item->isSeparatorItem() ? std::string("---")
                                             : item->title().utf8() + (item->state() == NSOnState ? " on" : "") +
                                                   (item->isEnabled() ? "" : " off") +
                                                   (item->indentationLevel() ? " indented" : ""));
    return m.itemAtIndex(4);
  }));
  IRECT r(100, 50, 180, 70);
  // A choice in the top menu returns that same menu, with the index recorded in it.
  EXPECT_EQ(mGraphics->CreateIPopupMenu(&menu, &r), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 4);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"01: Title indented", "---", "03: Checked on", "04: Off off", "05: Plain"}));

  // At the rectangle's lower left corner 4 points lower, in the window: (100, 300 - 1 - 70 - 4).
  EXPECT_EQ(LastMenu().location.x, 100);
  EXPECT_EQ(LastMenu().location.y, 225);
  EXPECT_EQ(LastMenu().windowNumber, mWindow->windowNumber());
}

TEST_F(Prompts, AChoiceInASubmenuReturnsTheSubmenuWithItsIndex)
{
  IPopupMenu sub;
  sub.AddItem("a");
  sub.AddSeparator();
  sub.AddItem("b");
  IPopupMenu menu;
  menu.AddItem("first");
  menu.AddItem("more", &sub);
  IRECT r(10, 10, 20, 20);

  // Item 1 of the top menu opens the submenu, and index 2 there is "b", because the separator is
  // counted.
  NubrikMenuScript().Push(NubrikMenuAnswer::IndexPath({1, 2}));
  EXPECT_EQ(mGraphics->CreateIPopupMenu(&menu, &r), &sub);
  EXPECT_EQ(sub.GetChosenItemIdx(), 2);
  // The top menu records no choice when the pick was made in a submenu.
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);

  NubrikMenuScript().Push(NubrikMenuAnswer::TitlePath({"first"}));
  EXPECT_EQ(mGraphics->CreateIPopupMenu(&menu, &r), &menu);
  EXPECT_EQ(menu.GetChosenItemIdx(), 0);
}

TEST_F(Prompts, EveryPopupEndsWithAReleaseWithoutButtonsAtTheRectanglesTopLeft)
{
  IPopupMenu menu;
  menu.AddItem("one");
  IRECT r(30, 40, 90, 60);
  // The press that opens the menu; its release never comes.
  Mouse(NSLeftMouseDown, 35, 45);
  // Capture 0 is the recording control, the only control here.
  EXPECT_EQ(mGraphics->GetMouseCapture(), 0);
  for (const NubrikMenuAnswer& answer : {NubrikMenuAnswer::Cancel(), NubrikMenuAnswer::IndexPath({0})})
  {
    mControl->mEvents.clear();
    NubrikMenuScript().Push(answer);
    mGraphics->CreateIPopupMenu(&menu, &r);
    ASSERT_EQ(mControl->mEvents.size(), 1u);
    EXPECT_EQ(mControl->mEvents[0].what, "up");
    EXPECT_EQ(mControl->mEvents[0].x, 30);
    EXPECT_EQ(mControl->mEvents[0].y, 40);
    EXPECT_EQ(mControl->mEvents[0].mod, IMouseMod());
    EXPECT_EQ(mGraphics->GetMouseCapture(), -1);
    EXPECT_FALSE(mGraphics->mMouseDown);
  }
  // A dismissed menu chooses nothing.
  NubrikMenuScript().Push(NubrikMenuAnswer::Cancel());
  EXPECT_EQ(mGraphics->CreateIPopupMenu(&menu, &r), nullptr);

  // Without a view: no menu, but still the release.
  mGraphics->CloseWindow();
  mControl->mEvents.clear();
  const size_t shown = NubrikMenuScript().History().size();
  EXPECT_EQ(mGraphics->CreateIPopupMenu(&menu, &r), nullptr);
  // With no view, no menu is shown, yet the release is still sent.
  EXPECT_EQ(NubrikMenuScript().History().size(), shown);
  ASSERT_EQ(mControl->mEvents.size(), 1u);
  EXPECT_EQ(mControl->mEvents[0].what, "up");
}

TEST_F(Prompts, AListParameterIsChosenFromItsDisplayTextsThroughThePlatformMenu)
{
  auto* control = Attach<EventControl>(IRECT(200, 200, 260, 220), TestGUIPlug::kMode);
  // Prompts are turned on, so a right click opens the parameter's chooser.
  control->DisablePrompt(false);
  NubrikMenuScript().Push(NubrikMenuAnswer::TitlePath({"High"}));
  Mouse(NSRightMouseDown, 210, 205);
  EXPECT_EQ(LastMenu().titles, (std::vector<NSString>{"Low", "Mid", "High"}));
  // "High" is the third display text, so the list parameter is set to index 2.
  EXPECT_DOUBLE_EQ(mPlug.GetParam(TestGUIPlug::kMode)->Value(), 2.0);
}

// A value bar's prompt rectangle is 4 pixels high: the field grows about its
// middle to one line of its font, 1.3 x its size in whole points.
TEST_F(Prompts, AFieldLowerThanALineOfItsFontGrowsAboutItsMiddle)
{
  auto* control = Attach<EventControl>(IRECT(100, 100, 180, 120), TestGUIPlug::kFreq);
  // 0.9 x 10 gives the 9-point font.
  control->GetText()->mSize = 10;  // a 9-point font: 12 points a line
  // Only 4 high (109 to 113), lower than one 12-point line.
  IRECT r(102, 109, 178, 113);
  mGraphics->CreateTextEntry(control, control->GetText(), &r, "50", nullptr);
  NSTextField* field = mView->GetTextField();
  ASSERT_NE(field, nullptr);
  // (102, 109, 178, 113) is (102, 186, 77, 5) in the view, its middle at
  // 188.5: 12 points from floor(188.5 - 6) = 182.
  EXPECT_TRUE(NSEqualRects(field->frame(), NSMakeRect(102, 182, 77, 12)));
}

TEST_F(Prompts, ATypedNumberIsAppliedWhenTheFieldEnds)
{
  auto* control = Attach<EventControl>(IRECT(100, 100, 180, 120), TestGUIPlug::kFreq);
  control->DisablePrompt(false);
  control->GetText()->mAlign = IText::kAlignFar;
  control->GetText()->SetFont("Arial");
  control->GetText()->mSize = 15;
  // The right click opens the value field because prompts are enabled for this control.
  Mouse(NSRightMouseDown, 110, 105);
  NSTextField* field = mView->GetTextField();
  ASSERT_NE(field, nullptr);
  // A 40 x 16 box at the centre (140, 110): (120, 102, 160, 118), in the view.
  EXPECT_TRUE(NSEqualRects(field->frame(), NSMakeRect(120, 300 - 1 - 118, 41, 17)));
  EXPECT_EQ(field->stringValue(), NSString("1000"));
  EXPECT_EQ(field->font().fontName(), NSString("Arial"));
  EXPECT_EQ(field->font().pointSize(), 13.0);  // trunc(15 x 0.9)
  // Far alignment maps to right alignment.
  EXPECT_EQ(field->alignment(), NSTextAlignment(NSRightTextAlignment));
  EXPECT_FALSE(field->isBordered());
  EXPECT_EQ(field->focusRingType(), NSTextAlignment(NSFocusRingTypeNone));
  EXPECT_EQ(mWindow->firstResponder(), field);
  EXPECT_TRUE(field->isEditing());

  // A second request while one is open is ignored.
  IRECT other(0, 0, 10, 10);
  mGraphics->CreateTextEntry(control, control->GetText(), &other, "x", nullptr);
  EXPECT_EQ(mView->GetTextField(), field);

  // Typing over the old text.
  field->setStringValue("");
  // Returns the count of characters accepted; all 7 are kept.
  EXPECT_EQ(field->typeText("1.5 kHz"), 7u);
  EXPECT_EQ(field->stringValue(), NSString("1.5 kHz"));
  Key('\r');
  EXPECT_EQ(mView->GetTextField(), nullptr);
  EXPECT_EQ(mWindow->firstResponder(), mView);
  // Return ends the field and gives the view its keys back; "1.5 kHz" is read as 1500.
  EXPECT_DOUBLE_EQ(mPlug.GetParam(TestGUIPlug::kFreq)->Value(), 1500.0);
}

TEST_F(Prompts, TheFieldKeepsEveryCharacterTypedAndATextThatIsNoValueChangesNothing)
{
  const struct
  {
    int param;
    const char* typed;
  } cases[] = {
      {TestGUIPlug::kGain, "1,5k"},
      {TestGUIPlug::kGain, "5e3junk"},
      {TestGUIPlug::kMode, "1.5-k"},
      {-1, "any text!"},
  };
  for (const auto& c : cases)
  {
    // A fresh control for each case; a param of -1 means the field has no parameter.
    auto* control = Attach<EventControl>(IRECT(300, 10, 390, 30), c.param);
    IRECT r(300, 10, 390, 30);
    mGraphics->CreateTextEntry(control, control->GetText(), &r, "",
                               c.param >= 0 ? mPlug.GetParam(c.param) : nullptr);
    NSTextField* field = mView->GetTextField();
    ASSERT_NE(field, nullptr);
    // With no formatter, any character typed is kept as typed.
    EXPECT_EQ(field->formatter(), nullptr);
    field->typeText(c.typed);
    EXPECT_EQ(field->stringValue(), NSString(c.typed));
    // EndTextEntry closes the field without handing its text on, even when there is no parameter.
    mGraphics->EndTextEntry();
    EXPECT_EQ(mView->GetTextField(), nullptr);
    EXPECT_TRUE(control->mTexts.empty());
  }
  // Ended as the user ends it: the parameter keeps its value.
  auto* control = Attach<EventControl>(IRECT(300, 40, 390, 60), TestGUIPlug::kGain);
  IRECT r(300, 40, 390, 60);
  mGraphics->CreateTextEntry(control, control->GetText(), &r, "0.0", mPlug.GetParam(TestGUIPlug::kGain));
  mView->GetTextField()->typeText("1,5");
  Key('\r');
  EXPECT_EQ(mView->GetTextField(), nullptr);
  // "1,5" is no value, so ending with Return leaves the gain at 0.0.
  EXPECT_EQ(mPlug.GetParam(TestGUIPlug::kGain)->Value(), 0.0);
}

TEST_F(Prompts, AFieldWithoutAParameterHandsItsTextToTheControl)
{
  IRECT r(10, 10, 100, 30);
  mGraphics->CreateTextEntry(mControl, mControl->GetText(), &r, "old", nullptr);
  // The old text is selected: typing replaces it.
  mView->GetTextField()->typeText("new name");
  // Committing a field that has no parameter hands its text to the control.
  mView->GetTextField()->commitEditing();
  EXPECT_EQ(mControl->mTexts, std::vector<std::string>{"new name"});
  EXPECT_EQ(mView->GetTextField(), nullptr);
  // Nothing for a missing control.
  mGraphics->CreateTextEntry(nullptr, mControl->GetText(), &r, "x", nullptr);
  EXPECT_EQ(mView->GetTextField(), nullptr);
}

TEST_F(Prompts, FilePanelsStartInTheFolderGivenOrTheDesktopAndReportTheChoice)
{
  TempDir dir;
  WriteFile(dir.Path() + "/a.nvx", "x");

  // Opening: the folder given, the types allowed, a chosen file's folder back.
  WDL_String file("start"), folder(dir.Folder().c_str());
  NubrikPanelScript().Push(NubrikPanelAnswer::Choose("a.nvx"));
  // Types are split at spaces; the chosen file comes back as a full path, and its folder comes
  // back with a trailing slash.
  mGraphics->PromptForFile(&file, 0, &folder, "nvx xml");
  EXPECT_EQ(std::string(file.Get()), dir.Path() + "/a.nvx");
  EXPECT_EQ(std::string(folder.Get()), dir.Path() + "/");
  NubrikPanelShown shown = NubrikPanelScript().History().back();
  EXPECT_TRUE(shown.open);
  EXPECT_EQ(shown.name, NSString("start"));
  EXPECT_EQ(shown.allowedTypes, (std::vector<NSString>{"nvx", "xml"}));
  EXPECT_TRUE(shown.canChooseFiles);
  EXPECT_FALSE(shown.canChooseDirectories);
  EXPECT_TRUE(shown.resolvesAliases);

  // Saving from an empty folder: the desktop; the type is added.
  WDL_String empty;
  file.Set("preset");
  NubrikPanelScript().Push(NubrikPanelAnswer::Choose(NSString(dir.Path() + "/new")));
  // An empty folder starts the save panel on the desktop; the chosen name "new" gets ".nvx" added.
  mGraphics->PromptForFile(&file, 1, &empty, "nvx");
  EXPECT_EQ(std::string(file.Get()), dir.Path() + "/new.nvx");
  shown = NubrikPanelScript().History().back();
  EXPECT_FALSE(shown.open);
  EXPECT_EQ(shown.directory, NSString("~/Desktop"));
  EXPECT_FALSE(shown.allowsOtherTypes);

  // Cancelled: no file, the folder as set.
  WDL_String none;
  file.Set("kept?");
  NubrikPanelScript().Push(NubrikPanelAnswer::Cancel());
  mGraphics->PromptForFile(&file, 1, &none, "nvx");
  // A cancelled panel empties the file, and the empty folder is left set to the desktop path.
  EXPECT_STREQ(file.Get(), "");
  EXPECT_STREQ(none.Get(), "~/Desktop");

  // No window: no panel.
  mGraphics->CloseWindow();
  const size_t panels = NubrikPanelScript().History().size();
  file.Set("x");
  // With the window closed, no panel is shown and the file is still emptied.
  mGraphics->PromptForFile(&file, 0, &folder, "nvx");
  EXPECT_STREQ(file.Get(), "");
  EXPECT_EQ(NubrikPanelScript().History().size(), panels);
}

TEST_F(Prompts, TheColourPickerStartsFromTheColourAndScalesTheChoiceBack)
{
  IColor c(255, 255, 128, 0);
  // The picker works in 16-bit channels; the starting colour is scaled by 257 (128 x 257 = 32896),
  // and the result is scaled back as value x 255 / 65535 with truncation.
  NubrikColorScript().Push(NubrikColorAnswer::Pick(RGBColor{65535, 32768, 257}));
  EXPECT_TRUE(mGraphics->PromptForColor(&c));
  const NubrikColorShown shown = NubrikColorScript().History().back();
  EXPECT_EQ(shown.prompt, NSString("Select Color"));
  EXPECT_EQ(shown.start.red, 65535);
  EXPECT_EQ(shown.start.green, 128 * 257);
  EXPECT_EQ(shown.start.blue, 0);
  EXPECT_EQ(c.R, 255);
  EXPECT_EQ(c.G, 127);  // 32768 x 255 / 65535 = 127.5, truncated
  EXPECT_EQ(c.B, 1);

  NubrikColorScript().Push(NubrikColorAnswer::Cancel());
  // A cancelled pick returns false and leaves the colour unchanged.
  EXPECT_FALSE(mGraphics->PromptForColor(&c));
  EXPECT_EQ(c.G, 127);
}

TEST_F(Prompts, AddressesOpenThroughTheWorkspaceAndFailWhenNoneCanBeMade)
{
  TempDir dir;
  WriteFile(dir.Path() + "/manual.pdf", "x");
  struct Case
  {
    std::string url;
    bool result;
    std::string opened;  // "" when nothing reaches the workspace
  };
  // An address with a scheme passes through as is; an absolute path becomes a file address, which
  // is opened even if missing but then reports false; text that is neither, or is empty, never
  // reaches the workspace.
  const Case cases[] = {
      {"https://example.org/manual", true, "https://example.org/manual"},
      {dir.Path() + "/manual.pdf", true, "file://" + dir.Path() + "/manual.pdf"},
      {dir.Path() + "/missing.pdf", false, "file://" + dir.Path() + "/missing.pdf"},
      // Holds "http" but is no address: a failure, not a success.
      {"see http page", false, ""},
      {"", false, ""},
      // A shell would run this; the workspace only opens a file of that name.
      {"/tmp/x; touch /tmp/nubrik-owned", false, "file:///tmp/x;%20touch%20/tmp/nubrik-owned"},
  };
  for (const Case& c : cases)
  {
    NSWorkspace::sharedWorkspace()->clearOpenedURLs();
    EXPECT_EQ(mGraphics->OpenURL(c.url.c_str()), c.result) << c.url;
    const auto opened = NSWorkspace::sharedWorkspace()->openedURLs();
    if (c.opened.empty())
      EXPECT_TRUE(opened.empty()) << c.url;
    else
    {
      ASSERT_EQ(opened.size(), 1u) << c.url;
      EXPECT_EQ(opened[0].url, NSString(c.opened));
    }
  }
  // The file named in the last case was never created, so the string was opened as a file name and
  // not run as a command.
  EXPECT_FALSE(std::filesystem::exists("/tmp/nubrik-owned"));
  // A null address returns false.
  EXPECT_FALSE(mGraphics->OpenURL(nullptr));
}
