// End-to-end tests of nubrik-host: the built program runs as a subprocess on
// files made here, against the built Nubrik.component.

#include "dsp/DspMath.h"
#include "tests/host/HostRunner.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/Noise.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <cmath>
#include <unistd.h>

using namespace hosttest;

namespace
{
using dspmath::kPi;

// Sines well inside the band with 20 ms raised-cosine fades, so the signal
// stays band-limited at its ends.
Audio BandLimited(int rate, long long frames)
{
  Audio a;
  a.rate = rate;
  a.channels = 2;
  a.samples.resize(size_t(frames * 2));
  const double freqs[] = {110.0, 440.0, 1234.5, 3000.0, 7000.0};
  // The fade lasts one fiftieth of the rate, which is 20 ms or 960 frames at 48000.
  const long long fade = rate / 50;
  for (long long i = 0; i < frames; ++i)
  {
    double env = 1.0;
    // The gain rises along half a cosine from 0 at the first frame to 1 at the fade's end; at i =
    // fade / 2 it is 0.5.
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

// Returns the RMS of the difference divided by the RMS of ref. got is read at ref's indexes, so it
// must hold at least as many samples; the callers check the frame counts first.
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
  // The output is searched as raw text, so these exact substrings fix the writer's key order and
  // its lack of spaces.
  const RunResult r = Run({"info", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"name\":\"Nubrik\""), std::string::npos);
  EXPECT_NE(r.out.find("\"manufacturer\":\"Corvelline\""), std::string::npos);
  EXPECT_NE(r.out.find("\"version\":\"3.2.5\""), std::string::npos);
  EXPECT_NE(r.out.find("\"latency_samples\":0"), std::string::npos);
  EXPECT_NE(r.out.find("\"factory_presets\":[\"Init\",\"Presence\"]"), std::string::npos);
  // An indexed parameter lists its display texts.
  EXPECT_NE(r.out.find("{\"index\":1,\"name\":\"OS Mode\",\"min\":0,\"max\":2,\"default\":0,\"unit\":\"indexed\","
                       "\"values\":[\"Off\",\"2x\",\"4x\"]}"),
            std::string::npos)
      << r.out.substr(0, 600);
  // A continuous parameter has a null list.
  EXPECT_NE(r.out.find("{\"index\":7,\"name\":\"Freq 1\",\"min\":10,\"max\":20000,\"default\":50,\"unit\":\"Hz\","
                       "\"values\":null}"),
            std::string::npos);
  size_t count = 0;
  // This counts the parameter objects by their index keys; the preset list holds plain strings and
  // adds none.
  for (size_t at = r.out.find("\"index\":"); at != std::string::npos; at = r.out.find("\"index\":", at + 1))
    ++count;
  EXPECT_EQ(count, 120u);
}

TEST_F(NubrikHost, DefaultSettingsAreBitTransparent)
{
  // An odd length, so the last block is short.
  for (int channels : {1, 2})
  {
    // The seed differs for each channel count.
    const Audio in = Noise(48000, channels, 48000 + 357, 11u + unsigned(channels));
    const Audio out = Process(in, {});
    EXPECT_EQ(out.channels, channels);
    EXPECT_EQ(out.rate, 48000);
    EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ(out.Frames(), in.Frames());
    // The comparison has no tolerance: at the defaults every float must pass through untouched.
    EXPECT_TRUE(out.samples == in.samples) << "channels " << channels;
  }
}

TEST_F(NubrikHost, FlacInputAndSmallBlocksAreTransparentToo)
{
  Audio in = Noise(44100, 2, 20000, 5u);
  for (float& s : in.samples)
    s = std::round(s * 32767.0f) / 32768.0f;  // exact in 16 bits
  ASSERT_TRUE(WriteAudio(File("in.flac"), in, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
  // The 20000 frames make 200 blocks of 100.
  const RunResult r = Run({"process", File("in.flac").string(), File("out.wav").string(), "--block", "100"});
  ASSERT_EQ(r.status, 0) << r.err;
  Audio out;
  ASSERT_TRUE(ReadAudio(File("out.wav"), &out));
  EXPECT_TRUE(out.samples == in.samples);
}

struct OversamplingCase
{
  // The display text of OS Mode to set, and the largest relative RMS error allowed for it.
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
  // The input is band-limited, so the oversampling filters change little beyond the delay they
  // add.
  const Audio in = BandLimited(48000, 48000);
  const Audio out = Process(in, {"--set", std::string("OS Mode=") + GetParam().mode});
  ASSERT_EQ(out.Frames(), in.Frames());
  // With compensation, output frame i lines up with input frame i.
  EXPECT_LT(RelativeRmsError(in, out), GetParam().tolerance);

  // Without compensation the same render is late by the latency.
  const Audio late = Process(in, {"--set", std::string("OS Mode=") + GetParam().mode, "--no-compensate"}, "late.wav");
  ASSERT_EQ(late.Frames(), in.Frames());
  // The delay alone must push the error past ten times the tolerance, so an output that merely
  // lags cannot pass the check above.
  EXPECT_GT(RelativeRmsError(in, late), 10.0 * GetParam().tolerance);
}

// The test names become OS2x and OS4x.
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
  // The preset is applied first, then the --set changes on top of it, and the resulting state is
  // saved.
  const Audio first = Process(in,
                              {"--preset", "Presence", "--set", "OS Mode=2x", "--set", "Makeup 3=-4.5", "--set",
                               "Active 3=Static", "--save-state", File("state.xml").string()},
                              "first.wav");
  const std::string state = ReadFile(File("state.xml"));
  // rfind from position 0 matches only at the start, so the file must begin with the XML
  // declaration.
  EXPECT_EQ(state.rfind("<?xml", 0), 0u);
  // OS Mode is saved as its index, and 2x is index 1.
  EXPECT_NE(state.find("<Param name=\"OS Mode\" val=\"1.000000\""), std::string::npos);
  // Threshold 2 is not set on the command line, so this value comes from the preset.
  EXPECT_NE(state.find("<Param name=\"Threshold 2\" val=\"-15.600000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Makeup 3\" val=\"-4.500000\""), std::string::npos);

  const Audio restored = Process(in, {"--state", File("state.xml").string()}, "restored.wav");
  // Loading the saved state reproduces the first render sample for sample.
  EXPECT_TRUE(restored.samples == first.samples);

  // The same document as a preset file applies the same parameters.
  fs::copy_file(File("state.xml"), File("preset.nvx"));
  const Audio fromPreset = Process(in, {"--preset-file", File("preset.nvx").string()}, "preset.wav");
  EXPECT_TRUE(fromPreset.samples == first.samples);

  // The state differs from the defaults, so it was really applied.
  const Audio plain = Process(in, {}, "plain.wav");
  // A render at the defaults must differ, or the two comparisons above would prove nothing.
  EXPECT_FALSE(plain.samples == first.samples);
}

TEST_F(NubrikHost, AStateSavedAfterAPresetFileHoldsNoControlCharacters)
{
  // A preset file saved before names were checked still applies; its name
  // goes on without them, so the state is well-formed XML.
  WriteFile(File("old.nvx").string(),
            "<?xml version=\"1.0\" ?><PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
            "<PluginName>Nubrik</PluginName><PluginVersion>3.2.5</PluginVersion>"
            "<Preset name=\"x&#x1B;y&#x01;z\"><Parameter><Param name=\"Makeup 3\" val=\"-4.5\" /></Parameter>"
            "</Preset></PresetXMLTree>");
  // Only the saved state is checked; the returned audio is dropped.
  Process(Noise(48000, 2, 4800, 5u),
          {"--preset-file", File("old.nvx").string(), "--save-state", File("state.xml").string()});
  const std::string state = ReadFile(File("state.xml"));
  // The numeric character references in the old name are gone, and only its plain letters are
  // left.
  EXPECT_NE(state.find("<Preset name=\"xyz\">"), std::string::npos) << state;
  EXPECT_NE(state.find("<Param name=\"Makeup 3\" val=\"-4.500000\" />"), std::string::npos) << state;
  // No numeric character reference of any kind remains.
  EXPECT_EQ(state.find("&#x"), std::string::npos) << state;
}

TEST_F(NubrikHost, SetAfterPresetOverridesThePreset)
{
  const Audio in = Noise(48000, 2, 4800, 3u);
  Process(in, {"--preset", "Presence", "--set", "OS Mode=4x", "--save-state", File("s.xml").string()});
  const std::string state = ReadFile(File("s.xml"));
  // 4x is index 2, so the later --set wins over the preset.
  EXPECT_NE(state.find("<Param name=\"OS Mode\" val=\"2.000000\""), std::string::npos);
  // These two values come from the preset, which the --set left alone.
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
  // The key files are mono and as long as the input: one is silent, the other a 0.5 sine at the
  // band's frequency.
  ASSERT_TRUE(WriteAudio(File("quiet.wav"), Sine(48000, 1, 24000, 1000.0, 0.0)));
  ASSERT_TRUE(WriteAudio(File("loud.wav"), Sine(48000, 1, 24000, 1000.0, 0.5)));
  std::vector<std::string> quietArgs = band, loudArgs = band;
  quietArgs.insert(quietArgs.end(), {"--sidechain", File("quiet.wav").string()});
  loudArgs.insert(loudArgs.end(), {"--sidechain", File("loud.wav").string()});
  const Audio quiet = Process(in, quietArgs, "q.wav");
  const Audio loud = Process(in, loudArgs, "l.wav");
  // The level is measured on channel 0 over the second half: 12000 frames, or 250 periods of 1000
  // Hz.
  const double inAmp = Amplitude(in, 0, 12000, 12000, 1000.0);
  // A silent key keeps the level within 0.1% of the input.
  EXPECT_NEAR(Amplitude(quiet, 0, 12000, 12000, 1000.0), inAmp, inAmp * 1e-3);
  // A loud key pulls the level below half.
  EXPECT_LT(Amplitude(loud, 0, 12000, 12000, 1000.0), inAmp * 0.5);
}

struct BadInputCase
{
  const char* label;
  std::vector<std::string> options;  // after "process IN OUT"; {dir} is the test folder
  const char* input;                 // file name of the input inside the folder
  const char* expect;                // part of the message
  const char* output = "out.wav";    // file names inside the folder
  const char* saveState = "state-out.xml";
};

// Lets gtest print a case by its label instead of dumping its bytes.
void PrintTo(const BadInputCase& c, std::ostream* os)
{
  *os << c.label;
}

class NubrikHostBadInput : public NubrikHost, public ::testing::WithParamInterface<BadInputCase>
{
protected:
  // Every entry of the folder: its type, and the bytes of a regular file.
  std::map<std::string, std::string> Snapshot() const
  {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(mDir))
    {
      // symlink_status does not follow links, and only regular files are read; reading the pipe or
      // the endless device could wait or never end.
      const fs::file_status st = fs::symlink_status(e.path());
      entries[e.path().filename().string()] = std::to_string(int(st.type())) + ":" +
                                              (fs::is_regular_file(st) ? ReadFile(e.path()) : std::string());
    }
    return entries;
  }
};

TEST_P(NubrikHostBadInput, FailsWithStatusTwoAndWritesNothing)
{
  // These are the audio fixtures: slow.wav at 4000 Hz lies below the accepted rates, and sc44.wav
  // has a rate other than the input's.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  ASSERT_TRUE(WriteAudio(File("sc.wav"), Noise(48000, 2, 4800, 4u)));
  ASSERT_TRUE(WriteAudio(File("slow.wav"), Noise(4000, 2, 400, 2u)));
  ASSERT_TRUE(WriteAudio(File("sc44.wav"), Noise(44100, 2, 4410, 3u)));
  std::ofstream(File("garbage.wav")) << "this is not audio";
  // A state document that the host must refuse.
  std::ofstream(File("bad.xml")) << "<PresetXMLTree><PluginVendor>Nobody</PluginVendor></PresetXMLTree>";
  // A well-formed preset for a plug-in of another name.
  std::ofstream(File("other.nvx"))
      << "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Corvelline</PluginVendor>"
         "<PluginName>Other</PluginName><PluginVersion>1</PluginVersion><Preset name=\"x\"><Parameter>"
         "<Param name=\"Freq 1\" val=\"100\" /></Parameter></Preset></PresetXMLTree>\n";
  // The odd files under their own names serve the options that read a file.
  for (EOddFile kind : {EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice, EOddFile::kDeepDocument})
    ASSERT_TRUE(MakeOddFile(File(OddFileName(kind)).string(), kind));
  // The same under names an output may have.
  for (EOddFile kind : {EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice})
    ASSERT_TRUE(MakeOddFile(File(std::string(OddFileName(kind)) + ".wav").string(), kind));
  // The snapshot is taken after every fixture exists, so any later change is the run's doing.
  const auto before = Snapshot();

  const BadInputCase& c = GetParam();
  // Replaces the first {dir} with the folder's path.
  auto inFolder = [&](std::string o) {
    const size_t at = o.find("{dir}");
    if (at != std::string::npos)
      o.replace(at, 5, mDir.string());
    return o;
  };
  std::vector<std::string> args{"process", File(c.input).string(), File(c.output).string()};
  for (const std::string& o : c.options)
    args.push_back(inFolder(o));
  // --save-state comes last in every case, so each run is also checked for writing no state; cases
  // that give saveState choose that file's name.
  args.push_back("--save-state");
  args.push_back(File(c.saveState).string());
  // A run that waits on a pipe is ended by the time limit.
  const RunResult r = RunHost(args, mIo, std::chrono::seconds(60));
  // The run must fail by itself, not be killed at the 60 s limit.
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  // There is exactly one newline, so the message is a single line.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(File("out.wav")));
  EXPECT_FALSE(fs::exists(File("state-out.xml")));
  // Nothing in the folder changed, temporary files included.
  EXPECT_TRUE(Snapshot() == before) << "the folder changed";
}

// IndexOutOfRange gives index 120, one past the last of the 120 parameters. The expected texts are
// parts of each message, not whole messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, NubrikHostBadInput,
    ::testing::Values(
        BadInputCase{"MissingInput", {}, "nothere.wav", "nothere.wav"},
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
        BadInputCase{"BadBlock", {"--block", "0"}, "in.wav", "--block"},
        // Empty values are not left out: they are wrong.
        BadInputCase{"EmptyState", {"--state", ""}, "in.wav", "--state needs a value"},
        BadInputCase{"EmptyInlineState", {"--state="}, "in.wav", "--state needs a value"},
        BadInputCase{"EmptyPresetFile", {"--preset-file", ""}, "in.wav", "--preset-file needs a value"},
        BadInputCase{"EmptySidechain", {"--sidechain", ""}, "in.wav", "--sidechain needs a value"},
        BadInputCase{"EmptyPreset", {"--preset", ""}, "in.wav", "--preset needs a value"},
        BadInputCase{"EmptySaveState", {"--save-state", ""}, "in.wav", "--save-state needs a value"},
        BadInputCase{"EmptyComponent", {"--component", ""}, "in.wav", "--component needs a value"},
        // Numbers are plain decimals; indexed parameters take whole numbers.
        BadInputCase{"FractionalIndex", {"--set", "OS Mode=1.5"}, "in.wav", "whole number"},
        BadInputCase{"FractionalIndexNearTheNext", {"--set", "OS Mode=1.99"}, "in.wav", "whole number"},
        BadInputCase{"FractionalSwitch", {"--set", "Solo 1=0.5"}, "in.wav", "whole number"},
        BadInputCase{"HexadecimalNumber", {"--set", "Freq 1=0x10"}, "in.wav", "not a value"},
        BadInputCase{"NumberWithBlank", {"--set", "Freq 1= 100"}, "in.wav", "not a value"},
        BadInputCase{"InfiniteNumber", {"--set", "Output Gain=inf"}, "in.wav", "not a value"},
        BadInputCase{"NotANumber", {"--set", "Freq 1=nan"}, "in.wav", "not a value"},
        BadInputCase{"BlockWithBlank", {"--block", " 5"}, "in.wav", "--block"},
        BadInputCase{"BlockWithSign", {"--block", "+5"}, "in.wav", "--block"},
        // Inputs are regular files: nothing waits on a pipe or reads without end.
        BadInputCase{"InputIsAPipe", {}, "Pipe", "not a regular file"},
        BadInputCase{"InputIsAFolder", {}, "Folder", "not a regular file"},
        BadInputCase{"SidechainIsAPipe", {"--sidechain", "{dir}/Pipe"}, "in.wav", "not a regular file"},
        BadInputCase{"StateIsAPipe", {"--state", "{dir}/Pipe"}, "in.wav", "not a regular file"},
        BadInputCase{"StateToReadIsAFolder", {"--state", "{dir}/Folder"}, "in.wav", "not a regular file"},
        BadInputCase{"StateIsEndless", {"--state", "{dir}/EndlessDevice"}, "in.wav", "not a regular file"},
        BadInputCase{"PresetFileIsAPipe", {"--preset-file", "{dir}/Pipe"}, "in.wav", "not a regular file"},
        BadInputCase{"StateNestedTooDeep", {"--state", "{dir}/DeepDocument"}, "in.wav", "refuses"},
        // Outputs replace only regular files, and never what the run reads
        // or its other output.
        BadInputCase{"OutputIsTheInput", {}, "in.wav", "would overwrite the input", "in.wav"},
        BadInputCase{"OutputIsTheSidechain", {"--sidechain", "{dir}/sc.wav"}, "in.wav",
                     "would overwrite the side-chain", "sc.wav"},
        BadInputCase{"StateIsTheInput", {}, "in.wav", "would overwrite the input", "out.wav", "in.wav"},
        BadInputCase{"StateIsTheOutput", {}, "in.wav", "would overwrite the output", "out.wav", "out.wav"},
        BadInputCase{"OutputIsAFolder", {}, "in.wav", "not a regular file", "Folder.wav"},
        BadInputCase{"OutputIsAPipe", {}, "in.wav", "not a regular file", "Pipe.wav"},
        BadInputCase{"OutputIsADevice", {}, "in.wav", "not a regular file", "EndlessDevice.wav"},
        // The output is WAV, and its name says so.
        BadInputCase{"OutputIsNotNamedWav", {}, "in.wav", "must end in .wav", "out.flac"},
        BadInputCase{"OutputIsAFolderNotNamedWav", {}, "in.wav", "must end in .wav", "Folder"},
        BadInputCase{"StateToWriteIsAFolder", {}, "in.wav", "not a regular file", "out.wav", "Folder"},
        BadInputCase{"StateNamesAFolder", {}, "in.wav", "not a file name", "out.wav", "Folder/"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NubrikHost, MissingOutputFolderFailsWithStatusTwo)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  // The output's folder does not exist.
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
    // The help goes to standard output, and its usage line names the sub-command.
    EXPECT_NE(r.out.find(std::string("usage: nubrik-host ") + cmd), std::string::npos);
  }
}

TEST_F(NubrikHost, EveryLimitAndDisplayTextInfoPrintsCanBeSet)
{
  // The limits as `info --json` prints them (the text listing prints the
  // same numbers), and every display text of an indexed parameter.
  const RunResult info = Run({"info", "--json"});
  ASSERT_EQ(info.status, 0) << info.err;
  // The text of `key` in the object that begins at `at`, up to the first of `ends`.
  auto field = [&](size_t at, const std::string& key, const char* ends) {
    // Finds key at or after at and returns the text after it, up to the first character of ends.
    // For {"index":1,"name":"OS Mode","min":0,"max":2,...} this gives OS Mode, 0 and 2.
    const size_t from = info.out.find(key, at) + key.size();
    return info.out.substr(from, info.out.find_first_of(ends, from) - from);
  };
  std::vector<std::string> args{"process", File("in.wav").string(), File("out.wav").string()};
  int params = 0;
  for (size_t at = info.out.find("{\"index\":"); at != std::string::npos; at = info.out.find("{\"index\":", at + 1))
  {
    ++params;
    const std::string name = field(at, "\"name\":\"", "\"");
    // Both limits are set just as info printed them, each with its own --set.
    for (const std::string& limit : {field(at, "\"min\":", ","), field(at, "\"max\":", ",")})
      args.insert(args.end(), {"--set", name + "=" + limit});
    // For a list, the text runs up to but not including the closing bracket, as in
    // ["Off","2x","4x". For null it is just null, which has no quotes and adds nothing.
    const std::string values = field(at, "\"values\":", "]}");
    // q moves from each opening quote to the first quote after its closing one, so each quoted
    // text is taken once: Off, then 2x, then 4x.
    for (size_t q = values.find('"'); q != std::string::npos; q = values.find('"', values.find('"', q + 1) + 1))
      args.insert(args.end(), {"--set", name + "=" + values.substr(q + 1, values.find('"', q + 1) - q - 1)});
  }
  ASSERT_EQ(params, 120);
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 7u)));
  // Every --set goes into one run and later ones replace earlier ones, so this checks only that
  // each value is accepted.
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(NubrikHost, WholeNumbersAndDecimalsInAnyPlainFormAreTaken)
{
  const Audio in = Noise(48000, 2, 4800, 8u);
  // These are a whole number, a decimal with a zero fraction for an indexed parameter, an
  // exponent, and a leading plus with no leading zero.
  Process(in, {"--set", "OS Mode=2", "--set", "Active 2=1.0", "--set", "Freq 2=1.5e3", "--set", "Q 2=+.5",
               "--save-state", File("s.xml").string()});
  const std::string state = ReadFile(File("s.xml"));
  EXPECT_NE(state.find("<Param name=\"OS Mode\" val=\"2.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Active 2\" val=\"1.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Freq 2\" val=\"1500.000000\""), std::string::npos);
  EXPECT_NE(state.find("<Param name=\"Q 2\" val=\"0.500000\""), std::string::npos);
}

