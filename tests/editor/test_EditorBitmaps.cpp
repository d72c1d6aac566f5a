/*
 * Checks the editor's image table against itself and against the PNG files the build places in the
 * bundle's resources folder. The BundleImages fixture loads each listed file once per suite into a
 * map keyed by image id, and its tests then check frame geometry, transparent frame margins, fixed
 * layout sizes, matching sizes within groups, and that the folder holds exactly the listed files.
 * The last test drives LoadEditorBitmap through a scripted graphics object to check the path it
 * asks for and how it splits the image into frames.
 */
#include "editor/EditorBitmaps.h"
#include "gui/IBitmap.h"
#include "platform/imaging/LICE_MemBitmap.h"
#include "platform/imaging/LICE_PNG.h"
#include "tests/editor/EditorControlsTestPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The built bundle's image folder: every BundleImages test reads from here, so these tests need
// the build's output to exist.
const std::string kBundleResources = std::string(NUBRIK_BINARY_DIR) + "/Nubrik.component/Resources/";

struct LoadedImage
{
  const EditorBitmapInfo* info;
  std::unique_ptr<LICE_IBitmap> pixels;
  // The handle the editor makes of it, at the editor's resolution.
  IBitmap Handle() const
  {
    // The handle is built on each call rather than stored; it points at the pixels this entry
    // owns, so it must not outlive the entry.
    return IBitmap(pixels->getWidth(), pixels->getHeight(), pixels.get(), info->mFrames, false,
                   info->mId, kEditorBitmapScale, kEditorBitmapScale);
  }
};

// Every image of the table, read from the built bundle as the editor's
// loader reads it.
class BundleImages : public testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // A file that fails to load still gets an entry, with null pixels, so Image() finds it and the
    // load test can name the missing file instead of at() throwing.
    for (const EditorBitmapInfo& info : kEditorBitmaps)
      sImages[info.mId] = {&info, LICE_LoadPNG((kBundleResources + info.mFile).c_str())};
  }
  // Clearing the map releases every loaded image at the end of the suite.
  static void TearDownTestSuite() { sImages.clear(); }

  // at() throws for an id that was never loaded, which fails the test instead of handing back a
  // default-constructed entry.
  static const LoadedImage& Image(int id) { return sImages.at(id); }
  static std::map<int, LoadedImage> sImages;
};
std::map<int, LoadedImage> BundleImages::sImages;

TEST(EditorBitmaps, TableHasFortyThreeImagesUnderDistinctIdsAndFiles)
{
  std::set<int> ids;
  std::set<std::string> files;
  for (const EditorBitmapInfo& info : kEditorBitmaps)
  {
    ids.insert(info.mId);
    files.insert(info.mFile);
    // FindEditorBitmap must return the table's own entry, not a copy, so a lookup by id and
    // iteration over the table agree.
    EXPECT_EQ(FindEditorBitmap(info.mId), &info);
    EXPECT_GE(info.mFrames, 1) << info.mFile;
  }
  // Both sets having 43 members means no two entries share an id or a file name.
  EXPECT_EQ(ids.size(), 43u);
  EXPECT_EQ(files.size(), 43u);
  // Ids the table does not hold, such as 100 or a negative one, yield null.
  EXPECT_EQ(FindEditorBitmap(100), nullptr);
  EXPECT_EQ(FindEditorBitmap(-1), nullptr);
}

TEST_F(BundleImages, EveryImageLoadsAndSplitsIntoEvenFrames)
{
  for (const EditorBitmapInfo& info : kEditorBitmaps)
  {
    const LoadedImage& img = Image(info.mId);
    ASSERT_NE(img.pixels, nullptr) << info.mFile << " is missing from " << kBundleResources;
    const int w = img.pixels->getWidth();
    const int h = img.pixels->getHeight();
    // Whole editor pixels at 100 %, each frame as tall as the others.
    EXPECT_EQ(w % 2, 0) << info.mFile;
    // The height must split into mFrames frames that each halve evenly: with 3 frames, 132 rows
    // pass (132 / 6 = 22) while 130 rows fail.
    EXPECT_EQ(h % (2 * info.mFrames), 0) << info.mFile << " " << h << " / " << info.mFrames;
    EXPECT_GT(img.Handle().FrameHeight(), 0) << info.mFile;
  }
}

// Each frame of a control image keeps a transparent margin, so the frames
// the table counts must fall exactly on those margins: a wrong count cuts
// through a frame's picture.
TEST_F(BundleImages, FrameCountsMatchTheFramesDrawn)
{
  // A row is transparent only if every pixel's alpha is zero; the index steps by the row span,
  // which can be wider than the image.
  const auto transparentRow = [](const LICE_IBitmap& bm, int y) {
    for (int x = 0; x < bm.getWidth(); ++x)
      if (LICE_GETA(bm.getBits()[y * bm.getRowSpan() + x]) != 0)
        return false;
    return true;
  };
  for (const EditorBitmapInfo& info : kEditorBitmaps)
  {
    // Both backgrounds are skipped because they have no transparent margin to find.
    if (info.mId == kImgBackground || info.mId == kImgBackgroundLarge)
      continue;  // opaque, one frame
    const LICE_IBitmap& bm = *Image(info.mId).pixels;
    // Frames are consecutive horizontal strips: with a height of 132 and 3 frames, frameH is 44
    // and rows 0, 43, 44, 87, 88 and 131 must be transparent.
    const int frameH = bm.getHeight() / info.mFrames;
    for (int k = 0; k < info.mFrames; ++k)
    {
      EXPECT_TRUE(transparentRow(bm, k * frameH)) << info.mFile << " frame " << k + 1;
      EXPECT_TRUE(transparentRow(bm, k * frameH + frameH - 1)) << info.mFile << " frame " << k + 1;
    }
  }
}

