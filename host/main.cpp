// nubrik-host: loads the plug-in's component bundle and drives it through the
// Component Manager as an Audio Unit host does.

#include "host/EditorCommand.h"
#include "hosting/HostError.h"
#include "host/HostMessage.h"
#include "hosting/HostUnit.h"
#include "host/InfoCommand.h"
#include "host/Options.h"
#include "hosting/PluginIdentity.h"
#include "host/ProcessCommand.h"
#include "platform/audiounit/NubrikPlatform.h"
#include "platform/audiounit/NubrikTempFile.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
fs::path ExecutableFolder(const char* argv0)
{
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    exe = fs::absolute(argv0, ec);
  return exe.parent_path();
}

// In the build tree the bundle sits beside the host's folder.
std::string ComponentFolder(const std::string& given, const fs::path& exeFolder)
{
  if (!given.empty())
    return given;
  return (exeFolder.parent_path() / "Nubrik.component").lexically_normal().string();
}

int Run(int argc, char** argv)
{
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty())
  {
    std::cerr << Options::MainUsage();
    return 2;
  }
  const std::string command = args.front();
  args.erase(args.begin());
  const fs::path exeFolder = ExecutableFolder(argv[0]);

  if (command == "--help" || command == "-h" || command == "help")
  {
    std::cout << Options::MainUsage();
    return 0;
  }
  // The plug-in identifies its host by the host's own bundle.
  NubrikBundleSetMain("com.nubrik.host", exeFolder.string().c_str());

  if (command == "--version" || command == "-V" || command == "version")
  {
    if (!args.empty())
      throw HostError("--version takes no arguments");
    const std::string component = ComponentFolder("", exeFolder);
    const HostUnit unit(component);
    const PluginIdentity id = PluginIdentity::Of(unit);
    std::cout << id.mName << " " << id.mVersion << " by " << id.mMaker << " (" << component << ")\n"
              << Options::HostVersion() << "\n";
    return 0;
  }

  if (command == "info")
  {
    const InfoOptions o = Options::ParseInfo(args);
    if (o.mHelp)
    {
      std::cout << Options::InfoUsage();
      return 0;
    }
    return RunInfo(o, ComponentFolder(o.mComponent, exeFolder), std::cout);
  }
  if (command == "process")
  {
    const ProcessOptions o = Options::ParseProcess(args);
    if (o.mHelp)
    {
      std::cout << Options::ProcessUsage();
      return 0;
    }
    return RunProcess(o, ComponentFolder(o.mComponent, exeFolder));
  }
  if (command == "editor")
  {
    const EditorOptions o = Options::ParseEditor(args);
    if (o.mHelp)
    {
      std::cout << Options::EditorUsage();
      return 0;
    }
    return RunEditor(o, ComponentFolder(o.mComponent, exeFolder));
  }
  throw HostError("unknown command '" + command + "' (try nubrik-host --help)");
}

// What went to standard output must have arrived: a failed write (a full
// disk, a closed pipe) is an error, not a success.
int CheckedStandardOutput(int status)
{
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    throw HostError("cannot write to standard output", 1);
  return status;
}
}  // namespace

int main(int argc, char** argv)
{
  // Before any file is written, the plug-in's included: an interrupted run
  // leaves no temporary file behind.
  NubrikInstallTempFileCleanup();
  try
  {
    return CheckedStandardOutput(Run(argc, argv));
  }
  catch (const HostError& e)
  {
    PrintHostMessage(e.what());
    return e.ExitCode();
  }
  catch (const std::exception& e)
  {
    PrintHostMessage(e.what());
    return 1;
  }
}