TEST_F(NubrikHost, AFailedWriteToStandardOutputIsAnError)
{
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info"}, {"info", "--json"}, {"info", "--help"}, {"process", "--help"}})
  {
    // /dev/full fails every write with no space left, so output that cannot be written must show
    // in the status.
    const RunResult r = HostProcess(args, mIo, "/dev/full").Wait();
    // Status 1 here, unlike the 2 that refused input gives.
    EXPECT_EQ(r.status, 1) << args.back();
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
  }
}

TEST_F(NubrikHost, LinksAreWrittenThrough)
{
  const Audio in = Noise(48000, 2, 4800, 9u);
  ASSERT_TRUE(WriteAudio(File("in.wav"), in));
  fs::create_directories(mDir / "elsewhere");
  // An absolute link to a file that does not exist yet.
  fs::create_symlink(mDir / "elsewhere" / "out.wav", File("link.wav"));     // to nothing yet
  // A link relative to its own folder, pointing at a file that already holds other text.
  fs::create_symlink("elsewhere/state.xml", File("state-link.xml"));         // relative
  std::ofstream(mDir / "elsewhere" / "state.xml") << "old";
  const RunResult r = Run({"process", File("in.wav").string(), File("link.wav").string(), "--save-state",
                           File("state-link.xml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The links stay links: the host writes through them, not over them.
  EXPECT_TRUE(fs::is_symlink(File("link.wav")));
  EXPECT_TRUE(fs::is_symlink(File("state-link.xml")));
  Audio out;
  ASSERT_TRUE(ReadAudio(mDir / "elsewhere" / "out.wav", &out));
  EXPECT_TRUE(out.samples == in.samples);
  EXPECT_EQ(ReadFile(mDir / "elsewhere" / "state.xml").rfind("<?xml", 0), 0u);
}

TEST_F(NubrikHost, StartUpPresetThatCannotBeReadLeavesTheDefaults)
{
  // Whatever stands where the "default" file belongs, the plug-in opens on
  // its defaults: `info` lists it and `process` passes the input unchanged.
  const fs::path defaultFile = fs::path(gIsolatedDataHome.Path()) / "Nubrik" / "AU" / "default.nvx";
  const Audio in = Noise(48000, 2, 4800, 10u);
  ASSERT_TRUE(WriteAudio(File("in.wav"), in));
  for (EOddFile kind : {EOddFile::kFolder, EOddFile::kPipe, EOddFile::kEndlessDevice, EOddFile::kHugeDocument,
                        EOddFile::kDeepDocument})
  {
    SCOPED_TRACE(OddFileName(kind));
    ASSERT_TRUE(MakeOddFile(defaultFile.string(), kind));
    // The 60 s limit makes a run stuck on the pipe or the endless device fail instead of hanging.
    const RunResult info = RunHost({"info"}, mIo, std::chrono::seconds(60));
    EXPECT_EQ(info.status, 0) << info.err;
    const RunResult r =
        RunHost({"process", File("in.wav").string(), File("out.wav").string()}, mIo, std::chrono::seconds(60));
    EXPECT_EQ(r.status, 0) << r.err;
    Audio out;
    EXPECT_TRUE(ReadAudio(File("out.wav"), &out));
    EXPECT_TRUE(out.samples == in.samples);
    // Clears both before the next kind; the error_code keeps a missing file from throwing.
    std::error_code ec;
    fs::remove_all(defaultFile, ec);
    fs::remove(File("out.wav"), ec);
  }
}

TEST_F(NubrikHost, SavingTheStateIntoAFolderLeavesNoOutput)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 11u)));
  fs::create_directories(mDir / "states");
  // Three bad names: one ending in a slash, an existing folder, and a file inside a folder that
  // does not exist.
  for (const std::string& state : {(mDir / "states").string() + "/", (mDir / "states").string(),
                                   (mDir / "missing" / "s.xml").string()})
  {
    const RunResult r = Run({"process", File("in.wav").string(), File("out.wav").string(), "--save-state", state});
    EXPECT_EQ(r.status, 2) << state;
    EXPECT_FALSE(fs::exists(File("out.wav"))) << state;
  }
  // Nothing, not even a temporary file, was left in the folder.
  EXPECT_TRUE(fs::is_empty(mDir / "states"));
}

