/*
 * Tests text drawing on a 40 x 20 editor frame. ITextControl and ICaptionControl are checked for
 * the style they copy, the font they cache and the text a caption builds from a parameter. A
 * bitmap font of one-pixel characters then tests where DrawBitmapText places characters and when
 * IBitmapTextControl asks to be redrawn. Pixels are read back with At, NoInk and Ink; Ink gives
 * one string per row, with '#' for each painted pixel and '.' for the others.
 */
#include "gui/IBitmapTextControl.h"
#include "gui/ICaptionControl.h"
#include "gui/ITextControl.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Picture = std::vector<std::string>;

class TextControlTest : public EditorFrameTest<40, 20>
{
};

TEST_F(TextControlTest, ATextControlCopiesItsStyleAndDrawsOnlyANonEmptyText)
{
  const IText style(14, kColorWhite, "Verdana", IText::kStyleBold, IText::kAlignNear);
  // The control starts with an empty text and no parameter, index -1.
  ITextControl text(&plug, IRECT(2, 2, 38, 18), &style, "");
  EXPECT_EQ(text.ParamIdx(), -1);
  EXPECT_EQ(text.GetBlend().mMethod, IChannelBlend::kBlendNone);
  EXPECT_EQ(text.GetText()->mSize, 14);
  EXPECT_EQ(text.GetText()->mStyle, IText::kStyleBold);

  // An empty text still makes Draw return true, but it paints nothing and caches no font.
  EXPECT_TRUE(text.Draw(gui));
  EXPECT_TRUE(NoInk());
  EXPECT_EQ(gui->mFontStorage.NKeys(), 0);

  text.SetTextFromPlug("-12");
  EXPECT_TRUE(text.Draw(gui));
  EXPECT_FALSE(NoInk());
  // The first draw of a non-empty text adds one font to the graphics' store.
  EXPECT_EQ(gui->mFontStorage.NKeys(), 1);
  // The control's own style remembers its font.
  EXPECT_NE(text.GetText()->mCached, nullptr);
}

TEST_F(TextControlTest, ACaptionShowsItsParametersDisplayWithOrWithoutTheUnit)
{
  const IText style(12, kColorWhite);
  ICaptionControl withUnit(&plug, IRECT(0, 0, 40, 20), TestGUIPlug::kFreq, &style);
  ICaptionControl bare(&plug, IRECT(0, 0, 40, 20), TestGUIPlug::kFreq, &style, false);
  ICaptionControl listed(&plug, IRECT(0, 0, 40, 20), TestGUIPlug::kMode, &style);
  // Bound without taking the parameter's default.
  EXPECT_EQ(withUnit.ParamIdx(), TestGUIPlug::kFreq);
  // The default reads -1, so nothing is taken from the parameter.
  EXPECT_EQ(withUnit.GetDefaultValue(), -1.0);

  // The parameter is set on the plug directly, not through the controls; the texts checked after
  // Draw follow it.
  plug.GetParam(TestGUIPlug::kFreq)->Set(440.0);
  withUnit.Draw(gui);
  bare.Draw(gui);
  listed.Draw(gui);
  // The caption shows 440, a blank and the unit; the false flag drops both the blank and the unit.
  EXPECT_STREQ(withUnit.GetTextStr(), "440 Hz");
  EXPECT_STREQ(bare.GetTextStr(), "440");
  // A display text has no unit: the caption ends in the blank.
  EXPECT_STREQ(listed.GetTextStr(), "Mid ");
}

