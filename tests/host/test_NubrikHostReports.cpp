// What nubrik-host tells its user: info at given settings, --version, the
// messages of --set, the lines process writes on standard error (on a
// terminal and off it), and the files it writes.

#include "dsp/DspMath.h"
#include "tests/host/HostRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

using namespace hosttest;

namespace
{
// The number after `key` in text, -1 when there is none.
long long NumberAfter(const std::string& text, const std::string& key)
{
  const size_t at = text.find(key);
  if (at == std::string::npos)
    return -1;
  return std::atoll(text.c_str() + at + key.size());
}

// Sines well inside the band, faded in and out, so that oversampling passes
// them almost unchanged.
Audio Tones(int rate, long long frames)
{
  Audio a;
  a.rate = rate;
  a.channels = 2;
  a.samples.resize(size_t(frames * 2));
  const long long fade = rate / 50;
  for (long long i = 0; i < frames; ++i)
  {
    const long long edge = std::min(i, frames - 1 - i);
    const double env = edge < fade ? 0.5 - 0.5 * std::cos(dspmath::kPi * double(edge) / double(fade)) : 1.0;
    for (int ch = 0; ch < 2; ++ch)
      a.samples[size_t(2 * i + ch)] =
          float(env * (0.3 * std::sin(2.0 * dspmath::kPi * 440.0 * double(i) / rate + ch) +
                       0.2 * std::sin(2.0 * dspmath::kPi * 2500.0 * double(i) / rate)));
  }
  return a;
}

// How far `late` is from `in` moved later by `lag` frames, relative to in's level.
double ErrorAtLag(const Audio& in, const Audio& late, long long lag)
{
  double e = 0.0, s = 0.0;
  for (long long i = 0; i + lag < in.Frames(); ++i)
    for (int ch = 0; ch < 2; ++ch)
    {
      const double d = double(late.At(i + lag, ch)) - double(in.At(i, ch));
      e += d * d;
      s += double(in.At(i, ch)) * double(in.At(i, ch));
    }
  return std::sqrt(e / s);
}

// Whether a render's temporary output (".NAME.tmp.<pid>.<n>") is in `folder`.
bool HoldsTemporary(const fs::path& folder)
{
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp.") != std::string::npos)
      return true;
  return false;
}

// Runs the host with standard error on a terminal (standard output to a
// file). When pauseAfterStart is given, the program is stopped for that long
// as soon as its output's temporary file appears in `watch`, as a busy
// machine may stop it: the run then lasts longer than that.
RunResult RunOnTerminal(const std::vector<std::string>& args, const fs::path& io, const fs::path& watch,
                        std::chrono::milliseconds pauseAfterStart)
{
  RunResult r;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    return r;
  const HostCommandLine command(args);
  const fs::path outPath = io / "stdout.txt";
  const pid_t pid = ::fork();
  if (pid == 0)
  {
    const int fo = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fo, 1);
    ::dup2(slave, 2);
    ::close(master);
    ::execv(command.Argv()[0], command.Argv());
    ::_exit(127);
  }
  ::close(slave);
  bool paused = pauseAfterStart.count() == 0;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
  for (;;)
  {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 1) > 0)
    {
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0)
        r.err.append(buf, size_t(n));
    }
    if (!paused && HoldsTemporary(watch))
    {
      ::kill(pid, SIGSTOP);
      std::this_thread::sleep_for(pauseAfterStart);
      ::kill(pid, SIGCONT);
      paused = true;
    }
    if (::waitpid(pid, &status, WNOHANG) == pid)
      break;
    if (std::chrono::steady_clock::now() > deadline)
    {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
  }
  // What is still in the terminal after the end.
  for (;;)
  {
    pollfd p{master, POLLIN, 0};
    char buf[4096];
    ssize_t n = 0;
    if (::poll(&p, 1, 50) <= 0 || (n = ::read(master, buf, sizeof buf)) <= 0)
      break;
    r.err.append(buf, size_t(n));
  }
  ::close(master);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(outPath);
  return r;
}

