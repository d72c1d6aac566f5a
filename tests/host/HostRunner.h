#pragma once

// Runs the built nubrik-host as a subprocess and makes and reads audio files
// for its end-to-end tests.

#include "tests/support/TextFile.h"

#include <sndfile.h>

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
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}
}  // namespace hosttest
