#pragma once

// What the LV2 suites share: the bundle seen through lilv, the programs they
// compare with (nubrik-host, lilv-utils), run as child processes and always
// waited for, float WAV files, and the references those programs print.

#include "framework/au/IPlugAU.h"
#include "lv2/NubrikLV2.h"
#include "tests/support/IsolatedDataHome.h"
#include "tests/support/LilvHost.h"
#include "tests/support/Noise.h"
#include "tests/support/PlugSettle.h"
#include "tests/support/TempDir.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lv2test
{
namespace fs = std::filesystem;
using Channels = lilvhost::Instance::Channels;

inline const std::string kURI = "urn:com.nubrik.audiounit.Nubrik";
inline std::string PresetURI(const std::string& symbol) { return kURI + ":preset:" + symbol; }

// One world for the program, holding only the build's bundle. The bundle's
// library stays loaded for the whole program, as in a host that keeps its
// plug-ins: the platform stand-in keeps process-wide objects (the shared
// application, constant strings) in the library's globals, and each unload
// would leave them unreachable.
inline const lilvhost::World& SharedWorld()
{
  static void* const library = dlopen(NUBRIK_LV2_PATH "/Nubrik.lv2/Nubrik.so", RTLD_NOW | RTLD_LOCAL);
  static const lilvhost::World world(NUBRIK_LV2_PATH);
  (void)library;
  return world;
}

// What a child program needs to load the plug-in when this program runs
// under a sanitizer: its runtime first (the library is built with it), and
// no leak report for the host program itself.
inline std::vector<std::pair<std::string, std::string>> SanitizerRuntimeEnvironment()
{
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
  {
    const size_t path = line.find('/');
    if (path == std::string::npos)
      continue;
    const std::string file = line.substr(path);
    if (file.find("/libasan.so") != std::string::npos)
      return {{"LD_PRELOAD", file}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    if (file.find("/libtsan.so") != std::string::npos)
      return {{"LD_PRELOAD", file}};
  }
  return {};
}

// ---------------------------------------------------------------- programs

struct RunResult
{
  int status = -1;  // exit status; -1 when it did not exit
  bool timedOut = false;
  std::string out;
  std::string err;
};

// The full path of a program on PATH ("" when none).
inline std::string FindProgram(const std::string& name)
{
  if (name.find('/') != std::string::npos)
    return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size())
  {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
    start = end + 1;
  }
  return "";
}

// Runs argv[0] (found on PATH) with the environment plus `env`, and waits for
// it; one still running after `allowed` is killed. Everything the child
// needs is made before the fork.
inline RunResult RunProgram(const std::vector<std::string>& args,
                            const std::vector<std::pair<std::string, std::string>>& env = {},
                            std::chrono::seconds allowed = std::chrono::seconds(120))
{
  RunResult r;
  const std::string program = FindProgram(args.at(0));
  if (program.empty())
  {
    r.err = args[0] + " is not installed";
    return r;
  }
  const TempDir io;
  const std::string outPath = io.Folder() + "out.txt";
  const std::string errPath = io.Folder() + "err.txt";

  std::vector<std::string> argStrings = args;
  std::vector<char*> argv;
  for (std::string& a : argStrings)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e)
  {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (std::none_of(env.begin(), env.end(), [&](const auto& kv) { return kv.first == name; }))
      envStrings.push_back(entry);
  }
  for (const auto& kv : env)
    envStrings.push_back(kv.first + "=" + kv.second);
  std::vector<char*> envp;
  for (std::string& e : envStrings)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0)
  {
    const int fo = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fo, 1);
    ::dup2(fe, 2);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (pid < 0)
  {
    r.err = "fork failed";
    return r;
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + allowed;
  while (::waitpid(pid, &status, WNOHANG) == 0)
  {
    if (std::chrono::steady_clock::now() >= deadline)
    {
      r.timedOut = true;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!r.timedOut && WIFEXITED(status))
    r.status = WEXITSTATUS(status);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}

// nubrik-host, with this program's private XDG_DATA_HOME (IsolatedDataHome).
inline RunResult RunHost(std::vector<std::string> args)
{
  args.insert(args.begin(), NUBRIK_HOST_EXE);
  return RunProgram(args);
}

// The component nubrik-host loads (the build makes it beside the bundle).
inline bool HostComponentBuilt()
{
  return fs::exists(fs::path(NUBRIK_BINARY_DIR) / "Nubrik.component" / "Nubrik.so");
}

// ---------------------------------------------------------------- audio

struct Audio
{
  int rate = 48000;
  Channels channels;
  size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

inline bool WriteWav(const std::string& path, const Audio& a)
{
  SF_INFO info{};
  info.samplerate = a.rate;
  info.channels = int(a.channels.size());
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f)
    return false;
  std::vector<float> interleaved(a.Frames() * a.channels.size());
  for (size_t i = 0; i < a.Frames(); ++i)
    for (size_t c = 0; c < a.channels.size(); ++c)
      interleaved[i * a.channels.size() + c] = a.channels[c][i];
  const sf_count_t n = sf_writef_float(f, interleaved.data(), sf_count_t(a.Frames()));
  sf_close(f);
  return n == sf_count_t(a.Frames());
}

inline std::optional<Audio> ReadWav(const std::string& path)
{
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f)
    return std::nullopt;
  std::vector<float> interleaved(size_t(info.frames * info.channels));
  const sf_count_t n = sf_readf_float(f, interleaved.data(), info.frames);
  sf_close(f);
  if (n != info.frames)
    return std::nullopt;
  Audio a;
  a.rate = info.samplerate;
  a.channels.assign(size_t(info.channels), std::vector<float>(size_t(info.frames)));
  for (size_t i = 0; i < size_t(info.frames); ++i)
    for (size_t c = 0; c < size_t(info.channels); ++c)
      a.channels[c][i] = interleaved[i * size_t(info.channels) + c];
  return a;
}

