// The preset bar on a real Nubrik, with real files in a temporary folder:
// the menu, the listing of the user's files, saving, loading, "Reset to
// Default", the arrows over the built-in presets, and the elided name.
#include "editor/IExtPresetMenuNew1.h"

#include "framework/PresetXMLTree.h"
#include "gui/EMessageBoxType.h"
#include "gui/IGraphics.h"
#include "gui/IPopupMenu.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikParams.h"
#include "tests/framework/PresetTestPlug.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/OddFiles.h"
#include "tests/support/PresetBarHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;
using HostEvent = RecordingNubrik::HostEvent;
namespace fs = std::filesystem;

using namespace PresetBarLayout;

// Band b's field (kFilter_Active .. kFilter_ExtSC).
constexpr int Band(int b, int field)
{
  // Bands sit in consecutive blocks of FILTER_PARAM parameters, so band 2's field f has index f +
  // 2 * FILTER_PARAM.
  return field + b * FILTER_PARAM;
}

std::vector<std::string> Texts(const IPopupMenu& m)
{
  // Separators are written as "-", so a whole menu compares as one vector of strings.
  std::vector<std::string> t;
  for (int i = 0; i < m.GetNItems(); ++i)
    t.push_back(m.GetItem(i)->GetIsSeparator() ? "-" : m.GetItemText(i));
  return t;
}

