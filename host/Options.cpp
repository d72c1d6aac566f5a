/*
 * Turns the argument lists of the info, process and editor commands into option structs, throwing
 * HostError on the first bad argument with a pointer to the command's help. An ArgCursor walks the
 * list, and SplitOption cuts "--name=value" so that each option reads its value either inline or
 * from the next argument through ValueFor. ParseUnitArgs handles what process and editor share,
 * including the settings options. It passes any other option to a per-command lambda and collects
 * non-option arguments as files. The usage texts and the version line are plain strings returned
 * for printing.
 */
#include "host/Options.h"

#include "hosting/HostError.h"
#include "host/InputFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

namespace
{
// Splits "--name=value"; otherwise the value is the next argument.
class ArgCursor
{
public:
  // Holds a reference to args, not a copy, so the vector must outlive the cursor; each Parse
  // function keeps both in one scope.
  explicit ArgCursor(const std::vector<std::string>& args) : mArgs(args) {}

  bool Done() const { return mIdx >= mArgs.size(); }
  // Callers test Done first, since Next reads mArgs[mIdx] without a bound check.
  const std::string& Next() { return mArgs[mIdx++]; }

  // An empty value is as wrong as a missing one.
  std::string ValueFor(const std::string& option, const std::string& inlineValue, bool hasInline)
  {
    // An inline value is used without advancing. Otherwise the next argument is taken whatever it
    // looks like, so "--preset --json" makes "--json" the preset name.
    if (!hasInline && Done())
      throw HostError(option + " needs a value");
    const std::string value = hasInline ? inlineValue : Next();
    // Catches "--preset=" and an empty next argument alike.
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
  // Only the first '=' splits, so "--set=gain=3" gives name "--set" and value "gain=3". Arguments
  // that do not start with "--", such as "-q=1", stay whole as the name, with hasValue false.
  const size_t eq = arg.find('=');
  *hasValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
  *name = *hasValue ? arg.substr(0, eq) : arg;
  *value = *hasValue ? arg.substr(eq + 1) : std::string();
}

// A whole number from lo to hi; what names what the option counts.
int ParseCount(const std::string& option, const std::string& text, long lo, long hi, const std::string& what)
{
  // Digits only: no sign, no blank.
  const bool digits = !text.empty() && text.size() <= 9 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // At most nine digits keep the value below one billion, inside int, before the range test.
  // Leading zeros pass, so "0512" reads as 512, while "+5", "-1" and " 5" fail the digit test.
  const long v = digits ? std::strtol(text.c_str(), nullptr, 10) : 0;
  // Example: "--block 0" with lo 1 throws "--block takes a frame count from 1 to 16384, not '0'".
  if (!digits || v < lo || v > hi)
    throw HostError(option + " takes " + what + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", not '" + text + "'");
  return int(v);
}

ParamSetting ParseSetting(const std::string& s)
{
  const size_t eq = s.find('=');
  // Splits at the first '=', so "gain=3=4" gives name "gain" and value "3=4". A missing or leading
  // '=' throws, but an empty value, as in "gain=", passes through.
  if (eq == std::string::npos || eq == 0)
    throw HostError("--set takes NAME=VALUE, not '" + s + "'");
  return ParamSetting{s.substr(0, eq), s.substr(eq + 1)};
}

// --state, --preset, --preset-file, --set: false when name is none of them.
bool SettingOption(const std::string& name, const std::string& value, bool hasValue, ArgCursor& c,
                   SettingOptions* o)
{
  // Each --set appends, keeping the user's order. A repeated --preset, --state or --preset-file
  // overwrites, so the last one wins.
  if (name == "--set")
    o->mSettings.push_back(ParseSetting(c.ValueFor(name, value, hasValue)));
  else if (name == "--preset")
    o->mPreset = c.ValueFor(name, value, hasValue);
  else if (name == "--state")
    o->mState = c.ValueFor(name, value, hasValue);
  else if (name == "--preset-file")
    o->mPresetFile = c.ValueFor(name, value, hasValue);
  else
    return false;
  return true;
}

bool EndsWithWav(const std::string& path)
{
  const std::string ext = ".wav";
  // The path must be longer than ".wav", so a bare ".wav" is refused. The last four characters are
  // compared from the end, each path character lowered, so "OUT.WAV" passes. The cast to unsigned
  // char is needed because std::tolower takes only values representable as unsigned char.
  return path.size() > ext.size() &&
         std::equal(ext.rbegin(), ext.rend(), path.rbegin(), [](char e, char c) {
           return e == std::tolower(static_cast<unsigned char>(c));
         });
}

bool IsOption(const std::string& arg)
{
  // "-" alone and an empty argument count as files, not options; "-q" and "--x" are options.
  return arg.size() >= 2 && arg[0] == '-' && arg != "-";
}

// An option of one command: false when it is not one.
using OwnOption = std::function<bool(const std::string& name, const std::string& value, bool hasValue, ArgCursor& c)>;

// The arguments of a command that renders through the unit: the options
// they all take go to o, the command's own to own; returns the files named.
std::vector<std::string> ParseUnitArgs(const std::string& command, const std::vector<std::string>& args,
                                       UnitOptions* o, const OwnOption& own)
{
  std::vector<std::string> files;
  ArgCursor c(args);
  while (!c.Done())
  {
    const std::string arg = c.Next();
    // Positional arguments keep their order wherever they stand among the options, so the flags
    // may come before, between or after the files.
    if (!IsOption(arg))
    {
      files.push_back(arg);
      continue;
    }
    std::string name, value;
    bool hasValue = false;
    SplitOption(arg, &name, &value, &hasValue);
    // Shared options are tried first, then the settings, then the command's own lambda. A name
    // none of them takes throws, and so does a flag given "=value", since the lambdas accept flags
    // only without one.
    if (name == "--help" || name == "-h")
      o->mHelp = true;
    else if (name == "--component")
      o->mComponent = c.ValueFor(name, value, hasValue);
    else if (name == "--sidechain")
      o->mSidechain = c.ValueFor(name, value, hasValue);
    else if (!SettingOption(name, value, hasValue, c, o) && !own(name, value, hasValue, c))
      throw HostError(command + ": unknown option '" + name + "' (see nubrik-host " + command + " --help)");
  }
  // --help does not stop parsing, so an unknown option after it still throws.
  return files;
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
    // Every argument goes through SplitOption with no IsOption test, because info takes no files.
    // A positional argument such as "x.wav" reaches the final else as an unknown argument.
    SplitOption(c.Next(), &name, &value, &hasValue);
    // --json is accepted only bare, so "--json=yes" falls through to the unknown-argument error.
    // --rate must lie from InputFiles::kMinRate to kMaxRate.
    if (name == "--help" || name == "-h")
      o.mHelp = true;
    else if (name == "--json" && !hasValue)
      o.mJson = true;
    else if (name == "--component")
      o.mComponent = c.ValueFor(name, value, hasValue);
    else if (name == "--rate")
      o.mRate = ParseCount(name, c.ValueFor(name, value, hasValue), InputFiles::kMinRate, InputFiles::kMaxRate,
                           "a sample rate in Hz");
    else if (!SettingOption(name, value, hasValue, c, &o))
      throw HostError("info: unknown argument '" + name + "' (see nubrik-host info --help)");
  }
  return o;
}

ProcessOptions Options::ParseProcess(const std::vector<std::string>& args)
{
  ProcessOptions o;
  // The lambda captures o by reference and fills the process-only fields, while ParseUnitArgs
  // fills the shared ones in the same struct.
  const std::vector<std::string> files =
      ParseUnitArgs("process", args, &o, [&o](const std::string& name, const std::string& value, bool hasValue,
                                                ArgCursor& c) {
        // Example: "--block=256" sets mBlock to 256; "--block 20000" throws, since it passes
        // kMaxBlock (16384).
        if (name == "--save-state")
          o.mSaveState = c.ValueFor(name, value, hasValue);
        else if (name == "--block")
          o.mBlock = ParseCount(name, c.ValueFor(name, value, hasValue), 1, Options::kMaxBlock, "a frame count");
        else if (name == "--no-compensate" && !hasValue)
          o.mCompensate = false;
        else if (name == "--stats" && !hasValue)
          o.mStats = true;
        else if ((name == "--quiet" || name == "-q") && !hasValue)
          o.mQuiet = true;
        else
          return false;
        return true;
      });
  // With --help the file checks are skipped, so "process --help" needs no files.
  if (o.mHelp)
    return o;
  // Empty names are refused too, as an argument "" counts as a file.
  if (files.size() != 2 || files[0].empty() || files[1].empty())
    throw HostError("process needs an input and an output file (see nubrik-host process --help)");
  o.mInput = files[0];
  o.mOutput = files[1];
  // The output is always WAV; another name would promise another format.
  if (!EndsWithWav(o.mOutput))
    throw HostError("the output is a 32-bit float WAV file: its name must end in .wav, not '" + o.mOutput + "'");
  return o;
}

EditorOptions Options::ParseEditor(const std::vector<std::string>& args)
{
  EditorOptions o;
  const std::vector<std::string> files =
      ParseUnitArgs("editor", args, &o, [&o](const std::string& name, const std::string& value, bool hasValue,
                                               ArgCursor& c) {
        // --ticks takes 0 to kMaxTicks, which is 36000: ten minutes at 60 frames a second. Zero is
        // allowed.
        if (name == "--input")
          o.mInput = c.ValueFor(name, value, hasValue);
        else if (name == "--ticks")
          o.mTicks = ParseCount(name, c.ValueFor(name, value, hasValue), 0, Options::kMaxTicks, "a tick count");
        else if (name == "--mouse")
          o.mMouse = c.ValueFor(name, value, hasValue);
        else if (name == "--controls")
          o.mControls = c.ValueFor(name, value, hasValue);
        else if (name == "--save-state")
          o.mSaveState = c.ValueFor(name, value, hasValue);
        else
          return false;
        return true;
      });
  if (o.mHelp)
    return o;
  // The input comes only through --input, so the single positional argument is the picture; none
  // or two throw.
  if (files.size() != 1)
    throw HostError("editor needs one output file, the picture (see nubrik-host editor --help)");
  o.mOutput = files[0];
  return o;
}

const char* Options::MainUsage()
{
  return "usage: nubrik-host <command> [options]\n"
         "       nubrik-host --version\n"
         "\n"
         "Loads the Nubrik.component bundle and drives the plug-in as an Audio Unit host does.\n"
         "\n"
         "commands:\n"
         "  info      describe the plug-in: version, latency, channels, presets, parameters\n"
         "  process   render an audio file through the plug-in\n"
         "  editor    open the plug-in's editor and write its picture\n"
         "\n"
         "Each command takes --help. --component DIR names the bundle folder (default:\n"
         "Nubrik.component next to the folder of this program). --version prints the\n"
         "plug-in's name and version and this program's build.\n";
}

const char* Options::InfoUsage()
{
  return "usage: nubrik-host info [options]\n"
         "\n"
         "Prints the plug-in's name, maker, version, bundle identifier, component code,\n"
         "channel configurations, latency, factory presets and every parameter (index,\n"
         "name, range, default, unit and display texts). The latency is the one the\n"
         "plug-in reports at the rate and settings given.\n"
         "\n"
         "  --rate R              sample rate in Hz for the latency (default 48000)\n"
         "  --state F.xml         restore a state written by process --save-state\n"
         "  --preset NAME         choose a factory preset (name or number)\n"
         "  --preset-file F.nvx   apply the parameters of a preset file\n"
         "  --set NAME=VALUE      set a parameter as process does; may repeat\n"
         "  --json                one JSON object instead of text\n"
         "  --component DIR       the Nubrik.component folder to load\n";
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
         "                        to a number (\"1k\" or \"1k5\" for 1000 or 1500) or a\n"
         "                        display text; may repeat\n"
         "  --save-state F.xml    write the plug-in's state after processing\n"
         "  --block N             frames per render call (default 512)\n"
         "  --no-compensate       keep the plug-in's latency in the output\n"
         "  --stats               print the time spent inside the plug-in and with the\n"
         "                        files, and the plug-in's real-time factor on stderr\n"
         "  --quiet, -q           print nothing on stderr but errors\n"
         "  --component DIR       the Nubrik.component folder to load\n"
         "\n"
         "The settings apply in the order --state, --preset, --preset-file, --set.\n"
         "By default the reported latency is compensated: the output lines up with the\n"
         "input and has its length. On a terminal a render that takes longer than two\n"
         "seconds shows its progress; a last line tells what was written.\n";
}

// The SCRIPT part is the syntax MouseScript::Parse reads, so a change to one must follow the
// other.
const char* Options::EditorUsage()
{
  return "usage: nubrik-host editor OUT.png [options]\n"
         "\n"
         "Opens the plug-in's editor as a host does (the unit's Cocoa view, made by the\n"
         "view factory of its bundle) in a window of a headless display, feeds audio while\n"
         "the editor's frame timer runs, replays mouse and key steps, and writes the\n"
         "presented frame as OUT.png, at the editor's size (which follows GUI Scale).\n"
         "\n"
         "  --input IN          feed IN (WAV, AIFF, FLAC, ...) to the main input; silence\n"
         "                      without it, and after its end\n"
         "  --sidechain SC      feed SC (same rate as IN) to the side-chain input\n"
         "  --state F.xml       restore a state written by process --save-state\n"
         "  --preset NAME       choose a factory preset (name or number)\n"
         "  --preset-file F.nvx apply the parameters of a preset file\n"
         "  --set NAME=VALUE    set a parameter by name or index; may repeat\n"
         "  --ticks N           frames of 1/60 s to run before the mouse steps, with\n"
         "                      their audio (default 180: three seconds)\n"
         "  --mouse SCRIPT      replay SCRIPT after the ticks (\"@FILE\" reads it from FILE)\n"
         "  --controls F.json   write the editor's controls as JSON after the last tick\n"
         "  --save-state F.xml  write the plug-in's state after the last tick, as\n"
         "                      process --save-state does\n"
         "  --component DIR     the Nubrik.component folder to load\n"
         "\n"
         "The settings apply in the order --state, --preset, --preset-file, --set,\n"
         "before the editor opens; the audio runs at the input's rate (48000 Hz\n"
         "without one).\n"
         "\n"
         "SCRIPT: steps separated by ';' or new lines; '#' starts a comment. Each step\n"
         "is followed by one tick. Points X,Y are editor pixels from the top left at the\n"
         "current scale; the view reports events 2 pixels left of and 3 pixels above\n"
         "where they land, so X runs from 0 to width - 3 and Y from 0 to height - 3.\n"
         "  click X,Y               press and release the left button\n"
         "  dblclick X,Y            a click, then a second click as a double click\n"
         "  rclick X,Y              press and release the right button\n"
         "  down X,Y | up X,Y       press or release the left button\n"
         "  rdown X,Y | rup X,Y     press or release the right button\n"
         "  drag X,Y X2,Y2 [N]      press at X,Y, move to X2,Y2 in N steps (default 8),\n"
         "                          release; rdrag the same with the right button\n"
         "  move X,Y                move the mouse without a button\n"
         "  wheel X,Y D             turn the wheel D whole steps (negative: down)\n"
         "  key K                   press a key: a letter or digit, or space, up, down,\n"
         "                          left, right, tab, return, escape, delete\n"
         "  type TEXT               type TEXT into the open text field (over its value,\n"
         "                          which it shows selected), then return\n"
         "  menu PATH               the next popup menu chooses PATH: item numbers from 0\n"
         "                          (separators count) or exact titles, one per menu\n"
         "                          level, joined by '/'; 'menu cancel' dismisses it\n"
         "  file PATH               the next open or save panel chooses PATH (relative to\n"
         "                          the panel's folder, or from '/' or '~'); 'file cancel'\n"
         "                          cancels it ('file ./cancel' names a file 'cancel')\n"
         "  tick [N]                N more ticks (default 1)\n"
         "TEXT and PATH run to the end of the step, so they cannot hold ';' or '#'.\n"
         "Menu and file answers are taken in order by the menus and panels the next\n"
         "step other than move and tick opens; the run fails with status 2 and the\n"
         "answer's line when an answer names nothing its menu or panel offers, or\n"
         "when that step (or the end of the script) leaves an answer unused.\n"
         "A mouse, wheel or key step may start with modifiers joined by '+':\n"
         "shift, ctrl, alt, cmd (e.g. 'shift+click 120,300', 'cmd+drag 10,10 10,60').\n"
         "\n"
         "--controls writes {\"width\": W, \"height\": H, \"controls\": [{\"index\": i,\n"
         "\"class\": C, \"rect\": [L, T, R, B], \"param\": p, \"hidden\": h, \"grayed\": g,\n"
         "\"tooltip\": t}, ...]} in control order; param -1 when unbound. The texts are\n"
         "UTF-8: a byte of the plug-in's text that is not UTF-8 becomes U+FFFD.\n";
}

std::string Options::HostVersion()
{
  // Clang also defines __GNUC__, so it is tested first; under any other compiler the compiler name
  // is left out. NUBRIK_HOST_VERSION and NUBRIK_HOST_BUILD_TYPE must be supplied by the build as
  // strings.
  return std::string("nubrik-host ") + NUBRIK_HOST_VERSION + " (" + NUBRIK_HOST_BUILD_TYPE + " build, " +
#if defined(__clang__)
         "clang " + __clang_version__ +
#elif defined(__GNUC__)
         "GCC " + __VERSION__ +
#endif
         ")";
}
