// End-to-end tests of nubrik-host: the built program runs as a subprocess on
// files made here, against the built Nubrik.component.

#include "tests/common/IsolatedDataHome.h"
#include "tests/host/HostRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

using namespace hosttest;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Sines well inside the band with 20 ms raised-cosine fades, so the signal
// stays band-limited at its ends.
Audio BandLimited(int rate, long long frames)
{
  Audio a;
  a.rate = rate;
  a.channels = 2;
  a.samples.resize(size_t(frames * 2));
  const double freqs[] = {110.0, 440.0, 1234.5, 3000.0, 7000.0};
  const long long fade = rate / 50;
  for (long long i = 0; i < frames; ++i)
  {
    double env = 1.0;
    if (i < fade)
      env = 0.5 - 0.5 * std::cos(kPi * double(i) / double(fade));
    else if (frames - 1 - i < fade)
      env = 0.5 - 0.5 * std::cos(kPi * double(frames - 1 - i) / double(fade));
    for (int ch = 0; ch < 2; ++ch)
    {
      double v = 0.0;
      for (double f : freqs)
        v += 0.15 * std::sin(2.0 * kPi * f * double(i) / rate + 0.7 * ch + f * 1e-3);
      a.samples[size_t(2 * i + ch)] = float(env * v);
    }
  }
  return a;
}

Audio Sine(int rate, int channels, long long frames, double freq, double amp)
{
  Audio a;
  a.rate = rate;
  a.channels = channels;
  a.samples.resize(size_t(frames * channels));
  for (long long i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch)
      a.samples[size_t(i * channels + ch)] = float(amp * std::sin(2.0 * kPi * freq * double(i) / rate));
  return a;
}

double RelativeRmsError(const Audio& ref, const Audio& got)
{
  double e = 0.0, s = 0.0;
  for (size_t i = 0; i < ref.samples.size(); ++i)
  {
    const double d = double(got.samples[i]) - double(ref.samples[i]);
    e += d * d;
    s += double(ref.samples[i]) * double(ref.samples[i]);
  }
  return std::sqrt(e / s);
}

// Amplitude of the freq component of one channel over [from, from + count),
// count spanning whole periods.
double Amplitude(const Audio& a, int ch, long long from, long long count, double freq)
{
  double si = 0.0, co = 0.0;
  for (long long i = from; i < from + count; ++i)
  {
    const double w = 2.0 * kPi * freq * double(i) / a.rate;
    si += double(a.At(i, ch)) * std::sin(w);
    co += double(a.At(i, ch)) * std::cos(w);
  }
  return 2.0 * std::sqrt(si * si + co * co) / double(count);
}

}  // namespace

TEST_F(NubrikHost, InfoJsonListsPresetsAndEveryParameter)
{
  const RunResult r = Run({"info", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\":\"Nubrik\""), std::string::npos);
  EXPECT_NE(r.out.find("\"manufacturer\":\"Corvelline\""), std::string::npos);
  EXPECT_NE(r.out.find("\"version\":\"3.2.5\""), std::string::npos);
  EXPECT_NE(r.out.find("\"latency_samples\":0"), std::string::npos);
  EXPECT_NE(r.out.find("\"factory_presets\":[\"Init\",\"Presence\"]"), std::string::npos);
  EXPECT_NE(r.out.find("{\"index\":1,\"name\":\"OS Mode\",\"min\":0,\"max\":2,\"default\":0,\"unit\":\"indexed\","
                       "\"values\":[\"Off\",\"2x\",\"4x\"]}"),
            std::string::npos)
      << r.out.substr(0, 600);
  EXPECT_NE(r.out.find("{\"index\":7,\"name\":\"Freq 1\",\"min\":10,\"max\":20000,\"default\":50,\"unit\":\"Hz\","
                       "\"values\":null}"),
            std::string::npos);
  size_t count = 0;
  for (size_t at = r.out.find("\"index\":"); at != std::string::npos; at = r.out.find("\"index\":", at + 1))
    ++count;
  EXPECT_EQ(count, 120u);
}

TEST_F(NubrikHost, DefaultSettingsAreBitTransparent)
{
  // An odd length, so the last block is short.
  for (int channels : {1, 2})
  {
    const Audio in = Noise(48000, channels, 48000 + 357, 11u + unsigned(channels));
    const Audio out = Process(in, {});
    EXPECT_EQ(out.channels, channels);
    EXPECT_EQ(out.rate, 48000);
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ(out.Frames(), in.Frames());
    EXPECT_TRUE(out.samples == in.samples) << "channels " << channels;
  }
}

