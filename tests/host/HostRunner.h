#pragma once

// Runs the built nubrik-host as a subprocess and makes and reads audio files
// for its end-to-end tests, in a fresh folder per test.

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hosttest
{
namespace fs = std::filesystem;

struct Audio
{
  int rate = 48000;
  int channels = 2;
  int format = 0;  // as read
  std::vector<float> samples;  // interleaved

  long long Frames() const { return channels ? (long long)(samples.size()) / channels : 0; }
  float At(long long frame, int ch) const { return samples[size_t(frame * channels + ch)]; }
};

inline bool WriteAudio(const fs::path& path, const Audio& a, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT)
{
  SF_INFO info{};
  info.samplerate = a.rate;
  info.channels = a.channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f)
    return false;
  const sf_count_t n = sf_writef_float(f, a.samples.data(), a.Frames());
  sf_close(f);
  return n == a.Frames();
}

inline bool ReadAudio(const fs::path& path, Audio* a)
{
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f)
    return false;
  a->rate = info.samplerate;
  a->channels = info.channels;
  a->format = info.format;
  a->samples.assign(size_t(info.frames * info.channels), 0.0f);
  const sf_count_t n = sf_readf_float(f, a->samples.data(), info.frames);
  sf_close(f);
  return n == info.frames;
}

inline std::string ReadText(const fs::path& path)
{
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

struct RunResult
{
  int status = -1;
  std::string out;
  std::string err;
};

// argv[0] is the host; the subprocess inherits the environment, and with it
// the test program's private XDG_DATA_HOME.
inline RunResult RunHost(const std::vector<std::string>& args, const fs::path& ioFolder)
{
  const fs::path outPath = ioFolder / "stdout.txt";
  const fs::path errPath = ioFolder / "stderr.txt";
  std::vector<std::string> all{NUBRIK_HOST_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : all)
    argv.push_back(s.data());
  argv.push_back(nullptr);

  RunResult r;
  const pid_t pid = ::fork();
  if (pid == 0)
  {
    const int fo = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  r.out = ReadText(outPath);
  r.err = ReadText(errPath);
  return r;
}

inline bool ComponentBuilt() { return fs::exists(fs::path(NUBRIK_COMPONENT_DIR) / "Nubrik.so"); }

inline Audio Noise(int rate, int channels, long long frames, unsigned seed)
{
  Audio a;
  a.rate = rate;
  a.channels = channels;
  a.samples.resize(size_t(frames * channels));
  unsigned x = seed;
  for (float& s : a.samples)
  {
    x = x * 1664525u + 1013904223u;
    s = float((double(x >> 8) / double(1u << 24) - 0.5) * 0.5);
  }
  return a;
}

// A fresh folder for the files of one test (mDir) and the host's output (mIo).
class NubrikHost : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(ComponentBuilt()) << "Nubrik.component is not built in " << NUBRIK_COMPONENT_DIR;
    std::string tmpl = (fs::temp_directory_path() / "nubrik-host-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    mRoot = tmpl;
    mDir = mRoot / "files";
    mIo = mRoot / "io";
    fs::create_directories(mDir);
    fs::create_directories(mIo);
  }
  void TearDown() override
  {
    std::error_code ec;
    if (!mRoot.empty())
      fs::remove_all(mRoot, ec);
  }

  fs::path File(const std::string& name) const { return mDir / name; }
  RunResult Run(const std::vector<std::string>& args) const { return RunHost(args, mIo); }

  // Processes in through the host and reads the result back.
  Audio Process(const Audio& in, const std::vector<std::string>& options, const std::string& outName = "out.wav")
  {
    EXPECT_TRUE(WriteAudio(File("in.wav"), in));
    std::vector<std::string> args{"process", File("in.wav").string(), File(outName).string()};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    Audio out;
    EXPECT_TRUE(ReadAudio(File(outName), &out));
    return out;
  }

  fs::path mRoot, mDir, mIo;
};
}  // namespace hosttest
