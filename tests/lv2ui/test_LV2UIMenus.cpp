// The editor's menus and file dialogs from inside the LV2 UI: windows of
// their own on the X server while the host's idle call waits in their loop;
// a choice reaches the plug-in and the host's ports, a click elsewhere
// dismisses, and the preset bar's Save and Load dialogs write and read a
// .nvx file.
#include "platform/x11/NubrikX11FilePanelState.h"
#include "platform/x11/NubrikX11MenuLayout.h"

#include "LV2UISuite.h"

#include <filesystem>

namespace
{
using namespace lv2uitest;

// The centre of row `row` of a menu, `separators` of the rows above it
// separators.
std::pair<int, int> RowCentre(const Seen& menu, int row, int separators)
{
  const int y = menu.y + NubrikX11MenuLayout::kPadding + (row - separators) * NubrikX11MenuLayout::kRowHeight +
                separators * NubrikX11MenuLayout::kSeparatorHeight + NubrikX11MenuLayout::kRowHeight / 2;
  return {menu.x + menu.width / 2, y};
}

// A menu is a popup taller than a tooltip, which may show beside it.
constexpr int kMenuHeight = 60;

Seen WaitForMenu(Display* d)
{
  Seen menu{};
  WaitFor("a menu", [&] {
    for (const Seen& p : MappedWindows(d, XWindowKind::kPopup))
      if (p.height > kMenuHeight)
        return menu = p, true;
    return false;
  });
  return menu;
}

void WaitForNoMenu(Display* d)
{
  WaitFor("no menu", [&] {
    for (const Seen& p : MappedWindows(d, XWindowKind::kPopup))
      if (p.height > kMenuHeight)
        return false;
    return true;
  });
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }

// Among the user's steps: a click of `button` at (x, y) pops up a menu, in
// which the user clicks row `row` (`separators` of the rows above it
// separators).
void ChooseRow(XTestInput& u, Display* d, int x, int y, unsigned button, int row, int separators)
{
  u.MoveTo(x, y);
  Pause();
  u.Click(button);
  const Seen menu = WaitForMenu(d);
  const auto [mx, my] = RowCentre(menu, row, separators);
  Pause();
  u.MoveTo(mx, my);
  Pause();
  u.Click(Button1);
}

class LV2UIMenus : public LV2UITest
{
protected:
  // Where band 2's handle is in the scope, found from the pixels: the only
  // thing a port event moving the band's (flat, off) frequency changes
  // there is its handle.
  static std::pair<int, int> BandHandle(Rig& rig, const Control& scope)
  {
    const lv2uihost::Picture a = rig.Grab();
    rig.UI().PortEvent(rig.Port("Freq 2"), 2000.0f);
    rig.Ticks(3);
    const lv2uihost::Picture b = rig.Grab();
    std::vector<std::pair<int, int>> changed;
    for (int y = scope.top; y < scope.bottom; ++y)
      for (int x = scope.left; x < scope.right; ++x)
        if (a.At(x, y) != b.At(x, y))
          changed.push_back({x, y});
    if (changed.empty())
      throw std::runtime_error("the handle did not move");
    // Two spots, the new one on the right.
    double mean = 0;
    for (const auto& p : changed)
      mean += p.first;
    mean /= double(changed.size());
    long sx = 0, sy = 0, n = 0;
    for (const auto& p : changed)
      if (p.first > mean)
        sx += p.first, sy += p.second, ++n;
    return {int(sx / n), int(sy / n)};
  }
};

TEST_F(LV2UIMenus, ARightClickOnABandHandleOpensTheBandMenuWhoseItemsApplyAndAClickOutsideDismisses)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  // As hosts tell a UI that has just opened: what the host's ports hold.
  rig.UI().SendAllControls();
  rig.Ticks(3);
  const Control scope = FindControl(ControlMap(kFull), "", "IScope");
  const auto [hx, hy] = BandHandle(rig, scope);
  const auto [x, y] = rig.OnScreen(hx, hy);
  const auto [ox, oy] = rig.OnScreen(scope.left + 5, scope.bottom - 5);
  Display* d = rig.HostWindow().XDisplay();
  ASSERT_EQ(rig.Value("Solo 2"), 0.0f);

  // Dismissed by a click outside it: nothing changes.
  rig.UI().ClearRecords();
  AsUser(rig, [&](XTestInput& u) {
    u.MoveTo(x, y);
    Pause();
    u.Click(Button3);
    const Seen menu = WaitForMenu(d);
    if (menu.width < 50 || menu.height < 200)
      throw std::runtime_error("the band menu is too small");
    Pause();
    u.MoveTo(ox, oy);
    Pause();
    u.Click(Button1);
    WaitForNoMenu(d);
  });
  rig.Ticks(2);
  EXPECT_TRUE(rig.UI().Writes().empty());
  EXPECT_EQ(rig.Value("Solo 2"), 0.0f);

