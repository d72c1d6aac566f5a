// Every frame the view presents, drawn rectangle by rectangle, against a full
// redraw of the whole window from scratch in the same state, after every
// tick: the cases once found to differ, then seeded random sessions of
// clicks, drags, wheel steps, keys, menu choices and typed values at every
// GUI scale, in silence and with audio, with the large scope and several
// analyser styles.
#include "MacTestKit.h"

#include "tests/support/EditorSession.h"
#include "tests/support/IsolatedDataHome.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <typeinfo>
#include <vector>

namespace
{
struct FixedCase
{
  const char* name;
  LiveEditorOptions options;
  std::function<void(Session&)> script;
};

// The choices of "GUI Scale", from 0 (50 %) in steps of 25 %.
constexpr int kHalf = 0, kFull = 2, kOneAndAHalf = 4, kDouble = 6;
constexpr double kLargeScopeOn = 1.0;
constexpr double kOutMS = 4.0;  // "Main Channel Mode": In/Out, In L/R, Out L/R, In M/S, Out M/S, Off

const std::vector<FixedCase>& FixedCases()
{
  static const std::vector<FixedCase> cases = {
      // The row under the main meters, drawn by the meters past their
      // rectangle, is kept when the text below them redraws.
      {"StillEditor", SessionOptions(kFull, LiveEditorAudio::kSilence), [](Session& s) { s.Ticks(6); }},
      {"StillEditorHalf", SessionOptions(kHalf, LiveEditorAudio::kSilence), [](Session& s) { s.Ticks(4); }},
      {"StillEditorDouble", SessionOptions(kDouble, LiveEditorAudio::kSilence), [](Session& s) { s.Ticks(4); }},
      {"MetersAtTheirFloor", SessionOptions(kFull, LiveEditorAudio::kNoiseAndSweep, {{"Main Channel Mode", kOutMS}}),
       [](Session& s) { s.Ticks(40); }},
      {"OverLedClicked", SessionOptions(kFull, LiveEditorAudio::kSilence),
       [](Session& s) {
         s.Ticks(5);
         s.Click(992, 155);
         s.Ticks(2);
       }},
      // The scope's "10" label, a pixel left of the scope, after a zoom.
      {"ScopeLabelAfterZoom", SessionOptions(kOneAndAHalf, LiveEditorAudio::kSilence, {{"Large Scope", kLargeScopeOn}}),
       [](Session& s) {
         s.Ticks(2);
         s.Click(1394, 1002);
         s.Ticks(2);
       }},
      {"ScopeLabelAfterZoomDouble", SessionOptions(kDouble, LiveEditorAudio::kSilence),
       [](Session& s) {
         s.Ticks(2);
         s.Click(1872, 799);
         s.Ticks(2);
       }},
      // The scope's right edge at 50 %.
      {"ScopeEdgeHalf", SessionOptions(kHalf, LiveEditorAudio::kSilence, {{"Large Scope", kLargeScopeOn}}),
       [](Session& s) {
         s.Ticks(2);
         s.Drag(30, 63, 57, 162, 2);
         s.Ticks(2);
       }},
      // A band's maximum-input read-out wider than its field.
      {"WideReadout", SessionOptions(kFull, LiveEditorAudio::kSweep),
       [](Session& s) {
         s.Ticks(1);
         s.Click(1045, 433, kShiftCmd);
         s.Wheel(245, 471, 5);
         s.Ticks(40);
       }},
      {"WideReadoutDouble", SessionOptions(kDouble, LiveEditorAudio::kSweep),
       [](Session& s) {
         s.Ticks(1);
         s.Click(2090, 866, kShiftCmd);
         s.Wheel(490, 942, 5);
         s.Ticks(40);
       }},
  };
  return cases;
}

class EditorFullRedraw : public ::testing::Test
{
protected:
  void SetUp() override { ResetHeadlessDisplay(); }
};

TEST_F(EditorFullRedraw, FramesOnceFoundToDifferEqualAFullRedraw)
{
  for (const FixedCase& c : FixedCases())
  {
    ResetHeadlessDisplay();
    Session s(c.options);
    c.script(s);
    EXPECT_FALSE(s.Failed()) << c.name << ", " << s.Failure();
  }
}

// Each shown control drawn alone over two blank frames (all 0, all 1 bits)
// changes nothing outside the area it says its drawing reaches: the partial
// drawing redraws no more than that area when it changes.
class EditorDrawAreas : public ::testing::TestWithParam<int>
{
protected:
  void SetUp() override { ResetHeadlessDisplay(); }
};

// The controls that change pixels outside their draw area, with where.
std::string StrayDrawing(IGraphicsMac& g)
{
  std::ostringstream out;
  for (int i = 0; i < g.NControls(); ++i)
  {
    const IControl* c = g.GetControl(i);
    if (c->IsHidden() || c->IsExcludedFromDraw())
      continue;
    const IRECT area = c->GetDrawArea();
    for (const LICE_pixel blank : {LICE_pixel(0), ~LICE_pixel(0)})
    {
      const std::unique_ptr<LICE_SysBitmap> b = g.DrawFullFrame(c, blank);
      const std::vector<LICE_pixel> blankRow(std::size_t(b->getWidth()), blank);
      // Whether the pixels [x0, x1) of row y are all blank.
      const auto blankSpan = [&](int y, int x0, int x1) {
        return x0 >= x1 || std::memcmp(b->getBits() + std::size_t(y) * b->getRowSpan() + x0, blankRow.data(),
                                       std::size_t(x1 - x0) * sizeof(LICE_pixel)) == 0;
      };
      IRECT stray;
      for (int y = 0; y < b->getHeight(); ++y)
      {
        const bool inRows = y >= area.T && y < area.B;
        const int l = inRows ? std::clamp(area.L, 0, b->getWidth()) : b->getWidth();
        const int r = inRows ? std::clamp(area.R, l, b->getWidth()) : b->getWidth();
        if (blankSpan(y, 0, l) && blankSpan(y, r, b->getWidth()))
          continue;
        for (int x = 0; x < b->getWidth(); ++x)
          if (b->getBits()[std::size_t(y) * b->getRowSpan() + x] != blank && !area.Contains(x, y))
            stray = stray.Union(IRECT(x, y, x + 1, y + 1));
      }
      if (!stray.Empty())
      {
        out << "\n  control " << i << " (" << typeid(*c).name() << ") area " << area.L << "," << area.T << "-"
            << area.R << "," << area.B << " draws at " << stray.L << "," << stray.T << "-" << stray.R << ","
            << stray.B;
        break;
      }
    }
  }
  return out.str();
}

TEST_P(EditorDrawAreas, EveryControlDrawsOnlyInItsArea)
{
  for (const double large : {0.0, 1.0})
  {
    ResetHeadlessDisplay();
    LiveEditorOptions o;
    o.guiScaleIndex = GetParam();
    o.settings = {{"Large Scope", large}, {"Frequency Tracking", 1.0}, {"Show Max", 1.0}};
    LiveEditor e(o);
    for (int t = 0; t < 30; ++t)
      e.Tick();
    EXPECT_EQ(StrayDrawing(*e.Editor()), "") << "large scope " << large;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorDrawAreas, ::testing::Values(0, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Scale" + std::to_string(50 + 25 * info.param);
                         });

class EditorRandomSessions : public ::testing::TestWithParam<int>
{
protected:
  void SetUp() override { ResetHeadlessDisplay(); }
};

// Two seeds a scale, one in silence and one with audio; bench_editor_redraw
// runs many more.
TEST_P(EditorRandomSessions, EveryFrameEqualsAFullRedraw)
{
  const int scale = GetParam();
  for (std::uint32_t seed = std::uint32_t(scale) * 2; seed < std::uint32_t(scale) * 2 + 2; ++seed)
    EXPECT_EQ(RandomSession(scale, seed, 30), "") << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorRandomSessions, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Scale" + std::to_string(50 + 25 * info.param);
                         });
}  // namespace