// Stereo test material: a different white noise in each channel over an
// exponential sweep common to both, loud enough to drive dynamic bands.
inline Audio DemoSignal(int rate, double seconds, uint32_t seed = 1)
{
  const size_t n = size_t(std::lround(seconds * rate));
  Audio a;
  a.rate = rate;
  a.channels.assign(2, std::vector<float>(n));
  NoiseGenerator left(seed), right(seed + 1000);
  const double k = std::log(20000.0 / 20.0);
  for (size_t i = 0; i < n; ++i)
  {
    const double t = double(i) / rate;
    const double sweep = std::sin(2.0 * M_PI * 20.0 * seconds / k * (std::exp(t / seconds * k) - 1.0));
    a.channels[0][i] = float(0.3 * left.Next() + 0.4 * sweep);
    a.channels[1][i] = float(0.3 * right.Next() + 0.4 * sweep);
  }
  return a;
}

// The first or the second half of a signal.
inline Audio Half(const Audio& a, bool second)
{
  Audio h = a;
  const size_t mid = a.Frames() / 2;
  for (auto& c : h.channels)
    c = second ? std::vector<float>(c.begin() + long(mid), c.end()) : std::vector<float>(c.begin(), c.begin() + long(mid));
  return h;
}

inline Audio Silent(int rate, size_t frames, size_t channels = 2)
{
  Audio a;
  a.rate = rate;
  a.channels.assign(channels, std::vector<float>(frames, 0.0f));
  return a;
}

// Bit for bit, with the first difference when there is one.
inline ::testing::AssertionResult SameSamples(const Channels& expected, const Channels& actual)
{
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << expected.size() << " channels expected, " << actual.size() << " given";
  for (size_t c = 0; c < expected.size(); ++c)
  {
    if (expected[c].size() != actual[c].size())
      return ::testing::AssertionFailure() << "channel " << c << ": " << expected[c].size() << " frames expected, "
                                           << actual[c].size() << " given";
    for (size_t i = 0; i < expected[c].size(); ++i)
      if (std::memcmp(&expected[c][i], &actual[c][i], sizeof(float)) != 0)
        return ::testing::AssertionFailure() << "channel " << c << " differs first at frame " << i << ": expected "
                                             << expected[c][i] << ", got " << actual[c][i];
  }
  return ::testing::AssertionSuccess();
}