  // "Solo": row 12, three separators above it.
  const auto menuSolo = [&] {
    AsUser(rig, [&](XTestInput& u) {
      ChooseRow(u, d, x, y, Button3, 12, 3);
      WaitForNoMenu(d);
    });
    rig.Ticks(3);
  };
  const uint32_t solo = rig.Port("Solo 2");
  menuSolo();
  EXPECT_EQ(rig.Value("Solo 2"), 1.0f);
  bool written = false;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    written |= w.port == solo && w.value == 2.0f;
  EXPECT_TRUE(written) << "the choice did not reach the host's solo port as band 2";
  rig.Ticks(5);
  EXPECT_EQ(rig.Value("Solo 2"), 1.0f);

  // The host solos band 4; the menu's "Solo" of band 2 then leaves band 4's
  // solo on in the editor. One band stays soloed, band 2, as the host's port
  // shows.
  rig.UI().PortEvent(solo, 4.0f);
  rig.Ticks(3);
  ASSERT_EQ(rig.Value("Solo 4"), 1.0f);
  ASSERT_EQ(rig.Value("Solo 2"), 0.0f);
  rig.UI().ClearRecords();
  menuSolo();
  std::vector<float> sent;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    if (w.port == solo)
      sent.push_back(w.value);
  EXPECT_EQ(sent, std::vector<float>{2.0f}) << "the host's solo port told of another band";
  rig.Ticks(5);
  for (int b = 1; b <= 6; ++b)
    EXPECT_EQ(rig.Value("Solo " + std::to_string(b)), b == 2 ? 1.0f : 0.0f) << "band " << b;
  EXPECT_EQ(rig.Plugin().Control(solo), 2.0f) << "the host's solo port";
}

// The Info button at the bar's right, at 100 %.
constexpr int kInfoX = 1014;
constexpr int kInfoY = 38;

// The Info menu's switches set their parameter without telling any listener:
// the UI sends the host what changed once the menu is gone, and run() keeps
// it when the host brings the value back through the port.
TEST_F(LV2UIMenus, TheInfoMenusTooltipsSwitchReachesTheHostsPortAndStays)
{
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  // As hosts tell a UI that has just opened: what the host's ports hold.
  rig.UI().SendAllControls();
  rig.Ticks(3);
  const uint32_t tooltips = rig.Port("Toggle Tooltips");
  ASSERT_EQ(rig.Value("Toggle Tooltips"), 1.0f);
  ASSERT_EQ(rig.Plugin().Control(tooltips), 1.0f);
  const auto [ix, iy] = rig.OnScreen(kInfoX, kInfoY);
  Display* d = rig.HostWindow().XDisplay();

  rig.UI().ClearRecords();
  AsUser(rig, [&](XTestInput& u) {
    // From elsewhere, so that the press lands on a button the pointer entered.
    u.MoveTo(ix - 40, iy + 200);
    Pause();
    // "Enable Tooltips": row 6, below the title, About, Manual and Version
    // rows, two separators above it.
    ChooseRow(u, d, ix, iy, Button1, 6, 2);
    WaitForNoMenu(d);
  });
  rig.Ticks(3);
  ASSERT_EQ(rig.Value("Toggle Tooltips"), 0.0f) << "the menu did not switch the tooltips off";
  std::vector<float> sent;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    if (w.port == tooltips)
      sent.push_back(w.value);
  EXPECT_EQ(sent, std::vector<float>{0.0f}) << "the host's port did not hear of the switch";
  EXPECT_EQ(rig.Plugin().Control(tooltips), 0.0f) << "the host's port";
  // Blocks with the host's port as it now is: the switch stays.
  rig.Ticks(5);
  EXPECT_EQ(rig.Value("Toggle Tooltips"), 0.0f);
  EXPECT_EQ(rig.Plugin().Control(tooltips), 0.0f);
}

// The preset button at the bar's left, at 100 %.
constexpr int kPresetsX = 205;
constexpr int kPresetsY = 20;

