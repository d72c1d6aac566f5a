// A run's outputs, committed together: every target ends with its new bytes,
// or, when one of them cannot be committed, as it was before the run (its
// bytes, its permission bits, a link still a link), and nothing hidden is
// left beside them.
#include "hosting/HostError.h"
#include "host/TempFile.h"
#include "tests/support/FileModes.h"
#include "tests/support/OddFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// New files get 0640 under this mask.
constexpr mode_t kMask = 027;
constexpr int kNewFile = 0640;

constexpr int kFileMode = 0664;

enum class EBefore
{
  kAbsent,
  kFile,          // with kFileMode
  kReadOnlyFile,  // 0444
  kLinkToFile     // a link to elsewhere/NAME, a file with mode 0600
};

// What stands at a target once every temporary file exists.
enum class EInTheWay
{
  kNothing,
  kFolder,
  kPipe
};

struct Target
{
  const char* name;
  EBefore before;
  EInTheWay inTheWay = EInTheWay::kNothing;
};

struct CommitCase
{
  const char* label;
  std::vector<Target> targets;  // in the order of the commits
};

void PrintTo(const CommitCase& c, std::ostream* os)
{
  *os << c.label;
}

class TempFileCommitAll : public ::testing::TestWithParam<CommitCase>
{
protected:
  // The file that holds a target's bytes: a link's target for a link.
  std::string Holder(const Target& t) const
  {
    return t.before == EBefore::kLinkToFile ? mDir.Folder() + "elsewhere/" + t.name : mDir.Folder() + t.name;
  }

  static int ModeBefore(EBefore before)
  {
    switch (before)
    {
      case EBefore::kAbsent: return -1;
      case EBefore::kFile: return kFileMode;
      case EBefore::kReadOnlyFile: return 0444;
      case EBefore::kLinkToFile: return 0600;
    }
    return -1;
  }

  void Make(const Target& t) const
  {
    if (t.before == EBefore::kAbsent)
      return;
    WriteFile(Holder(t), std::string("old ") + t.name);
    fs::permissions(Holder(t), fs::perms(ModeBefore(t.before)));
    if (t.before == EBefore::kLinkToFile)
      fs::create_symlink(Holder(t), mDir.Folder() + t.name);
  }

  void PutInTheWay(const Target& t) const
  {
    if (t.inTheWay != EInTheWay::kNothing)
    {
      ASSERT_TRUE(MakeOddFile(mDir.Folder() + t.name,
                              t.inTheWay == EInTheWay::kFolder ? EOddFile::kFolder : EOddFile::kPipe));
    }
  }

  // Hidden names anywhere in the folder: temporary files, kept files.
  std::vector<std::string> HiddenFiles() const
  {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(mDir.Path()))
      if (e.path().filename().string()[0] == '.')
        found.push_back(e.path().string());
    return found;
  }

  TempDir mDir;
};

TEST_P(TempFileCommitAll, LeavesEveryTargetReplacedOrAsItWas)
{
  const ScopedUmask mask(kMask);
  const CommitCase& c = GetParam();
  fs::create_directory(mDir.Folder() + "elsewhere");
  for (const Target& t : c.targets)
    Make(t);
  std::vector<std::unique_ptr<TempFile>> files;
  // An output the run was not asked for is a null.
  std::vector<TempFile*> outputs{nullptr};
  for (const Target& t : c.targets)
  {
    files.push_back(std::make_unique<TempFile>(mDir.Folder() + t.name));
    files.back()->WriteAll(std::string("new ") + t.name);
    outputs.push_back(files.back().get());
  }
  const Target* failing = nullptr;
  for (const Target& t : c.targets)
  {
    PutInTheWay(t);
    if (t.inTheWay != EInTheWay::kNothing && !failing)
      failing = &t;
  }

  std::string error;
  try
  {
    TempFile::CommitAll(outputs);
  }
  catch (const HostError& e)
  {
    error = e.what();
  }
  files.clear();

  if (failing)
    EXPECT_EQ(error.rfind("cannot write " + mDir.Folder() + failing->name + ": ", 0), 0u) << error;
  else
    EXPECT_EQ(error, "");
  for (const Target& t : c.targets)
  {
    SCOPED_TRACE(t.name);
    const std::string path = mDir.Folder() + t.name;
    if (t.inTheWay != EInTheWay::kNothing)
    {
      EXPECT_EQ(fs::symlink_status(path).type(),
                t.inTheWay == EInTheWay::kFolder ? fs::file_type::directory : fs::file_type::fifo);
      continue;
    }
    EXPECT_EQ(fs::is_symlink(path), t.before == EBefore::kLinkToFile);
    if (failing && t.before == EBefore::kAbsent)
    {
      EXPECT_FALSE(fs::exists(path));
      continue;
    }
    EXPECT_EQ(ReadFile(Holder(t)), std::string(failing ? "old " : "new ") + t.name);
    EXPECT_EQ(PermissionsOf(path), t.before == EBefore::kAbsent ? kNewFile : ModeBefore(t.before));
  }
  EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TempFileCommitAll,
    ::testing::Values(
        CommitCase{"AllCommitted",
                   {{"a", EBefore::kFile}, {"b", EBefore::kReadOnlyFile}, {"c", EBefore::kLinkToFile}}},
        CommitCase{"AllNew", {{"a", EBefore::kAbsent}, {"b", EBefore::kAbsent}}},
        // The state before the audio, as `process` commits them.
        CommitCase{"SecondIsAFolder", {{"st.xml", EBefore::kFile}, {"out.wav", EBefore::kAbsent, EInTheWay::kFolder}}},
        // The picture, the control map, the state, as `editor` commits them.
        CommitCase{"LastIsAPipe",
                   {{"o.png", EBefore::kReadOnlyFile},
                    {"c.json", EBefore::kFile},
                    {"s.xml", EBefore::kFile, EInTheWay::kPipe}}},
        CommitCase{"ThroughALinkAndANewFile",
                   {{"a", EBefore::kAbsent}, {"b", EBefore::kLinkToFile}, {"c", EBefore::kAbsent, EInTheWay::kFolder}}},
        CommitCase{"FirstIsAFolder",
                   {{"a", EBefore::kFile, EInTheWay::kFolder}, {"b", EBefore::kFile}}}),
    [](const auto& info) { return std::string(info.param.label); });
}  // namespace