std::set<std::string> FilesIn(const std::string& folder)
{
  std::set<std::string> names;
  // directory_iterator yields entries in no set order; a set makes the comparison independent of
  // it. The iterator throws if the folder does not exist.
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

class PresetBar : public ::testing::Test
{
protected:
  PresetBar()
  {
    // The bar gets the temporary folder as its user folder; the event log is cleared afterwards so
    // each test sees only its own effects.
    bar = AttachPresetBar(*host.plug, *host.gui, dir.Folder());
    host.plug->mHostEvents.clear();
  }

  // The name the host sees is the key a preset document stores each value under.
  std::string Name(int idx) const { return host.plug->GetParam(idx)->GetNameForHost(); }

  // A preset document of this plug-in (or of another product) with values
  // by parameter index.
  void WritePreset(const std::string& path, const char* presetName, std::vector<std::pair<int, double>> values,
                   const char* product = "Nubrik") const
  {
    // Vendor, product and version are what the load check expects; a different product name makes
    // the file a preset of another program.
    PresetXMLTree tree;
    tree.mVendor = "Corvelline";
    tree.mProduct = product;
    tree.mVersion = "3.2.5";
    tree.mPresetName = presetName;
    for (const auto& v : values)
      tree.mParams.push_back({Name(v.first), v.second});
    // An ASSERT inside a void helper only returns from the helper; the calling test carries on,
    // already marked as failed.
    ASSERT_TRUE(tree.Save(path));
  }

  // A click on the preset button with the menu answering choose.
  void Choose(std::function<IPopupMenu*(IPopupMenu*)> choose)
  {
    host.gui->mChooseInMenu = std::move(choose);
    // 205, 20 lies inside the presets button, which spans 199 to 225 and 14 to 37.
    Click(*host.gui, 205, 20);
  }
  void ChoosePath(std::vector<std::string> path) { Choose(TestGraphics::ChoosePath(std::move(path))); }
  // "Load Preset..." or "Save Preset..." with the panel answering path.
  void ChooseWithFile(const char* item, const std::string& path)
  {
    // Every file panel, open or save, answers with path; an empty path stands for a cancelled
    // panel.
    host.gui->mChooseFile = [path](const TestGraphics::FilePrompt&) { return path; };
    ChoosePath({item});
  }

  NubrikEditorHost host;
  TempDir dir;
  IExtPresetMenuNew1* bar = nullptr;
};

// ---- The menu ----

TEST_F(PresetBar, OffersLoadResetSaveTheBuiltInPresetsAndTheUsersFiles)
{
  std::vector<std::string> main, factory, user;
  // Submenus are told apart by the text of the item they hang on: Factory's texts go to factory,
  // any other submenu's to user.
  auto capture = [&](IPopupMenu* m) -> IPopupMenu* {
    main = Texts(*m);
    for (int i = 0; i < m->GetNItems(); ++i)
      if (IPopupMenu* sub = m->GetItem(i)->GetSubmenu())
        (main[static_cast<size_t>(i)] == "Factory" ? factory : user) = Texts(*sub);
    return nullptr;
  };
  Choose(capture);
  // With no user files there is neither a User submenu nor the separator before it.
  EXPECT_EQ(main, (std::vector<std::string>{"Load Preset...", "Reset to Default", "-", "Save Preset...",
                                            "Save as Default", "-", "Factory"}));
  EXPECT_EQ(factory, std::vector<std::string>{"Presence"});  // slot 0 is the working slot
  EXPECT_EQ(host.gui->mLastMenuRECT, kBar);

  // An empty file is still listed: the listing goes by name, not by content.
  WriteFile(dir.Folder() + "Mine.nvx", "");
  Choose(capture);
  EXPECT_EQ(main.back(), "User");
  // The User submenu brings a second separator, between Factory and User.
  EXPECT_EQ(main[main.size() - 2], "-");
  EXPECT_EQ(user, std::vector<std::string>{"Mine"});
}

TEST_F(PresetBar, ARandomizeCommandAddsItsItemAfterSaveAsDefault)
{
  IText style;
  // This second bar sits 100 pixels lower, so a click at 5, 105 hits its presets button; 171 is
  // the command it is expected to send.
  IExtPresetMenuNew1* other = new IExtPresetMenuNew1(host.plug.get(), IRECT(0, 100, 268, 123), 0, 100,
                                                     &kPresetsButton, IRECT(26, 100, 210, 123), 217, 100,
                                                     &kPrevButton, 245, 100, &kNextButton, style, -1, 171, "", "nvx",
                                                     kNameChars, nullptr);
  host.gui->AttachControl(other);
  std::vector<std::string> main;
  host.gui->mChooseInMenu = [&](IPopupMenu* m) {
    main = Texts(*m);
    // Index 6 is the randomize item, so choosing it sends that command.
    m->SetChosenItemIdx(6);
    return m;
  };
  Click(*host.gui, 5, 105);
  EXPECT_EQ(main, (std::vector<std::string>{"Load Preset...", "Reset to Default", "-", "Save Preset...",
                                            "Save as Default", "-", "Randomize Parameter", "-", "Factory"}));
  EXPECT_EQ(host.plug->mCommands, std::vector<int>{171});
}

TEST_F(PresetBar, AClickClearsTheMouseDownFlagAndPressesTheButtonWhileTheMenuIsOpen)
{
  // down starts true and pressed false, so the test fails if the callback never runs.
  bool down = true, pressed = false;
  Choose([&](IPopupMenu*) {
    down = host.gui->mMouseDown;
    pressed = bar->IsPresetsPressed();
    return nullptr;
  });
  // The mouse-down flag is already cleared while the menu shows.
  EXPECT_FALSE(down);
  EXPECT_TRUE(pressed);
  EXPECT_FALSE(bar->IsPresetsPressed());
  // The name field opens the same menu.
  Click(*host.gui, 300, 20);
  EXPECT_EQ(host.gui->mMenusShown, 2);
}

TEST_F(PresetBar, SaveAsDefaultSendsItsCommand)
{
  // The handler writes the start-up preset, which every later instance of
  // this program would load: it goes again however the test ends.
  struct RemoveOnExit
  {
    fs::path file;
    // The destructor runs on any way out of the test, a failed ASSERT included, so the default
    // file never stays behind.
    ~RemoveOnExit() { fs::remove(file); }
  } written{fs::path(host.plug->IPlugPathes::mFormatFolder.Get()) / "default.nvx"};

  Click(*host.gui, 450, 20);  // "Presence" by the arrow
  ASSERT_EQ(bar->GetPresetIdx(), 1);
  ChoosePath({"Save as Default"});
  EXPECT_EQ(host.plug->mCommands, std::vector<int>{kCmdSaveDefaultPreset});
  // Saving as default leaves no built-in preset selected, so the index drops from 1 to -1.
  EXPECT_EQ(bar->GetPresetIdx(), -1);
  EXPECT_TRUE(fs::exists(written.file));
}

// ---- The user's files ----

TEST(PresetFolderListing, ListsRegularFilesNamedWithTheExtensionInAlphabeticalOrder)
{
  TempDir dir;
  // A save's temporary file, hidden files and names that only hold the
  // extension are no presets; the extension's case does not matter.
  for (const char* f : {"b.nvx", "a.nvx", "c.txt", "d.nvx.bak", ".Mine.nvx.tmp.4242.1", ".hidden.nvx", ".nvx",
                        "Upper.NVX", "e.nvxz", "f.Nvx"})
    WriteFile(dir.Folder() + f, "");
  // A folder called AU and a folder whose name ends in ".nvx" check that only regular files are
  // listed.
  fs::create_directory(dir.Folder() + "AU");
  fs::create_directory(dir.Folder() + "folder.nvx");

  IPopupMenu menu;
  std::vector<std::string> files;
  // Four of the ten files qualify; 20 is the limit, and files receives the file names with their
  // own extensions.
  EXPECT_EQ(IExtPresetMenuNew1::AddPresetFilesFromFolder(&menu, dir.Folder().c_str(), ".nvx", 20, &files), 4);
  // Names sort by byte value, so "Upper" comes before the lower-case names, and each shown name
  // drops its extension whatever its case.
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"Upper", "a", "b", "f"}));
  EXPECT_EQ(files, (std::vector<std::string>{"Upper.NVX", "a.nvx", "b.nvx", "f.Nvx"}));
}

