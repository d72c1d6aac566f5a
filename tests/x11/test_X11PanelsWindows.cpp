// The editor's preset Save and Load on an X server: the preset bar's menu,
// then a dialog of our own where the user types a name or picks a file, and
// the preset written and read back through the real component.
// The editor's headers before the kit's X11 ones.
#include "platform/x11/NubrikX11FilePanelState.h"
#include "plugin/NubrikParams.h"
#include "tests/support/TempDir.h"

#include "X11ModalKit.h"

#include <sys/stat.h>

namespace
{
// The preset button at the bar's left, in the editor at 100 %.
constexpr int kPresetsX = 205;
constexpr int kPresetsY = 20;

bool Exists(const std::string& path)
{
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class X11Panels : public X11Modal
{
protected:
  // The first band's frequency, which a preset file carries.
  void SetFreq(double hz)
  {
    Plug()->GetParam(kFilter_Freq)->Set(hz);
    Plug()->OnParamChange(kFilter_Freq);
  }
  static NubrikPanelShown LastPanel() { return NubrikPanelScript().History().back(); }

  // The preset menu's item at row (separators above it), then the dialog
  // it opens, whose title must be title.
  static X11Seen OpenDialog(X11User& u, int row, int separators, const std::string& title)
  {
    u.ClickAt(kPresetsX, kPresetsY);
    const X11Seen menu = u.WaitForPopups(1)[0];
    const auto [x, y] = X11User::RowCentre(menu, row, separators);
    u.ClickAt(x, y);
    const X11Seen dialog = u.WaitForDialog();
    if (u.Title(dialog.window) != title)
      throw std::runtime_error("the dialog is titled " + u.Title(dialog.window));
    return dialog;
  }
  static void ClickIn(X11User& u, const X11Seen& dialog, const NubrikPixelRect& box)
  {
    u.ClickAt(dialog.x + box.x + box.width / 2, dialog.y + box.y + box.height / 2);
  }
};
}  // namespace

TEST_F(X11Panels, TheSaveDialogWritesThePresetAndTheLoadDialogReadsItBack)
{
  SetFreq(1234.0);
  AsUser([&](X11User& u) {
    OpenDialog(u, 3, 1, "Save");  // "Save Preset..."
    u.Input().Type("Minx");
    u.Input().Tap(XK_BackSpace);
    u.Input().Type("e");
    u.Input().Tap(XK_Return);
    u.WaitForNoDialog();
  });
  const NubrikPanelShown saved = LastPanel();
  EXPECT_FALSE(saved.scripted);
  EXPECT_FALSE(saved.open);
  const std::string path = saved.chosen.utf8();
  ASSERT_GT(path.size(), 10u);
  EXPECT_EQ(path.substr(path.size() - 9), "/Mine.nvx");
  EXPECT_TRUE(Exists(path));

  // The only file there: picked in the list, then opened with the button.
  SetFreq(777.0);
  NubrikPanelShown none{};
  none.open = true;
  const NubrikX11FilePanelState layout(none);
  NubrikPixelRect first = layout.ListBox();
  first.y += 1;
  first.height = NubrikX11FilePanelState::kRowHeight;
  AsUser([&](X11User& u) {
    const X11Seen dialog = OpenDialog(u, 0, 0, "Open");  // "Load Preset..."
    ClickIn(u, dialog, first);
    ClickIn(u, dialog, layout.OkBox());
    u.WaitForNoDialog();
  });
  const NubrikPanelShown loaded = LastPanel();
  EXPECT_TRUE(loaded.open);
  EXPECT_FALSE(loaded.scripted);
  EXPECT_EQ(loaded.chosen.utf8(), path);
  EXPECT_EQ(Value(kFilter_Freq), 1234.0);

  // Again by a double click on the file.
  SetFreq(555.0);
  AsUser([&](X11User& u) {
    const X11Seen dialog = OpenDialog(u, 0, 0, "Open");
    u.Input().MoveTo(dialog.x + first.x + 20, dialog.y + first.y + first.height / 2);
    u.Input().Click(Button1);
    u.Input().Click(Button1);
    u.WaitForNoDialog();
  });
  EXPECT_EQ(Value(kFilter_Freq), 1234.0);
}

TEST_F(X11Panels, CancelAndEscapeWriteNothing)
{
  enum class How
  {
    kCancelButton,
    kEscape,
  };
  for (const How how : {How::kCancelButton, How::kEscape})
  {
    NubrikPanelShown none{};
    const NubrikX11FilePanelState layout(none);
    AsUser([&](X11User& u) {
      const X11Seen dialog = OpenDialog(u, 3, 1, "Save");
      u.Input().Type("Unwanted");
      if (how == How::kEscape)
        u.Input().Tap(XK_Escape);
      else
        ClickIn(u, dialog, layout.CancelBox());
      u.WaitForNoDialog();
    });
    const NubrikPanelShown shown = LastPanel();
    EXPECT_EQ(shown.chosen, NSString("")) << int(how);
    EXPECT_FALSE(Exists(shown.directory.stringByExpandingTildeInPath().utf8() + "/Unwanted.nvx")) << int(how);
  }
}
