/*
 * Renders controls and the background panel into a 6 by 4 headless frame. Checks drawing order,
 * clipping of partial redraws, dirty tracking of hidden controls, panel alpha blending, web-link
 * fallback and the file selector's state cycle. The editor attaches controls and draws them in
 * full or rectangle by rectangle; pixels are then read back with At or as an ink map. The link and
 * file-selector tests rely on the headless editor's list of opened addresses and on its file
 * dialog, which chooses nothing.
 */
#include "gui/IFileSelectorControl.h"
#include "gui/IPanelControl.h"
#include "gui/IURLControl.h"
#include "tests/support/EditorFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A control that puts one white pixel at its rectangle's corner.
class DotControl : public IControl
{
public:
  using IControl::IControl;
  // A single pixel is enough to tell whether the control drew, and whether it lies above or below
  // the background.
  bool Draw(IGraphics* graphics) override
  {
    const IColor white = kColorWhite;
    return graphics->ForcePixel(&white, mRECT.L, mRECT.T);
  }
};

class PanelTest : public EditorFrameTest<6, 4>
{
};

TEST_F(PanelTest, TheBackgroundPanelFillsTheFrameBeforeTheControlsOnTopDraw)
{
  // The dot is attached before the background, yet it still ends up on top, because the panel is
  // drawn beneath the controls.
  gui->AttachControl(new DotControl(&plug, IRECT(2, 1, 3, 2)));
  const IColor blue(255, 0, 0, 200);
  gui->AttachPanelBackground(&blue);
  const IRECT all(0, 0, 6, 4);
  gui->Draw(&all);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(x, y), (x == 2 && y == 1) ? kColorWhite.ToPixel() : blue.ToPixel()) << x << "," << y;

  // A later pass over part of the frame paints only inside its rectangle.
  Clear();
  // After Clear, a 1 x 1 pass repaints only (0, 0).
  const IRECT corner(0, 0, 1, 1);
  gui->Draw(&corner);
  EXPECT_EQ(Ink(), (std::vector<std::string>{"#.....", "......", "......", "......"}));
}

TEST_F(PanelTest, RectanglesDrawnOneByOneAreClippedSoNoPassPaintsOverAnother)
{
  gui->AttachControl(new DotControl(&plug, IRECT(2, 1, 3, 2)));
  const IColor blue(255, 0, 0, 200);
  gui->AttachPanelBackground(&blue);
  // The two passes repaint (0, 0) and the 2 x 2 block at (2, 1). Inside its pass the dot wins, and
  // the rest stays clear.
  const IRECT rects[] = {IRECT(0, 0, 1, 1), IRECT(2, 1, 4, 3)};
  gui->DrawRects(rects, 2);
  EXPECT_EQ(Ink(), (std::vector<std::string>{"#.....", "..##..", "..##..", "......"}));
  EXPECT_EQ(At(0, 0), blue.ToPixel());
  EXPECT_EQ(At(2, 1), kColorWhite.ToPixel());
  EXPECT_EQ(At(3, 2), blue.ToPixel());

}

// A stroke across two passes: each pass paints only its own part of it, so
// a half-transparent line blends once, as one pass over both would.
TEST_F(PanelTest, AStrokeAcrossTwoPassesBlendsOnceInEach)
{
  class HalfWhiteLine : public IControl
  {
  public:
    using IControl::IControl;
    bool Draw(IGraphics* graphics) override
    {
      const IColor white = kColorWhite;
      const IChannelBlend half(IChannelBlend::kBlendNone, 0.5f);
      // R - 1 keeps the line's end inside the rectangle's last column.
      return graphics->DrawLine(&white, &half, false, float(mRECT.L), float(mRECT.T), float(mRECT.R - 1),
                                float(mRECT.T));
    }
  };
  gui->AttachControl(new HalfWhiteLine(&plug, IRECT(0, 1, 6, 2)));
  const IColor black(255, 0, 0, 0);
  gui->AttachPanelBackground(&black);
  const IRECT whole(0, 0, 6, 4);
  gui->Draw(&whole);
  // The reference: one full pass at half opacity over black.
  const LICE_pixel once = At(0, 1);
  EXPECT_NE(once, black.ToPixel());

  // Each pixel under the stroke must match the single-pass value. Blending twice would brighten
  // it.
  const IRECT rects[] = {IRECT(0, 0, 2, 4), IRECT(4, 0, 6, 4)};
  gui->DrawRects(rects, 2);
  for (const int x : {0, 1, 4, 5})
    EXPECT_EQ(At(x, 1), once) << x;
}