TEST_F(NubrikHost, FlacInputAndSmallBlocksAreTransparentToo)
{
  Audio in = Noise(44100, 2, 20000, 5u);
  for (float& s : in.samples)
    s = std::round(s * 32767.0f) / 32768.0f;  // exact in 16 bits
  ASSERT_TRUE(WriteAudio(File("in.flac"), in, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
  const RunResult r = Run({"process", File("in.flac").string(), File("out.wav").string(), "--block", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  Audio out;
  ASSERT_TRUE(ReadAudio(File("out.wav"), &out));
  EXPECT_TRUE(out.samples == in.samples);
}

struct OversamplingCase
{
  const char* mode;
  double tolerance;
};

class NubrikHostOversampling : public NubrikHost, public ::testing::WithParamInterface<OversamplingCase>
{
};

TEST_P(NubrikHostOversampling, CompensatedOutputLinesUpWithTheInput)
{
  if (IsSkipped())
    return;
  const Audio in = BandLimited(48000, 48000);
  const Audio out = Process(in, {"--set", std::string("OS Mode=") + GetParam().mode});
  ASSERT_EQ(out.Frames(), in.Frames());
  EXPECT_LT(RelativeRmsError(in, out), GetParam().tolerance);

  // Without compensation the same render is late by the latency.
  const Audio late = Process(in, {"--set", std::string("OS Mode=") + GetParam().mode, "--no-compensate"}, "late.wav");
  ASSERT_EQ(late.Frames(), in.Frames());
  EXPECT_GT(RelativeRmsError(in, late), 10.0 * GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Modes, NubrikHostOversampling,
                         ::testing::Values(OversamplingCase{"2x", 1e-4}, OversamplingCase{"4x", 2e-3}),
                         [](const auto& info) { return std::string("OS") + info.param.mode; });

TEST_F(NubrikHost, StaticPeakBandGainsItsCentreFrequency)
{
  if (IsSkipped())
    return;
  const Audio in = Sine(48000, 2, 48000, 1000.0, 0.25);
  const Audio out =
      Process(in, {"--set", "Active 4=Static", "--set", "Type 4=Peak EQ", "--set", "Freq 4=1000", "--set", "Makeup 4=6"});
  ASSERT_EQ(out.Frames(), in.Frames());
  const double expected = std::pow(10.0, 6.0 / 20.0);  // 1.99526...
  for (int ch = 0; ch < 2; ++ch)
    EXPECT_NEAR(Amplitude(out, ch, 24000, 24000, 1000.0) / Amplitude(in, ch, 24000, 24000, 1000.0), expected,
                expected * 1e-4);
}

TEST_F(NubrikHost, SavedStateRestoresTheSameOutput)
{
  if (IsSkipped())
    return;
  const Audio in = Noise(48000, 2, 30000, 23u);
  const Audio first = Process(in,
                              {"--preset", "Presence", "--set", "OS Mode=2x", "--set", "Makeup 3=-4.5", "--set",
                               "Active 3=Static", "--save-state", File("state.xml").string()},
                              "first.wav");
  const std::string state = ReadText(File("state.xml"));
  EXPECT_EQ(state.rfind("<?xml", 0), 0u);
  EXPECT_NE(state.find("<Param name=\"OS Mode\" val=\"1.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Threshold 2\" val=\"-15.600000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Makeup 3\" val=\"-4.500000\""), std::string::npos);

  const Audio restored = Process(in, {"--state", File("state.xml").string()}, "restored.wav");
  EXPECT_TRUE(restored.samples == first.samples);

  // The same document as a preset file applies the same parameters.
  fs::copy_file(File("state.xml"), File("preset.nvx"));
  const Audio fromPreset = Process(in, {"--preset-file", File("preset.nvx").string()}, "preset.wav");
  EXPECT_TRUE(fromPreset.samples == first.samples);

  // The state differs from the defaults, so it was really applied.
  const Audio plain = Process(in, {}, "plain.wav");
  EXPECT_FALSE(plain.samples == first.samples);
}

TEST_F(NubrikHost, SetAfterPresetOverridesThePreset)
{
  const Audio in = Noise(48000, 2, 4800, 3u);
  Process(in, {"--preset", "Presence", "--set", "OS Mode=4x", "--save-state", File("s.xml").string()});
  const std::string state = ReadText(File("s.xml"));
  EXPECT_NE(state.find("<Param name=\"OS Mode\" val=\"2.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Active 2\" val=\"2.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Freq 5\" val=\"2500.000000\""), std::string::npos);
}

TEST_F(NubrikHost, SidechainDrivesAnExternallyKeyedBand)
{
  if (IsSkipped())
    return;
  // A dynamic band keyed by the side-chain only: a silent key leaves the
  // input alone, a loud one pulls the band down.
  const Audio in = Sine(48000, 2, 24000, 1000.0, 0.1);
  const std::vector<std::string> band{"--set", "Active 4=Dynamic", "--set", "Freq 4=1000", "--set",
                                      "Threshold 4=-40", "--set", "Range 4=-12", "--set", "ExtSC 4=Side-Chain+"};
  ASSERT_TRUE(WriteAudio(File("quiet.wav"), Sine(48000, 1, 24000, 1000.0, 0.0)));
  ASSERT_TRUE(WriteAudio(File("loud.wav"), Sine(48000, 1, 24000, 1000.0, 0.5)));
  std::vector<std::string> quietArgs = band, loudArgs = band;
  quietArgs.insert(quietArgs.end(), {"--sidechain", File("quiet.wav").string()});
  loudArgs.insert(loudArgs.end(), {"--sidechain", File("loud.wav").string()});
  const Audio quiet = Process(in, quietArgs, "q.wav");
  const Audio loud = Process(in, loudArgs, "l.wav");
  const double inAmp = Amplitude(in, 0, 12000, 12000, 1000.0);
  EXPECT_NEAR(Amplitude(quiet, 0, 12000, 12000, 1000.0), inAmp, inAmp * 1e-3);
  EXPECT_LT(Amplitude(loud, 0, 12000, 12000, 1000.0), inAmp * 0.5);
}

struct BadInputCase
{
  const char* label;
  std::vector<std::string> options;  // after "process IN OUT"; {dir} is the test folder
  const char* input;                 // file name of the input inside the folder
  const char* expect;                // part of the message
};

class NubrikHostBadInput : public NubrikHost, public ::testing::WithParamInterface<BadInputCase>
{
};

TEST_P(NubrikHostBadInput, FailsWithStatusTwoAndWritesNothing)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  ASSERT_TRUE(WriteAudio(File("slow.wav"), Noise(4000, 2, 400, 2u)));
  ASSERT_TRUE(WriteAudio(File("sc44.wav"), Noise(44100, 2, 4410, 3u)));
  std::ofstream(File("garbage.wav")) << "this is not audio";
  std::ofstream(File("bad.xml")) << "<PresetXMLTree><PluginVendor>Nobody</PluginVendor></PresetXMLTree>";
  std::ofstream(File("other.nvx"))
      << "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
         "<PluginName>Other</PluginName><PluginVersion>1</PluginVersion><Preset name=\"x\"><Parameter>"
         "<Param name=\"Freq 1\" val=\"100\" /></Parameter></Preset></PresetXMLTree>\n";
  const auto before = std::distance(fs::directory_iterator(mDir), fs::directory_iterator());

  const BadInputCase& c = GetParam();
  std::vector<std::string> args{"process", File(c.input).string(), File("out.wav").string()};
  for (std::string o : c.options)
  {
    const size_t at = o.find("{dir}");
    if (at != std::string::npos)
      o.replace(at, 5, mDir.string());
    args.push_back(o);
  }
  args.push_back("--save-state");
  args.push_back(File("state-out.xml").string());
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(File("out.wav")));
  EXPECT_FALSE(fs::exists(File("state-out.xml")));
  EXPECT_EQ(std::distance(fs::directory_iterator(mDir), fs::directory_iterator()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NubrikHostBadInput,
    ::testing::Values(BadInputCase{"MissingInput", {}, "nothere.wav", "nothere.wav"},
                      BadInputCase{"UnreadableInput", {}, "garbage.wav", "garbage.wav"},
                      BadInputCase{"RateBelow8k", {}, "slow.wav", "8000 to 768000"},
                      BadInputCase{"UnknownParameter", {"--set", "Frequency 1=100"}, "in.wav", "Frequency 1"},
                      BadInputCase{"UnknownDisplayText", {"--set", "OS Mode=8x"}, "in.wav", "2x"},
                      BadInputCase{"ValueOutOfRange", {"--set", "Freq 1=25000"}, "in.wav", "10 to 20000"},
                      BadInputCase{"IndexOutOfRange", {"--set", "120=1"}, "in.wav", "120"},
                      BadInputCase{"SidechainOfAnotherRate", {"--sidechain", "{dir}/sc44.wav"}, "in.wav", "44100"},
                      BadInputCase{"MissingSidechain", {"--sidechain", "{dir}/nosc.wav"}, "in.wav", "nosc.wav"},
                      BadInputCase{"RefusedState", {"--state", "{dir}/bad.xml"}, "in.wav", "bad.xml"},
                      BadInputCase{"MissingState", {"--state", "{dir}/none.xml"}, "in.wav", "none.xml"},
                      BadInputCase{"ForeignPresetFile", {"--preset-file", "{dir}/other.nvx"}, "in.wav", "other.nvx"},
                      BadInputCase{"UnknownPreset", {"--preset", "Absence"}, "in.wav", "Absence"},
                      BadInputCase{"BadBlock", {"--block", "0"}, "in.wav", "--block"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NubrikHost, MissingOutputFolderFailsWithStatusTwo)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  const RunResult r = Run({"process", File("in.wav").string(), (mDir / "no" / "out.wav").string()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

TEST_F(NubrikHost, EverySubCommandHasHelp)
{
  for (const char* cmd : {"info", "process"})
  {
    const RunResult r = Run({cmd, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("usage: nubrik-host ") + cmd), std::string::npos);
  }
}