TEST(PresetFolderListing, ListsOneNameMoreThanTheLimit)
{
  TempDir dir;
  for (int i = 0; i < 30; ++i)
  {
    char name[16];
    // Two-digit padding makes p00 to p29 sort alphabetically in numeric order.
    std::snprintf(name, sizeof(name), "p%02d.nvx", i);
    WriteFile(dir.Folder() + name, "");
  }
  IPopupMenu menu;
  // Thirty files under a limit of 20 give 21 items, p00 through p20.
  EXPECT_EQ(IExtPresetMenuNew1::AddPresetFilesFromFolder(&menu, dir.Folder().c_str(), ".nvx", 20), 21);
  EXPECT_STREQ(menu.GetItemText(0), "p00");
  EXPECT_STREQ(menu.GetItemText(20), "p20");
}

TEST(PresetFolderListing, AMissingOrEmptyFolderListsNothing)
{
  TempDir dir;
  IPopupMenu menu;
  EXPECT_EQ(IExtPresetMenuNew1::AddPresetFilesFromFolder(&menu, dir.Folder().c_str(), ".nvx", 20), 0);
  // A missing folder and an empty path both list nothing and add no items.
  EXPECT_EQ(IExtPresetMenuNew1::AddPresetFilesFromFolder(&menu, (dir.Folder() + "none/").c_str(), ".nvx", 20), 0);
  EXPECT_EQ(IExtPresetMenuNew1::AddPresetFilesFromFolder(&menu, "", ".nvx", 20), 0);
  EXPECT_EQ(menu.GetNItems(), 0);
}

// ---- Saving ----

TEST_F(PresetBar, SaveWritesEveryParameterUnderTheFilesName)
{
  // One value moved from its default so it can be found in the saved file.
  host.Set(Band(0, kFilter_Solo), 1);
  ChooseWithFile("Save Preset...", dir.Folder() + "My Preset.nvx");

  ASSERT_EQ(host.gui->mFilePrompts.size(), 1u);
  EXPECT_EQ(host.gui->mFilePrompts[0].action, 1);  // a save panel
  EXPECT_EQ(host.gui->mFilePrompts[0].dir, dir.Folder());
  EXPECT_EQ(host.gui->mFilePrompts[0].extensions, "nvx");
  // The save panel opens with no file name suggested.
  EXPECT_EQ(host.gui->mFilePrompts[0].file, "");
  EXPECT_EQ(std::string(bar->GetLastFile()), dir.Folder() + "My Preset.nvx");
  EXPECT_EQ(std::string(bar->GetLastDir()), dir.Folder());

  PresetXMLTree saved;
  ASSERT_EQ(saved.Load(dir.Folder() + "My Preset.nvx", "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  // The preset name is the file name without its folder and extension.
  EXPECT_EQ(saved.mPresetName, "My Preset");
  EXPECT_EQ(saved.mVersion, "3.2.5");
  // All 120 parameters are written in index order, so a parameter's index is also its position in
  // the list.
  ASSERT_EQ(saved.mParams.size(), 120u);
  EXPECT_EQ(saved.mParams[static_cast<size_t>(Band(0, kFilter_Solo))].mName, Name(Band(0, kFilter_Solo)));
  EXPECT_EQ(saved.mParams[static_cast<size_t>(Band(0, kFilter_Solo))].mValue, 1.0);

  // Neither the host nor the current preset hears of it.
  EXPECT_STREQ(host.plug->GetPresetName(host.plug->GetCurrentPresetIdx()), "Init");
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 0);
}

TEST_F(PresetBar, ANameWithControlCharactersIsRefused)
{
  // The cases cover C0 controls including newline and tab, DEL, and a C1 control that takes two
  // bytes; the literal is split so that "e" is not read as part of the hex escape.
  for (const char* name : {"x\x1By\x01z", "new\nline", "tab\there", "del\x7F", "c1\xC2\x85" "end"})
  {
    SCOPED_TRACE(name);
    host.gui->mMessageBoxes.clear();
    ChooseWithFile("Save Preset...", dir.Folder() + name + ".nvx");
    // A refused name writes nothing at all, not even under another name.
    EXPECT_TRUE(FilesIn(dir.Folder()).empty());
    ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
    EXPECT_EQ(host.gui->mMessageBoxes[0].caption, "Save Preset");
    EXPECT_EQ(host.gui->mMessageBoxes[0].type, int(kMessageBoxError));
    EXPECT_NE(host.gui->mMessageBoxes[0].text.find("control character"), std::string::npos)
        << host.gui->mMessageBoxes[0].text;
  }

  // Other characters are no controls, whatever bytes they take.
  host.gui->mMessageBoxes.clear();
  // Accented letters, a dash, a no-break space and a four-byte character all pass, since none of
  // them is a control character.
  const std::string name = "Caf\u00e9 \u2014 \u00a0\u0100\U0001F600";
  ChooseWithFile("Save Preset...", dir.Folder() + name + ".nvx");
  EXPECT_TRUE(host.gui->mMessageBoxes.empty());
  PresetXMLTree saved;
  ASSERT_EQ(saved.Load(dir.Folder() + name + ".nvx", "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  // The name comes back unchanged, byte for byte.
  EXPECT_EQ(saved.mPresetName, name);
}

TEST_F(PresetBar, SaveKeepsTheFileInTheChosenFolderUnderThePresetExtension)
{
  struct Case
  {
    const char* chosen;   // the file part of the panel's path
    const char* written;  // "" for nothing written
  };
  // Another extension is replaced and a missing one added; a name that is only the extension, or
  // no name at all, writes nothing; ".." gains the extension as "..nvx" and stays inside the
  // chosen folder.
  const Case cases[] = {
      {"Other.txt", "Other.nvx"}, {"NoExtension", "NoExtension.nvx"}, {"a.b.nvx", "a.b.nvx"},
      {"..", "..nvx"},            {".nvx", ""},                         {"", ""},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.chosen);
    TempDir parent;
    // Each case gets a fresh parent folder holding only one subfolder, so a file written outside
    // the chosen folder would show up in the parent.
    const std::string folder = parent.Folder() + "chosen/";
    fs::create_directory(folder);
    ChooseWithFile("Save Preset...", folder + c.chosen);
    const std::set<std::string> expected =
        *c.written ? std::set<std::string>{c.written} : std::set<std::string>{};
    EXPECT_EQ(FilesIn(folder), expected);
    EXPECT_EQ(FilesIn(parent.Folder()), std::set<std::string>{"chosen"});
  }
}

TEST_F(PresetBar, ACancelledPanelDoesNothing)
{
  host.Set(Band(0, kFilter_Freq), 777);
  // Both panels are cancelled: no file appears and the edited frequency stays at 777.
  ChooseWithFile("Save Preset...", "");
  ChooseWithFile("Load Preset...", "");
  EXPECT_TRUE(FilesIn(dir.Folder()).empty());
  EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), 777.0);
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 0);
}