class NubrikHostSignal : public NubrikHost, public ::testing::WithParamInterface<int>
{
};

TEST_P(NubrikHostSignal, DuringARenderRemovesTheTemporaryFilesAndEndsAsTheSignalWould)
{
  // Long enough (4x, six dynamic bands) to be caught while it renders.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 48000 * 60, 12u)));
  std::vector<std::string> args{"process", File("in.wav").string(), File("out.wav").string(), "--save-state",
                                File("s.xml").string(), "--set", "OS Mode=4x"};
  for (int b = 1; b <= 6; ++b)
    args.insert(args.end(), {"--set", "Active " + std::to_string(b) + "=Dynamic"});
  // The process is started here and waited on later, so the test can act while it runs.
  HostProcess host(args, mIo);

  // Counts the entries with .tmp. in their names.
  auto temporaries = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(mDir))
      n += e.path().filename().string().find(".tmp.") != std::string::npos;
    return n;
  };
  // The output grows while the render runs.
  auto rendered = [&] {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(mDir))
      if (e.path().filename().string().rfind(".out.wav.tmp.", 0) == 0)
        return fs::file_size(e.path(), ec) > (size_t(1) << 20);
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Polls every 2 ms and gives up after 120 s.
  while (!rendered() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(rendered()) << "the render never got under way";
  ::kill(host.Pid(), GetParam());
  const RunResult r = host.Wait(std::chrono::seconds(60));
  // The process must end by the same signal, not with an exit status.
  EXPECT_EQ(r.signal, GetParam()) << "status " << r.status << ": " << r.err;
  // No temporary file and neither final output remains.
  EXPECT_EQ(temporaries(), 0);
  EXPECT_FALSE(fs::exists(File("out.wav")));
  EXPECT_FALSE(fs::exists(File("s.xml")));
}

