// The editor's frames drawn as the view draws them (the dirty rectangles one
// by one, each presented alone) against the straightforward way (one
// rectangle over every dirty control, drawn and presented whole): the whole
// plug-in with audio flowing, the analysers and "Presence", tick by tick,
// also while a band handle is dragged across the scope.
#include "MacTestKit.h"

#include "tests/support/FrameDifference.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LiveEditor.h"

namespace
{
class EditorFramePaths : public ::testing::TestWithParam<int>
{
protected:
  void SetUp() override { ResetHeadlessDisplay(); }

  // Both editors through one tick, then their pictures.
  void ExpectSameAfterTick(LiveEditor& fast, LiveEditor& reference, const char* what, int tick)
  {
    fast.Tick();
    reference.Tick();
    EXPECT_EQ(FrameDifference(fast.Capture(), reference.Capture()), "") << what << ", tick " << tick;
  }
};
}  // namespace

TEST_P(EditorFramePaths, EveryFrameMatchesTheStraightforwardDrawing)
{
  LiveEditor fast(GetParam());
  LiveEditor reference(GetParam(), true);
  const int w = fast.Editor()->Width();
  ASSERT_EQ(w, reference.Editor()->Width());
  ASSERT_EQ(fast.Capture().width, w);

  for (int t = 0; t < 12; ++t)
    ExpectSameAfterTick(fast, reference, "audio flowing", t);

  // Band 2's handle (Presence puts it at 275 Hz, 0 dB) dragged up and to the
  // right, the scale applied to the 100 % layout.
  const double s = w / 1060.0;
  const int x0 = int(455 * s), y0 = int(184 * s);
  for (LiveEditor* e : {&fast, &reference})
    e->Mouse(NSLeftMouseDown, x0, y0);
  for (int step = 1; step <= 6; ++step)
  {
    for (LiveEditor* e : {&fast, &reference})
      e->Mouse(NSLeftMouseDragged, x0 + int(12 * s) * step, y0 - int(6 * s) * step);
    ExpectSameAfterTick(fast, reference, "dragging", step);
  }
  for (LiveEditor* e : {&fast, &reference})
    e->Mouse(NSLeftMouseUp, x0 + int(72 * s), y0 - int(36 * s));
  for (int t = 0; t < 4; ++t)
    ExpectSameAfterTick(fast, reference, "after the drag", t);
}

// The choices of "GUI Scale": 50 %, 100 % and 200 %.
INSTANTIATE_TEST_SUITE_P(Scales, EditorFramePaths, ::testing::Values(0, 2, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Half") : info.param == 2 ? "Full" : "Double";
                         });