// ---- Loading ----

TEST_F(PresetBar, LoadAppliesTheFilesSubsetUnderItsPresetName)
{
  const std::string path = dir.Folder() + "Bright.nvx";
  // The file holds three values, but only band 0's frequency lies in the preset subset, so solo
  // and output gain keep their defaults.
  WritePreset(path, "Bright", {{Band(0, kFilter_Freq), 1234.0}, {Band(0, kFilter_Solo), 1.0}, {kOutputGain, 6.0}});
  ChooseWithFile("Load Preset...", path);

  EXPECT_EQ(host.gui->mFilePrompts[0].action, 0);  // an open panel
  EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), 1234.0);
  // mBandFreq shows that the plug-in's change handler ran for the loaded value.
  EXPECT_EQ(host.plug->mBandFreq[0], 1234.0);  // the handler took it
  EXPECT_EQ(host.Value(Band(0, kFilter_Solo)), 0.0);
  EXPECT_EQ(host.Value(kOutputGain), 0.0);
  // The load lands in the working slot, 0, and gives it the file's preset name.
  EXPECT_EQ(host.plug->GetCurrentPresetIdx(), 0);
  EXPECT_STREQ(host.plug->GetPresetName(0), "Bright");
  // Exactly one program event tells the host about the load.
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 1);
}

TEST_F(PresetBar, TheExtensionLoadsInAnyCaseAsTheOpenPanelTakesIt)
{
  const struct
  {
    const char* file;
    double freq;
  } cases[] = {{"Upper.NVX", 1234.0}, {"Mixed.nVx", 2345.0}, {"lower.nvx", 3456.0}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    // Each file's preset name is its own file name, extension included, so the cases can be told
    // apart.
    WritePreset(dir.Folder() + c.file, c.file, {{Band(0, kFilter_Freq), c.freq}});
    ChooseWithFile("Load Preset...", dir.Folder() + c.file);
    EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), c.freq);
    EXPECT_STREQ(host.plug->GetPresetName(0), c.file);
  }
  EXPECT_TRUE(host.gui->mMessageBoxes.empty());
}

