/*
 * Tests the scripted answers to alerts, save and open panels and the colour picker. A test pushes
 * an answer, runs the modal call, and checks both the result and the history entry the script
 * records for each showing. An answer that does not fit what the dialog offers is recorded as
 * unmatched, and the call returns its cancel result. When no answer is queued, the showing is
 * recorded as unscripted.
 */
#include "CocoaTestKit.h"

#include "platform/cocoa/ColorPicker.h"
#include "platform/cocoa/NSOpenPanel.h"

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{
struct Buttons
{
  // A null title leaves that button off the alert.
  const char* alternate;
  const char* other;
};

// Shows an alert with a default button "Yes" unless null, and the given others.
CFOptionFlags Alert(const char* defaultTitle, Buttons b)
{
  // A null title is passed as null, so the alert shows no such button.
  CFStringRef d = defaultTitle ? CFStringCreateWithCString(nullptr, defaultTitle, kCFStringEncodingUTF8) : nullptr;
  CFStringRef a = b.alternate ? CFStringCreateWithCString(nullptr, b.alternate, kCFStringEncodingUTF8) : nullptr;
  CFStringRef o = b.other ? CFStringCreateWithCString(nullptr, b.other, kCFStringEncodingUTF8) : nullptr;
  // Seeded with 99 so that a response the call never set shows up as a mismatch.
  CFOptionFlags response = 99;
  EXPECT_EQ(CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr,
                                           CFSTR("About"), CFSTR("Text"), d, a, o, &response),
            0);
  // Only the strings created above are released; nulls are skipped.
  for (CFStringRef s : {d, a, o})
    if (s)
      CFRelease(s);
  return response;
}

}  // namespace

using Modal = CocoaTest;

TEST_F(Modal, AlertButtonsAnswerByTitleOrResponse)
{
  struct Case
  {
    const char* what;
    const char* defaultTitle;
    Buttons buttons;
    NubrikAlertAnswer answer;
    CFOptionFlags response;
    // matched says whether the answer named something the alert offered. With a null default
    // title, answering "OK" still matches the system's default button; asking for "Cancel" when
    // there is no such button is unmatched and gives the cancel response.
    bool matched;
  } cases[] = {
      {"yes", "Yes", {"No", nullptr}, NubrikAlertAnswer::Button("Yes"), kCFUserNotificationDefaultResponse, true},
      {"no", "Yes", {"No", nullptr}, NubrikAlertAnswer::Button("No"), kCFUserNotificationAlternateResponse, true},
      {"cancel", "Yes", {"No", "Cancel"}, NubrikAlertAnswer::Button("Cancel"), kCFUserNotificationOtherResponse, true},
      {"system default", nullptr, {"Cancel", nullptr}, NubrikAlertAnswer::Button("OK"), kCFUserNotificationDefaultResponse, true},
      {"missing button", "Yes", {"No", nullptr}, NubrikAlertAnswer::Button("Cancel"), kCFUserNotificationCancelResponse, false},
      {"by response", "Yes", {"No", nullptr}, NubrikAlertAnswer::Response(kCFUserNotificationAlternateResponse),
       kCFUserNotificationAlternateResponse, true},
  };
  for (const Case& c : cases)
  {
    // Cleared for each case, so the history holds only this showing.
    NubrikAlertScript().Clear();
    NubrikAlertScript().Push(c.answer);
    EXPECT_EQ(Alert(c.defaultTitle, c.buttons), c.response) << c.what;
    const auto shown = NubrikAlertScript().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].matched, c.matched) << c.what;
    EXPECT_EQ(shown[0].header, NSString("About"));
    EXPECT_EQ(shown[0].message, NSString("Text"));
    EXPECT_EQ(shown[0].flags, CFOptionFlags(kCFUserNotificationNoteAlertLevel));
  }
}

TEST_F(Modal, AnUnansweredAlertTakesTheDefaultButton)
{
  // With no answer pushed in this test, the alert takes its default "OK" button and is recorded as
  // unscripted.
  EXPECT_EQ(Alert(nullptr, {nullptr, nullptr}), CFOptionFlags(kCFUserNotificationDefaultResponse));
  const auto shown = NubrikAlertScript().History();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].scripted);
  EXPECT_EQ(shown[0].defaultButton, NSString("OK"));
  EXPECT_EQ(shown[0].alternateButton, NSString());
}

TEST_F(Modal, ASavePanelResolvesTheChosenNameInItsFolderAndAddsTheRequiredType)
{
  TempDir dir;
  // HOME points at the temporary folder, so "~" in the panel's start folder and in answers expands
  // there.
  ScopedEnv home("HOME", dir.Path().c_str());
  struct Case
  {
    const char* answer;
    bool allowsOther;
    std::string chosen;
  } cases[] = {
      {"preset", false, dir.Path() + "/Desktop/preset.nvx"},
      {"preset.NVX", false, dir.Path() + "/Desktop/preset.NVX"},
      {"preset.txt", false, dir.Path() + "/Desktop/preset.txt.nvx"},
      {"preset.txt", true, dir.Path() + "/Desktop/preset.txt"},
      {"~/elsewhere/a.nvx", false, dir.Path() + "/elsewhere/a.nvx"},
      {"/abs/b", false, "/abs/b.nvx"},
  };
  for (const Case& c : cases)
  {
    NubrikPanelScript().Clear();
    NubrikPanelScript().Push(NubrikPanelAnswer::Choose(c.answer));
    auto panel = NSSavePanel::savePanel();
    panel->setAllowedFileTypes({"nvx"});
    panel->setAllowsOtherFileTypes(c.allowsOther);
    ASSERT_EQ(panel->runModalForDirectory("~/Desktop", "start"), NSOKButton) << c.answer;
    EXPECT_EQ(panel->filename().utf8(), c.chosen) << c.answer;
    ASSERT_TRUE(panel->URL());
    EXPECT_EQ(panel->URL()->path().utf8(), c.chosen);
    const auto shown = NubrikPanelScript().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].open);
    EXPECT_EQ(shown[0].directory, NSString("~/Desktop"));
    EXPECT_EQ(shown[0].name, NSString("start"));
  }
}