// The PEAK chunk's time stamp of a WAV file; -1 without a PEAK chunk.
long long PeakTimeStamp(const std::string& bytes)
{
  auto u32 = [&](size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
  };
  for (size_t at = 12; at + 16 <= bytes.size();)
  {
    if (bytes.compare(at, 4, "PEAK") == 0)
      return u32(at + 12);
    at += 8 + u32(at + 4) + (u32(at + 4) & 1u);
  }
  return -1;
}
}  // namespace

TEST_F(NubrikHost, InfoJsonCarriesWhatTheTextShows)
{
  const RunResult text = Run({"info"});
  const RunResult json = Run({"info", "--json"});
  ASSERT_EQ(text.status, 0) << text.err;
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(text.out.find("Bundle identifier: com.nubrik.audiounit.Nubrik\n"), std::string::npos) << text.out;
  EXPECT_NE(json.out.find("\"bundle_identifier\":\"com.nubrik.audiounit.Nubrik\""), std::string::npos);
  EXPECT_NE(text.out.find("Component: aufx Zq58 Zqmv\n"), std::string::npos);
  EXPECT_NE(json.out.find("\"component\":{\"type\":\"aufx\",\"subtype\":\"Zq58\",\"manufacturer\":\"Zqmv\"}"),
            std::string::npos);
  EXPECT_NE(text.out.find("Channel configurations (in-out): 2-2 4-2\n"), std::string::npos);
  EXPECT_NE(json.out.find("\"channel_configurations\":[{\"inputs\":2,\"outputs\":2},{\"inputs\":4,\"outputs\":2}]"),
            std::string::npos);
  EXPECT_NE(text.out.find("Latency: 0 samples at 48000 Hz\n"), std::string::npos);
  EXPECT_NE(json.out.find("\"sample_rate\":48000,\"latency_samples\":0"), std::string::npos);
}

TEST_F(NubrikHost, InfoReportsTheLatencyOfItsSettingsThatARenderIsLateBy)
{
  // The latency info gives for a mode is what process compensates, and what
  // an uncompensated render of the same settings is late by.
  struct Case
  {
    const char* mode;
    int rate;
    double tolerance;
  };
  for (const Case& c : {Case{"Off", 48000, 1e-6}, Case{"2x", 44100, 1e-3}, Case{"4x", 48000, 3e-3},
                        Case{"4x", 96000, 3e-3}})
  {
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.rate));
    const std::string set = std::string("OS Mode=") + c.mode;
    const std::string rate = std::to_string(c.rate);
    const RunResult info = Run({"info", "--set", set, "--rate", rate});
    ASSERT_EQ(info.status, 0) << info.err;
    const long long latency = NumberAfter(info.out, "Latency: ");
    EXPECT_NE(info.out.find("samples at " + rate + " Hz"), std::string::npos);
    EXPECT_EQ(std::string(c.mode) == "Off", latency == 0) << latency;
    const RunResult json = Run({"info", "--json", "--set", set, "--rate=" + rate});
    EXPECT_EQ(NumberAfter(json.out, "\"latency_samples\":"), latency);

    const Audio in = Tones(c.rate, c.rate / 2);
    ASSERT_TRUE(WriteAudio(File("in.wav"), in));
    const RunResult compensated = Run({"process", File("in.wav").string(), File("out.wav").string(), "--set", set});
    ASSERT_EQ(compensated.status, 0) << compensated.err;
    EXPECT_NE(compensated.err.find("latency of " + std::to_string(latency) + " samples compensated"),
              std::string::npos)
        << compensated.err;
    const Audio late = Process(in, {"--set", set, "--no-compensate"}, "late.wav");
    EXPECT_LT(ErrorAtLag(in, late, latency), c.tolerance);
    if (latency > 0)
    {
      EXPECT_GT(ErrorAtLag(in, late, latency - 1), 10.0 * c.tolerance);
    }
  }

  // The settings arrive as process takes them: a state, a preset file, a
  // preset and --set, in that order.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Tones(48000, 4800)));
  ASSERT_EQ(Run({"process", File("in.wav").string(), File("o.wav").string(), "--set", "OS Mode=4x",
                 "--save-state", File("s4.xml").string()})
                .status,
            0);
  const long long at4x = NumberAfter(Run({"info", "--set", "OS Mode=4x"}).out, "Latency: ");
  EXPECT_EQ(NumberAfter(Run({"info", "--state", File("s4.xml").string()}).out, "Latency: "), at4x);
  EXPECT_EQ(NumberAfter(Run({"info", "--preset-file", File("s4.xml").string()}).out, "Latency: "), at4x);
  // "Presence" turns oversampling off again.
  EXPECT_EQ(NumberAfter(Run({"info", "--state", File("s4.xml").string(), "--preset", "Presence"}).out, "Latency: "),
            0);
  EXPECT_EQ(NumberAfter(Run({"info", "--preset", "Presence", "--set", "OS Mode=4x"}).out, "Latency: "), at4x);

  for (const char* bad : {"7999", "768001", "48k", "-48000", ""})
  {
    const RunResult r = Run({"info", "--rate", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("--rate"), std::string::npos) << r.err;
  }
}

