#include "gui/IBitmap.h"

#include <gtest/gtest.h>

namespace
{
struct FrameCase
{
  IBitmap b;
  int frameW, frameH;
};

class IBitmapFrames : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(IBitmapFrames, OneFramesSizeInGUIPixels)
{
  EXPECT_EQ(GetParam().b.FrameWidth(), GetParam().frameW);
  EXPECT_EQ(GetParam().b.FrameHeight(), GetParam().frameH);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IBitmapFrames,
    ::testing::Values(
        // A plain picture at scale 1.
        FrameCase{{40, 30, nullptr, 1, false, 7, 1.0, 1.0}, 40, 30},
        // Three stacked frames of a double-resolution image: 101 / 2 -> 50,
        // 181 / 2 -> 90, then 90 / 3 = 30.
        FrameCase{{101, 181, nullptr, 3, false, 7, 2.0, 2.0}, 50, 30},
        // Four frames side by side: trunc(200 / 2) / 4 = 25; integer division
        // of the truncated width, 103 / 1 / 4 = 25.
        FrameCase{{200, 60, nullptr, 4, true, 7, 2.0, 2.0}, 25, 30},
        FrameCase{{103, 10, nullptr, 4, true, 7, 1.0, 1.0}, 25, 10},
        // A frame count of 0 counts as one frame rather than dividing by it.
        FrameCase{{40, 30, nullptr, 0, false, 7, 1.0, 1.0}, 40, 30}));
}  // namespace
