// The plug-in base reaches its editor only through IPlugEditor: a recording
// editor stands in for the toolkit here.
#include "TestPlug.h"

#include "framework/IPlugEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records each editor call as a string so the test can check the order and arguments of calls. The
// destructor logs "deleted" to show when the plug-in frees its editor.
class RecordingEditor : public IPlugEditor
{
public:
  explicit RecordingEditor(std::vector<std::string>* log) : mLog(log) {}
  ~RecordingEditor() override { mLog->push_back("deleted"); }

  void PrepDraw() override { mLog->push_back("prep"); }
  void SetParameterFromPlug(int paramIdx, double value, bool normalized) override
  {
    // Each entry has the index, then n for normalized or p for plain, then std::to_string's
    // six-decimal value.
    mLog->push_back(std::to_string(paramIdx) + (normalized ? " n " : " p ") + std::to_string(value));
  }
  void SetAllControlsDirty(bool push) override { mLog->push_back(push ? "dirty push" : "dirty"); }
  IGraphics* GetGraphics() override { return nullptr; }
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}

private:
  std::vector<std::string>* mLog;
};

using Log = std::vector<std::string>;

TEST(IPlugBaseGraphics, AttachPreparesAndPushesNormalisedValuesInOrder)
{
  Log log;
  {
    TestPlug plug(2);
    plug.GetParam(0)->InitDouble("a", 5.0, 0.0, 10.0, 0.1);
    plug.GetParam(1)->InitDouble("b", 2.0, 0.0, 8.0, 0.1);
    auto* editor = new RecordingEditor(&log);
    // Attaching calls PrepDraw, then pushes each parameter normalized, in index order. 5 on the
    // range 0..10 gives 0.5, and 2 on 0..8 gives 0.25.
    plug.AttachGraphics(editor);
    EXPECT_EQ(plug.GetEditor(), editor);
    EXPECT_EQ(log, (Log{"prep", "0 n 0.500000", "1 n 0.250000"}));

    log.clear();
    // Redrawing pushes plain values instead of normalized ones.
    plug.RedrawParamControls();
    EXPECT_EQ(log, (Log{"0 p 5.000000", "1 p 2.000000"}));
    log.clear();
  }
  // Leaving the scope destroys the plug, which deletes the attached editor.
  EXPECT_EQ(log, (Log{"deleted"}));
}
}  // namespace