TEST_F(NubrikHost, SetTakesTheNumberFormsOfTheEditorsTextEntry)
{
  // What the state then holds, by the editor's rule: the kilo letter is the
  // decimal point of thousands; the parameter's unit may follow, after one
  // blank or none. Each run sets each parameter once.
  struct Case
  {
    const char* set;
    const char* saved;
  };
  const std::vector<std::vector<Case>> runs = {
      {
          {"Freq 1=1k", "<Param name=\"Freq 1\" val=\"1000.000000\""},
          {"Freq 2=1k5", "<Param name=\"Freq 2\" val=\"1500.000000\""},
          {"Freq 3=2.5K", "<Param name=\"Freq 3\" val=\"2500.000000\""},
          {"Freq 4=k8", "<Param name=\"Freq 4\" val=\"800.000000\""},
          {"Freq 5=12kHz", "<Param name=\"Freq 5\" val=\"12000.000000\""},
          {"Freq 6=440 Hz", "<Param name=\"Freq 6\" val=\"440.000000\""},
          {"Makeup 1=-3 dB", "<Param name=\"Makeup 1\" val=\"-3.000000\""},
          {"Threshold 2=-24.5dB", "<Param name=\"Threshold 2\" val=\"-24.500000\""},
          {"Attack 3=12ms", "<Param name=\"Attack 3\" val=\"12.000000\""},
          {"Mix=50%", "<Param name=\"Mix\" val=\"50.000000\""},
          {"Analyzer Speed=1k2", "<Param name=\"Analyzer Speed\" val=\"1200.000000\""},
      },
      {
          // The kilo letter leading the unit after a blank, as "-3 dB" has one.
          {"Freq 1=1 kHz", "<Param name=\"Freq 1\" val=\"1000.000000\""},
          {"Freq 2=2.5 kHz", "<Param name=\"Freq 2\" val=\"2500.000000\""},
          {"Freq 3=1k5 Hz", "<Param name=\"Freq 3\" val=\"1500.000000\""},
          {"Release 1=12 ms", "<Param name=\"Release 1\" val=\"12.000000\""},
      },
  };
  for (const auto& run : runs)
  {
    std::vector<std::string> options;
    for (const auto& c : run)
      options.insert(options.end(), {"--set", c.set});
    options.insert(options.end(), {"--save-state", File("s.xml").string()});
    Process(Noise(48000, 2, 4800, 3u), options);
    const std::string state = ReadFile(File("s.xml"));
    for (const auto& c : run)
      EXPECT_NE(state.find(c.saved), std::string::npos) << c.set;
  }
}

TEST_F(NubrikHost, ARefusedValueNamesWhatTheParameterTakes)
{
  const struct
  {
    const char* set;
    const char* expect;
  } cases[] = {
      {"OS Mode=4", "Off | 2x | 4x"},
      {"OS Mode=8x", "Off | 2x | 4x"},
      {"OS Mode=1.5", "Off | 2x | 4x"},
      {"Type 1=3", "LowShelf | Peak EQ | HighShelf"},
      {"Solo 1=2", "Off | On"},
      {"Freq 1=25k", "from 10 to 20000 Hz"},
      {"Freq 1=1k2k", "from 10 to 20000 Hz"},
      {"Freq 1=1.5k5", "from 10 to 20000 Hz"},
      {"Freq 1=k", "from 10 to 20000 Hz"},
      {"Freq 1=1 k", "from 10 to 20000 Hz"},
      {"Freq 1=100 dB", "from 10 to 20000 Hz"},
      {"Makeup 1=60", "from -48 to 48 dB"},
      {"Q 1=0", "from 0.01 to 100"},
      // An exponent and the kilo letter never mix.
      {"Freq 1=1k0e1", "from 10 to 20000 Hz"},
      {"Freq 1=k5e1", "from 10 to 20000 Hz"},
      {"Freq 1=2k5e-1", "from 10 to 20000 Hz"},
      {"Q 1=1e-2k", "from 0.01 to 100"},
      // One blank at most, before the unit only.
      {"Freq 1=1  kHz", "from 10 to 20000 Hz"},
      {"Freq 1=1 k Hz", "from 10 to 20000 Hz"},
  };
  for (const auto& c : cases)
  {
    const RunResult r = Run({"info", "--set", c.set});
    EXPECT_EQ(r.status, 2) << c.set;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.set << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.set;
  }
}