INSTANTIATE_TEST_SUITE_P(Signals, NubrikHostSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(strsignal(info.param)); });

struct LateObstacleCase
{
  const char* label;
  std::vector<std::string> args;    // {dir} is the test folder, which holds in.wav
  std::vector<const char*> earlier;  // outputs committed before the blocked one, existing before the run
  const char* blocked;               // the output put out of reach once its temporary file exists
  EOddFile obstacle;
  const char* expect;  // part of the message
};

void PrintTo(const LateObstacleCase& c, std::ostream* os)
{
  *os << c.label;
}

class NubrikHostLateObstacle : public NubrikHost, public ::testing::WithParamInterface<LateObstacleCase>
{
};

// An output that becomes a folder or a pipe while the run works fails the
// run, and the outputs committed before it keep the files they would have
// replaced, byte for byte. The runs take seconds even in a release build
// (six dynamic bands at 4x, 1500 editor ticks), the obstacle goes in within
// milliseconds of the temporary file.
TEST_P(NubrikHostLateObstacle, TheEarlierOutputsKeepTheirFiles)
{
  const LateObstacleCase& c = GetParam();
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 48000 * 60, 13u)));
  // Each earlier output starts out holding "old" and its name, so it can be checked byte for byte
  // afterwards.
  for (const char* name : c.earlier)
    WriteFile(File(name).string(), std::string("old ") + name);
  std::vector<std::string> args;
  for (std::string a : c.args)
  {
    const size_t at = a.find("{dir}");
    if (at != std::string::npos)
      a.replace(at, 5, mDir.string());
    args.push_back(a);
  }
  HostProcess host(args, mIo);

  // The blocked output's temporary name starts with a dot, the name and .tmp.; for out.wav that is
  // .out.wav.tmp.
  const std::string temporary = "." + std::string(c.blocked) + ".tmp.";
  auto hidden = [&](const std::string& prefix) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(mDir))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        found.push_back(e.path().filename().string());
    return found;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (hidden(temporary).empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // Fails the test if the run never reached the blocked output.
  ASSERT_FALSE(hidden(temporary).empty()) << "the run made no temporary file for " << c.blocked;
  // The final name becomes the obstacle while the run is still writing its temporary file.
  ASSERT_TRUE(MakeOddFile(File(c.blocked).string(), c.obstacle));
  const RunResult r = host.Wait(std::chrono::seconds(300));
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
  for (const char* name : c.earlier)
    EXPECT_EQ(ReadFile(File(name)), std::string("old ") + name);
  // No dot-file is left, so every temporary file is gone.
  EXPECT_EQ(hidden("."), std::vector<std::string>{});
}