inline bool AllFinite(const Channels& channels)
{
  for (const auto& c : channels)
    for (const float v : c)
      if (!std::isfinite(v))
        return false;
  return true;
}

inline double Energy(const std::vector<float>& c)
{
  double e = 0.0;
  for (const float v : c)
    e += double(v) * v;
  return e;
}

// nubrik-host process of `in` with these options, read back ("" in *error
// when it went well).
inline std::optional<Audio> HostProcess(const Audio& in, const std::vector<std::string>& options,
                                        std::string* error = nullptr, const Audio* sidechain = nullptr)
{
  const TempDir dir;
  const std::string inPath = dir.Folder() + "in.wav";
  const std::string scPath = dir.Folder() + "sc.wav";
  const std::string outPath = dir.Folder() + "out.wav";
  if (!WriteWav(inPath, in) || (sidechain && !WriteWav(scPath, *sidechain)))
    return std::nullopt;
  std::vector<std::string> args{"process", inPath, outPath, "--quiet"};
  if (sidechain)
    args.insert(args.end(), {"--sidechain", scPath});
  args.insert(args.end(), options.begin(), options.end());
  const RunResult r = RunHost(args);
  if (error)
    *error = r.status == 0 ? "" : "nubrik-host process failed (" + std::to_string(r.status) + "): " + r.err;
  if (r.status != 0)
    return std::nullopt;
  return ReadWav(outPath);
}

// ---------------------------------------------------------------- the plug-in

// The shell behind an instance, and the plug-in it carries, reached through
// the handle as the editor reaches them (instance-access).
inline NubrikLV2& ShellOf(lilvhost::Instance& host)
{
  return *static_cast<NubrikLV2*>(lilv_instance_get_handle(host.Get()));
}
inline IPlugAU& PlugOf(lilvhost::Instance& host)
{
  return *static_cast<IPlugAU*>(GetComponentInstanceStorage(ShellOf(host).Unit().Unit()));
}

// Waits, between blocks, until the plug-in's own thread is done with the
// latency the blocks so far asked for (plugsettle::Settled), so that the
// next run() cannot meet it; throws when it never is.
inline void SettleLatency(lilvhost::Instance& host)
{
  if (!plugsettle::Settled(PlugOf(host)))
    throw std::runtime_error("the plug-in's own thread never took the latency it asked for");
}

// The lilv instance's render of the same signal in blocks: the stereo input
// into in_l/in_r, the side-chain (when given) into sc_l/sc_r. The plug-in's
// own thread is done with the latency before each block, and no block may
// come out silent, so that a render depends on nothing but the signal and
// the settings.
inline Channels Render(lilvhost::Instance& instance, const Audio& in, uint32_t block, const Audio* sidechain = nullptr)
{
  Channels inputs = in.channels;
  if (sidechain)
    inputs.insert(inputs.end(), sidechain->channels.begin(), sidechain->channels.end());
  const uint32_t silent = ShellOf(instance).SilentBlocks();
  SettleLatency(instance);
  Channels out = instance.Process(inputs, block, [&instance] { SettleLatency(instance); });
  EXPECT_EQ(ShellOf(instance).SilentBlocks() - silent, 0u) << "blocks of this render that run() left silent";
  return out;
}

// ---------------------------------------------------------------- JSON

// Enough JSON for what nubrik-host prints: numbers keep their text, so that
// a float reads back exactly.
struct Json
{
  enum Kind
  {
    kNull,
    kBool,
    kNumber,
    kString,
    kArray,
    kObject
  } kind = kNull;
  bool boolean = false;
  std::string text;  // a string's value, a number's digits
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  float Float() const { return std::strtof(text.c_str(), nullptr); }
  const Json& operator[](const std::string& key) const
  {
    for (const auto& m : members)
      if (m.first == key)
        return m.second;
    throw std::out_of_range("no JSON member " + key);
  }