TEST_F(PresetBar, AFileThatDoesNotLoadChangesNothingAndSaysWhy)
{
  const struct
  {
    const char* file;
    const char* reason;
  } cases[] = {
      {"Foreign.nvx", "not a preset of Nubrik"},
      {"Broken.nvx", "not an XML document"},
      {"Garbage.nvx", "not an XML document"},
      {"NoPreset.nvx", "not a preset of Nubrik"},
      {"Missing.nvx", "No such file or directory"},
      {"Folder.nvx", "it is a folder"},
      {"Pipe.nvx", "not a regular file"},
      {"EndlessDevice.nvx", "not a regular file"},
      {"HugeDocument.nvx", "larger than"},
      {"DeepDocument.nvx", "not an XML document"},
  };
  // The same structure under another product name makes a preset of another program.
  WritePreset(dir.Folder() + "Foreign.nvx", "Foreign", {{Band(0, kFilter_Freq), 1234.0}}, "Other");
  // The document breaks off before its closing tags, so it is not XML.
  WriteFile(dir.Folder() + "Broken.nvx", "<PresetXMLTree><PluginVendor>Corvelline");
  // Binary bytes that are not text at all.
  WriteFile(dir.Folder() + "Garbage.nvx", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE", 18));
  // Well-formed XML that holds no preset tree.
  WriteFile(dir.Folder() + "NoPreset.nvx", "<?xml version=\"1.0\" ?><Tree/>");
  for (EOddFile odd : {EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice, EOddFile::kHugeDocument,
                       EOddFile::kDeepDocument})
    ASSERT_TRUE(MakeOddFile(dir.Folder() + OddFileName(odd) + ".nvx", odd));
  // The user's own edit of a subset value stays: nothing is restored before
  // the file proves loadable.
  host.Set(Band(0, kFilter_Freq), 777);
  // kos_mode lies in the preset subset as well, so two changed values would show a partial load.
  host.Set(kos_mode, 2);
  host.plug->mHostEvents.clear();

  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    const std::string path = dir.Folder() + c.file;
    host.gui->mMessageBoxes.clear();
    // Each load must return promptly, which matters most for the pipe and the endless device.
    EXPECT_TRUE(ReturnsPromptly([&] { ChooseWithFile("Load Preset...", path); }, path));
    EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), 777.0);
    EXPECT_EQ(host.Value(kos_mode), 2.0);
    EXPECT_STREQ(host.plug->GetPresetName(0), "Init");
    ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
    const auto& box = host.gui->mMessageBoxes[0];
    EXPECT_EQ(box.caption, "Load Preset");
    EXPECT_EQ(box.type, int(kMessageBoxError));
    // The message names the full path as well as the reason, so the user can tell which file
    // failed and why.
    EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
  }
  // No failed load told the host anything.
  EXPECT_TRUE(host.plug->mHostEvents.empty());

  // A listed file says so too.
  host.gui->mMessageBoxes.clear();
  // A file chosen from the User submenu fails the same way, naming its full path.
  ChoosePath({"User", "Garbage"});
  ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
  EXPECT_NE(host.gui->mMessageBoxes[0].text.find(dir.Folder() + "Garbage.nvx"), std::string::npos);
}

TEST_F(PresetBar, AUserEntryLoadsTheListedFileItself)
{
  WritePreset(dir.Folder() + "a.nvx", "A", {{Band(0, kFilter_Freq), 300.0}});
  WritePreset(dir.Folder() + "d.NVX", "D", {{Band(0, kFilter_Freq), 400.0}});
  Click(*host.gui, 450, 20);  // "Presence" by the arrow
  ASSERT_EQ(bar->GetPresetIdx(), 1);

  // The file with the upper-case extension is listed as "d" and loaded under its own name, d.NVX.
  ChoosePath({"User", "d"});
  EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), 400.0);
  EXPECT_STREQ(host.plug->GetPresetName(0), "D");
  EXPECT_EQ(std::string(bar->GetLastFile()), dir.Folder() + "d.NVX");
  // Loading a user file leaves no built-in preset selected.
  EXPECT_EQ(bar->GetPresetIdx(), -1);

  ChoosePath({"User", "a"});
  EXPECT_EQ(host.Value(Band(0, kFilter_Freq)), 300.0);
  EXPECT_STREQ(host.plug->GetPresetName(0), "A");
}

// ---- Built-in presets ----

