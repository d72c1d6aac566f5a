/*
 * Checks the default text style, and that the constructor copies size, colour and style while
 * cutting an overlong face name to the fixed font field, leaving room for the terminator.
 */
#include "gui/IText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(IText, DefaultStyleIsVerdana12BlackCentred)
{
  const IText t;
  EXPECT_STREQ(t.mFont, "Verdana");
  EXPECT_EQ(t.mSize, 12);
  EXPECT_EQ(t.mColor, kColorBlack);
  EXPECT_EQ(t.mTextEntryBGColor, kColorWhite);
  EXPECT_EQ(t.mTextEntryFGColor, kColorBlack);
  EXPECT_EQ(t.mAlign, IText::kAlignCenter);
  EXPECT_EQ(t.mVAlign, IText::kVAlignTop);
  EXPECT_EQ(t.mCached, nullptr);
}

TEST(IText, ALongFaceNameIsCutToTheField)
{
  // Forty characters overflow the field, so strlen gives kFontLen - 1; a null face falls back to
  // the default name.
  const std::string longName(40, 'x');
  const IText t(9, kColorRed, longName.c_str(), IText::kStyleBold);
  EXPECT_EQ(std::strlen(t.mFont), static_cast<size_t>(IText::kFontLen - 1));
  EXPECT_EQ(t.mSize, 9);
  EXPECT_EQ(t.mColor, kColorRed);
  EXPECT_EQ(t.mStyle, IText::kStyleBold);
  EXPECT_STREQ(IText(9, kColorRed, nullptr).mFont, "Verdana");
}
}  // namespace
