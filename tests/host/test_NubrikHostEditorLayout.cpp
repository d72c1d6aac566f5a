// The editor's layout as `nubrik-host editor` shows it: the size at every
// GUI scale, the control map it writes, the tooltips a mouse would find and
// the large-scope layout.
#include "tests/support/IsolatedDataHome.h"
#include "tests/host/HostRunner.h"

#include "platform/imaging/LICE_PNG.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hosttest;

namespace
{
struct MappedControl
{
  int index;
  std::string cls;
  int L, T, R, B;
  int param;
  bool hidden;
  bool grayed;
  std::string tooltip;
};

struct ControlMap
{
  int width = 0;
  int height = 0;
  std::vector<MappedControl> controls;

  // The topmost control a press at (x, y) reaches: shown and not grayed.
  const MappedControl* At(int x, int y) const
  {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
      if (!it->hidden && !it->grayed && x >= it->L && x < it->R && y >= it->T && y < it->B)
        return &*it;
    return nullptr;
  }
};

// Reads the host's JSON, which has a fixed shape: the size, then one object
// per control in index order, keys in a known order. A scanner over that
// shape is all the test needs.
class JsonScanner
{
public:
  explicit JsonScanner(const std::string& text) : mText(text) {}

  // Moves past the next occurrence of "key": and reads what follows.
  bool Key(const char* key)
  {
    const std::string quoted = std::string("\"") + key + "\":";
    const size_t at = mText.find(quoted, mPos);
    if (at == std::string::npos)
      return false;
    mPos = at + quoted.size();
    return true;
  }
  int Int()
  {
    size_t used = 0;
    const int v = std::stoi(mText.substr(mPos), &used);
    mPos += used;
    return v;
  }
  bool Bool()
  {
    const bool v = mText.compare(mPos, 4, "true") == 0;
    mPos += v ? 4 : 5;
    return v;
  }
  // A string with its escapes undone (the host escapes quotes and backslashes).
  std::string String()
  {
    std::string out;
    if (mPos < mText.size() && mText[mPos] == '"')
      ++mPos;
    while (mPos < mText.size() && mText[mPos] != '"')
    {
      if (mText[mPos] == '\\' && mPos + 1 < mText.size())
        ++mPos;
      out += mText[mPos++];
    }
    ++mPos;
    return out;
  }
  // Past the next c.
  void SkipTo(char c)
  {
    const size_t at = mText.find(c, mPos);
    mPos = at == std::string::npos ? mText.size() : at + 1;
  }

private:
  const std::string& mText;
  size_t mPos = 0;
};

ControlMap ParseControls(const std::string& json)
{
  ControlMap map;
  JsonScanner scan(json);
  if (scan.Key("width"))
    map.width = scan.Int();
  if (scan.Key("height"))
    map.height = scan.Int();
  while (scan.Key("index"))
  {
    MappedControl c{};
    c.index = scan.Int();
    scan.Key("class");
    c.cls = scan.String();
    scan.Key("rect");
    scan.SkipTo('[');
    c.L = scan.Int();
    scan.SkipTo(',');
    c.T = scan.Int();
    scan.SkipTo(',');
    c.R = scan.Int();
    scan.SkipTo(',');
    c.B = scan.Int();
    scan.Key("param");
    c.param = scan.Int();
    scan.Key("hidden");
    c.hidden = scan.Bool();
    scan.Key("grayed");
    c.grayed = scan.Bool();
    scan.Key("tooltip");
    c.tooltip = scan.String();
    map.controls.push_back(c);
  }
  return map;
}

class NubrikHostEditorLayout : public NubrikHost
{
protected:
  // The editor after a few ticks with the settings; its picture's size and
  // its control map.
  ControlMap Open(const std::vector<std::string>& sets, std::pair<int, int>* pictureSize = nullptr)
  {
    std::vector<std::string> args{"editor", File("shot.png").string(), "--ticks", "3", "--controls",
                                  File("controls.json").string()};
    for (const std::string& s : sets)
    {
      args.push_back("--set");
      args.push_back(s);
    }
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    if (pictureSize)
    {
      const std::unique_ptr<LICE_IBitmap> bm = LICE_LoadPNG(File("shot.png").c_str());
      *pictureSize = bm ? std::make_pair(bm->getWidth(), bm->getHeight()) : std::make_pair(0, 0);
    }
    return ParseControls(ReadFile(File("controls.json")));
  }
};

struct ScaleCase
{
  const char* scale;
  int w, h;
};

TEST_F(NubrikHostEditorLayout, TheEditorTakesTheSizeOfEveryGuiScale)
{
  const ScaleCase cases[] = {{"50%", 530, 348},   {"75%", 795, 522},   {"100%", 1060, 696}, {"125%", 1325, 870},
                             {"150%", 1590, 1044}, {"175%", 1855, 1218}, {"200%", 2120, 1392}};
  for (const ScaleCase& c : cases)
  {
    std::pair<int, int> picture;
    const ControlMap map = Open({std::string("GUI Scale=") + c.scale}, &picture);
    EXPECT_EQ(picture, std::make_pair(c.w, c.h)) << c.scale;
    EXPECT_EQ(map.width, c.w) << c.scale;
    EXPECT_EQ(map.height, c.h) << c.scale;
    ASSERT_EQ(map.controls.size(), 189u) << c.scale;
    // The scope scales with the editor.
    const MappedControl& scope = map.controls[7];
    EXPECT_EQ(scope.R, static_cast<int>(962 * c.w / 1060.0)) << c.scale;
    EXPECT_EQ(scope.B, static_cast<int>(404 * c.h / 696.0)) << c.scale;
  }
}

TEST_F(NubrikHostEditorLayout, TheControlMapHoldsEveryControlInItsPlace)
{
  const ControlMap map = Open({});
  ASSERT_EQ(map.controls.size(), 189u);
  for (int i = 0; i < 189; ++i)
    EXPECT_EQ(map.controls[i].index, i);
  EXPECT_EQ(map.controls[0].cls, "IPanelControl");
  EXPECT_EQ(map.controls[1].cls, "IBackgroundControl");
  EXPECT_TRUE(map.controls[2].hidden);  // the large-scope background
  const MappedControl& scope = map.controls[7];
  EXPECT_EQ(scope.cls, "IScope");
  EXPECT_EQ(std::vector<int>({scope.L, scope.T, scope.R, scope.B}), std::vector<int>({98, 54, 962, 404}));
  for (int b = 0; b < 6; ++b)
  {
    const MappedControl& frame = map.controls[8 + 14 * b];
    EXPECT_EQ(frame.cls, "IBitmapControlExt") << b;
    EXPECT_EQ(frame.L, 67 + 152 * b);
    EXPECT_EQ(map.controls[8 + 14 * b + 1].param, 4 + 13 * b);  // the band's mode switch
    const MappedControl& levelBar = map.controls[131 + 8 * b];
    EXPECT_EQ(levelBar.cls, "IBitmapControlClick1") << b;
    EXPECT_EQ(levelBar.L, 141 + 152 * b);
    EXPECT_EQ(map.controls[131 + 8 * b + 7].param, 114);  // the gain-reduction mode menu
  }
  EXPECT_EQ(map.controls[179].cls, "IBitmapControlClick1");  // input level bar
  EXPECT_EQ(map.controls[179].L, 978);
  EXPECT_EQ(map.controls[186].cls, "IClickControl");  // output over LED
  EXPECT_EQ(map.controls[188].param, 116);
}

struct TooltipCase
{
  int x, y;
  const char* text;
};

TEST_F(NubrikHostEditorLayout, TooltipsWhereTheMouseFindsThem)
{
  const ControlMap map = Open({});
  const TooltipCase cases[] = {{102, 428, "Filter solo"},
                               {100, 500, "Filter frequency"},
                               {950, 362, "EQ Zoom Out"},
                               {990, 640, "Change release of all filte"}};
  for (const TooltipCase& c : cases)
  {
    const MappedControl* hit = map.At(c.x, c.y);
    ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
    EXPECT_EQ(hit->tooltip, c.text) << c.x << "," << c.y;
  }
}

TEST_F(NubrikHostEditorLayout, TheLargeScopeCoversTheBandStrips)
{
  const ControlMap map = Open({"Large Scope=On", "GUI Scale=200%"});
  ASSERT_EQ(map.controls.size(), 189u);
  const MappedControl& scope = map.controls[7];
  EXPECT_EQ(std::vector<int>({scope.L, scope.T, scope.R, scope.B}), std::vector<int>({196, 108, 1924, 1356}));
  EXPECT_TRUE(map.controls[1].hidden);
  EXPECT_FALSE(map.controls[2].hidden);
  for (int i = 8; i < 104; ++i)  // band strips and the all-bands column
    EXPECT_TRUE(map.controls[i].hidden) << i;
  for (int i = 131; i < 179; ++i)  // band meters
    EXPECT_TRUE(map.controls[i].hidden) << i;
  EXPECT_EQ(map.At(200, 1000), &map.controls[7]);
  // The EQ zoom-out button moved down with the scope's bottom edge.
  EXPECT_EQ(map.controls[125].L, 1894);
  EXPECT_EQ(map.controls[125].T, 1262);
  EXPECT_EQ(map.At(1900, 1270)->tooltip, "EQ Zoom Out");
}
}  // namespace
