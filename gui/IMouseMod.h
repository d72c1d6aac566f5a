#pragma once

#include <atomic>
#include <cstdint>

// The buttons and keys of one mouse event.
struct IMouseMod
{
  bool L = false;      // left button; also set for plain moves and wheel events
  bool R = false;      // right button, or left with Command
  bool S = false;      // Shift
  bool C = false;      // Control
  bool A = false;      // Option (Alt)
  bool Wheel = false;  // a wheel event

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r, bool s = false, bool c = false, bool a = false,
                      bool wheel = false)
    : L(l), R(r), S(s), C(c), A(a), Wheel(wheel)
  {
  }

  constexpr bool operator==(const IMouseMod& o) const
  {
    return L == o.L && R == o.R && S == o.S && C == o.C && A == o.A && Wheel == o.Wheel;
  }
  constexpr bool operator!=(const IMouseMod& o) const { return !(*this == o); }
};

// The modifiers of the last event, written on the main thread and read by
// the plug-in's handler on any thread: one byte, so a reader never sees half
// an event.
class AtomicMouseMod
{
public:
  AtomicMouseMod() = default;
  AtomicMouseMod(const AtomicMouseMod&) = delete;
  AtomicMouseMod& operator=(const AtomicMouseMod&) = delete;

  IMouseMod Get() const
  {
    const unsigned b = mBits.load(std::memory_order_relaxed);
    return IMouseMod(b & kL, b & kR, b & kS, b & kC, b & kA, b & kWheel);
  }
  void Set(const IMouseMod& m)
  {
    const unsigned b = (m.L ? kL : 0u) | (m.R ? kR : 0u) | (m.S ? kS : 0u) | (m.C ? kC : 0u) |
                       (m.A ? kA : 0u) | (m.Wheel ? kWheel : 0u);
    mBits.store(static_cast<uint8_t>(b), std::memory_order_relaxed);
  }
  AtomicMouseMod& operator=(const IMouseMod& m)
  {
    Set(m);
    return *this;
  }
  operator IMouseMod() const { return Get(); }

private:
  enum : unsigned
  {
    kL = 1,
    kR = 2,
    kS = 4,
    kC = 8,
    kA = 16,
    kWheel = 32
  };
  std::atomic<uint8_t> mBits{0};
};
