#include "gui/IGraphics.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Picture = std::vector<std::string>;

// The draw rectangle is a corner that every shape below reaches past:
// shapes are not clipped to it.
class ShapeTest : public EditorFrameTest<8, 8>
{
protected:
  ShapeTest() { gui->mDrawRECT = IRECT(0, 0, 1, 1); }
};

TEST_F(ShapeTest, AColourAlphaLineTakesItsOpacityFromTheColourAndOnlyTheMethodFromTheBlend)
{
  // Alpha 128 is opacity 128/255, weight 129 of 256: 255 x 129 / 256 = 128.5,
  // rounded down by the kit's mix to 128; the blend's weight 0.25 is not used.
  const IColor red(128, 255, 0, 0);
  const IChannelBlend quarter(IChannelBlend::kBlendNone, 0.25f);
  gui->DrawLineColorAlpha(&red, &quarter, false, 1.0f, 3.0f, 6.0f, 3.0f);
  for (int x = 1; x <= 6; ++x)
    EXPECT_EQ(At(x, 3), LICE_RGBA(128, 0, 0, 255)) << x;
  EXPECT_EQ(At(0, 3), kBlack);
  EXPECT_EQ(At(7, 3), kBlack);

  // The method still counts: adding onto grey 100.
  Clear(LICE_RGBA(100, 100, 100, 255));
  const IChannelBlend add(IChannelBlend::kBlendAdd, 0.25f);
  gui->DrawLineColorAlpha(&red, &add, false, 1.0f, 3.0f, 6.0f, 3.0f);
  EXPECT_EQ(At(3, 3), LICE_RGBA(228, 100, 100, 255));
}

TEST_F(ShapeTest, APlainLineTakesItsOpacityFromTheBlendAndIgnoresTheColoursAlpha)
{
  // Weight 0.25 is 64 of 256: 255 x 64 / 256 = 63.75, mixed to 64.
  const IColor red(128, 255, 0, 0);
  const IChannelBlend quarter(IChannelBlend::kBlendNone, 0.25f);
  gui->DrawLine(&red, &quarter, false, 1.0f, 3.0f, 6.0f, 3.0f);
  EXPECT_EQ(At(3, 3), LICE_RGBA(64, 0, 0, 255));

  // Without a blend: opaque, whatever the colour's alpha.
  Clear(kBlack);
  gui->DrawLine(&red, nullptr, false, 1.0f, 3.0f, 6.0f, 3.0f);
  EXPECT_EQ(At(3, 3), LICE_RGBA(255, 0, 0, 255));
}

TEST_F(ShapeTest, LineEndsAreTruncatedToWholePixels)
{
  const IColor white = kColorWhite;
  gui->DrawLine(&white, nullptr, false, 1.9f, 2.7f, 5.99f, 2.2f);
  EXPECT_EQ(Ink(), (Picture{"........", "........", ".#####..", "........", "........", "........", "........",
                            "........"}));
}

TEST_F(ShapeTest, FillsWeighTheColoursAlphaUnlessTheyClobber)
{
  const IColor halfRed(128, 255, 0, 0);
  const IRECT r(2, 1, 5, 3);
  gui->FillIRect(&halfRed, &r);
  // 256 x 128 / 255 rounds to weight 129: red 128 over black.
  EXPECT_EQ(At(2, 1), LICE_RGBA(128, 0, 0, 255));
  EXPECT_EQ(Ink(), (Picture{"........", "..###...", "..###...", "........", "........", "........", "........",
                            "........"}));

  // Clobber puts the word as it stands.
  const IChannelBlend clobber(IChannelBlend::kBlendClobber);
  gui->FillIRect(&halfRed, &r, &clobber);
  EXPECT_EQ(At(4, 2), halfRed.ToPixel());
}

TEST_F(ShapeTest, ARoundedRectangleIsThreeRectanglesAndFourDiscs)
{
  // Radius 2: discs about (2, 2), (5, 2), (2, 5), (5, 5) reach the pixels
  // whose centres lie within 2, which leaves three pixels out at each
  // corner.
  const IColor white = kColorWhite;
  const IRECT r(0, 0, 8, 8);
  gui->FillRoundRect(&white, &r, nullptr, 2, false);
  EXPECT_EQ(Ink(), (Picture{"..####..", ".######.", "########", "########", "########", "########", ".######.",
                            "..####.."}));
}

TEST_F(ShapeTest, AnOutlineCoversEveryEdgePixelOnce)
{
  // Corners are not drawn twice: with a half-transparent colour they match
  // the middle of the edges.
  const IColor halfWhite(128, 255, 255, 255);
  const IRECT r(1, 2, 6, 6);
  gui->DrawIRectOutline(&halfWhite, &r);
  EXPECT_EQ(Ink(), (Picture{"........", "........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........",
                            "........"}));
  for (const auto& [x, y] : {std::pair{1, 2}, std::pair{5, 5}, std::pair{3, 2}, std::pair{1, 4}})
    EXPECT_EQ(At(x, y), LICE_RGBA(128, 128, 128, 255)) << x << "," << y;
}

TEST_F(ShapeTest, LinesInARectangleSitAtTheirFractionFromTheLeftOrTheBottom)
{
  const IColor white = kColorWhite;
  const IRECT r(1, 1, 7, 5);
  gui->DrawVerticalLineInRect(&white, &r, 0.5f);    // 1 + trunc(6 x 0.5)
  gui->DrawHorizontalLineInRect(&white, &r, 1.5f);  // held to 1: 5 - 4
  EXPECT_EQ(Ink(), (Picture{"........", ".#######", "....#...", "....#...", "....#...", "....#...", "........",
                            "........"}));
}

TEST_F(ShapeTest, ARadialLineRunsFromTheInnerToTheOuterRadiusClockwiseFromTwelve)
{
  const IColor white = kColorWhite;
  gui->DrawRadialLine(&white, 4.0f, 4.0f, 0.0f, 1.0f, 3.0f);
  gui->DrawRadialLine(&white, 4.0f, 4.0f, 3.14159265f / 2.0f, 2.0f, 3.0f);
  EXPECT_EQ(Ink(), (Picture{"........", "....#...", "....#...", "....#...", "......##", "........", "........",
                            "........"}));
}

TEST_F(ShapeTest, PointsRoundToTheNearestPixelAndForcedPixelsKeepTheirWord)
{
  const IColor green(255, 0, 200, 0);
  gui->DrawPoint(&green, 1.5f, 2.49f);
  EXPECT_EQ(At(2, 2), LICE_RGBA(0, 200, 0, 255));

  const IColor seeThrough(0, 1, 2, 3);
  gui->ForcePixel(&seeThrough, 6, 7);
  EXPECT_EQ(At(6, 7), seeThrough.ToPixel());
  EXPECT_EQ(gui->GetPoint(6, 7), seeThrough);
  EXPECT_EQ(gui->GetPoint(2, 2), green);

  // Outside the frame: nothing written, nothing read.
  gui->ForcePixel(&green, 8, 0);
  gui->ForcePixel(&green, -1, 3);
  EXPECT_EQ(gui->GetPoint(8, 0), kColorTransparent);
  EXPECT_EQ(gui->GetPoint(0, -1), kColorTransparent);
  EXPECT_EQ(gui->GetBits(), gui->GetDrawBitmap()->getBits());
}
}  // namespace