// Hidden after it was drawn, a control is drawn no more, and what lies under
// it is drawn again, once; a hidden control never drawn dirties nothing.
TEST_F(PanelTest, AControlHiddenAfterItWasDrawnLeavesNothingBehind)
{
  auto* dot = new DotControl(&plug, IRECT(2, 1, 3, 2));
  auto* never = new DotControl(&plug, IRECT(4, 2, 5, 3));
  gui->AttachControl(dot);
  gui->AttachControl(never);
  const IColor blue(255, 0, 0, 200);
  gui->AttachPanelBackground(&blue);
  // This control is hidden before it is ever drawn.
  never->Hide(true);
  IRECT dirty;
  ASSERT_TRUE(gui->IsDirty(&dirty));
  const IRECT all(0, 0, 6, 4);
  gui->Draw(&all);
  ASSERT_EQ(At(2, 1), kColorWhite.ToPixel());
  IRECT none;
  EXPECT_FALSE(gui->IsDirty(&none));

  dot->Hide(true);
  IRECT under;
  ASSERT_TRUE(gui->IsDirty(&under));
  // Hiding the dot dirties its area, but not the area of the control that was never drawn.
  EXPECT_TRUE(under.Contains(2, 1));
  EXPECT_FALSE(under.Contains(4, 2));
  // Only the pending dirty rectangles are redrawn.
  gui->DrawRects(gui->DirtyRects().begin(), gui->DirtyRects().Size());
  EXPECT_EQ(At(2, 1), blue.ToPixel());
  // Once: the dot stays dirty while hidden, but asks for nothing more.
  IRECT after;
  EXPECT_FALSE(gui->IsDirty(&after));
}

TEST_F(PanelTest, APanelsColourAlphaBlendsOverWhatIsThere)
{
  const IColor halfRed(128, 255, 0, 0);
  IPanelControl panel(&plug, IRECT(1, 1, 3, 3), &halfRed);
  panel.Draw(gui);
  // Alpha 128 of full red over black leaves red at 128 with full alpha. (3, 3) lies past the
  // panel's right and bottom edges.
  EXPECT_EQ(At(1, 1), LICE_RGBA(128, 0, 0, 255));
  EXPECT_EQ(At(3, 3), kBlack);
}

TEST_F(PanelTest, AWebLinkFallsBackToItsBackupAddressOnlyWhenTheFirstFails)
{
  IMouseMod left(true, false);
  IURLControl link(&plug, IRECT(0, 0, 6, 4), "https://example.org/manual", "https://example.org/");
  link.OnMouseDown(1, 1, &left);
  EXPECT_EQ(gui->mOpenedURLs, (std::vector<std::string>{"https://example.org/manual"}));

  gui->mOpenedURLs.clear();
  // Opening now fails, so the backup address is tried next.
  gui->mOpenURLResult = false;
  link.OnMouseDown(1, 1, &left);
  EXPECT_EQ(gui->mOpenedURLs, (std::vector<std::string>{"https://example.org/manual", "https://example.org/"}));

  gui->mOpenedURLs.clear();
  IURLControl noBackup(&plug, IRECT(0, 0, 6, 4), "https://example.org/manual", "");
  noBackup.OnMouseDown(1, 1, &left);
  IURLControl noAddress(&plug, IRECT(0, 0, 6, 4), nullptr);
  noAddress.OnMouseDown(1, 1, &left);
  // mOpenURLResult is still false, so noBackup's attempt fails and its empty backup is not tried.
  // The null address opens nothing.
  EXPECT_EQ(gui->mOpenedURLs, (std::vector<std::string>{"https://example.org/manual"}));
}

TEST_F(PanelTest, AWebLinksTextsAreCutToTheirBuffers)
{
  const std::string longURL(300, 'u');
  const std::string longMessage(2000, 'm');
  IURLControl link(&plug, IRECT(), longURL.c_str(), longURL.c_str(), longMessage.c_str());
  // Each text is cut to its buffer less one, leaving room for the terminator.
  EXPECT_EQ(std::string(link.GetURL()), longURL.substr(0, IURLControl::kURLLen - 1));
  EXPECT_EQ(std::string(link.GetBackupURL()), longURL.substr(0, IURLControl::kURLLen - 1));
  EXPECT_EQ(std::string(link.GetErrorMessage()), longMessage.substr(0, IURLControl::kErrorLen - 1));
}

TEST_F(PanelTest, AFileSelectorStepsItsValueAndIsDirtyOnceMoreAfterAChoice)
{
  IMouseMod left(true, false);
  IFileSelectorControl selector(&plug, IRECT(0, 0, 2, 2), TestGUIPlug::kBypass,
                                Load(FilledBitmap(2, 2, kColorWhite.ToPixel())),
                                IFileSelectorControl::kFileOpen, "/tmp/", "nvx");
  selector.SetLastSelectedFileFromPlug("/tmp/old.nvx");
  selector.OnMouseDown(0, 0, &left);
  // The headless editor chooses nothing.
  WDL_String file;
  selector.GetLastSelectedFileForPlug(&file);
  // The dialog chose nothing, so the file is empty; the press still set the value to 1 and the
  // state to done.
  EXPECT_STREQ(file.Get(), "");
  EXPECT_EQ(selector.GetValue(), 1.0);
  EXPECT_EQ(selector.GetState(), IFileSelectorControl::kFSDone);

  EXPECT_TRUE(selector.IsDirty());
  selector.SetClean();
  // SetClean in the done state keeps the control dirty one more time and moves it to kFSNone. The
  // next query then finds it clean.
  EXPECT_TRUE(selector.IsDirty());  // once, for the choice
  EXPECT_EQ(selector.GetState(), IFileSelectorControl::kFSNone);
  EXPECT_FALSE(selector.IsDirty());

  // Drawn only while selecting: nothing now.
  selector.Draw(gui);
  EXPECT_EQ(At(0, 0), kBlack);

  selector.OnMouseDown(0, 0, &left);
  // A second press moves the value from 1.0 back to 0.0.
  EXPECT_EQ(selector.GetValue(), 0.0);
}
}  // namespace
