// Who answers a window's menus, panels and alerts: a scripted answer first,
// else the presenter registered for the window, else the headless default;
// what a presenter answers goes the scripted answer's way.
#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/NSMenu.h"
#include "platform/cocoa/NSOpenPanel.h"
#include "platform/cocoa/NSWindow.h"
#include "platform/cocoa/NubrikModalPresenter.h"
#include "platform/cocoa/NubrikModalPresenters.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Answers as set and remembers which window each question was for.
class FakePresenter : public NubrikModalPresenter
{
public:
  // The count is of the top menu's items, outer and more, so a pop-up records "menu 2"; the point
  // is ignored.
  NubrikMenuAnswer PopUpMenu(const NSMenu& menu, NSInteger windowNumber, NSPoint) override
  {
    asked.push_back("menu " + std::to_string(menu.numberOfItems()) + " @" + std::to_string(windowNumber));
    return menuAnswer;
  }
  // Records the panel's directory, which lets a test see which folder the panel was shown in.
  NubrikPanelAnswer RunSavePanel(NSInteger windowNumber, const NubrikPanelShown& shown) override
  {
    asked.push_back("save " + shown.directory.utf8() + " @" + std::to_string(windowNumber));
    return panelAnswer;
  }
  NubrikPanelAnswer RunOpenPanel(NSInteger windowNumber, const NubrikPanelShown&) override
  {
    asked.push_back("open @" + std::to_string(windowNumber));
    return panelAnswer;
  }
  NubrikAlertAnswer DisplayAlert(NSInteger windowNumber, const NubrikAlertShown& shown) override
  {
    asked.push_back("alert " + shown.message.utf8() + " @" + std::to_string(windowNumber));
    return alertAnswer;
  }

  NubrikMenuAnswer menuAnswer;
  NubrikPanelAnswer panelAnswer;
  // Starts as the default response, so an alert reaching this presenter before a test sets an
  // answer gets the default button.
  NubrikAlertAnswer alertAnswer = NubrikAlertAnswer::Response(kCFUserNotificationDefaultResponse);
  std::vector<std::string> asked;
};

class ModalPresenters : public ::testing::Test
{
protected:
  // The menu tree is outer at index 0 and more at index 1, whose submenu holds inner at index 0,
  // so index path {1, 0} reaches inner and {1} reaches the more item itself.
  void SetUp() override
  {
    ResetHeadlessDisplay();
    // Making this window key here sends panels and alerts to it unless a test makes the other
    // window key.
    mWindow->makeKeyAndOrderFront();
    mSub->setAutoenablesItems(false);
    mSub->addItemWithTitle("inner", Record(), NSString());
    mMenu.setAutoenablesItems(false);
    mMenu.addItemWithTitle("outer", Record(), NSString());
    mMenu.setSubmenu(mSub, mMenu.addItemWithTitle("more", nullptr, NSString()));
  }
  void TearDown() override
  {
    // Tests register on either window, so both are unregistered; each call names the presenter as
    // well as the window number.
    NubrikModalPresenters::Shared().Unregister(Number(), &mPresenter);
    NubrikModalPresenters::Shared().Unregister(mOther->windowNumber(), &mPresenter);
  }

  // Each chosen item appends its title to mChosen, which is how tests see what a menu answer
  // chose.
  NSMenuItem::Action Record()
  {
    return [this](NSMenuItem* item) { mChosen.push_back(item->title().utf8()); };
  }
  NSInteger Number() const { return mWindow->windowNumber(); }
  std::string At(NSInteger n) const { return " @" + std::to_string(n); }
  void PopUp(NSInteger windowNumber)
  {
    // The event carries the window number, and that number decides which window's presenter is
    // asked.
    NSMenu::popUpContextMenu(&mMenu, NSEvent::otherEventWithType(NSApplicationDefined, NSMakePoint(1, 2), 0, windowNumber),
                             nullptr);
  }
  CFOptionFlags Alert()
  {
    // 99 is no real response, so an alert that never writes the response shows up as 99.
    CFOptionFlags response = 99;
    const CFStringRef message = CFStringCreateWithCString(kCFAllocatorDefault, "m", kCFStringEncodingUTF8);
    const CFStringRef cancel = CFStringCreateWithCString(kCFAllocatorDefault, "Cancel", kCFStringEncodingUTF8);
    // Message "m" with Cancel as the alternate button and no title given for the default button.
    CFUserNotificationDisplayAlert(0, 0, nullptr, nullptr, nullptr, nullptr, message, nullptr, cancel, nullptr,
                                   &response);
    CFRelease(message);
    CFRelease(cancel);
    return response;
  }

  // Both windows have the same frame and style; only their window numbers tell them apart.
  std::unique_ptr<NSWindow> mWindow =
      std::make_unique<NSWindow>(NSMakeRect(0, 0, 100, 100), NSTitledWindowMask, NSBackingStoreBuffered, false);
  std::unique_ptr<NSWindow> mOther =
      std::make_unique<NSWindow>(NSMakeRect(0, 0, 100, 100), NSTitledWindowMask, NSBackingStoreBuffered, false);
  NSMenu mMenu;
  std::shared_ptr<NSMenu> mSub = std::make_shared<NSMenu>();
  std::vector<std::string> mChosen;
  FakePresenter mPresenter;
};
}  // namespace

