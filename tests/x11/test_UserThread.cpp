// The user's thread beside the editor's side: a failure of the editor's side
// reaches the test as that failure, with the user's thread joined, instead of
// ending the program.
#include <gtest/gtest.h>

// After the test framework: X's macros (None) would meet its names.
#include "tests/support/UserThread.h"
#include "tests/x11/X11TestKit.h"

#include <atomic>
#include <functional>
#include <stdexcept>

namespace
{
struct EditorSideFailure
{
  const char* what;
  bool inEditorSide;  // else in a turn
};

void PrintTo(const EditorSideFailure& c, std::ostream* os) { *os << c.what; }

class UserThreadFailures : public ::testing::TestWithParam<EditorSideFailure>
{
};

TEST_P(UserThreadFailures, ReachTheTestAfterTheUsersStepsEnd)
{
  const EditorSideFailure& c = GetParam();
  std::atomic<bool> stepsEnded{false};
  const auto fail = [] { throw std::runtime_error("the editor's side failed"); };
  try
  {
    UserThread::Run(
        Server(false).Name(), [&] { stepsEnded = true; }, c.inEditorSide ? std::function<void()>([] {}) : fail,
        c.inEditorSide ? std::function<void()>(fail) : std::function<void()>());
    ADD_FAILURE() << "no failure came back";
  }
  catch (const std::runtime_error& e)
  {
    EXPECT_STREQ(e.what(), "the editor's side failed");
  }
  EXPECT_TRUE(stepsEnded.load());
}

INSTANTIATE_TEST_SUITE_P(Where, UserThreadFailures,
                         ::testing::Values(EditorSideFailure{"Turn", false}, EditorSideFailure{"EditorSide", true}),
                         [](const ::testing::TestParamInfo<EditorSideFailure>& info) {
                           return std::string(info.param.what);
                         });
}  // namespace
