// Alerts on an X server: the editor's "The preset was not loaded" error box
// after a failed load, and the keys and the click that close an alert.
// The editor's headers before the kit's X11 ones.
#include "gui/EMessageBoxType.h"
#include "platform/x11/NubrikX11AlertState.h"
#include "tests/support/TempDir.h"

#include "X11ModalKit.h"

namespace
{
class X11Alert : public X11Modal
{
protected:
  static NubrikAlertShown LastAlert() { return NubrikAlertScript().History().back(); }
  // The default button: rightmost, the least wide for a short title.
  static std::pair<int, int> DefaultButton(const X11Seen& alert)
  {
    return {alert.x + NubrikX11AlertState::kWidth - NubrikX11AlertState::kMargin -
                NubrikX11AlertState::kButtonMinWidth / 2,
            alert.y + alert.height - NubrikX11AlertState::kMargin - NubrikX11AlertState::kButtonHeight / 2};
  }
};
}  // namespace

TEST_F(X11Alert, AFailedLoadShowsTheErrorBoxOverTheEditorAndOKClosesIt)
{
  TempDir dir;
  const std::string broken = dir.Path() + "/broken.nvx";
  WriteFile(broken, "not a preset");
  std::string title;
  AsUser([&](X11User& u) {
    u.ClickAt(205, 20);
    const X11Seen menu = u.WaitForPopups(1)[0];
    const auto [x, y] = X11User::RowCentre(menu, 0, 0);  // "Load Preset..."
    u.ClickAt(x, y);
    const X11Seen open = u.WaitForDialog();
    u.Input().Type(broken);
    u.Input().Tap(XK_Return);
    const X11Seen alert = u.WaitForDialog(open.window);
    title = u.Title(alert.window);
    const auto [ox, oy] = DefaultButton(alert);
    u.ClickAt(ox, oy);
    u.WaitForNoDialog();
  });
  const NubrikAlertShown shown = LastAlert();
  EXPECT_FALSE(shown.scripted);
  EXPECT_EQ(shown.message.utf8().rfind("The preset was not loaded: ", 0), 0u) << shown.message.utf8();
  EXPECT_EQ(title, shown.header.utf8());
  EXPECT_EQ(shown.response, CFOptionFlags(kCFUserNotificationDefaultResponse));
}

TEST_F(X11Alert, ReturnEscapeAndAClickOnOKCloseAnAlertWithItsDefaultResponse)
{
  enum class How
  {
    kReturn,
    kEscape,
    kClick,
  };
  for (const How how : {How::kReturn, How::kEscape, How::kClick})
  {
    int result = -1;
    AsUser(
        [&](X11User& u) {
          const X11Seen alert = u.WaitForDialog();
          if (how == How::kClick)
          {
            const auto [x, y] = DefaultButton(alert);
            u.ClickAt(x, y);
          }
          else
            u.Input().Tap(how == How::kReturn ? XK_Return : XK_Escape);
          u.WaitForNoDialog();
        },
        [&] { result = mEditor->Editor()->ShowMessageBox("It went wrong.", "Caption", kMessageBoxOK); });
    EXPECT_EQ(result, 1) << int(how);
    EXPECT_FALSE(LastAlert().scripted) << int(how);
  }
}