// The first case blocks the audio after the state was committed; the second blocks the state after
// the picture and the controls.
INSTANTIATE_TEST_SUITE_P(
    Cases, NubrikHostLateObstacle,
    ::testing::Values(
        LateObstacleCase{"ProcessStateBeforeTheAudio",
                         {"process", "{dir}/in.wav", "{dir}/out.wav", "--set", "OS Mode=4x", "--set",
                          "Active 1=Dynamic", "--set", "Active 2=Dynamic", "--set", "Active 3=Dynamic", "--set",
                          "Active 4=Dynamic", "--set", "Active 5=Dynamic", "--set", "Active 6=Dynamic",
                          "--save-state", "{dir}/st.xml", "-q"},
                         {"st.xml"},
                         "out.wav",
                         EOddFile::kFolder,
                         "out.wav: it is a folder"},
        LateObstacleCase{"EditorPictureAndControlsBeforeTheState",
                         {"editor", "{dir}/o.png", "--input", "{dir}/in.wav", "--ticks", "1500", "--controls",
                          "{dir}/c.json", "--save-state", "{dir}/s.xml"},
                         {"o.png", "c.json"},
                         "s.xml",
                         EOddFile::kPipe,
                         "s.xml: it exists and is not a regular file"}),
    [](const auto& info) { return std::string(info.param.label); });

