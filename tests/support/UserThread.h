#pragma once

// A user's steps on a thread of their own while the calling thread turns the
// editor's side: a menu or a dialog holds that thread in its own loop until
// the user answers it, so only another thread can. Whatever the steps leave
// up is closed after them, whether they failed or not: the user presses
// Escape while a menu or a dialog shows, until the editor's side has turned
// twice since the steps' last input, and so has come back from every loop
// that input opened (a menu may open only after a failed step gave up on
// it). Should that not happen within kRescueLimit, the program stops with
// the steps' message rather than hang. A failure of the editor's side itself
// ends the turns and is thrown once the user's thread is joined. No test
// framework.

#include "tests/support/XTestInput.h"
#include "tests/support/XTopLevels.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

class UserThread
{
public:
  static constexpr std::chrono::seconds kRescueLimit{30};
  // Between Escapes, so that a loop that is just closing sees one at a time.
  static constexpr std::chrono::milliseconds kEscapePace{50};

  // Runs steps on the user's thread and turn on this one (each call one
  // turn of the editor's side, a short wait for events included) until both
  // are done; editorSide, when given, first runs here once the user's
  // thread has started. The steps' failure, or one that says what they left
  // up; "" when neither.
  static std::string Run(const std::string& displayName, const std::function<void()>& steps,
                         const std::function<void()>& turn, const std::function<void()>& editorSide = {})
  {
    std::atomic<bool> over{false}, back{false}, done{false};
    std::string failure;
    std::thread user([&] {
      try
      {
        steps();
      }
      catch (const std::exception& e)
      {
        failure = e.what();
      }
      over = true;
      try
      {
        if (CloseWhatIsLeft(displayName, back, failure) && failure.empty())
          failure = "a menu or a dialog was still up after the steps";
      }
      catch (const std::exception& e)
      {
        if (failure.empty())
          failure = e.what();
      }
      done = true;
    });
    std::exception_ptr editorFailure;
    try
    {
      if (editorSide)
        editorSide();
      int turnsSinceOver = 0;
      while (!done)
      {
        const bool wasOver = over;
        turn();
        if (wasOver && ++turnsSinceOver >= 2)
          back = true;
      }
    }
    catch (...)
    {
      // The editor's side failed: nothing turns it any more, so nothing is
      // left to close. The steps end by their own deadlines; the failure
      // reaches the test once their thread has been joined.
      editorFailure = std::current_exception();
      back = true;
    }
    user.join();
    if (editorFailure)
      std::rethrow_exception(editorFailure);
    return failure;
  }

private:
  // Escape while a menu or a dialog shows, until back; whether it took one.
  static bool CloseWhatIsLeft(const std::string& displayName, const std::atomic<bool>& back,
                              const std::string& failure)
  {
    using Clock = std::chrono::steady_clock;
    XTestInput rescue(displayName);
    const auto deadline = Clock::now() + kRescueLimit;
    auto nextEscape = Clock::now();
    bool pressed = false;
    while (!back)
    {
      const auto now = Clock::now();
      if (now > deadline)
      {
        std::fprintf(stderr, "the editor's side stayed in a menu or a dialog after the user's steps%s%s\n",
                     failure.empty() ? "" : ", which failed: ", failure.c_str());
        std::fflush(stderr);
        std::abort();
      }
      if (now >= nextEscape && MenuOrDialogShown(rescue.XDisplay()))
      {
        rescue.Tap(XK_Escape);
        pressed = true;
        nextEscape = now + kEscapePace;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pressed;
  }
};