TEST_F(PresetBar, ResetToDefaultReturnsOnlyThePresetSubsetToItsDefaults)
{
  // Parameters inside the preset subset: the global mode and fields of bands 0, 2 and 5.
  const int subset[] = {kos_mode, Band(0, kFilter_Freq), Band(2, kFilter_Active), Band(5, kFilter_Gain)};
  // Parameters outside the subset, which must keep their edited values.
  const int others[] = {Band(0, kFilter_Solo), Band(1, kFilter_ExtSC), kOutputGain, kFScale, kMix};
  host.Set(kos_mode, 2);
  host.Set(Band(0, kFilter_Freq), 1234);
  host.Set(Band(2, kFilter_Active), 2);
  host.Set(Band(5, kFilter_Gain), 6);
  host.Set(Band(0, kFilter_Solo), 1);
  host.Set(Band(1, kFilter_ExtSC), 2);
  host.Set(kOutputGain, 6);
  host.Set(kFScale, 50);
  host.Set(kMix, 40);
  std::vector<double> before;
  for (int p : others)
    before.push_back(host.Value(p));
  host.plug->mHostEvents.clear();

  ChoosePath({"Reset to Default"});
  for (int p : subset)
    EXPECT_EQ(host.Value(p), host.plug->GetParam(p)->GetDefault()) << Name(p);
  for (size_t i = 0; i < std::size(others); ++i)
    EXPECT_EQ(host.Value(others[i]), before[i]) << Name(others[i]);
  EXPECT_EQ(host.plug->mBandFreq[0], host.plug->GetParam(Band(0, kFilter_Freq))->GetDefault());

  EXPECT_STREQ(host.plug->GetPresetName(0), "Factory Default");
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 1);
  // Every parameter, inside the subset or not, is reported to the host at least once.
  for (int p = 0; p < kNumParams; ++p)
    EXPECT_GE(host.plug->Count(HostEvent::kValue, p), 1) << Name(p);
}

TEST_F(PresetBar, TheArrowsStepThroughTheBuiltInPresetsButNeverToTheWorkingSlot)
{
  host.Set(kOutputGain, 6);
  host.plug->mHostEvents.clear();

  // Previous does nothing before any built-in preset has been chosen.
  Click(*host.gui, 420, 20);  // previous: no built-in preset applied yet
  EXPECT_EQ(bar->GetPresetIdx(), -1);
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 0);

  // The arrow shows as pressed only while the button is held.
  Press(*host.gui, 450, 20);  // next
  EXPECT_TRUE(bar->IsNextPressed());
  Release(*host.gui, 450, 20);
  EXPECT_FALSE(bar->IsNextPressed());
  EXPECT_EQ(bar->GetPresetIdx(), 1);
  EXPECT_STREQ(host.plug->GetPresetName(0), "Presence");
  // These values come from the Presence preset.
  EXPECT_EQ(host.Value(kos_mode), 0.0);
  EXPECT_EQ(host.Value(Band(1, kFilter_Active)), 2.0);
  EXPECT_EQ(host.Value(Band(1, kFilter_Freq)), 275.0);
  EXPECT_EQ(host.Value(Band(4, kFilter_Ratio)), 0.8);
  EXPECT_EQ(host.Value(kOutputGain), 6.0);  // outside the subset
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 1);
  // Output gain, though unchanged, still gets one value event.
  EXPECT_EQ(host.plug->Count(HostEvent::kValue, kOutputGain), 1);

  bool presenceChecked = false;
  Choose([&](IPopupMenu* m) {
    for (int i = 0; i < m->GetNItems(); ++i)
      if (std::string("Factory") == m->GetItemText(i))
        presenceChecked = m->GetItem(i)->GetSubmenu()->IsItemChecked(0);
    return nullptr;
  });
  EXPECT_TRUE(presenceChecked);

  // Next at the last preset and previous at the first listed one both keep index 1 and send no
  // program event.
  Click(*host.gui, 450, 20);  // next again: already at the last
  Click(*host.gui, 420, 20);  // previous: slot 0 is no target
  EXPECT_EQ(bar->GetPresetIdx(), 1);
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 1);
}

TEST_F(PresetBar, AFactoryEntryAppliesThatPreset)
{
  // 999 differs from the preset's 275, so applying the preset shows up.
  host.Set(Band(1, kFilter_Freq), 999);
  ChoosePath({"Factory", "Presence"});
  EXPECT_EQ(host.Value(Band(1, kFilter_Freq)), 275.0);
  EXPECT_EQ(bar->GetPresetIdx(), 1);
  EXPECT_EQ(host.plug->Count(HostEvent::kProgram), 1);

  ChoosePath({"Reset to Default"});
  // Reset to Default leaves no built-in preset selected.
  EXPECT_EQ(bar->GetPresetIdx(), -1);
}

// ---- Loads as set-up work ----

