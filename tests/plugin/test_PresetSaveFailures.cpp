// Saves from the editor that cannot happen: the user is told in the editor's
// message box, as an error, with the reason; what stands at the path stays.
#include "gui/EMessageBoxType.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/OddFiles.h"
#include "tests/support/PresetBarHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

struct SaveCase
{
  const char* name;
  EOddFile inTheWay;
  bool asDefault;  // "Save as Default", else "Save Preset..."
  const char* reason;
};

class PresetSaveFailure : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(PresetSaveFailure, IsReportedInAnErrorBoxAndChangesNothing)
{
  const SaveCase& c = GetParam();
  TempDir dir;
  NubrikEditorHost host;
  AttachPresetBar(*host.plug, *host.gui, dir.Folder());
  // The default preset goes into the format folder, outside the temporary folder, so it needs its
  // own removal below.
  const std::string target = c.asDefault
                                 ? std::string(host.plug->IPlugPathes::mFormatFolder.Get()) + "default.nvx"
                                 : dir.Folder() + "Mine.nvx";
  // Removes whatever stands at the target when the test ends, including a folder. The error_code
  // overload keeps a failed removal from throwing.
  struct RemoveOnExit
  {
    std::string path;
    ~RemoveOnExit()
    {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } cleanUp{target};
  ASSERT_TRUE(MakeOddFile(target, c.inTheWay));
  // symlink_status records the type of the entry itself rather than the type of anything it points
  // to. The final check compares against this value.
  const auto before = fs::symlink_status(target).type();

  bool shown = false;
  // shown is set only after the menu choice has returned inside ReturnsPromptly, which is also
  // given the target path.
  EXPECT_TRUE(ReturnsPromptly(
      [&] {
        if (c.asDefault)
          ChoosePresetMenu(*host.gui, {"Save as Default"});
        else
          ChoosePresetMenu(*host.gui, {"Save Preset..."}, target);
        shown = true;
      },
      target));
  // If the choice never returned, the checks on the message box would mean nothing, so the test
  // stops here.
  ASSERT_TRUE(shown);
  ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
  const auto& box = host.gui->mMessageBoxes[0];
  EXPECT_EQ(box.caption, c.asDefault ? "Save as Default" : "Save Preset");
  EXPECT_EQ(box.type, int(kMessageBoxError));
  EXPECT_NE(box.text.find(target), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
  // The entry keeps its type, so the failed save neither replaced nor removed the folder, pipe or
  // device.
  EXPECT_EQ(fs::symlink_status(target).type(), before);
}

// The last argument names each instance after its case, for example
// InTheWay/PresetSaveFailure.IsReportedInAnErrorBoxAndChangesNothing/DefaultIsAPipe.
INSTANTIATE_TEST_SUITE_P(
    InTheWay, PresetSaveFailure,
    ::testing::Values(SaveCase{"DefaultIsAFolder", EOddFile::kFolder, true, "folder"},
                      SaveCase{"DefaultIsAPipe", EOddFile::kPipe, true, "not a regular file"},
                      SaveCase{"PresetIsAFolder", EOddFile::kFolder, false, "folder"},
                      SaveCase{"PresetIsADevice", EOddFile::kEndlessDevice, false, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresetSave, WithoutAPresetFolderSaveAsDefaultSaysSo)
{
  NubrikEditorHost host;
  AttachPresetBar(*host.plug, *host.gui, "");
  // The format folder is cleared after the bar is attached, which leaves Save as Default with
  // nowhere to write.
  host.plug->IPlugPathes::mFormatFolder.Set("");
  ChoosePresetMenu(*host.gui, {"Save as Default"});
  ASSERT_EQ(host.gui->mMessageBoxes.size(), 1u);
  EXPECT_EQ(host.gui->mMessageBoxes[0].type, int(kMessageBoxError));
  EXPECT_NE(host.gui->mMessageBoxes[0].text.find("no folder"), std::string::npos);
}
}  // namespace