// A font of one-pixel characters, one frame per character from the blank
// (frame 1) to 127: frame k is filled with FrameWord(k).
class BitmapTextTest : public TextControlTest
{
protected:
  // The font has 96 frames of 1 x 1, one for each code from 32 to 127.
  BitmapTextTest() : font(Frames(1, 1, kChars)) {}
  void Draw(const char* text, const IRECT& r, int align, bool multiLine = false, int charOffset = 0,
            bool vCenter = false)
  {
    IText style;
    style.mAlign = align;
    // Only the alignment is set on the style; vCenter, multiLine and charOffset are passed through
    // unchanged.
    DrawBitmapText(gui, &font, &r, &style, nullptr, text, vCenter, multiLine, 1, 1, charOffset);
  }
  static constexpr int kChars = 96;
  IBitmap font;
};

TEST_F(BitmapTextTest, EachCharacterIsTheFrameOfItsCodeLessThirtyOne)
{
  Draw("A ~", IRECT(0, 0, 8, 1), IText::kAlignNear);
  // 'A' is 65, so it draws frame 34; the blank (32) draws frame 1 and '~' (126) draws frame 95.
  EXPECT_EQ(At(0, 0), FrameWord('A' - 31));  // frame 34
  EXPECT_EQ(At(1, 0), FrameWord(1));
  EXPECT_EQ(At(2, 0), FrameWord('~' - 31));
  // Nothing is drawn past the last character.
  EXPECT_EQ(At(3, 0), kBlack);
}

TEST_F(BitmapTextTest, TheRowStartsByTheAlignment)
{
  Draw("AB", IRECT(0, 0, 8, 1), IText::kAlignFar);     // 8 - 2
  Draw("AB", IRECT(0, 1, 8, 2), IText::kAlignCenter);  // (8 - 2) / 2
  // charOffset adds blank pixels after each character: with 2, B lands at 1 + 2 = 3.
  Draw("AB", IRECT(0, 2, 8, 3), IText::kAlignNear, false, 2);
  EXPECT_EQ(Ink()[0].substr(0, 8), "......##");
  EXPECT_EQ(Ink()[1].substr(0, 8), "...##...");
  EXPECT_EQ(Ink()[2].substr(0, 8), "#..#....");
}

TEST_F(BitmapTextTest, ALongTextRunsOnInRowsOrIsCut)
{
  // In 3 pixels a text that runs on breaks after ABC and puts DE on the next row; without run-on,
  // the same text is cut after ABC.
  Draw("ABCDE", IRECT(0, 0, 3, 5), IText::kAlignNear, true);
  Draw("ABCDE", IRECT(5, 0, 8, 5), IText::kAlignNear, false);
  EXPECT_EQ(At(0, 1), FrameWord('D' - 31));
  EXPECT_EQ(At(1, 1), FrameWord('E' - 31));
  EXPECT_EQ(At(2, 1), kBlack);
  Picture ink = Ink();
  EXPECT_EQ(ink[0].substr(0, 8), "###..###");
  EXPECT_EQ(ink[1].substr(0, 8), "##......");
  // Nothing reaches a third row.
  EXPECT_EQ(ink[2].substr(0, 8), "........");
}

TEST_F(BitmapTextTest, AVerticallyCentredRowSitsInTheMiddle)
{
  Draw("A", IRECT(0, 0, 4, 5), IText::kAlignNear, false, 0, true);  // 0 + (5 - 1) / 2
  EXPECT_EQ(At(0, 2), FrameWord('A' - 31));
}

TEST_F(BitmapTextTest, ABitmapTextControlRedrawsOnlyForANewText)
{
  IText near;
  near.mAlign = IText::kAlignNear;
  IBitmapTextControl text(&plug, IRECT(0, 0, 8, 1), font, "A", &near, 1, 1, 0, false, false);
  text.SetClean();
  // Setting the same text leaves the control clean; only a different text marks it for redraw.
  text.SetText("A");
  EXPECT_FALSE(text.IsDirty());
  text.SetText("BC");
  EXPECT_TRUE(text.IsDirty());
  text.Draw(gui);
  EXPECT_EQ(At(0, 0), FrameWord('B' - 31));
  EXPECT_EQ(At(1, 0), FrameWord('C' - 31));
}
}  // namespace