// A plug-in with two built-in presets after the working slot and a factory
// default, whose handler notes whether set-up work was marked as it ran.
class MarkWatchingPlug : public PresetTestPlug
{
public:
  // Three presets: the working slot, taken from the defaults, and two built-in ones.
  MarkWatchingPlug() : PresetTestPlug(3)
  {
    MakePresetFromDefaults("Working");
    MakePreset("Low", 0, 3, 0, 100.0, 0.0, 0.5);
    MakePreset("High", 1, 3, 2, 5000.0, 0.0, 4.0);
    std::snprintf(mFactoryDefault.mName, sizeof mFactoryDefault.mName, "%s", "Factory Default");
    // The factory default holds the state serialised at this moment, the parameters' defaults, and
    // counts as initialised only if serialising succeeded.
    mFactoryDefault.mInitialized = SerializeState(&mFactoryDefault.mChunk);
  }

  void OnParamChange(int idx) override
  {
    PresetTestPlug::OnParamChange(idx);
    // Each handler call is counted as marked or unmarked by what SetUpWorkMarked says at that
    // moment.
    ++(SetUpWorkMarked() ? mMarked : mUnmarked);
  }

  IPreset mFactoryDefault;
  int mMarked = 0;
  int mUnmarked = 0;
};

// The bar on that plug-in's scripted editor, its user folder a temporary one.
struct MarkWatchingBar
{
  MarkWatchingBar() : gui(new TestGraphics(&plug, 1060, 696))
  {
    plug.AttachGraphics(gui);
    // The factory default is passed in so Reset to Default has a state to restore.
    bar = AttachPresetBar(plug, &plug.mFactoryDefault, *gui, dir.Folder());
  }

  TempDir dir;
  MarkWatchingPlug plug;
  TestGraphics* gui;  // the plug-in owns it
  IExtPresetMenuNew1* bar = nullptr;
};

// A shell's audio thread renders silence rather than wait while set-up work
// holds the plug-in: every handler a load runs must run inside the mark, and
// the mark must end with the load.
TEST(PresetBarLoads, RunThePlugInsHandlersWhileSetUpWorkIsMarked)
{
  const struct
  {
    const char* what;
    std::function<void(MarkWatchingBar&)> before;
    std::function<void(MarkWatchingBar&)> load;
  } cases[] = {
      {"a factory entry", {}, [](MarkWatchingBar& b) { ChoosePresetMenu(*b.gui, {"Factory", "High"}); }},
      {"the next arrow", {}, [](MarkWatchingBar& b) { Click(*b.gui, 450, 20); }},
      {"the previous arrow",
       [](MarkWatchingBar& b) {
         // Two nexts reach the last built-in preset, High, so previous then loads Low.
         Click(*b.gui, 450, 20);
         Click(*b.gui, 450, 20);
       },
       [](MarkWatchingBar& b) { Click(*b.gui, 420, 20); }},
      {"Reset to Default", {}, [](MarkWatchingBar& b) { ChoosePresetMenu(*b.gui, {"Reset to Default"}); }},
      {"a user file", {}, [](MarkWatchingBar& b) { ChoosePresetMenu(*b.gui, {"User", "Mine"}); }},
      {"the Load dialog's file", {},
       [](MarkWatchingBar& b) { ChoosePresetMenu(*b.gui, {"Load Preset..."}, b.dir.Folder() + "Mine.nvx"); }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    MarkWatchingBar b;
    PresetXMLTree mine;
    mine.mVendor = "Corvelline";
    mine.mProduct = "Nubrik";
    mine.mVersion = "3.2.5";
    mine.mPresetName = "Mine";
    mine.mParams = {{"Freq 1", 300.0}, {"Q", 2.0}};
    ASSERT_TRUE(mine.Save(b.dir.Folder() + "Mine.nvx"));
    if (c.before)
      c.before(b);
    // The counters are zeroed after set-up, so only the load under test is counted.
    b.plug.mMarked = b.plug.mUnmarked = b.plug.mRestored = 0;

    c.load(b);
    // mRestored catches a case that loads nothing and would pass the mark checks without testing
    // anything.
    EXPECT_GT(b.plug.mRestored, 0) << "nothing loaded";
    EXPECT_GT(b.plug.mMarked, 0);
    EXPECT_EQ(b.plug.mUnmarked, 0);
    // The mark has ended by the time the load returns.
    EXPECT_FALSE(b.plug.SetUpWorkMarked());
    EXPECT_TRUE(b.gui->mMessageBoxes.empty());
  }
}

TEST(CopyPreset, CopiesTheChunkAndANonEmptyName)
{
  NubrikEditorHost host;
  RecordingNubrik& plug = *host.plug;
  // Copying preset 1 over slot 0 without the name flag keeps slot 0's own name.
  IExtPresetMenuNew1::CopyPreset(&plug, 1, 0, false);
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  EXPECT_TRUE(plug.GetPreset(0)->mChunk.IsEqual(plug.GetPreset(1)->mChunk));

  plug.SetPresetName(1, "");
  // With the flag set, an empty source name still leaves the name unchanged.
  IExtPresetMenuNew1::CopyPreset(&plug, 1, 0, true);
  EXPECT_STREQ(plug.GetPresetName(0), "Init");
  plug.SetPresetName(1, "Presence");
  IExtPresetMenuNew1::CopyPreset(&plug, 1, 0, true);
  EXPECT_STREQ(plug.GetPresetName(0), "Presence");
  // A source index past the last preset changes nothing.
  IExtPresetMenuNew1::CopyPreset(&plug, 5, 0, true);  // no such preset
  EXPECT_STREQ(plug.GetPresetName(0), "Presence");
}

// ---- The name ----

TEST(ElideText, ShortensLongNamesToTheirStartAndEnd)
{
  struct Case
  {
    const char* text;
    int maxChars;
    const char* shown;
  };
  // The kept start, " ... " and the kept end make up the limit: 6 + 5 + 6 = 17 and 1 + 5 + 1 = 7.
  // A text of exactly 17 characters is already shortened, while a limit of 6 leaves no room.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTU", 17, "ABCDEF ... PQRSTU"},  // 21 characters
      {"ABCDEFGHIJKLMNOPQ", 17, "ABCDEF ... LMNOPQ"},      // exactly 17
      {"ABCDEFGHIJKLMNOP", 17, "ABCDEFGHIJKLMNOP"},        // 16: whole
      {"ABCDEFG", 7, "A ... G"},
      {"ABCDEFGHIJ", 6, "ABCDEFGHIJ"},  // too small a limit to elide
      {"", 17, ""},
      // Characters, not bytes: 16 two-byte characters are drawn whole, 21
      // keep their first and last 6 whole.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 17,
       "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"},
      {"\u00c0BCDEFGHIJKLMNOPQRST\u00da", 17, "\u00c0BCDEF ... PQRST\u00da"},
      {"\u65e5\u672c\u8a9e\U0001F600ABCDEFGHIJKLMNOPQ", 17, "\u65e5\u672c\u8a9e\U0001F600AB ... LMNOPQ"},
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 7, "\u00e9 ... \u00e9"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(IExtPresetMenuNew1::ElideText(c.text, c.maxChars).Get(), c.shown);
  }
}

