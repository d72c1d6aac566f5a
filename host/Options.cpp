#include "host/Options.h"

#include "host/HostError.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Splits "--name=value"; otherwise the value is the next argument.
class ArgCursor
{
public:
  explicit ArgCursor(const std::vector<std::string>& args) : mArgs(args) {}

  bool Done() const { return mIdx >= mArgs.size(); }
  const std::string& Next() { return mArgs[mIdx++]; }

  // An empty value is as wrong as a missing one.
  std::string ValueFor(const std::string& option, const std::string& inlineValue, bool hasInline)
  {
    if (!hasInline && Done())
      throw HostError(option + " needs a value");
    const std::string value = hasInline ? inlineValue : Next();
    if (value.empty())
      throw HostError(option + " needs a value, not an empty one");
    return value;
  }

private:
  const std::vector<std::string>& mArgs;
  size_t mIdx = 0;
};

void SplitOption(const std::string& arg, std::string* name, std::string* value, bool* hasValue)
{
  const size_t eq = arg.find('=');
  *hasValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
  *name = *hasValue ? arg.substr(0, eq) : arg;
  *value = *hasValue ? arg.substr(eq + 1) : std::string();
}

int ParseBlock(const std::string& text)
{
  // Digits only: no sign, no blank.
  const bool digits = !text.empty() && text.size() <= 9 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const long v = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
  if (v < 1 || v > Options::kMaxBlock)
    throw HostError("--block takes a frame count from 1 to " + std::to_string(Options::kMaxBlock) + ", not '" + text +
                    "'");
  return int(v);
}
}  // namespace

InfoOptions Options::ParseInfo(const std::vector<std::string>& args)
{
  InfoOptions o;
  ArgCursor c(args);
  while (!c.Done())
  {
    std::string name, value;
    bool hasValue = false;
    SplitOption(c.Next(), &name, &value, &hasValue);
    if (name == "--help" || name == "-h")
      o.mHelp = true;
    else if (name == "--json" && !hasValue)
      o.mJson = true;
    else if (name == "--component")
      o.mComponent = c.ValueFor(name, value, hasValue);
    else
      throw HostError("info: unknown argument '" + name + "' (see nubrik-host info --help)");
  }
  return o;
}

ProcessOptions Options::ParseProcess(const std::vector<std::string>& args)
{
  ProcessOptions o;
  std::vector<std::string> files;
  ArgCursor c(args);
  while (!c.Done())
  {
    const std::string arg = c.Next();
    if (arg.size() < 2 || arg[0] != '-' || arg == "-")
    {
      files.push_back(arg);
      continue;
    }
    std::string name, value;
    bool hasValue = false;
    SplitOption(arg, &name, &value, &hasValue);
    if (name == "--help" || name == "-h")
      o.mHelp = true;
    else if (name == "--component")
      o.mComponent = c.ValueFor(name, value, hasValue);
    else if (name == "--sidechain")
      o.mSidechain = c.ValueFor(name, value, hasValue);
    else if (name == "--set")
    {
      const std::string s = c.ValueFor(name, value, hasValue);
      const size_t eq = s.find('=');
      if (eq == std::string::npos || eq == 0)
        throw HostError("--set takes NAME=VALUE, not '" + s + "'");
      o.mSettings.push_back(ProcessOptions::Setting{s.substr(0, eq), s.substr(eq + 1)});
    }
    else if (name == "--preset")
      o.mPreset = c.ValueFor(name, value, hasValue);
    else if (name == "--preset-file")
      o.mPresetFile = c.ValueFor(name, value, hasValue);
    else if (name == "--state")
      o.mState = c.ValueFor(name, value, hasValue);
    else if (name == "--save-state")
      o.mSaveState = c.ValueFor(name, value, hasValue);
    else if (name == "--block")
      o.mBlock = ParseBlock(c.ValueFor(name, value, hasValue));
    else if (name == "--no-compensate" && !hasValue)
      o.mCompensate = false;
    else if (name == "--stats" && !hasValue)
      o.mStats = true;
    else
      throw HostError("process: unknown option '" + name + "' (see nubrik-host process --help)");
  }
  if (o.mHelp)
    return o;
  if (files.size() != 2 || files[0].empty() || files[1].empty())
    throw HostError("process needs an input and an output file (see nubrik-host process --help)");
  o.mInput = files[0];
  o.mOutput = files[1];
  return o;
}

const char* Options::MainUsage()
{
  return "usage: nubrik-host <command> [options]\n"
         "\n"
         "Loads the Nubrik.component bundle and drives the plug-in as an Audio Unit host does.\n"
         "\n"
         "commands:\n"
         "  info      describe the plug-in: version, latency, channels, presets, parameters\n"
         "  process   render an audio file through the plug-in\n"
         "\n"
         "Each command takes --help. --component DIR names the bundle folder (default:\n"
         "Nubrik.component next to the folder of this program).\n";
}

const char* Options::InfoUsage()
{
  return "usage: nubrik-host info [--json] [--component DIR]\n"
         "\n"
         "Prints the plug-in's name, maker, version, bundle identifier, latency, channel\n"
         "configurations, factory presets and every parameter (index, name, range,\n"
         "default, unit and display texts).\n"
         "\n"
         "  --json            one JSON object instead of text\n"
         "  --component DIR   the Nubrik.component folder to load\n";
}

const char* Options::ProcessUsage()
{
  return "usage: nubrik-host process IN OUT.wav [options]\n"
         "\n"
         "Renders IN (WAV, AIFF, FLAC, ...; mono feeds both channels) through the plug-in\n"
         "at the file's rate and writes OUT.wav as 32-bit float with IN's channel count.\n"
         "\n"
         "  --sidechain SC        feed SC (same rate) to the side-chain input\n"
         "  --state F.xml         restore a state written by --save-state\n"
         "  --preset NAME         choose a factory preset (name or number)\n"
         "  --preset-file F.nvx   apply the parameters of a preset file\n"
         "  --set NAME=VALUE      set a parameter by name (as 'info' prints it) or index,\n"
         "                        to a plain value or a display text; may repeat\n"
         "  --save-state F.xml    write the plug-in's state after processing\n"
         "  --block N             frames per render call (default 512)\n"
         "  --no-compensate       keep the plug-in's latency in the output\n"
         "  --stats               print the render time and real-time factor on stderr\n"
         "  --component DIR       the Nubrik.component folder to load\n"
         "\n"
         "The settings apply in the order --state, --preset, --preset-file, --set.\n"
         "By default the reported latency is compensated: the output lines up with the\n"
         "input and has its length.\n";
}