  static Json Parse(const std::string& s)
  {
    size_t at = 0;
    Json j = Value(s, at);
    Space(s, at);
    if (at != s.size())
      throw std::runtime_error("JSON: text after the value");
    return j;
  }

private:
  static void Space(const std::string& s, size_t& at)
  {
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])))
      ++at;
  }
  static void Expect(const std::string& s, size_t& at, char c)
  {
    Space(s, at);
    if (at >= s.size() || s[at] != c)
      throw std::runtime_error(std::string("JSON: expected ") + c + " at " + std::to_string(at));
    ++at;
  }
  static void Utf8(std::string& out, unsigned cp)
  {
    if (cp < 0x80)
      out += char(cp);
    else if (cp < 0x800)
      out += {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000)
      out += {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
    else
      out += {char(0xF0 | (cp >> 18)), char(0x80 | ((cp >> 12) & 0x3F)), char(0x80 | ((cp >> 6) & 0x3F)),
              char(0x80 | (cp & 0x3F))};
  }
  static std::string String(const std::string& s, size_t& at)
  {
    Expect(s, at, '"');
    std::string out;
    while (at < s.size() && s[at] != '"')
    {
      char c = s[at++];
      if (c != '\\')
      {
        out += c;
        continue;
      }
      if (at >= s.size())
        break;
      c = s[at++];
      switch (c)
      {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
        {
          unsigned cp = unsigned(std::stoul(s.substr(at, 4), nullptr, 16));
          at += 4;
          if (cp >= 0xD800 && cp < 0xDC00 && s.compare(at, 2, "\\u") == 0)
          {
            const unsigned low = unsigned(std::stoul(s.substr(at + 2, 4), nullptr, 16));
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            at += 6;
          }
          Utf8(out, cp);
          break;
        }
        default: out += c;
      }
    }
    Expect(s, at, '"');
    return out;
  }
  static Json Value(const std::string& s, size_t& at)
  {
    Space(s, at);
    Json j;
    if (at >= s.size())
      throw std::runtime_error("JSON: unexpected end");
    const char c = s[at];
    if (c == '{')
    {
      j.kind = kObject;
      ++at;
      Space(s, at);
      if (s[at] == '}')
        return ++at, j;
      for (;;)
      {
        std::string key = String(s, at);
        Expect(s, at, ':');
        j.members.emplace_back(std::move(key), Value(s, at));
        Space(s, at);
        if (s[at] == ',')
          ++at;
        else
          break;
      }
      Expect(s, at, '}');
    }
    else if (c == '[')
    {
      j.kind = kArray;
      ++at;
      Space(s, at);
      if (s[at] == ']')
        return ++at, j;
      for (;;)
      {
        j.items.push_back(Value(s, at));
        Space(s, at);
        if (s[at] == ',')
          ++at;
        else
          break;
      }
      Expect(s, at, ']');
    }
    else if (c == '"')
    {
      j.kind = kString;
      j.text = String(s, at);
    }
    else if (s.compare(at, 4, "null") == 0)
      at += 4;
    else if (s.compare(at, 4, "true") == 0)
      j.kind = kBool, j.boolean = true, at += 4;
    else if (s.compare(at, 5, "false") == 0)
      j.kind = kBool, at += 5;
    else
    {
      j.kind = kNumber;
      const size_t start = at;
      while (at < s.size() && std::strchr("+-0123456789.eE", s[at]))
        ++at;
      if (at == start)
        throw std::runtime_error("JSON: unexpected character at " + std::to_string(at));
      j.text = s.substr(start, at - start);
    }
    return j;
  }
};

// ---------------------------------------------------------------- references

// A parameter as `nubrik-host info --json` prints it.
struct HostParameter
{
  int index = 0;
  std::string name;
  float min = 0.0f, max = 0.0f, def = 0.0f;
  std::string unit;
  bool hasTexts = false;
  std::vector<std::string> texts;
};

