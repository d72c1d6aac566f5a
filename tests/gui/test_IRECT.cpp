#include "gui/IRECT.h"

#include <gtest/gtest.h>

namespace
{
struct ContainsCase
{
  IRECT r;
  int x, y;
  bool inside;
};

class IRECTContains : public ::testing::TestWithParam<ContainsCase>
{
};

TEST_P(IRECTContains, LeftAndTopInsideRightAndBottomOutside)
{
  const ContainsCase& c = GetParam();
  EXPECT_EQ(c.r.Contains(c.x, c.y), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IRECTContains,
    ::testing::Values(ContainsCase{{0, 0, 10, 10}, 0, 0, true}, ContainsCase{{0, 0, 10, 10}, 9, 9, true},
                      ContainsCase{{0, 0, 10, 10}, 10, 5, false},
                      ContainsCase{{0, 0, 10, 10}, 5, 10, false},
                      ContainsCase{{0, 0, 10, 10}, -1, 5, false},
                      ContainsCase{{0, 0, 0, 0}, 0, 0, false},  // the empty rectangle
                      ContainsCase{{5, 5, 5, 9}, 5, 6, false},  // zero width, not empty
                      ContainsCase{{-20, -20, -10, -10}, -15, -11, true}));

struct PairCase
{
  IRECT a, b;
  bool intersects;
  IRECT intersection;
  IRECT unionRect;
};

class IRECTPair : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(IRECTPair, IntersectsIntersectAndUnion)
{
  const PairCase& c = GetParam();
  EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
  EXPECT_EQ(c.a.Intersect(c.b), c.intersection);
  EXPECT_EQ(c.a.Union(c.b), c.unionRect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IRECTPair,
    ::testing::Values(
        // Overlapping.
        PairCase{{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}, {0, 0, 20, 20}},
        // Touching on the right edge counts, one way only.
        PairCase{{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}, {0, 0, 20, 10}},
        PairCase{{10, 0, 20, 10}, {0, 0, 10, 10}, false, {}, {0, 0, 20, 10}},
        // Touching on the bottom edge likewise.
        PairCase{{0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}, {0, 0, 10, 20}},
        // A gap of one row.
        PairCase{{0, 0, 10, 10}, {0, 11, 10, 20}, false, {}, {0, 0, 10, 20}},
        // The empty rectangle intersects nothing, not even itself, and
        // leaves a union unchanged.
        PairCase{{}, {}, false, {}, {}},
        PairCase{{}, {0, 0, 10, 10}, false, {}, {0, 0, 10, 10}},
        PairCase{{0, 0, 10, 10}, {}, false, {}, {0, 0, 10, 10}},
        // Containment.
        PairCase{{0, 0, 100, 100}, {10, 20, 30, 40}, true, {10, 20, 30, 40}, {0, 0, 100, 100}},
        // A zero-width rectangle away from the origin is not empty.
        PairCase{{5, 5, 5, 9}, {0, 0, 10, 10}, true, {5, 5, 5, 9}, {0, 0, 10, 10}}));

TEST(IRECT, SizesAreRightMinusLeftAndBottomMinusTop)
{
  const IRECT r(3, 7, 13, 27);
  EXPECT_EQ(r.W(), 10);
  EXPECT_EQ(r.H(), 20);
  EXPECT_TRUE(IRECT().Empty());
  EXPECT_FALSE(IRECT(0, 0, 0, 1).Empty());
}
}  // namespace
