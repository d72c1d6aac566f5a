/*
 * Checks how a layout of four values, each with its own mode, becomes a rectangle for the
 * reference size and x/y scale held in an IResize. Each table row sets the reference size and
 * scales directly, then asks the layout for its rectangle. Scaled values are multiplied and
 * truncated one by one, kept values pass through, and anchored values add the reference width or
 * height before scaling. An unknown variant or an all-zero layout gives the empty rectangle.
 */
#include "gui/IRECTResize.h"
#include "gui/IResize.h"

#include <gtest/gtest.h>

namespace
{
// The name is printed on failure to tell the rows apart.
struct ResizeCase
{
  const char* name;
  IRECTResize layout;
  int refW, refH;
  double sx, sy;
  IRECT expected;
};

class IRECTResizeTable : public ::testing::TestWithParam<ResizeCase>
{
};

TEST_P(IRECTResizeTable, GivesTheRectangleAtTheScale)
{
  const ResizeCase& c = GetParam();
  IResize r(c.layout, true);
  // The fields are set after construction so that each row chooses its own reference size and
  // scale.
  r.mRefWidth = c.refW;
  r.mRefHeight = c.refH;
  r.mScaleX = c.sx;
  r.mScaleY = c.sy;
  EXPECT_EQ(c.layout.GetResizedRECT(&r), c.expected) << c.name;
}

// In variant 0 the first two values are the origin and the last two the size, so Scaled(30) and
// Scaled(50) at 1.5 give left 45 and right 45 + 75 = 120.
constexpr IRECTp Scaled(int v) { return IRECTp(v, kRectScale); }
constexpr IRECTp Kept(int v) { return IRECTp(v, kRectKeep); }

// Every product is truncated toward zero on its own.
INSTANTIATE_TEST_SUITE_P(
    Table, IRECTResizeTable,
    ::testing::Values(
        // 30 * 1.5 = 45, 50 * 1.5 = 75.
        ResizeCase{"scaled up", {Scaled(30), Scaled(10), Scaled(50), Scaled(20)}, 100, 100, 1.5, 1.5,
                   {45, 15, 120, 45}},
        // 31 * 0.5 = 15.5 -> 15, 51 * 0.5 = 25.5 -> 25: the right edge is 40,
        // not trunc(82 * 0.5) = 41.
        ResizeCase{"scaled down", {Scaled(31), Scaled(31), Scaled(51), Scaled(51)}, 100, 100, 0.5, 0.5,
                   {15, 15, 40, 40}},
        // (98, 54) size (40, 20) at 1.5: 147, 81, 60, 30.
        ResizeCase{"control at 150 %", {Scaled(98), Scaled(54), Scaled(40), Scaled(20)}, 1060, 696,
                   1.5, 1.5, {147, 81, 207, 111}},
        ResizeCase{"kept", {Kept(30), Kept(10), Kept(50), Kept(20)}, 100, 100, 2.0, 2.0,
                   {30, 10, 80, 30}},
        // Anchored left and top: (-100 + 1060) * 2 = 1920, (-50 + 696) * 0.5 = 323.
        ResizeCase{"anchored variant 0",
                   {IRECTp(-100, kRectAnchorRight), IRECTp(-50, kRectAnchorBottom), Kept(40), Kept(20)},
                   1060, 696, 2.0, 0.5, {1920, 323, 1960, 343}},
        // A vertical mode on a horizontal value leaves it unchanged.
        ResizeCase{"crossed modes",
                   {IRECTp(7, kRectAnchorBottom), IRECTp(9, kRectAnchorRight), Kept(4), Kept(4)}, 1060,
                   696, 2.0, 2.0, {7, 9, 11, 13}},
        // Negative products truncate toward zero: -7 * 1.5 = -10.5 -> -10.
        ResizeCase{"negative", {Scaled(-7), Scaled(-7), Scaled(5), Scaled(5)}, 100, 100, 1.5, 1.5,
                   {-10, -10, -3, -3}},
        // (-10 + 1060) * 2 = 2100.
        ResizeCase{"edges anchored right",
                   IRECTResize::FromEdges(IRECTp1(10, kRectScale), IRECTp1(5, kRectKeep),
                                          IRECTp1(-10, kRectAnchorRight),
                                          IRECTp1(-6, kRectAnchorBottom)),
                   1060, 696, 2.0, 2.0, {20, 5, 2100, 1380}},
        ResizeCase{"edges with crossed modes",
                   IRECTResize::FromEdges(IRECTp1(10, kRectAnchorBottom), IRECTp1(5, kRectAnchorRight),
                                          IRECTp1(20, kRectScale), IRECTp1(15, kRectScale)),
                   1060, 696, 1.5, 3.0, {10, 5, 30, 45}}));

TEST(IRECTResize, AnUnknownVariantGivesTheEmptyRectangle)
{
  IRECTResize layout(Scaled(10), Scaled(10), Scaled(10), Scaled(10));
  // Variant 2 is not one the layout knows, so the result is empty even though every value is
  // nonzero.
  layout.mVariant = 2;
  IResize r(layout, true);
  EXPECT_TRUE(layout.GetResizedRECT(&r).Empty());
}

TEST(IRECTResize, AnAllZeroLayoutGivesTheEmptyRectangle)
{
  // A default IResize holds an all-zero layout, so even a scale of 2 gives the empty rectangle.
  IResize r;
  r.mScaleX = r.mScaleY = 2.0;
  EXPECT_TRUE(r.mRECTResize.GetResizedRECT(&r).Empty());
}

TEST(IResize, RescaleStoresTheScale)
{
  IResize r;
  // Rescale sets only the scales; the reference size keeps its default of 100 by 100.
  r.Rescale(1.25, 0.75);
  EXPECT_EQ(r.mScaleX, 1.25);
  EXPECT_EQ(r.mScaleY, 0.75);
  EXPECT_EQ(r.mRefWidth, 100);
  EXPECT_EQ(r.mRefHeight, 100);
}
}  // namespace
