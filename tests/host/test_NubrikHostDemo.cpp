// The first things a user runs: the demo of `make run`, and the README's
// quick start, exactly as the README gives it.

#include "tests/host/HostRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace hosttest;

namespace
{
const fs::path kSource = NUBRIK_SOURCE_DIR;
const fs::path kBuild = NUBRIK_BINARY_DIR;

// Runs a shell command in `folder`; its output goes to log. Returns the exit status.
int Shell(const std::string& command, const fs::path& folder, const fs::path& log)
{
  const std::string line = "cd '" + folder.string() + "' && { " + command + "; } >'" + log.string() + "' 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of the first ```sh block under the README heading `heading`.
std::vector<std::string> ReadmeBlock(const std::string& heading)
{
  std::ifstream readme(kSource / "README.md");
  std::vector<std::string> lines;
  std::string line;
  bool underHeading = false, inBlock = false;
  while (std::getline(readme, line))
  {
    if (inBlock)
    {
      if (line == "```")
        break;
      lines.push_back(line);
    }
    else if (line.rfind("## ", 0) == 0)
      underHeading = line == heading;
    else if (underHeading && line == "```sh")
      inBlock = true;
  }
  return lines;
}
}  // namespace

TEST_F(NubrikHost, DemoWritesTheSameFilesEveryRunAndTheReadmesPicture)
{
  const fs::path first = mDir / "first", second = mDir / "second";
  const std::string demo = "'" + (kSource / "scripts" / "demo.sh").string() + "' '" + kBuild.string() + "' ";
  ASSERT_EQ(Shell(demo + "'" + first.string() + "'", mDir, mIo / "demo1.log"), 0) << ReadFile(mIo / "demo1.log");
  ASSERT_EQ(Shell(demo + "'" + second.string() + "'", mDir, mIo / "demo2.log"), 0) << ReadFile(mIo / "demo2.log");
  for (const char* name : {"demo-input.wav", "demo.wav", "demo-state.xml", "editor.png", "editor-150.png"})
  {
    const std::string bytes = ReadFile(first / name);
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(bytes == ReadFile(second / name)) << name << " differs between two runs";
  }
  // The README shows the demo's picture, pixel for pixel.
  EXPECT_TRUE(ReadFile(first / "editor.png") == ReadFile(kSource / "docs" / "editor.png"))
      << "docs/editor.png is not what the demo draws: copy " << (first / "editor.png") << " over it";

  // True stereo: the channels of the demo's input differ.
  Audio in;
  ASSERT_TRUE(ReadAudio(first / "demo-input.wav", &in));
  ASSERT_EQ(in.channels, 2);
  long long differing = 0;
  for (long long i = 0; i < in.Frames(); ++i)
    differing += in.At(i, 0) != in.At(i, 1);
  EXPECT_GT(differing, in.Frames() * 9 / 10);
}

TEST_F(NubrikHost, ReadmeQuickStartRunsAsWritten)
{
  const std::vector<std::string> lines = ReadmeBlock("## Quick start");
  ASSERT_FALSE(lines.empty()) << "README.md has no sh block under \"## Quick start\"";
  // What `make run` leaves for the commands after it: bin/nubrik-host and out/.
  const fs::path root = mDir / "checkout";
  fs::create_directories(root / "bin");
  fs::create_directories(root / "out");
  fs::create_symlink(NUBRIK_HOST_EXE, root / "bin" / "nubrik-host");
  std::string script = "set -e";
  bool makeRun = false;
  for (const std::string& line : lines)
  {
    if (line.rfind("make ", 0) == 0)
    {
      makeRun = makeRun || line == "make run";
      continue;
    }
    script += "\n" + line;
  }
  EXPECT_TRUE(makeRun) << "the quick start begins with make run";
  std::ofstream(mDir / "quick-start.sh") << script << "\n";
  const int status = Shell("bash '" + (mDir / "quick-start.sh").string() + "'", root, mIo / "quick-start.log");
  EXPECT_EQ(status, 0) << script << "\n---\n" << ReadFile(mIo / "quick-start.log");

  // Every file under out/ that the commands name is there.
  std::istringstream words(script);
  std::string word;
  while (words >> word)
  {
    if (word.rfind("out/", 0) == 0)
    {
      EXPECT_TRUE(fs::exists(root / word)) << word;
    }
  }
}