struct HostInfo
{
  std::string error;  // empty when it ran
  int latency = 0;
  std::vector<std::string> presets;
  std::vector<HostParameter> parameters;
};

inline HostInfo ReadHostInfo(const std::vector<std::string>& settings = {})
{
  HostInfo info;
  std::vector<std::string> args{"info", "--json"};
  args.insert(args.end(), settings.begin(), settings.end());
  const RunResult r = RunHost(args);
  if (r.status != 0)
  {
    info.error = "nubrik-host info failed (" + std::to_string(r.status) + "): " + r.err;
    return info;
  }
  try
  {
    const Json j = Json::Parse(r.out);
    info.latency = std::atoi(j["latency_samples"].text.c_str());
    for (const Json& p : j["factory_presets"].items)
      info.presets.push_back(p.text);
    for (const Json& p : j["parameters"].items)
    {
      HostParameter h;
      h.index = std::atoi(p["index"].text.c_str());
      h.name = p["name"].text;
      h.min = p["min"].Float();
      h.max = p["max"].Float();
      h.def = p["default"].Float();
      h.unit = p["unit"].text;
      h.hasTexts = p["values"].kind == Json::kArray;
      for (const Json& t : p["values"].items)
        h.texts.push_back(t.text);
      info.parameters.push_back(std::move(h));
    }
  }
  catch (const std::exception& e)
  {
    info.error = std::string("nubrik-host info --json does not read: ") + e.what();
  }
  return info;
}

// The defaults, read once per program.
inline const HostInfo& DefaultHostInfo()
{
  static const HostInfo info = ReadHostInfo();
  return info;
}

// The parameters of a state document by name, as the plug-in writes them
// (<Param name="..." val="..." />).
inline std::map<std::string, float> DocumentValues(const std::string& document)
{
  const auto unescape = [](std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entities)
      for (size_t at = s.find(e.first); at != std::string::npos; at = s.find(e.first, at + 1))
        s.replace(at, std::strlen(e.first), e.second);
    return s;
  };
  std::map<std::string, float> values;
  const std::string tag = "<Param name=\"";
  for (size_t at = document.find(tag); at != std::string::npos; at = document.find(tag, at))
  {
    at += tag.size();
    const size_t nameEnd = document.find('"', at);
    const size_t val = document.find("val=\"", nameEnd);
    if (nameEnd == std::string::npos || val == std::string::npos)
      break;
    values[unescape(document.substr(at, nameEnd - at))] = std::strtof(document.c_str() + val + 5, nullptr);
    at = val;
  }
  return values;
}

// The parameters whose values differ between two sets of document values,
// "Name: expected -> actual" each; "" when none does.
inline std::string DifferentValues(const std::map<std::string, float>& expected,
                                   const std::map<std::string, float>& actual)
{
  std::string differences;
  for (const auto& [name, value] : expected)
  {
    const auto found = actual.find(name);
    if (found == actual.end())
      differences += name + ": missing; ";
    else if (std::memcmp(&found->second, &value, sizeof value) != 0)
      differences += name + ": " + std::to_string(value) + " -> " + std::to_string(found->second) + "; ";
  }
  for (const auto& [name, value] : actual)
    if (!expected.count(name))
      differences += name + ": unexpected; ";
  return differences;
}

// The state document nubrik-host saves after a (short) render with these
// settings.
inline std::string HostStateDocument(const std::vector<std::string>& settings, std::string* error = nullptr)
{
  const TempDir dir;
  const std::string in = dir.Folder() + "in.wav";
  const std::string out = dir.Folder() + "out.wav";
  const std::string state = dir.Folder() + "state.xml";
  WriteWav(in, Silent(48000, 64));
  std::vector<std::string> args{"process", in, out, "--quiet", "--save-state", state};
  args.insert(args.end(), settings.begin(), settings.end());
  const RunResult r = RunHost(args);
  if (error)
    *error = r.status == 0 ? "" : "nubrik-host process failed: " + r.err;
  return r.status == 0 ? ReadFile(state) : "";
}