TEST_F(BundleImages, BundleHoldsNoOtherImages)
{
  std::set<std::string> pngs;
  // A folder that cannot be opened leaves pngs empty, so the comparison below then fails for any
  // non-empty table.
  if (DIR* dir = opendir(kBundleResources.c_str()))
  {
    while (const dirent* e = readdir(dir))
    {
      const std::string name = e->d_name;
      // Only names ending in ".png" are gathered, matched case-sensitively; a name of exactly
      // ".png" fails the length test.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        pngs.insert(name);
    }
    closedir(dir);
  }
  std::set<std::string> table;
  for (const EditorBitmapInfo& info : kEditorBitmaps)
    table.insert(info.mFile);
  // Set equality fails both for a listed file the bundle lacks and for a stray image the table
  // does not list.
  EXPECT_EQ(pngs, table);
}

TEST_F(BundleImages, SizesTheLayoutFixes)
{
  struct Size
  {
    int id, w, h;  // one frame, 100 % editor pixels
  };
  // Backgrounds fill the editor; meter strips and what is drawn under them
  // are 216 high (-60 .. +12 dB); the slider 180 (0 .. -60 dB); value bars
  // sit on rows 24 apart.
  const Size fixed[] = {{kImgBackground, 1060, 696}, {kImgBackgroundLarge, 1060, 696}};
  for (const Size& s : fixed)
  {
    // FrameWidth and FrameHeight are in editor pixels, half the stored size, so 1060 x 696 here
    // means a 2120 x 1392 file.
    EXPECT_EQ(Image(s.id).Handle().FrameWidth(), s.w) << s.id;
    EXPECT_EQ(Image(s.id).Handle().FrameHeight(), s.h) << s.id;
  }
  for (int id : {kImgMeterInActive, kImgMeterInBackground, kImgMeterGRActive, kImgMeterGRBackground1,
                 kImgMeterGRBackground2, kImgMeterGRBackground3, kImgMainMeterInBackground,
                 kImgMainMeterOutBackground})
    EXPECT_EQ(Image(id).Handle().FrameHeight(), 216) << id;
  EXPECT_EQ(Image(kImgMeterSlider).Handle().FrameHeight(), 180);
  EXPECT_LE(Image(kImgSimpleParameter).Handle().FrameHeight(), 24);
}

TEST_F(BundleImages, ImagesDrawnIntoOneRectangleHaveOneSize)
{
  // Each group lists images drawn into one rectangle, and every member is compared with the
  // group's first in stored pixels; kImgMeterInActive sits in two groups, tying the band meters
  // and the main meters to one size.
  const std::vector<std::vector<int>> groups = {
    {kImgMeterInActive, kImgMeterInBackground},
    {kImgMeterInActive, kImgMainMeterInBackground, kImgMainMeterOutBackground},
    {kImgMeterGRActive, kImgMeterGRBackground1, kImgMeterGRBackground2, kImgMeterGRBackground3},
  };
  for (const std::vector<int>& g : groups)
    for (int id : g)
    {
      EXPECT_EQ(Image(id).pixels->getWidth(), Image(g[0]).pixels->getWidth()) << id;
      EXPECT_EQ(Image(id).pixels->getHeight(), Image(g[0]).pixels->getHeight()) << id;
    }
}
}  // namespace

namespace
{
TEST(EditorBitmaps, LoadedByIdWithTheirFolderFileAndFrames)
{
  EditorControlsTestPlug plug;
  auto* gui = new TestGraphics(&plug, 10, 10);
  plug.AttachGraphics(gui);
  gui->mBitmapScaleX = gui->mBitmapScaleY = kEditorBitmapScale;
  // The scripted graphics hands out this 60 x 132 bitmap for the knob; with 3 frames at scale 2
  // that gives frames of 30 x 22 editor pixels (132 / 3 / 2 = 22).
  gui->mImages[kImgSimpleKnob] = LICE_MemBitmap(60, 132);

  const IBitmap knob = LoadEditorBitmap(gui, kImgSimpleKnob);
  ASSERT_EQ(gui->mBitmapLoads.size(), 1u);
  EXPECT_EQ(gui->mBitmapLoads[0].second, "resources/img/simple_knob.png");
  EXPECT_EQ(knob.N, 3);
  EXPECT_EQ(knob.mResourceID, kImgSimpleKnob);
  EXPECT_EQ(knob.FrameWidth(), 30);
  EXPECT_EQ(knob.FrameHeight(), 22);

  // An id missing from the table gives an empty handle without asking the graphics for a file, so
  // the load count stays at 1.
  EXPECT_EQ(LoadEditorBitmap(gui, 100).mData, nullptr);
  EXPECT_EQ(gui->mBitmapLoads.size(), 1u);
}
}  // namespace
