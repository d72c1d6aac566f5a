#pragma once

// When an editor window's tooltip shows, with which text and where, and when
// it goes: fed with the pointer's moves over the window (screen pixels and
// the tooltip area under the pointer), presses, keys and leaves, and asked
// with the time now. Plain state with no X in it: NubrikX11Tooltip feeds it
// from the window's events and shows what it says. Main thread only.
//
// A tooltip shows once the pointer rests on an area with text for kDelay
// (kReshowDelay right after another tooltip went because the pointer moved
// on). Moves within the area keep a shown tooltip where it is; a move into
// another area or out of every area, a press, a key or a leave hide it. After
// a press or a key the area under the pointer stays quiet until the pointer
// has been elsewhere: a click is no question.

#include <chrono>
#include <cstdint>
#include <string>

struct NubrikX11TooltipArea
{
  // Which area: the view that holds it and the area's tag there (tags start
  // at 1; 0 is no area).
  std::uintptr_t view = 0;
  long tag = 0;
  std::string text;

  bool SameAs(const NubrikX11TooltipArea& other) const { return view == other.view && tag == other.tag; }
};

class NubrikX11TooltipState
{
public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  static constexpr std::chrono::milliseconds kDelay{800};
  static constexpr std::chrono::milliseconds kReshowDelay{100};
  // How soon after a tooltip went a rest on the next area counts as moving
  // on to it.
  static constexpr std::chrono::milliseconds kReshowWindow{500};
  // Pixels, each way, the pointer may drift and still rest.
  static constexpr int kRestDistance = 2;

  // The pointer at (x, y) on the screen over area (no button held).
  void Moved(Time now, int x, int y, const NubrikX11TooltipArea& area);
  // A button or a key was pressed.
  void Pressed();
  // The pointer left the window.
  void Left();
  // The window went away or a menu or dialog took the pointer: as a press.
  void Hide() { Pressed(); }

  // Whether a tooltip waits for its time; Update changes nothing otherwise.
  bool Waiting() const { return mPhase == Phase::kWaiting; }
  // Shows the waiting tooltip once its time has come; whether it did.
  bool Update(Time now);

  bool Shown() const { return mPhase == Phase::kShown; }
  // Of the tooltip shown: its text and where the pointer was when it showed.
  const std::string& Text() const { return mArea.text; }
  int PointerX() const { return mX; }
  int PointerY() const { return mY; }

private:
  enum class Phase
  {
    kIdle,
    kWaiting,
    kShown,
  };
  void Wait(Time now, int x, int y, const NubrikX11TooltipArea& area);

  Phase mPhase = Phase::kIdle;
  // The area under the pointer, and the one a press quietened (tag 0: none).
  NubrikX11TooltipArea mArea;
  NubrikX11TooltipArea mQuiet;
  // Where the pointer rests since when, and how long it must.
  int mRestX = 0;
  int mRestY = 0;
  Time mRestSince{};
  std::chrono::milliseconds mDelay = kDelay;
  int mX = 0;
  int mY = 0;
  // When a tooltip last went because the pointer moved on; whether one has.
  Time mMovedOnAt{};
  bool mMovedOn = false;
};
