// GUI scaling: each resizable control's rectangles come again from its
// unscaled layout at the new scale.
#include "gui/IGraphics.h"
#include "tests/support/TestControl.h"
#include "tests/support/TestGUIPlug.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kRefW = 1060;
constexpr int kRefH = 696;

constexpr IRECTp Scaled(int v)
{
  return IRECTp(v, kRectScale);
}

// Records the scales it was handed and where the editor put it; one of them
// reaches back into the editor from its own rescale.
class ScaledControl : public TestControl
{
public:
  ScaledControl(IPlugBase* plug, const IRECTResize& layout, IGraphics* gui = nullptr)
    : TestControl(plug, -1, layout), mGui(gui)
  {
  }
  void Rescale(double sx, double sy) override
  {
    mRescales.push_back(sx);
    mRescales.push_back(sy);
    if (mGui)
      mGui->RescaleControls(kRefW, kRefH, 3.0, 3.0);
    TestControl::Rescale(sx, sy);
  }
  void SetTargetAndDrawRECTs(IRECT r) override
  {
    // An inner hit area, as a control with a frame keeps one.
    mRECT = r;
    mTargetRECT = IRECT(r.L + 1, r.T + 1, r.R - 1, r.B - 1);
  }

  std::vector<double> mRescales;
  IGraphics* mGui;
};

class RescaleTest : public ::testing::Test
{
protected:
  template <class C>
  C* Add(C* c)
  {
    gui.AttachControl(c);
    return c;
  }

  TestGUIPlug plug;
  TestGraphics gui{&plug, kRefW, kRefH};
};

TEST_F(RescaleTest, EveryResizableControlIsLaidOutAgainFromItsLayout)
{
  // Scaled throughout; odd values that truncate; anchored to the right and
  // bottom edges of the reference GUI (variant 1); a stock control.
  TestControl* plain = Add(new TestControl(&plug, TestGUIPlug::kGain,
                                           IRECTResize(Scaled(98), Scaled(54), Scaled(40), Scaled(20))));
  TestControl* odd = Add(new TestControl(&plug, -1, IRECTResize(Scaled(31), Scaled(33), Scaled(51), Scaled(17))));
  TestControl* anchored = Add(new TestControl(
      &plug, -1,
      IRECTResize::FromEdges(IRECTp1(-110, kRectAnchorRight), IRECTp1(-50, kRectAnchorBottom),
                             IRECTp1(-10, kRectAnchorRight), IRECTp1(-6, kRectAnchorBottom))));
  TestControl* kept = Add(new TestControl(&plug, -1, IRECTResize(Scaled(10), IRECTp(20, kRectKeep),
                                                                 IRECTp(30, kRectKeep), Scaled(8))));
  TestControl* stock = Add(new TestControl(&plug, IRECT(5, 5, 15, 15)));

  struct Case
  {
    double scale;
    IRECT plain, odd, anchored, kept;
  };
  // Each coordinate truncated on its own: L' = trunc(L s), R' = L' + trunc(W s);
  // anchored: trunc((v + 1060) s) and trunc((v + 696) s).
  const Case cases[] = {
      {0.5, IRECT(49, 27, 69, 37), IRECT(15, 16, 40, 24), IRECT(475, 323, 525, 345), IRECT(5, 20, 35, 24)},
      {1.5, IRECT(147, 81, 207, 111), IRECT(46, 49, 122, 74), IRECT(1425, 969, 1575, 1035),
       IRECT(15, 20, 45, 32)},
      {2.0, IRECT(196, 108, 276, 148), IRECT(62, 66, 164, 100), IRECT(1900, 1292, 2100, 1380),
       IRECT(20, 20, 50, 36)},
      {1.0, IRECT(98, 54, 138, 74), IRECT(31, 33, 82, 50), IRECT(950, 646, 1050, 690), IRECT(10, 20, 40, 28)},
  };
  // One after the other on the same controls: each scale starts from the
  // layout, never from the previous rectangle.
  for (const Case& k : cases)
  {
    SCOPED_TRACE(k.scale);
    for (int i = 0; i < gui.NControls(); ++i)
      gui.GetControl(i)->SetClean();
    gui.RescaleControls(kRefW, kRefH, k.scale, k.scale);

    EXPECT_EQ(plain->GetRECT(), k.plain);
    EXPECT_EQ(plain->GetTargetRECT(), k.plain);
    EXPECT_EQ(odd->GetRECT(), k.odd);
    EXPECT_EQ(anchored->GetRECT(), k.anchored);
    EXPECT_EQ(kept->GetRECT(), k.kept);
    for (TestControl* c : {plain, odd, anchored, kept})
    {
      EXPECT_EQ(c->mScaleX, k.scale);
      EXPECT_EQ(c->mScaleY, k.scale);
      EXPECT_EQ(c->mRefWidth, kRefW);
      EXPECT_EQ(c->mRefHeight, kRefH);
      EXPECT_TRUE(c->IsDirty());
    }
    // The stock control keeps its rectangle and its scale fields.
    EXPECT_EQ(stock->GetRECT(), IRECT(5, 5, 15, 15));
    EXPECT_EQ(stock->mScaleX, 1.0);
    EXPECT_EQ(stock->mRefWidth, 100);
    EXPECT_FALSE(stock->IsDirty());
  }
  // Marked for redraw, never pushed to the plug-in.
  EXPECT_TRUE(plug.mFromGUI.empty());
}

TEST_F(RescaleTest, DifferentScalesForEachDirection)
{
  TestControl* c = Add(new TestControl(&plug, -1, IRECTResize(Scaled(100), Scaled(100), Scaled(10), Scaled(10))));
  gui.RescaleControls(kRefW, kRefH, 2.0, 0.5);
  EXPECT_EQ(c->GetRECT(), IRECT(200, 50, 220, 55));
}

TEST_F(RescaleTest, AControlsOwnRescaleHearsTheScaleAndPlacesItsAreas)
{
  ScaledControl* c = Add(new ScaledControl(&plug, IRECTResize(Scaled(10), Scaled(10), Scaled(20), Scaled(20))));
  gui.RescaleControls(kRefW, kRefH, 1.5, 1.25);
  EXPECT_EQ(c->mRescales, (std::vector<double>{1.5, 1.25}));
  EXPECT_EQ(c->GetRECT(), IRECT(15, 12, 45, 37));
  EXPECT_EQ(c->GetTargetRECT(), IRECT(16, 13, 44, 36));
}

TEST_F(RescaleTest, ARescaleFromInsideARescaleChangesNothing)
{
  ScaledControl* first =
      Add(new ScaledControl(&plug, IRECTResize(Scaled(10), Scaled(10), Scaled(20), Scaled(20)), &gui));
  ScaledControl* second = Add(new ScaledControl(&plug, IRECTResize(Scaled(40), Scaled(10), Scaled(20), Scaled(20))));
  gui.RescaleControls(kRefW, kRefH, 2.0, 2.0);
  // The nested call (to 3.0) reached no control.
  EXPECT_EQ(first->mRescales, (std::vector<double>{2.0, 2.0}));
  EXPECT_EQ(second->mRescales, (std::vector<double>{2.0, 2.0}));
  EXPECT_EQ(second->GetRECT(), IRECT(80, 20, 120, 60));
  EXPECT_EQ(second->mScaleX, 2.0);

  // The guard is down again afterwards.
  first->mGui = nullptr;
  gui.RescaleControls(kRefW, kRefH, 0.5, 0.5);
  EXPECT_EQ(second->GetRECT(), IRECT(20, 5, 30, 15));
}
}  // namespace
