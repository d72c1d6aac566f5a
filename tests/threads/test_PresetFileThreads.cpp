// The preset bar's loads and saves, and "Save as Default", while a host's
// render thread runs and the disk stalls: the render takes the plug-in mutex
// for every block, so it keeps its pace only when no file is read or written
// under that mutex (run under ThreadSanitizer too).
#include "framework/PresetXMLTree.h"
#include "plugin/NubrikParams.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/NubrikHostThreads.h"
#include "tests/support/OpenStall.h"
#include "tests/support/PresetBarHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace
{
namespace fs = std::filesystem;

enum EAction
{
  kLoadPresetFile,
  kSavePresetFile,
  kSaveAsDefault
};

struct StallCase
{
  const char* name;
  EAction action;
};

class PresetFileStall : public ::testing::TestWithParam<StallCase>
{
};

// Blocks the render must get through while one open waits.
constexpr int kBlocksPerStall = 40;
constexpr int kBlockFrames = 64;

TEST_P(PresetFileStall, RenderKeepsItsPaceWhileTheDiskWaits)
{
  TempDir dir;
  // The plug-in itself, not a class derived from it: its editor's worker
  // thread starts within its constructor. The scripted test editor replaces
  // the one it made.
  auto plug = std::make_unique<Nubrik>(IPlugInstanceInfo());
  TestGraphics* gui = AttachTestEditor(*plug);
  AttachPresetBar(*plug, *gui, dir.Folder());
  const std::string userFile = dir.Folder() + "Slow.nvx";
  const std::string defaultFile = std::string(plug->IPlugPathes::mFormatFolder.Get()) + "default.nvx";
  struct RemoveOnExit
  {
    std::string file;
    ~RemoveOnExit() { fs::remove(file); }
  } startUp{defaultFile};

  const int freq1 = BandParam(kFilter_Freq, 0);
  if (GetParam().action == kLoadPresetFile)
  {
    PresetXMLTree tree;
    tree.mVendor = "Corvelline";
    tree.mProduct = "Nubrik";
    tree.mVersion = "3.2.5";
    tree.mPresetName = "Slow";
    tree.mParams.push_back({plug->GetParam(freq1)->GetNameForHost(), 432.0});
    ASSERT_TRUE(tree.Save(userFile));
  }

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread render([&] { RenderSineUntil(*plug, stop, kBlockFrames, 0.05, [&](const double*, const double*, int) {
                             blocks.fetch_add(1);
                           }); });

  // Each open waits until the render has made its blocks, or gives up after
  // a while: then the render was held up, and the test fails, not hangs.
  std::atomic<int> stalls{0};
  std::atomic<int> heldUp{0};
  const auto onOpen = [&](const std::string&) {
    stalls.fetch_add(1);
    const int start = blocks.load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (blocks.load() < start + kBlocksPerStall && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (blocks.load() < start + kBlocksPerStall)
      heldUp.fetch_add(1);
  };
  {
    const bool load = GetParam().action == kLoadPresetFile;
    const std::string watched = load ? userFile : GetParam().action == kSavePresetFile
                                                      ? dir.Path()
                                                      : plug->IPlugPathes::mFormatFolder.Get();
    OpenStall stall(watched, load ? OpenStall::kFile : OpenStall::kFilesInFolder, onOpen);
    if (!stall.Available())
    {
      stop = true;
      render.join();
      GTEST_SKIP() << stall.Why();
    }
    switch (GetParam().action)
    {
      case kLoadPresetFile: ChoosePresetMenu(*gui, {"Load Preset..."}, userFile); break;
      case kSavePresetFile: ChoosePresetMenu(*gui, {"Save Preset..."}, dir.Folder() + "Saved.nvx"); break;
      case kSaveAsDefault: ChoosePresetMenu(*gui, {"Save as Default"}); break;
    }
  }
  stop = true;
  render.join();

  EXPECT_GT(stalls.load(), 0) << "the disk was never asked";
  EXPECT_EQ(heldUp.load(), 0) << "the render waited for the disk";
  EXPECT_TRUE(gui->mMessageBoxes.empty());
  switch (GetParam().action)
  {
    case kLoadPresetFile: EXPECT_EQ(plug->GetParam(freq1)->Value(), 432.0); break;
    case kSavePresetFile: EXPECT_TRUE(fs::is_regular_file(dir.Folder() + "Saved.nvx")); break;
    case kSaveAsDefault: EXPECT_TRUE(fs::is_regular_file(defaultFile)); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, PresetFileStall,
                         ::testing::Values(StallCase{"LoadPreset", kLoadPresetFile},
                                           StallCase{"SavePreset", kSavePresetFile},
                                           StallCase{"SaveAsDefault", kSaveAsDefault}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