TEST_F(NubrikHost, VersionNamesThePlugInAndTheHostBuild)
{
  const RunResult r = Run({"--version"});
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t firstEnd = r.out.find('\n');
  ASSERT_NE(firstEnd, std::string::npos) << r.out;
  const std::string first = r.out.substr(0, firstEnd);
  const std::string second = r.out.substr(firstEnd + 1);
  EXPECT_EQ(first.rfind("Nubrik 3.2.5 by Corvelline (", 0), 0u) << first;
  EXPECT_NE(first.find("Nubrik.component)"), std::string::npos) << first;
  EXPECT_EQ(second.rfind("nubrik-host 3.2.5 (", 0), 0u) << second;
  EXPECT_NE(second.find(" build, "), std::string::npos) << second;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  EXPECT_EQ(Run({"--version", "extra"}).status, 2);
}

TEST_F(NubrikHost, ProcessEndsWithOneLineOnWhatItWrote)
{
  const struct
  {
    int channels;
    std::vector<std::string> options;
    const char* line;
  } cases[] = {
      {2, {}, ": 0.500 s, 2 channels, 44100 Hz, 32-bit float; latency of 0 samples compensated\n"},
      {1, {"--no-compensate", "--set", "OS Mode=2x"}, ": 0.500 s, 1 channel, 44100 Hz, 32-bit float; latency not compensated\n"},
  };
  for (const auto& c : cases)
  {
    Audio in = Noise(44100, c.channels, 22050, 5u);
    ASSERT_TRUE(WriteAudio(File("in.wav"), in));
    std::vector<std::string> args{"process", File("in.wav").string(), File("Out.WAV").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "nubrik-host: wrote " + File("Out.WAV").string() + c.line);
    EXPECT_TRUE(r.out.empty());

    args.push_back("--quiet");
    const RunResult quiet = Run(args);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
  }

  // Any other name than .wav is refused before anything is written.
  for (const char* name : {"out.mp3", "out.wav.flac", "wav", "out.wave"})
  {
    const RunResult r = Run({"process", File("in.wav").string(), File(name).string()});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_NE(r.err.find("must end in .wav"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(File(name))) << name;
  }
}

TEST_F(NubrikHost, WhatTheUserTypedIsShownEscapedAndEveryMessageStaysOneLine)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 1u)));
  const struct
  {
    std::vector<std::string> args;
    int status;
    std::string expect;
  } cases[] = {
      {{"info", "--set", "Freq\n2=1k"}, 2, "unknown parameter 'Freq\\x0A2'"},
      {{"info", "--preset", "\xC2\x9B" "31mPresence"}, 2, "unknown factory preset '\\xC2\\x9B31mPresence'"},
      {{"info", "--set", "OS Mode=8x\x7F"}, 2, "'8x\\x7F' is not a value of 'OS Mode'"},
      {{"process", File("no\x1B[2Jsuch.wav").string(), File("o.wav").string()}, 2,
       File("no\\x1B[2Jsuch.wav").string()},
      {{"process", File("in.wav").string(), File("out\nput.wav").string()}, 0,
       "nubrik-host: wrote " + File("out\\x0Aput.wav").string() + ": 0.100 s, 2 channels"},
      {{"editor", (mDir / "no\rsuch" / "a.png").string(), "--ticks", "0"}, 2, "no\\x0Dsuch"},
  };
  for (const auto& c : cases)
  {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    for (const char ch : r.err)
      EXPECT_TRUE((ch >= 0x20 && ch < 0x7F) || ch == '\n') << int(ch) << " in " << r.err;
  }
}

