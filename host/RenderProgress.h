#pragma once

#include <chrono>
#include <string>

// The progress of a render on standard error, updated in place: only on a
// terminal, and only once the command has run for a while, so that a short
// render prints nothing but its last line and a log never gets a progress
// line.
class RenderProgress
{
public:
  static constexpr double kAfterSeconds = 2.0;

  // Off when quiet or when standard error is no terminal.
  RenderProgress(const std::string& label, bool quiet);
  ~RenderProgress();
  RenderProgress(const RenderProgress&) = delete;
  RenderProgress& operator=(const RenderProgress&) = delete;

  void Update(long long done, long long total);
  // Takes the progress line away, so that what follows replaces it.
  void Clear();

private:
  using Clock = std::chrono::steady_clock;

  std::string mLabel;
  bool mOn;
  Clock::time_point mStart = Clock::now();
  Clock::time_point mLastShown;
  int mShownPercent = -1;
  bool mLineShown = false;
};