TEST_F(ModalPresenters, AMenuGoesToItsWindowsPresenterAndItsIndexPathChoosesAsAScriptedOneWould)
{
  // Registered only for mWindow, so the pop-up on mOther below finds no presenter.
  NubrikModalPresenters::Shared().Register(Number(), &mPresenter);
  mPresenter.menuAnswer = NubrikMenuAnswer::IndexPath({1, 0});
  PopUp(Number());
  EXPECT_EQ(mPresenter.asked, std::vector<std::string>{"menu 2" + At(Number())});
  EXPECT_EQ(mChosen, std::vector<std::string>{"inner"});
  // The history's last entry shows a presenter's answer recorded like a scripted one: not
  // scripted, yet matched, with the chosen path kept.
  NubrikMenuShown shown = NubrikMenuScript().History().back();
  EXPECT_FALSE(shown.scripted);
  EXPECT_TRUE(shown.matched);
  EXPECT_EQ(shown.chosen, (std::vector<int>{1, 0}));

  // A path to the submenu's own item chooses nothing, as scripted.
  mPresenter.menuAnswer = NubrikMenuAnswer::IndexPath({1});
  // mChosen stays at one because the more item holds a submenu and has no action, so the path
  // matches nothing.
  PopUp(Number());
  EXPECT_EQ(mChosen.size(), 1u);
  EXPECT_FALSE(NubrikMenuScript().History().back().matched);

  // Another window's menu, which has no presenter, is dismissed.
  PopUp(mOther->windowNumber());
  // Two entries: the presenter was asked for both pop-ups on mWindow but not for the one on
  // mOther.
  EXPECT_EQ(mPresenter.asked.size(), 2u);
  EXPECT_TRUE(NubrikMenuScript().History().back().chosen.empty());
}

TEST_F(ModalPresenters, AScriptedAnswerGoesFirstAndAnUnregisteredPresenterIsNotAsked)
{
  NubrikModalPresenters::Shared().Register(Number(), &mPresenter);
  // One answer per script, taken in turn by the pop-up, the save panel and the alert, each before
  // the registered presenter could be asked.
  NubrikMenuScript().Push(NubrikMenuAnswer::IndexPath({0}));
  NubrikPanelScript().Push(NubrikPanelAnswer::Cancel());
  NubrikAlertScript().Push(NubrikAlertAnswer::Button("Cancel"));
  PopUp(Number());
  EXPECT_EQ(NSSavePanel::savePanel()->runModalForDirectory("/tmp", ""), NSCancelButton);
  // The scripted button title matches the alert's Cancel button, which is its alternate one, so
  // the alternate response comes back.
  EXPECT_EQ(Alert(), CFOptionFlags(kCFUserNotificationAlternateResponse));
  EXPECT_EQ(mChosen, std::vector<std::string>{"outer"});
  EXPECT_TRUE(mPresenter.asked.empty());

  // With the presenter gone, the answers set below would differ from the headless default, so the
  // checks show that the presenter is not consulted.
  NubrikModalPresenters::Shared().Unregister(Number(), &mPresenter);
  mPresenter.menuAnswer = NubrikMenuAnswer::IndexPath({0});
  mPresenter.alertAnswer = NubrikAlertAnswer::Response(kCFUserNotificationAlternateResponse);
  PopUp(Number());
  // Headless: nothing chosen, the panel cancelled, the default button.
  EXPECT_EQ(NSSavePanel::savePanel()->runModalForDirectory("/tmp", ""), NSCancelButton);
  // The default response, not the alternate one the presenter still holds.
  EXPECT_EQ(Alert(), CFOptionFlags(kCFUserNotificationDefaultResponse));
  EXPECT_EQ(mChosen.size(), 1u);
  EXPECT_TRUE(mPresenter.asked.empty());
}

TEST_F(ModalPresenters, PanelsAndAlertsGoToTheKeyWindowsPresenterAndItsPathIsTakenAsAScriptedOne)
{
  TempDir dir;
  // Registered for both windows; making mOther key moves panels and alerts to it, as the window
  // numbers in asked show.
  NubrikModalPresenters::Shared().Register(mOther->windowNumber(), &mPresenter);
  NubrikModalPresenters::Shared().Register(Number(), &mPresenter);
  mOther->makeKeyAndOrderFront();
  // A bare name: in the panel's folder, the type added.
  mPresenter.panelAnswer = NubrikPanelAnswer::Choose("Mine");
  const auto save = NSSavePanel::savePanel();
  save->setAllowedFileTypes({"nvx"});
  // With nvx the only allowed type, the bare name gets .nvx appended in the expected filename.
  save->setAllowsOtherFileTypes(false);
  EXPECT_EQ(save->runModalForDirectory(NSString(dir.Path()), ""), NSOKButton);
  EXPECT_EQ(save->filename().utf8(), dir.Path() + "/Mine.nvx");
  mPresenter.alertAnswer = NubrikAlertAnswer::Response(kCFUserNotificationAlternateResponse);
  EXPECT_EQ(Alert(), CFOptionFlags(kCFUserNotificationAlternateResponse));
  EXPECT_EQ(mPresenter.asked, (std::vector<std::string>{"save " + dir.Path() + At(mOther->windowNumber()),
                                                        "alert m" + At(mOther->windowNumber())}));
  const NubrikAlertShown alert = NubrikAlertScript().History().back();
  // A presenter's alert answer is recorded as not scripted.
  EXPECT_FALSE(alert.scripted);

  // An open panel takes only a file that is there.
  mPresenter.panelAnswer = NubrikPanelAnswer::Choose("missing.nvx");
  // No missing.nvx exists in the fresh folder, so the panel cancels and its history entry is
  // unmatched, although the presenter was asked.
  EXPECT_EQ(NSOpenPanel::openPanel()->runModalForDirectory(NSString(dir.Path()), ""), NSCancelButton);
  EXPECT_EQ(mPresenter.asked.back(), "open" + At(mOther->windowNumber()));
  EXPECT_FALSE(NubrikPanelScript().History().back().matched);
}
