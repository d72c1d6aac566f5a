/*
 * Moved moves the state between idle, waiting and shown. Update turns waiting into shown once the
 * rest has lasted mDelay, and Pressed and Left drop the state to idle.
 */
#include "platform/x11/NubrikX11TooltipState.h"

#include <cstdlib>

void NubrikX11TooltipState::Moved(Time now, int x, int y, const NubrikX11TooltipArea& area)
{
  // Over the area a press quietened, only the area's text is kept current and nothing waits. Any
  // other area ends the quiet.
  if (mQuiet.tag != 0)
  {
    if (area.SameAs(mQuiet))
    {
      mArea = area;
      return;
    }
    mQuiet = NubrikX11TooltipArea{};
  }
  switch (mPhase)
  {
    case Phase::kShown:
      // It stays where it showed while the pointer stays on its area.
      if (area.SameAs(mArea))
        return;
      mPhase = Phase::kIdle;
      mMovedOn = true;
      mMovedOnAt = now;
      break;
    case Phase::kWaiting:
      // Drift within kRestDistance keeps the rest's start. From a rest at (100, 100), a move to
      // (102, 98) keeps waiting, while (103, 100) restarts the wait. mX and mY still follow, so
      // the popup lands by the latest point.
      if (area.SameAs(mArea) && std::abs(x - mRestX) <= kRestDistance && std::abs(y - mRestY) <= kRestDistance)
      {
        mX = x;
        mY = y;
        return;
      }
      break;
    case Phase::kIdle: break;
  }
  Wait(now, x, y, area);
}

void NubrikX11TooltipState::Wait(Time now, int x, int y, const NubrikX11TooltipArea& area)
{
  mArea = area;
  mX = x;
  mY = y;
  if (area.tag == 0 || area.text.empty())
  {
    mPhase = Phase::kIdle;
    return;
  }
  mPhase = Phase::kWaiting;
  mRestX = x;
  mRestY = y;
  mRestSince = now;
  // If a tooltip went at t and the rest on the next area starts at t+300 ms, the delay is 100 ms.
  // At t+600 ms it is 800 ms.
  mDelay = mMovedOn && now - mMovedOnAt <= kReshowWindow ? kReshowDelay : kDelay;
}

void NubrikX11TooltipState::Pressed()
{
  if (mArea.tag != 0)
    mQuiet = mArea;
  mPhase = Phase::kIdle;
  // A press ends the moved-on chain, so the next tooltip waits the full delay.
  mMovedOn = false;
}

void NubrikX11TooltipState::Left()
{
  mPhase = Phase::kIdle;
  mArea = NubrikX11TooltipArea{};
  mQuiet = NubrikX11TooltipArea{};
  mMovedOn = false;
}

bool NubrikX11TooltipState::Update(Time now)
{
  // Example: with the rest begun at t and an 800 ms delay, Update is false at t+799 ms and true at
  // t+800 ms.
  if (mPhase != Phase::kWaiting || now - mRestSince < mDelay)
    return false;
  mPhase = Phase::kShown;
  return true;
}
