/*
 * Tests how the editor loads, caches, scales, crops and draws bitmaps on an 8 x 8 test frame. Each
 * test puts an in-memory image into gui->mImages under a resource id before LoadIBitmap asks for
 * it. mBitmapLoads records every request that reached the platform as an (id, name) pair, and
 * mBitmapStorage and mScaledBitmapStorage are the loaded and scaled caches, counted by key. Most
 * images come from Positions, so one comparison with PositionWord shows which source pixel landed
 * on a given frame pixel.
 */
#include "gui/IBitmapControl.h"
#include "gui/IGraphics.h"
#include "tests/support/EditorFrame.h"
#include "tests/support/TestControl.h"

#include <gtest/gtest.h>

namespace
{
// An alpha other than 255 shows whether a copy keeps the word as it is.
constexpr unsigned kImageAlpha = 200;

// Red is 10 + x and green is 20 + y, so pixel (3, 5) is RGBA(13, 25, 30, 200). Words differ for
// every position small enough to keep both channels below 256.
LICE_pixel PositionWord(int x, int y)
{
  return LICE_RGBA(10 + x, 20 + y, 30, kImageAlpha);
}

// A w x h image whose every word names its position.
LICE_MemBitmap Positions(int w, int h)
{
  LICE_MemBitmap bm(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetPixelOf(bm, x, y, PositionWord(x, y));
  return bm;
}

// Clobber replaces the destination word with the source word, so the expected values below are
// exact source words with no blending.
const IChannelBlend kClobber(IChannelBlend::kBlendClobber);

// Fixture on an 8 x 8 editor frame. At, NoInk and Clear, used unqualified below, come from it.
class BitmapTest : public EditorFrameTest<8, 8>
{
protected:
  // Loads the image under the given id.
  IBitmap LoadAs(int id, const LICE_MemBitmap& image, int nStates = 1, bool horizontal = false)
  {
    // The image must be in mImages before the load, or LoadIBitmap finds nothing. The file name is
    // the same for every id, so the id alone selects the image.
    gui->mImages[id] = image;
    return gui->LoadIBitmap(id, "resources/img/image.png", nStates, horizontal);
  }
};

TEST_F(BitmapTest, AnIdIsLoadedOnceAndServesEveryLaterRequestWhateverTheName)
{
  gui->mImages[5] = Positions(4, 6);
  // The scale in force at load time is stamped on the handle, as the mScaleX and mScaleY checks
  // show.
  gui->mBitmapScaleX = gui->mBitmapScaleY = 2.0;
  const IBitmap a = gui->LoadIBitmap(5, "resources/img/knob.png", 3);
  // W and H are the whole 4 x 6 image, not one of its 3 frames.
  EXPECT_EQ(a.W, 4);
  EXPECT_EQ(a.H, 6);
  EXPECT_EQ(a.N, 3);
  EXPECT_FALSE(a.mFramesAreHorizontal);
  EXPECT_EQ(a.mResourceID, 5);
  EXPECT_EQ(a.mScaleX, 2.0);
  EXPECT_EQ(a.mScaleY, 2.0);
  ASSERT_NE(a.mData, nullptr);
  EXPECT_EQ(PixelOf(*a.mData, 3, 5), PositionWord(3, 5));

  // Frame count and direction come from each request; the image does not.
  const IBitmap b = gui->LoadIBitmap(5, "resources/img/other.png", 2, true);
  // Same data pointer: the second request reused the cached image instead of loading it again.
  EXPECT_EQ(b.mData, a.mData);
  EXPECT_EQ(b.N, 2);
  EXPECT_TRUE(b.mFramesAreHorizontal);
  // A single entry shows the second request never reached the platform, and that entry keeps the
  // first request's name.
  ASSERT_EQ(gui->mBitmapLoads.size(), 1u);
  EXPECT_EQ(gui->mBitmapLoads[0].first, 5);
  EXPECT_EQ(gui->mBitmapLoads[0].second, "resources/img/knob.png");
  EXPECT_EQ(gui->mBitmapStorage.NKeys(), 1);
}

TEST_F(BitmapTest, AnImageThatCannotBeLoadedGivesAnEmptyHandleThatDrawsNothing)
{
  // A load that finds no image still keeps the requested id and frame count, but it has no data
  // and adds nothing to the cache.
  const IBitmap missing = gui->LoadIBitmap(9, "resources/img/none.png", 2);
  EXPECT_EQ(missing.W, 0);
  EXPECT_EQ(missing.H, 0);
  EXPECT_EQ(missing.mData, nullptr);
  EXPECT_EQ(missing.N, 2);
  EXPECT_EQ(missing.mResourceID, 9);
  EXPECT_EQ(gui->mBitmapStorage.NKeys(), 0);

  const IRECT all(0, 0, 8, 8);
  // Each draw call returns true on an empty handle, and NoInk confirms the frame was left
  // untouched.
  EXPECT_TRUE(gui->DrawBitmap(&missing, &all, 0, 0, &kClobber));
  EXPECT_TRUE(gui->DrawBitmapState(&missing, &all, 2, &kClobber));
  EXPECT_TRUE(gui->DrawRotatedBitmap(&missing, 4, 4, 1.0, 0, &kClobber));
  EXPECT_TRUE(NoInk());

  // Scaling an empty handle gives another empty handle with the same id and adds no scaled-cache
  // entry.
  const IBitmap scaled = gui->ScaleBitmap(&missing, 4, 4);
  EXPECT_EQ(scaled.W, 0);
  EXPECT_EQ(scaled.mData, nullptr);
  EXPECT_EQ(scaled.mResourceID, 9);
  EXPECT_EQ(gui->mScaledBitmapStorage.NKeys(), 0);

  // Nothing was cached, so the next request asks the platform again.
  gui->LoadIBitmap(9, "resources/img/none.png");
  EXPECT_EQ(gui->mBitmapLoads.size(), 2u);
}

TEST_F(BitmapTest, TheFirstScaledSizeOfAResourceStandsUntilTheScaledCacheIsReleased)
{
  // The scaled cache is keyed by resource id. A second request for id 3 returns the first 2 x 3
  // result whatever size it asks for.
  gui->mBitmapScaleX = gui->mBitmapScaleY = 2.0;
  const IBitmap src = LoadAs(3, Positions(4, 4), 2);
  const IBitmap a = gui->ScaleBitmap(&src, 2, 3);
  EXPECT_EQ(a.W, 2);
  EXPECT_EQ(a.H, 3);
  EXPECT_EQ(a.N, 2);
  EXPECT_EQ(a.mResourceID, 3);
  EXPECT_EQ(a.mScaleX, 2.0);

  const IBitmap b = gui->ScaleBitmap(&src, 6, 6);
  EXPECT_EQ(b.W, 2);
  EXPECT_EQ(b.H, 3);
  EXPECT_EQ(b.mData, a.mData);
  // Count(3) is 1, so the 6 x 6 request added no second entry under id 3.
  EXPECT_EQ(gui->mScaledBitmapStorage.Count(3), 1);

  // Only the scaled cache is emptied. The final checks show the loaded image stays and no new
  // platform load happens.
  gui->ReleaseScaledBitmaps();
  EXPECT_EQ(gui->mScaledBitmapStorage.NKeys(), 0);
  const IBitmap c = gui->ScaleBitmap(&src, 6, 5);
  EXPECT_EQ(c.W, 6);
  EXPECT_EQ(c.H, 5);
  EXPECT_EQ(gui->mScaledBitmapStorage.Count(3), 1);
  // The loaded image was not touched.
  EXPECT_EQ(gui->mBitmapStorage.NKeys(), 1);
  EXPECT_EQ(gui->mBitmapLoads.size(), 1u);
}

TEST_F(BitmapTest, ScalingCopiesWordsWithTheirAlphaAndFiltersBilinearly)
{
  // A uniform image stays exactly uniform, alpha included: the words are
  // copied, not blended onto the new bitmap.
  const LICE_pixel word = LICE_RGBA(40, 80, 120, 100);
  const IBitmap uniform = LoadAs(1, FilledBitmap(3, 3, word));
  // The first case enlarges the image to 5 x 7 and the second shrinks it to 2 x 1. Both must keep
  // alpha 100 exactly.
  for (const auto& [w, h] : {std::pair{5, 7}, std::pair{2, 1}})
  {
    // Released before each size because, otherwise, the first scaled size would be returned again
    // for id 1.
    gui->ReleaseScaledBitmaps();
    const IBitmap s = gui->ScaleBitmap(&uniform, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(PixelOf(*s.mData, x, y), word) << w << "x" << h << " at " << x << "," << y;
  }

  // Two columns, 0 and 255 red, doubled: the outer columns keep their
  // words; pixel centres 1 and 2 fall a quarter and three quarters of the
  // way between the source centres.
  LICE_MemBitmap edge(2, 1);
  SetPixelOf(edge, 0, 0, LICE_RGBA(0, 0, 0, 255));
  SetPixelOf(edge, 1, 0, LICE_RGBA(255, 0, 0, 255));
  const IBitmap twoColumns = LoadAs(2, edge);
  const IBitmap s = gui->ScaleBitmap(&twoColumns, 4, 1);
  EXPECT_EQ(LICE_GETR(PixelOf(*s.mData, 0, 0)), 0u);
  // Pixel 1 samples 0.25 of the way from 0 to 255, giving 63.75, rounded to 64. Pixel 2 samples
  // 0.75, giving 191.25, rounded to 191.
  EXPECT_EQ(LICE_GETR(PixelOf(*s.mData, 1, 0)), 64u);
  EXPECT_EQ(LICE_GETR(PixelOf(*s.mData, 2, 0)), 191u);
  EXPECT_EQ(LICE_GETR(PixelOf(*s.mData, 3, 0)), 255u);
}

TEST_F(BitmapTest, ReleasingTheLoadedImagesMakesTheNextRequestLoadAgain)
{
  LoadAs(4, Positions(2, 2));
  // ReleaseLoadedBitmaps empties the loaded cache while mImages still holds the image. The next
  // request therefore reaches the platform, making two loads, and finds the image again.
  gui->ReleaseLoadedBitmaps();
  EXPECT_EQ(gui->mBitmapStorage.NKeys(), 0);
  const IBitmap again = gui->LoadIBitmap(4, "resources/img/image.png");
  EXPECT_EQ(gui->mBitmapLoads.size(), 2u);
  EXPECT_EQ(again.W, 2);
}

TEST_F(BitmapTest, ABlitDrawsOnlyInsideTheDrawRectangleFromTheMatchingPartOfTheImage)
{
  const IBitmap bm = LoadAs(1, Positions(6, 6));
  // The destination (1,1)-(5,5) clipped by the draw rectangle (3,2)-(8,8) leaves x 3..4 and y
  // 2..4. Frame pixel (3, 2) takes source (1 + 3 - 1, 0 + 2 - 1), which is (3, 1).
  gui->mDrawRECT = IRECT(3, 2, 8, 8);
  const IRECT dest(1, 1, 5, 5);
  const int srcX = 1, srcY = 0;
  gui->DrawBitmap(&bm, &dest, srcX, srcY, &kClobber);
  for (int y = 0; y < 8; ++y)
  {
    for (int x = 0; x < 8; ++x)
    {
      const bool inside = x >= 3 && x < 5 && y >= 2 && y < 5;
      const LICE_pixel expected = inside ? PositionWord(srcX + x - dest.L, srcY + y - dest.T) : kBlack;
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(BitmapTest, ADrawRectangleThatMissesOrOnlyTouchesTheDestinationBlitsNothing)
{
  const IBitmap bm = LoadAs(1, Positions(4, 4));
  const IRECT dest(0, 0, 4, 4);
  // The three clips are an empty rectangle, one that misses the destination, and one that meets it
  // only at x = 4, which lies outside the destination because right edges are exclusive.
  for (const IRECT& clip : {IRECT(), IRECT(6, 6, 8, 8), IRECT(4, 0, 8, 8)})
  {
    gui->mDrawRECT = clip;
    gui->DrawBitmap(&bm, &dest, 0, 0, &kClobber);
    EXPECT_TRUE(NoInk()) << clip.L << "," << clip.T;
  }
}

TEST_F(BitmapTest, TheBlendGivesTheBlitsModeAndOpacity)
{
  const IBitmap red = LoadAs(1, FilledBitmap(1, 1, LICE_RGBA(200, 0, 0, 255)));
  const IRECT px(0, 0, 1, 1);
  struct Case
  {
    IChannelBlend blend;
    unsigned under;
    unsigned expected;
  };
  // Opacity 0.5 is weight 128 of 256: 200 * 128 / 256 = 100.
  const Case cases[] = {
      {IChannelBlend(IChannelBlend::kBlendNone, 0.5f), 0, 100},
      {IChannelBlend(IChannelBlend::kBlendAdd, 0.5f), 50, 150},
      {IChannelBlend(IChannelBlend::kBlendAdd, 1.0f), 100, 255},
      {IChannelBlend(IChannelBlend::kBlendClobber, 1.0f), 50, 200},
  };
  for (const Case& c : cases)
  {
    Clear(LICE_RGBA(c.under, 0, 0, 255));
    gui->DrawBitmap(&red, &px, 0, 0, &c.blend);
    EXPECT_EQ(LICE_GETR(At(0, 0)), c.expected) << c.blend.mMethod << " " << c.blend.mWeight;
  }
  // No blend draws over at full opacity.
  Clear(kBlack);
  gui->DrawBitmap(&red, &px, 0, 0);
  EXPECT_EQ(At(0, 0), LICE_RGBA(200, 0, 0, 255));
}

// An image of one column whose row y has red y.
LICE_MemBitmap Rows(int h)
{
  LICE_MemBitmap bm(1, h);
  for (int y = 0; y < h; ++y)
    SetPixelOf(bm, 0, y, LICE_RGBA(y, 0, 0, 255));
  return bm;
}

TEST_F(BitmapTest, StatesPickFramesOfAStackedImageRoundedToTheNearestRow)
{
  struct Case
  {
    int h, n, state;
    unsigned firstRow;
  };
  // State counts from 1, and -1, 0 and 1 all give the first frame. With 9 rows in 3 frames, state
  // 2 starts at row 3 and state 3 at row 6. Rows makes the red read back equal to the first row
  // drawn.
  const Case cases[] = {
      {9, 3, -1, 0}, {9, 3, 0, 0}, {9, 3, 1, 0}, {9, 3, 2, 3}, {9, 3, 3, 6},
      // (state - 1) x 10 / 3 + 0.5, truncated: 3.83 -> 3, 7.17 -> 7.
      {10, 3, 2, 3}, {10, 3, 3, 7},
      // A single frame is always the first.
      {9, 1, 3, 0},
  };
  int id = 0;
  for (const Case& c : cases)
  {
    const IBitmap bm = LoadAs(++id, Rows(c.h), c.n);
    const IRECT dest(0, 0, 1, 1);
    gui->DrawBitmapState(&bm, &dest, c.state, &kClobber);
    EXPECT_EQ(LICE_GETR(At(0, 0)), c.firstRow) << c.h << "/" << c.n << " state " << c.state;
  }
}

TEST_F(BitmapTest, HorizontalFramesLieSideBySide)
{
  LICE_MemBitmap row(10, 1);
  for (int x = 0; x < 10; ++x)
    SetPixelOf(row, x, 0, LICE_RGBA(x, 0, 0, 255));
  const IBitmap bm = LoadAs(1, row, 3, true);
  const IRECT dest(0, 0, 1, 1);
  // 10 columns in 3 side-by-side frames: state 3 starts at (3 - 1) x 10 / 3 + 0.5 = 7.17,
  // truncated to column 7.
  gui->DrawBitmapState(&bm, &dest, 3, &kClobber);
  EXPECT_EQ(LICE_GETR(At(0, 0)), 7u);
}

TEST_F(BitmapTest, ARotatedBitmapAtAngleZeroSitsCentredOnThePoint)
{
  const IBitmap bm = LoadAs(1, Positions(2, 2));
  // A 2 x 2 image centred on (4, 5) covers x 3..4 and y 4..5, so frame pixel (3, 4) holds source
  // (0, 0).
  gui->DrawRotatedBitmap(&bm, 4, 5, 0.0, 0, &kClobber);
  for (int y = 0; y < 8; ++y)
  {
    for (int x = 0; x < 8; ++x)
    {
      const bool inside = x >= 3 && x < 5 && y >= 4 && y < 6;
      ASSERT_EQ(At(x, y), inside ? PositionWord(x - 3, y - 4) : kBlack) << x << "," << y;
    }
  }
}

TEST_F(BitmapTest, ARotatedMaskShowsTheBaseColoursWithTheMasksAlphaUnderTheTop)
{
  const IBitmap base = LoadAs(1, FilledBitmap(3, 3, LICE_RGBA(10, 20, 30, 200)));
  // Black adds no colour, only its alpha.
  const IBitmap mask = LoadAs(2, FilledBitmap(3, 3, LICE_RGBA(0, 0, 0, 255)));
  LICE_MemBitmap topImage = FilledBitmap(3, 3, LICE_RGBA(0, 0, 0, 0));
  for (int y = 0; y < 3; ++y)
    SetPixelOf(topImage, 0, y, LICE_RGBA(255, 0, 0, 255));
  const IBitmap top = LoadAs(3, topImage);

  // At angle 0 the 3 x 3 result covers x 2..4 and y 1..3. In column 2 the opaque red top wins.
  // Elsewhere the base colour shows with the mask's alpha 255 in place of the base's 200.
  gui->DrawRotatedMask(&base, &mask, &top, 2, 1, 0.0, &kClobber);
  for (int y = 0; y < 8; ++y)
  {
    for (int x = 0; x < 8; ++x)
    {
      LICE_pixel expected = kBlack;
      if (x >= 2 && x < 5 && y >= 1 && y < 4)
        expected = x == 2 ? LICE_RGBA(255, 0, 0, 255) : LICE_RGBA(10, 20, 30, 255);
      ASSERT_EQ(At(x, y), expected) << x << "," << y;
    }
  }

  // The result is blitted clipped to the draw rectangle.
  Clear(kBlack);
  // Column 2 lies left of the draw rectangle, so the top's red column is not drawn there.
  gui->mDrawRECT = IRECT(3, 0, 8, 8);
  gui->DrawRotatedMask(&base, &mask, &top, 2, 1, 0.0, &kClobber);
  EXPECT_EQ(At(2, 1), kBlack);
  EXPECT_EQ(At(3, 1), LICE_RGBA(10, 20, 30, 255));
}

TEST_F(BitmapTest, TheBackgroundBitmapGoesUnderEveryControlAndIsCopiedAsItIs)
{
  TestControl::Log log;
  gui->AttachControl(new TestControl(&plug, IRECT(0, 0, 8, 8), -1, "front", &log));
  gui->mImages[1] = Positions(4, 3);
  // The background becomes control 0, below the test control attached first. It takes the image's
  // 4 x 3 size, a clobber blend and parameter -1.
  gui->AttachBackground(1, "resources/img/bg.png");
  ASSERT_EQ(gui->NControls(), 2);
  auto* bg = dynamic_cast<IBitmapControl*>(gui->GetControl(0));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetRECT(), IRECT(0, 0, 4, 3));
  EXPECT_EQ(bg->GetBlend().mMethod, IChannelBlend::kBlendClobber);
  EXPECT_EQ(bg->ParamIdx(), -1);

  const IRECT all(0, 0, 8, 8);
  gui->Draw(&all);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(At(x, y), (x < 4 && y < 3) ? PositionWord(x, y) : kBlack) << x << "," << y;
  // The control attached before the background is still drawn, once.
  EXPECT_EQ(log.draws.size(), 1u);
}

TEST_F(BitmapTest, CropsAndRetainedCopiesLiveInTheLoadedCacheUnderMinusOne)
{
  gui->mBitmapScaleX = gui->mBitmapScaleY = 2.0;
  const IBitmap src = LoadAs(1, Positions(4, 4), 2, true);
  const IRECT part(1, 2, 3, 4);
  // The crop takes the part's 2 x 2 size and keeps N = 2, but its frames are no longer horizontal.
  // Its id is -1 and its scale is 1.0 although the source's scale is 2.0, and it is stored under
  // key -1 in the loaded cache.
  const IBitmap crop = gui->CropBitmap(&src, &part);
  EXPECT_EQ(crop.W, 2);
  EXPECT_EQ(crop.H, 2);
  EXPECT_EQ(crop.N, 2);
  EXPECT_FALSE(crop.mFramesAreHorizontal);
  EXPECT_EQ(crop.mResourceID, -1);
  EXPECT_EQ(crop.mScaleX, 1.0);
  EXPECT_EQ(PixelOf(*crop.mData, 0, 0), PositionWord(1, 2));
  EXPECT_EQ(PixelOf(*crop.mData, 1, 1), PositionWord(2, 3));
  EXPECT_EQ(gui->mBitmapStorage.Count(-1), 1);

  // A copy outside the caches until retained; released, it is deleted
  // (the leak check would see it otherwise).
  const IBitmap copy = gui->ScaleBitmapCopy(&src, 2, 2);
  EXPECT_EQ(copy.mResourceID, -1);
  EXPECT_EQ(copy.mScaleX, 1.0);
  EXPECT_EQ(copy.W, 2);
  EXPECT_EQ(gui->mBitmapStorage.Count(-1), 1);
  EXPECT_EQ(gui->mScaledBitmapStorage.NKeys(), 0);
  gui->RetainBitmap(&copy);
  EXPECT_EQ(gui->mBitmapStorage.Count(-1), 2);
  gui->ReleaseBitmap(&copy);
  EXPECT_EQ(gui->mBitmapStorage.Count(-1), 1);
}
}  // namespace

TEST_F(BitmapTest, AScaledCopyKnowsItIsOpaqueAndBlitsTheSameAsWeighingItsAlpha)
{
  const IBitmap opaque = LoadAs(1, FilledBitmap(4, 4, LICE_RGBA(200, 100, 50, 255)));
  const IBitmap scaled = gui->ScaleBitmap(&opaque, 8, 8);
  // Every source word has alpha 255, so the scaled result is marked opaque.
  EXPECT_TRUE(scaled.mOpaque);
  // One part-transparent pixel, after resampling still not opaque.
  LICE_MemBitmap spotted = FilledBitmap(4, 4, LICE_RGBA(200, 100, 50, 255));
  SetPixelOf(spotted, 3, 3, LICE_RGBA(200, 100, 50, 0));
  const IBitmap spottedHandle = LoadAs(2, spotted);
  EXPECT_FALSE(gui->ScaleBitmap(&spottedHandle, 8, 8).mOpaque);

  // Drawn at half opacity with the source's alpha taken in, over grey: each
  // channel (d x 128 + s x 128 + 128) >> 8, alpha (a x 128 + 255 x 128 + 128) >> 8.
  Clear(LICE_RGBA(100, 100, 100, 51));
  const IChannelBlend half(IChannelBlend::kBlendNone, 0.5f);
  const IRECT all(0, 0, 8, 8);
  gui->DrawBitmap(&scaled, &all, 0, 0, &half);
  // Red is (100 x 128 + 200 x 128 + 128) >> 8 = 38528 >> 8 = 150. Alpha is (51 x 128 + 255 x 128 +
  // 128) >> 8 = 39296 >> 8 = 153.
  EXPECT_EQ(At(0, 0), LICE_RGBA(150, 100, 75, 153));
  EXPECT_EQ(At(7, 7), LICE_RGBA(150, 100, 75, 153));
}
