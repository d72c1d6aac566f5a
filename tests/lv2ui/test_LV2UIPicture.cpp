// The UI's window on the X server after 120 ticks with audio shows, pixel
// for pixel, the picture nubrik-host's editor writes for the same signal and
// settings, at 50, 100 and 200 % GUI Scale.
#include "platform/imaging/LICE_IBitmap.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include "LV2UISuite.h"


namespace
{
using namespace lv2uitest;

// Checks, at each of three GUI Scale choices, that the UI's window shows exactly what
// nubrik-host's editor writes. The same demo signal goes through the host for 120 ticks into a
// reference PNG. It then goes through the plug-in in a Rig, one TickFeed block a tick with the UI
// idled after each, and the grabbed window is compared with the PNG. When NUBRIK_LV2UI_DUMP names
// a folder, both pictures are written there.
struct ScaleCase
{
  const char* name;
  // Both the index into the GUI Scale parameter's texts, which nubrik-host is given by name, and
  // the value the Rig opens with.
  float choice;
};

class LV2UIPicture : public LV2UITest, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(LV2UIPicture, After120TicksWithAudioTheWindowShowsWhatNubrikHostDraws)
{
  const ScaleCase c = GetParam();
  const HostParameter& scale = [&]() -> const HostParameter& {
    for (const HostParameter& p : DefaultHostInfo().parameters)
      if (p.name == "GUI Scale")
        return p;
    throw std::runtime_error("no GUI Scale");
  }();
  // The choice must name one of the parameter's texts, or the host command below could not be
  // built.
  ASSERT_GT(scale.texts.size(), size_t(c.choice));
  const Audio signal = DemoSignal(48000, 2.5, 7);

  const TempDir dir;
  const std::string in = dir.Folder() + "in.wav";
  const std::string png = dir.Folder() + "editor.png";
  ASSERT_TRUE(WriteWav(in, signal));
  const RunResult r = RunHost({"editor", png, "--input", in, "--ticks", "120", "--set",
                               "GUI Scale=" + scale.texts[size_t(c.choice)]});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::unique_ptr<LICE_IBitmap> reference = LICE_LoadPNG(png.c_str());
  ASSERT_NE(reference, nullptr);

  Rig rig(c.choice);
  ASSERT_TRUE(rig.HasUI()) << rig.UI().Log().All();
  // Every block rendered, as nubrik-host renders them: the plug-in's own
  // thread done with the latency after each.
  lv2uihost::TickFeed feed(rig.Plugin(), signal.channels, signal.rate, [&rig] { SettleLatency(rig.Plugin()); });
  for (int t = 0; t < 120; ++t)
  {
    feed.RenderTick();
    ASSERT_EQ(rig.UI().TickingIdle(), 0);
  }
  EXPECT_EQ(ShellOf(rig.Plugin()).SilentBlocks(), 0u);
  const lv2uihost::Picture shot = rig.Grab();
  EXPECT_EQ(PictureDifference(shot, *reference), "");
  if (const char* dump = std::getenv("NUBRIK_LV2UI_DUMP"))
  {
    LICE_MemBitmap b(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
      {
        const uint32_t p = shot.At(x, y);
        // The grabbed pixel holds red, green and blue in its low three bytes; they go in opaque,
        // at the row span's stride.
        b.getBits()[size_t(y) * size_t(b.getRowSpan()) + size_t(x)] = LICE_RGBA(p >> 16, (p >> 8) & 255, p & 255, 255);
      }
    LICE_WritePNG((std::string(dump) + "/" + c.name + "-window.png").c_str(), &b, false);
    LICE_WritePNG((std::string(dump) + "/" + c.name + "-host.png").c_str(), reference.get(), false);
  }
}

const ScaleCase kScales[] = {{"Half", kHalf}, {"Full", kFull}, {"Double", kDouble}};
// Each case is named after its ScaleCase name, as are the dumped files.
INSTANTIATE_TEST_SUITE_P(, LV2UIPicture, ::testing::ValuesIn(kScales),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });
}  // namespace