// --stats tells the plug-in's own time apart from the files' reading and
// writing, and the real-time factor is the plug-in's.
TEST_F(NubrikHost, StatsTimeThePlugInApartFromTheFiles)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 48000, 3u)));
  const RunResult r = Run({"process", File("in.wav").string(), File("out.wav").string(), "--stats", "--quiet",
                           "--set", "OS Mode=4x", "--set", "Active 1=Dynamic"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Read without <regex>, whose code GCC 12 warns about under the sanitizers.
  double plugIn = 0.0, loop = 0.0, factor = 0.0;
  int end = 0;
  ASSERT_EQ(std::sscanf(r.err.c_str(),
                        "rendered 1.000 s of audio in %lf s inside the plug-in, %lf s with the files: %lfx real "
                        "time%n",
                        &plugIn, &loop, &factor, &end),
            3)
      << r.err;
  EXPECT_EQ(r.err.substr(size_t(end)), "\n") << r.err;
  ASSERT_GT(plugIn, 0.001) << r.err;
  EXPECT_LE(plugIn, loop);
  // The factor is a second of audio over the plug-in's time; the time is
  // printed to a millisecond and the factor to a tenth.
  EXPECT_GE(factor, 1.0 / (plugIn + 0.0005) - 0.05) << r.err;
  EXPECT_LE(factor, 1.0 / (plugIn - 0.0005) + 0.05) << r.err;
}

TEST_F(NubrikHost, ProgressShowsOnlyOnATerminalAndOnlyForALongRun)
{
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 48000 * 2, 9u)));
  const std::vector<std::string> args{"process", File("in.wav").string(), File("out.wav").string(), "--set",
                                      "OS Mode=4x"};
  const std::string last = "nubrik-host: wrote " + File("out.wav").string() + ": 2.000 s";
  const auto pause = std::chrono::milliseconds(2500);

  // Held up past two seconds: the percentage, redrawn in place, then the
  // last line in its place.
  const RunResult slow = RunOnTerminal(args, mIo, mDir, pause);
  ASSERT_EQ(slow.status, 0) << slow.err;
  EXPECT_NE(slow.err.find("\r\033[Knubrik-host: rendering " + File("in.wav").string() + ": "), std::string::npos)
      << slow.err;
  EXPECT_NE(slow.err.find("%"), std::string::npos);
  EXPECT_NE(slow.err.find("\r\033[K" + last), std::string::npos) << slow.err;

  // Quiet on a terminal: nothing at all.
  std::vector<std::string> quietArgs = args;
  quietArgs.push_back("--quiet");
  const RunResult quiet = RunOnTerminal(quietArgs, mIo, mDir, pause);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");

  // Not a terminal: the last line alone, however long the run.
  HostProcess logged(args, mIo);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!HoldsTemporary(mDir))
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the render wrote no temporary output";
  ::kill(logged.Pid(), SIGSTOP);
  std::this_thread::sleep_for(pause);
  ::kill(logged.Pid(), SIGCONT);
  const RunResult r = logged.Wait();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.rfind(last, 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

TEST_F(NubrikHost, IdenticalRendersWriteIdenticalFiles)
{
  // The WAV's PEAK chunk carries no time of writing, so two runs seconds
  // apart give the same bytes.
  ASSERT_TRUE(WriteAudio(File("in.wav"), Noise(48000, 2, 4800, 12u)));
  ASSERT_EQ(Run({"process", File("in.wav").string(), File("a.wav").string(), "--set", "Active 2=Dynamic"}).status, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(Run({"process", File("in.wav").string(), File("b.wav").string(), "--set", "Active 2=Dynamic"}).status, 0);
  const std::string a = ReadFile(File("a.wav"));
  EXPECT_EQ(PeakTimeStamp(a), 0);
  EXPECT_TRUE(a == ReadFile(File("b.wav")));
  Audio back;
  ASSERT_TRUE(ReadAudio(File("a.wav"), &back));
  EXPECT_EQ(back.Frames(), 4800);
}