// The plug-in publishes its latency from a thread of its own, which a busy
// machine may hold back for as long as it likes. Holding that thread back on
// purpose (it alone is stopped, for a second) must not shift the output.
TEST_F(NubrikHost, LatencyPublishedLateIsStillCompensated)
{
  const Audio in = BandLimited(48000, 48000);
  ASSERT_TRUE(WriteAudio(File("in.wav"), in));
  int held = 0;
  // Three runs, with the thread stopped once in each.
  for (int run = 0; run < 3; ++run)
  {
    HostProcess host({"process", File("in.wav").string(), File("out.wav").string(), "--set", "OS Mode=4x"}, mIo);
    // The host itself runs on one thread: the second one is the plug-in's.
    pid_t thread = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The task folder lists each thread of the process; the last id that is not the process id is
    // taken.
    while (thread == 0 && std::chrono::steady_clock::now() < deadline)
    {
      std::error_code ec;
      // The error_code keeps a task folder that is not there yet from throwing, and the loop tries
      // again.
      for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(host.Pid()) + "/task", ec))
        if (const pid_t tid = pid_t(std::atol(e.path().filename().c_str())); tid != host.Pid())
          thread = tid;
    }
    ASSERT_NE(thread, 0) << "the plug-in's thread never started";
    {
      // The thread stays stopped until the end of this block, one second later, when the hold
      // detaches.
      ThreadHold hold(thread);
      if (!hold.Held())
        GTEST_SKIP() << "this system does not let a test stop one thread of its child";
      ++held;
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // Waited on only after the hold has ended, so the run finishes with its thread free again.
    const RunResult r = host.Wait();
    ASSERT_EQ(r.status, 0) << r.err;
    Audio out;
    ASSERT_TRUE(ReadAudio(File("out.wav"), &out));
    ASSERT_EQ(out.Frames(), in.Frames());
    // The same bound as the 4x case of the oversampling test.
    EXPECT_LT(RelativeRmsError(in, out), 2e-3) << "run " << run;
  }
  // Every one of the three runs really held the thread.
  EXPECT_EQ(held, 3);
}

