#include "plugin/Nubrik.h"
#include "tests/plugin/NubrikTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SwitchBackCase
{
  const char* name;
  int mode;   // the factor switched back to (kos_mode value)
  int other;  // the other oversampling mode used in between
  int slot;   // its set in Nubrik::mResamplerSets
};

class NubrikSwitchBack : public ::testing::TestWithParam<SwitchBackCase>
{
};
}  // namespace

// The plug-in keeps the resamplers of a factor it left and resets them when
// it comes back. Two instances with one history, bands, loudness match and
// delta path in use, render alike after switching back, one with the kept
// set and one made to build it anew: same samples to the bit, same latency.
TEST_P(NubrikSwitchBack, AKeptSetRendersAsANewOne)
{
  const SwitchBackCase c = GetParam();
  const std::vector<double> L = Noise(8192 * 2, 0.5, 21);
  const std::vector<double> R = Noise(8192 * 2, 0.5, 22);
  std::vector<double> out[2][2];
  int latency[2] = {};
  for (int fresh = 0; fresh < 2; ++fresh)
  {
    NubrikTestHost h;
    h.SetBand(1, kFilter_Active, 1);
    h.SetBand(1, kFilter_Gain, 6.0);
    h.SetBand(4, kFilter_Active, 2);
    h.SetBand(4, kFilter_Threshold, -30.0);
    h.Set(kLoudnessMatchMode, 1);
    std::vector<double> oL, oR;
    for (int mode : {c.mode, c.other, 0})
    {
      h.Set(kos_mode, mode);
      h.Render(L, R, oL, oR, 1000);
    }
    if (fresh)
      h.plug->mResamplerSets[c.slot].reset();
    h.Set(kos_mode, c.mode);
    h.Render(L, R, out[fresh][0], out[fresh][1], 700);
    latency[fresh] = h.plug->mLatency;
  }
  EXPECT_EQ(latency[0], latency[1]);
  EXPECT_GT(latency[0], 0);
  double peak = 0.0;
  for (double v : out[0][0])
    peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.1);
  for (int ch = 0; ch < 2; ++ch)
  {
    ASSERT_EQ(out[0][ch].size(), out[1][ch].size());
    EXPECT_EQ(std::memcmp(out[0][ch].data(), out[1][ch].data(), out[0][ch].size() * sizeof(double)), 0)
        << "channel " << ch;
  }
}

INSTANTIATE_TEST_SUITE_P(Factors, NubrikSwitchBack,
                         ::testing::Values(SwitchBackCase{"TwoTimes", 1, 2, 1}, SwitchBackCase{"FourTimes", 2, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