// The symbol hosts see for a parameter name: lower case, each run of other
// characters one "_" (a closed form, written out again here on purpose).
inline std::string Symbol(const std::string& name)
{
  std::string s;
  bool gap = false;
  for (const unsigned char c : name)
  {
    if (std::isalnum(c) && c < 0x80)
    {
      if (gap && !s.empty())
        s += '_';
      s += char(std::tolower(c));
      gap = false;
    }
    else
      gap = true;
  }
  return s;
}

// The control inputs as hosts see the parameters (written out here, not read
// from the shell's layout): a port per parameter under its Symbol(), but for
// the band solo, one choice "solo" where "Solo 1" stands, in place of the
// six "Solo N" switches: 0 "Off", k "Band k".
constexpr int kSoloBands = 6;

// The band (1 to 6) whose solo a parameter is; 0 for any other parameter.
inline int SoloBandOf(const std::string& name)
{
  for (int b = 1; b <= kSoloBands; ++b)
    if (name == "Solo " + std::to_string(b))
      return b;
  return 0;
}

// The symbol of the port that shows a parameter.
inline std::string PortSymbolOf(const std::string& name) { return SoloBandOf(name) ? "solo" : Symbol(name); }

// What that port shows with the parameter at value (no other band soloed).
inline float PortValueOf(const std::string& name, float value)
{
  const int band = SoloBandOf(name);
  return band == 0 ? value : value != 0.0f ? float(band) : 0.0f;
}

// What each port shows for parameters' values (by name), by symbol: "solo"
// the first band soloed, 0 when none is.
inline std::map<std::string, float> PortValuesOf(const std::map<std::string, float>& parameters)
{
  std::map<std::string, float> ports;
  for (const auto& [name, value] : parameters)
  {
    const float shown = PortValueOf(name, value);
    const auto at = ports.find(PortSymbolOf(name));
    if (at == ports.end())
      ports.emplace(PortSymbolOf(name), shown);
    else if (shown != 0.0f && (at->second == 0.0f || shown < at->second))
      at->second = shown;
  }
  return ports;
}

// The control inputs in port order, described as nubrik-host describes
// parameters (the solo as the choice "Solo").
inline std::vector<HostParameter> ControlPortsOf(const std::vector<HostParameter>& parameters)
{
  std::vector<HostParameter> controls;
  for (const HostParameter& p : parameters)
  {
    const int band = SoloBandOf(p.name);
    if (band > 1)
      continue;
    controls.push_back(p);
    if (band == 1)
    {
      HostParameter& solo = controls.back();
      solo.name = "Solo";
      solo.min = 0.0f;
      solo.max = float(kSoloBands);
      solo.def = 0.0f;
      solo.hasTexts = true;
      solo.texts = {"Off"};
      for (int b = 1; b <= kSoloBands; ++b)
        solo.texts.push_back("Band " + std::to_string(b));
    }
  }
  return controls;
}

// One of the bundle's presets (by its symbol) into the host's ports, as a
// host applies it; false when the world has no such preset.
inline bool ApplyHostPreset(lilvhost::Instance& host, const std::string& symbol)
{
  const lilvhost::State preset = host.LoadState(PresetURI(symbol));
  if (!preset)
    return false;
  host.RestoreState(preset.get());
  return true;
}

// A block of silence through an instance, its control ports as they are.
inline void RunSilence(lilvhost::Instance& host, uint32_t frames)
{
  for (const uint32_t in : host.AudioInputs())
    if (float* to = host.Connection(in))
      std::fill_n(to, frames, 0.0f);
  host.Run(frames);
}

// A session as a host writes it to disk and reads it back: the state with
// the port values, as Turtle.
inline std::string SessionOf(lilvhost::Instance& host)
{
  const lilvhost::State saved = host.SaveState();
  if (!saved)
    throw std::runtime_error("no state saved");
  return host.StateToString(saved.get());
}

// Controls reach the plug-in, and the worker is done with them, before audio;
// so is the plug-in's own thread with the latency the blocks before asked for.
inline void Settle(lilvhost::Instance& host)
{
  host.Run(0);
  host.Work().Drain();
  host.Run(0);
  SettleLatency(host);
}

