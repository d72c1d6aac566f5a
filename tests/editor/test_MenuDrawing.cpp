// What the menus' controls draw, on a tiny frame: the pressed frame while a
// menu is open, the frame of a drop-down's value, and the preset bar's
// buttons and elided name.
#include "editor/IAnalyzerMenu.h"
#include "editor/IExtPresetMenuNew1.h"
#include "editor/IMyPopupMenu.h"
#include "tests/support/EditorFrame.h"
#include "tests/support/GuiEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace GuiEvents;

class MenuDrawing : public EditorFrameTest<40, 12>
{
protected:
  // The pixel words of r, row by row.
  std::vector<LICE_pixel> PixelsIn(const IRECT& r) const
  {
    std::vector<LICE_pixel> words;
    for (int y = r.T; y < r.B; ++y)
      for (int x = r.L; x < r.R; ++x)
        words.push_back(At(x, y));
    return words;
  }
  // A click at (x, y) whose menu, while shown, has control drawn.
  void DrawWhileMenuIsShown(IControl* control, int x, int y)
  {
    gui->mChooseInMenu = [this, control](IPopupMenu*) {
      control->Draw(gui);
      return nullptr;
    };
    Click(*gui, x, y);
  }
  // Whether every pixel of r shows word.
  bool Shows(const IRECT& r, LICE_pixel word) const
  {
    const std::vector<LICE_pixel> words = PixelsIn(r);
    return std::all_of(words.begin(), words.end(), [word](LICE_pixel w) { return w == word; });
  }
};

TEST_F(MenuDrawing, TheAnalyzerButtonShowsItsPressedFrameWhileTheMenuIsOpen)
{
  const IBitmap button = Frames(4, 3, 2);
  IAnalyzerMenu* menu = new IAnalyzerMenu(&plug, 1, 1, &button);
  gui->AttachControl(menu);
  EXPECT_EQ(menu->GetRECT(), IRECT(1, 1, 5, 4));

  menu->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(1, 1, 5, 4), FrameWord(1)));
  DrawWhileMenuIsShown(menu, 2, 2);
  EXPECT_TRUE(Shows(IRECT(1, 1, 5, 4), FrameWord(2)));
  EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(MenuDrawing, ADropDownShowsTheFrameOfItsValueOrNothing)
{
  const IBitmap selector = Frames(4, 3, 3);
  IMyPopupMenu* shown = new IMyPopupMenu(&plug, 0, 0, TestGUIPlug::kMode, &selector, true, false, false);
  IMyPopupMenu* hidden = new IMyPopupMenu(&plug, 10, 0, TestGUIPlug::kMode, &selector, false, false, false);
  gui->AttachControl(shown);
  gui->AttachControl(hidden);
  plug.RedrawParamControls();  // "Mid": the middle frame

  shown->Draw(gui);
  hidden->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(0, 0, 4, 3), FrameWord(2)));
  EXPECT_TRUE(Shows(IRECT(10, 0, 14, 3), kBlack));

  Wheel(*gui, 1, 1, -1);  // "High"
  shown->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(0, 0, 4, 3), FrameWord(3)));
}

class PresetBarDrawing : public MenuDrawing
{
protected:
  PresetBarDrawing()
  {
    // Names short enough to stay off the buttons.
    plug.MakePresetFromDefaults("A");
    plug.AddPresetFromNamedParams("B", 0);
    style.mSize = 10;
    style.mColor = kColorWhite;
    bar = new IExtPresetMenuNew1(&plug, IRECT(0, 0, 40, 12), 0, 0, &presets, kName, 30, 0, &prev, 35, 0, &next,
                                 style, -1, -1, "", "nvx", 17, nullptr);
    gui->AttachControl(bar);
  }

  const IBitmap presets = Frames(4, 4, 2);
  const IBitmap prev = Frames(5, 4, 2);
  const IBitmap next = Frames(5, 4, 2);
  const IRECT kName{4, 0, 30, 12};
  IText style;
  IExtPresetMenuNew1* bar = nullptr;
};

TEST_F(PresetBarDrawing, EachButtonShowsItsPressedFrameUntilReleased)
{
  bar->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(0, 0, 4, 4), FrameWord(1)));
  EXPECT_TRUE(Shows(IRECT(30, 0, 35, 4), FrameWord(1)));
  EXPECT_TRUE(Shows(IRECT(35, 0, 40, 4), FrameWord(1)));

  Press(*gui, 36, 1);  // next
  bar->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(35, 0, 40, 4), FrameWord(2)));
  Release(*gui, 36, 1);
  bar->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(35, 0, 40, 4), FrameWord(1)));

  DrawWhileMenuIsShown(bar, 1, 1);
  EXPECT_TRUE(Shows(IRECT(0, 0, 4, 4), FrameWord(2)));
}

TEST_F(PresetBarDrawing, TheButtonsAreDrawnFromImagesResampledToTheScale)
{
  gui->RescaleControls(40, 12, 2.0, 2.0);
  EXPECT_EQ(bar->GetPresetsRECT(), IRECT(0, 0, 8, 8));
  bar->Draw(gui);
  EXPECT_TRUE(Shows(IRECT(0, 0, 8, 8), FrameWord(1)));
}

TEST_F(PresetBarDrawing, TheNameIsDrawnElidedAndGivesTheWholeTooltip)
{
  const std::string longName(100, 'x');
  plug.SetPresetName(0, ("ABCDEF" + longName + "PQRSTU").c_str());
  bar->Draw(gui);
  const std::vector<LICE_pixel> drawn = PixelsIn(kName);
  EXPECT_EQ(std::string(bar->GetTooltip()), ("ABCDEF" + longName).substr(0, 79));

  // The same style and rectangle with the elided text, drawn directly.
  Clear();
  IRECT r = kName;
  IText same = style;
  gui->DrawIText(&same, "ABCDEF ... PQRSTU", &r);
  EXPECT_EQ(drawn, PixelsIn(kName));
  EXPECT_FALSE(Shows(kName, kBlack));
}
}  // namespace