TEST_F(NubrikHost, LatencyCompensationHoldsUnderLoad)
{
  // Busy threads on every core beside the host hold the plug-in's thread
  // back now and then; each run must still line its output up with the input.
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  // Two spinning threads per core, and at least two when the core count is unknown.
  for (unsigned i = 0; i < 2 * std::max(1u, std::thread::hardware_concurrency()); ++i)
    busy.emplace_back([&] {
      // volatile keeps the loop from being optimised away; a relaxed load is enough for a flag
      // read only to stop.
      volatile unsigned long spin = 0;
      while (!stop.load(std::memory_order_relaxed))
        spin = spin + 1;
    });
  const Audio in = BandLimited(48000, 24000);
  ASSERT_TRUE(WriteAudio(File("in.wav"), in));
  int misaligned = 0;
  // Failures are counted rather than asserted, so the loop never returns early and the threads are
  // always stopped and joined below. A std::thread still joinable when it is destroyed ends the
  // program.
  for (int run = 0; run < 12; ++run)
  {
    const RunResult r = Run({"process", File("in.wav").string(), File("out.wav").string(), "--set", "OS Mode=4x"});
    Audio out;
    if (r.status != 0 || !ReadAudio(File("out.wav"), &out) || out.Frames() != in.Frames() ||
        RelativeRmsError(in, out) > 2e-3)
      ++misaligned;
  }
  stop = true;
  for (std::thread& t : busy)
    t.join();
  // All twelve runs lined their output up with the input.
  EXPECT_EQ(misaligned, 0);
}