void SaveAndLoad(bool load)
{
  namespace fs = std::filesystem;
  Rig rig(kFull);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  rig.Ticks(3);
  Display* d = rig.HostWindow().XDisplay();
  const uint32_t freq = rig.Port("Freq 1");
  rig.UI().PortEvent(freq, 1234.0f);
  rig.Ticks(2);
  ASSERT_EQ(rig.Value("Freq 1"), 1234.0f);
  const auto [px, py] = rig.OnScreen(kPresetsX, kPresetsY);
  const auto openDialog = [&](XTestInput& u, int row, int separators) {
    // From elsewhere, so that the press lands on a button the pointer entered.
    u.MoveTo(px + 40, py + 200);
    Pause();
    u.MoveTo(px, py);
    Pause();
    u.Click(Button1);
    Seen menu{};
    try
    {
      menu = WaitForMenu(d);
    }
    catch (const std::exception& e)
    {
      throw std::runtime_error(std::string(e.what()) + " (preset menu, for row " + std::to_string(row) + ")");
    }
    const auto [mx, my] = RowCentre(menu, row, separators);
    Pause();
    u.MoveTo(mx, my);
    Pause();
    u.Click(Button1);
    // Once it has the keyboard: what the user types goes to it.
    Seen dialog{};
    WaitFor("a focused dialog", [&] {
      const std::vector<Seen> dialogs = MappedWindows(d, XWindowKind::kDialog);
      if (dialogs.size() != 1)
        return false;
      dialog = dialogs[0];
      Window focus = 0;
      int revert = 0;
      XGetInputFocus(d, &focus, &revert);
      return focus == dialog.window;
    });
    return dialog;
  };

  AsUser(rig, [&](XTestInput& u) {
    openDialog(u, 3, 1);  // "Save Preset..."
    u.Type("Mine");
    u.Tap(XK_Return);
    WaitFor("no dialog", [&] { return MappedWindows(d, XWindowKind::kDialog).empty(); });
  });
  std::vector<fs::path> saved;
  for (const auto& e : fs::recursive_directory_iterator(gIsolatedDataHome.Path()))
    if (e.path().extension() == ".nvx")
      saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u) << "not one .nvx under " << gIsolatedDataHome.Path();
  EXPECT_EQ(saved[0].filename(), "Mine.nvx");
  EXPECT_GT(fs::file_size(saved[0]), 0u);
  if (!load)
  {
    fs::remove(saved[0]);
    return;
  }

  rig.UI().PortEvent(freq, 777.0f);
  rig.Ticks(2);
  ASSERT_EQ(rig.Value("Freq 1"), 777.0f);
  rig.UI().ClearRecords();
  NubrikPanelShown none{};
  none.open = true;
  const NubrikX11FilePanelState layout(none);
  NubrikPixelRect first = layout.ListBox();
  first.y += 1;
  first.height = NubrikX11FilePanelState::kRowHeight;
  const NubrikPixelRect ok = layout.OkBox();
  AsUser(rig, [&](XTestInput& u) {
    const Seen dialog = openDialog(u, 0, 0);  // "Load Preset..."
    u.MoveTo(dialog.x + first.x + first.width / 2, dialog.y + first.y + first.height / 2);
    Pause();
    u.Click(Button1);
    Pause();
    u.MoveTo(dialog.x + ok.x + ok.width / 2, dialog.y + ok.y + ok.height / 2);
    Pause();
    u.Click(Button1);
    WaitFor("no dialog", [&] { return MappedWindows(d, XWindowKind::kDialog).empty(); });
  });
  rig.Ticks(3);
  EXPECT_EQ(rig.Value("Freq 1"), 1234.0f);
  // The host hears of the loaded value, and its ports keep it.
  bool written = false;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    written |= w.port == freq && w.value == 1234.0f;
  EXPECT_TRUE(written) << "the loaded value did not reach the host's port";
  EXPECT_EQ(rig.Plugin().Control(freq), 1234.0f);
  rig.Ticks(5);
  EXPECT_EQ(rig.Value("Freq 1"), 1234.0f);
  fs::remove(saved[0]);
}

TEST_F(LV2UIMenus, TheSaveDialogWritesANvx) { SaveAndLoad(false); }

// The preset button is clicked again soon after the Save dialog's clicks:
// that click opens the menu again, not a double click.
TEST_F(LV2UIMenus, TheLoadDialogReadsTheSavedNvxBackAndTheHostsPortsHearOfIt) { SaveAndLoad(true); }
}  // namespace

namespace
{
// A preset file the editor loads tells its host only that the preset changed
// (no event per parameter): the UI sends the host every value that differs
// from its port's, and run() keeps them. The editor's own load is called on
// the plug-in the UI shows (the code the Load dialog runs), so that only the
// host's side is under test here.
TEST_F(LV2UIMenus, APresetFileLoadedInTheEditorReachesTheHostsPorts)
{
  Rig rig(kFull);
  const uint32_t freq = rig.Port("Freq 1");
  const uint32_t makeup = rig.Port("Makeup 3");
  rig.UI().PortEvent(freq, 1234.0f);
  rig.UI().PortEvent(makeup, -4.5f);
  rig.Ticks(2);
  ASSERT_EQ(rig.Value("Freq 1"), 1234.0f);

  IPlugBase* plug = &PlugOf(rig.Plugin());
  const std::string file = (std::filesystem::path(gIsolatedDataHome.Path()) / "Loaded.nvx").string();
  ASSERT_TRUE(plug->SaveProgramAsFXP(file.c_str()));

  rig.UI().PortEvent(freq, 777.0f);
  rig.UI().PortEvent(makeup, 2.0f);
  rig.Ticks(2);
  ASSERT_EQ(rig.Value("Freq 1"), 777.0f);
  rig.UI().ClearRecords();
  ASSERT_TRUE(plug->LoadProgramFromFXP(file.c_str(), false));
  rig.Ticks(2);

  std::map<uint32_t, float> last;
  for (const lv2uihost::Write& w : rig.UI().Writes())
    last[w.port] = w.value;
  EXPECT_EQ(last[freq], 1234.0f);
  EXPECT_EQ(last[makeup], -4.5f);
  EXPECT_EQ(rig.Plugin().Control(freq), 1234.0f);
  rig.Ticks(5);
  EXPECT_EQ(rig.Value("Freq 1"), 1234.0f);
  EXPECT_EQ(rig.Value("Makeup 3"), -4.5f);
  std::filesystem::remove(file);
}
}  // namespace
