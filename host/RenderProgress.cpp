#include "host/RenderProgress.h"

#include "hosting/Utf8Sequence.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace
{
// A terminal line is redrawn at most this often, however fast the percent moves.
constexpr double kRedrawSeconds = 0.1;
}  // namespace

RenderProgress::RenderProgress(const std::string& label, bool quiet)
  : mLabel(PrintableText(label)), mOn(!quiet && ::isatty(2))
{
}

RenderProgress::~RenderProgress()
{
  // An error that ends the render starts on a line of its own.
  if (mLineShown)
    std::fputs("\n", stderr);
}

void RenderProgress::Update(long long done, long long total)
{
  if (!mOn || total <= 0)
    return;
  const Clock::time_point now = Clock::now();
  if (std::chrono::duration<double>(now - mStart).count() < kAfterSeconds)
    return;
  const int percent = int(std::clamp<long long>(done * 100 / total, 0, 100));
  if (percent == mShownPercent || (mLineShown && std::chrono::duration<double>(now - mLastShown).count() < kRedrawSeconds))
    return;
  mShownPercent = percent;
  mLastShown = now;
  mLineShown = true;
  std::fprintf(stderr, "\r\033[Knubrik-host: rendering %s: %3d%%", mLabel.c_str(), percent);
  std::fflush(stderr);
}

void RenderProgress::Clear()
{
  if (!mLineShown)
    return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  mLineShown = false;
  mShownPercent = -1;
}