// The orders in which a host hands a saved session (or a preset of its own)
// to an instance: the port values before restore(), or right after it, as
// lilv does, with no run() between, since restore() is not thread-safe; or,
// as a host does that goes on running the plug-in while it loads (Ardour),
// restore(), then the port values one by one, with run()s after the restore
// and after each value.
enum class RestoreOrder
{
  kPortsFirst,
  kPortsRightAfter,
  kRunsBetween
};

inline const char* OrderName(RestoreOrder order)
{
  switch (order)
  {
    case RestoreOrder::kPortsFirst: return "PortsFirst";
    case RestoreOrder::kPortsRightAfter: return "PortsRightAfter";
    case RestoreOrder::kRunsBetween: return "RunsBetween";
  }
  return "";
}

// Restores a session (the Turtle a host wrote) into an instance in that
// order. setPort writes one port value as the host does (by default into the
// instance's buffer); between is what the host does between the steps of
// kRunsBetween (by default Settle).
inline void RestoreSession(lilvhost::Instance& host, const std::string& session, RestoreOrder order,
                           const std::function<void(uint32_t port, float value)>& setPort = {},
                           const std::function<void()>& between = {})
{
  const lilvhost::State loaded = host.StateFromString(session);
  if (!loaded)
    throw std::runtime_error("the session does not read:\n" + session);
  const std::map<std::string, float> ports = host.PortValues(loaded.get());
  const auto runs = [&] {
    if (order != RestoreOrder::kRunsBetween)
      return;
    if (between)
      between();
    else
      Settle(host);
  };
  const auto writePorts = [&] {
    for (const auto& [symbol, value] : ports)
    {
      const uint32_t port = host.Port(symbol);
      if (setPort)
        setPort(port, value);
      else
        host.Control(port) = value;
      runs();
    }
  };
  if (order == RestoreOrder::kPortsFirst)
    writePorts();
  host.RestoreState(loaded.get(), false);
  runs();
  if (order != RestoreOrder::kPortsFirst)
    writePorts();
}

// A second of silent blocks, the worker and the plug-in's own thread done
// after each: what plays then is what a session has settled to.
inline void PlayASecond(lilvhost::Instance& host, uint32_t block = 256)
{
  const auto blocks = uint32_t(std::lround(host.Settings().sampleRate / block));
  for (uint32_t k = 0; k < blocks; ++k)
  {
    RunSilence(host, block);
    host.Work().Drain();
    SettleLatency(host);
  }
}

// The user's start-up preset "default", saved from a factory preset into this
// program's data folder (as the editor's "Save as Default" writes it: the
// file holds a state document), for as long as this lives. nubrik-host reads
// it too, so references come before or after.
class SavedDefaultPreset
{
public:
  explicit SavedDefaultPreset(const std::string& factoryPreset)
  {
    // nubrik-host's parameter defaults, which the file would change, are
    // read once per program: before it exists.
    (void)DefaultHostInfo();
    std::string error;
    const std::string document = HostStateDocument({"--preset", factoryPreset}, &error);
    if (document.empty())
      throw std::runtime_error(error);
    fs::create_directories(fs::path(Path()).parent_path());
    WriteFile(Path(), document);
  }
  ~SavedDefaultPreset()
  {
    std::error_code ignored;
    fs::remove(Path(), ignored);
  }
  SavedDefaultPreset(const SavedDefaultPreset&) = delete;
  SavedDefaultPreset& operator=(const SavedDefaultPreset&) = delete;

  static std::string Path() { return gIsolatedDataHome.Path() + "/Nubrik/AU/default.nvx"; }
};

// Suites that need the bundle, nubrik-host and its component.
class LV2Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(SharedWorld().Plugin(kURI), nullptr) << "the bundle is not in " << NUBRIK_LV2_PATH;
    ASSERT_TRUE(HostComponentBuilt()) << "nubrik-host's component is not built in " << NUBRIK_BINARY_DIR;
  }
};
}  // namespace lv2test