TEST_F(PresetBar, TheTooltipIsTheNameCutToWholeCharacters)
{
  const auto repeat = [](const std::string& c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += c;
    return s;
  };
  struct Case
  {
    std::string name;
    std::string tooltip;
  };
  // The cut counts characters, 79 at most: 100 two-byte characters keep 79, "A" plus 84 three-byte
  // ones keep "A" plus 78, and 60 four-byte ones stay whole.
  const Case cases[] = {
      {repeat("\u00e9", 41), repeat("\u00e9", 41)},  // 82 bytes, 41 characters: whole
      {repeat("\u00e9", 100), repeat("\u00e9", 79)},
      {"A" + repeat("\u65e5", 84), "A" + repeat("\u65e5", 78)},
      {repeat("\U0001F600", 60), repeat("\U0001F600", 60)},
  };
  for (const Case& c : cases)
  {
    host.plug->SetPresetName(host.plug->GetCurrentPresetIdx(), c.name.c_str());
    // Drawing takes the tooltip from the current preset's name.
    bar->Draw(host.gui);
    EXPECT_EQ(std::string(bar->GetTooltip()), c.tooltip);
  }
}

TEST_F(PresetBar, ScalesItsPartsAndTheNameWithTheEditor)
{
  // At scale 1 the three parts share the row from 14 to 37.
  EXPECT_EQ(bar->GetPresetsRECT(), IRECT(199, 14, 225, 37));
  EXPECT_EQ(bar->GetPrevRECT(), IRECT(416, 14, 440, 37));
  EXPECT_EQ(bar->GetNextRECT(), IRECT(444, 14, 468, 37));

  // At 1.5 each coordinate is multiplied and rounded down: 199 becomes 298, 225 becomes 337 and 37
  // becomes 55.
  host.gui->RescaleControls(1060, 696, 1.5, 1.5);
  EXPECT_EQ(bar->GetRECT(), IRECT(298, 21, 700, 55));
  EXPECT_EQ(bar->GetPresetsRECT(), IRECT(298, 21, 337, 55));
  EXPECT_EQ(bar->GetNameRECT(), IRECT(337, 21, 613, 55));
  EXPECT_EQ(bar->GetPrevRECT(), IRECT(624, 21, 660, 55));
  EXPECT_EQ(bar->GetNextRECT(), IRECT(666, 21, 702, 55));
  // The name's font size grows with the scale as well.
  EXPECT_EQ(bar->GetNameText().mSize, 34);
}
}  // namespace