TEST_F(Modal, AnOpenPanelOnlyTakesAnExistingFileOfAnAllowedType)
{
  TempDir dir;
  // Only this file exists and has the allowed type.
  const std::string preset = dir.Path() + "/a.nvx";
  WriteFile(preset, "x");
  WriteFile(dir.Path() + "/b.txt", "x");
  // A name in another encoding exists on this file system, but no panel of
  // the platform can show it.
  WriteFile(dir.Path() + "/caf\xE9.nvx", "x");
  std::filesystem::create_directory(dir.Path() + "/sub");
  struct Case
  {
    const char* answer;
    NSModalResponse result;
  } cases[] = {{"a.nvx", NSOKButton},       {"b.txt", NSCancelButton}, {"missing.nvx", NSCancelButton},
               {"sub", NSCancelButton},     {"caf\xE9.nvx", NSCancelButton}};
  for (const Case& c : cases)
  {
    NubrikPanelScript().Clear();
    NubrikPanelScript().Push(NubrikPanelAnswer::Choose(c.answer));
    auto panel = NSOpenPanel::openPanel();
    panel->setCanChooseFiles(true);
    panel->setCanChooseDirectories(false);
    panel->setResolvesAliases(true);
    panel->setAllowedFileTypes({"nvx"});
    EXPECT_EQ(panel->runModalForDirectory(NSString(dir.Path()), ""), c.result) << c.answer;
    const auto shown = NubrikPanelScript().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].open);
    EXPECT_EQ(shown[0].matched, c.result == NSOKButton) << c.answer;
    // After a cancel the filename is empty.
    EXPECT_EQ(panel->filename().utf8(), c.result == NSOKButton ? preset : std::string()) << c.answer;
  }
}

TEST_F(Modal, ASavePanelTakesUnicodeNamesButNoOtherBytes)
{
  TempDir dir;
  const struct
  {
    const char* answer;
    NSModalResponse result;
  } cases[] = {{"caf\xC3\xA9", NSOKButton}, {"caf\xE9", NSCancelButton}, {"\xC0\xAF", NSCancelButton}};
  for (const auto& c : cases)
  {
    NubrikPanelScript().Clear();
    NubrikPanelScript().Push(NubrikPanelAnswer::Choose(c.answer));
    auto panel = NSSavePanel::savePanel();
    EXPECT_EQ(panel->runModalForDirectory(NSString(dir.Path()), ""), c.result) << c.answer;
    const auto shown = NubrikPanelScript().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].matched, c.result == NSOKButton);
    EXPECT_EQ(panel->filename().utf8(), c.result == NSOKButton ? dir.Path() + "/" + c.answer : std::string());
  }
}

TEST_F(Modal, CancelledOrUnansweredPanelsChooseNothing)
{
  NubrikPanelScript().Push(NubrikPanelAnswer::Cancel());
  auto panel = NSSavePanel::savePanel();
  // The second run finds no answer queued, so it also cancels and is recorded as unscripted.
  EXPECT_EQ(panel->runModalForDirectory("/tmp", "x"), NSCancelButton);
  EXPECT_EQ(panel->runModalForDirectory("/tmp", "x"), NSCancelButton);
  // No URL is left after a cancel.
  EXPECT_FALSE(panel->URL());
  const auto shown = NubrikPanelScript().History();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].scripted);
  EXPECT_FALSE(shown[1].scripted);
}

TEST_F(Modal, TheColourPickerAnswersAsScripted)
{
  NubrikColorScript().Clear();
  // The first byte, 12, is the length of the text after it; the history records only the text.
  const unsigned char prompt[] = "\x0CSelect Color";
  const RGBColor start{0x1111, 0x2222, 0x3333};
  RGBColor out{};
  NubrikColorScript().Push(NubrikColorAnswer::Pick(RGBColor{0xFFFF, 0x8000, 0}));
  EXPECT_TRUE(GetColor(Point{-1, -1}, prompt, &start, &out));
  EXPECT_EQ(out.green, 0x8000);
  // The only queued answer was used by the first call, so this call returns false.
  EXPECT_FALSE(GetColor(Point{-1, -1}, prompt, &start, &out));
  const auto shown = NubrikColorScript().History();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].prompt, NSString("Select Color"));
  // The history keeps the start colour that was passed in.
  EXPECT_EQ(shown[0].start.blue, 0x3333);
}
