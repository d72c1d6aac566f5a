#pragma once

// Over LED of one main meter: lights at once on an over, holds, then decays.
struct OverLedState
{
  enum EPhase
  {
    kIdle = 0,
    kHolding = 1,
    kReleasing = 4
  };

  double mAttackCoeff = 0.0;
  double mReleaseCoeff = 0.0;
  int mHoldLength = 0;
  int mHoldCounter = 0;
  double mValue = 0.0;
  int mPhase = kIdle;

  // level is the meter reading times its offset factor.
  void Step(double level)
  {
    const double target = level > 1.0 ? 1.0 : 0.0;
    if (target > mValue)
    {
      mValue = target + (mValue - target) * mAttackCoeff;
      mHoldCounter = 0;
      mPhase = kHolding;
      return;
    }
    if (mPhase == kHolding)
    {
      if (mHoldCounter++ < mHoldLength)
        return;
      mPhase = kReleasing;
    }
    if (mPhase == kReleasing)
      mValue = target + (mValue - target) * mReleaseCoeff;
  }

  // count steps at one level, as count calls of Step give them.
  void StepRun(double level, int count)
  {
    const double target = level > 1.0 ? 1.0 : 0.0;
    while (count > 0)
    {
      if (target > mValue || (mPhase == kHolding && mHoldCounter >= mHoldLength))
      {
        Step(level);
        --count;
      }
      else if (mPhase == kHolding)
      {
        // Frames inside the hold only count.
        const int k = count < mHoldLength - mHoldCounter ? count : mHoldLength - mHoldCounter;
        mHoldCounter += k;
        count -= k;
      }
      else if (mPhase == kReleasing)
      {
        // The value only moves towards a target at or below it, and a value
        // on the target stays there.
        if (mValue == target)
        {
          mValue = target;
          return;
        }
        for (; count > 0; --count)
          mValue = target + (mValue - target) * mReleaseCoeff;
      }
      else
        return;  // idle below the target: nothing moves
    }
  }
};
