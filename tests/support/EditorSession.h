#pragma once

// The editor driven as a user would, with every presented frame checked
// against a full redraw of the same state: the steps of a session (clicks,
// drags, wheel steps, keys, typed values, menu choices), a driver that takes
// them at random from a seed, and the scope styles sessions run with. No test
// framework, so that a benchmark runs long sessions too.

#include "gui/IControl.h"
#include "platform/cocoa/NSMenu.h"
#include "platform/cocoa/NSMenuItem.h"
#include "tests/support/FrameDifference.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/LiveEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The full redraw as the display presents it: the kit's red, green and blue,
// opaque.
inline NubrikFrame FullRedraw(LiveEditor& e)
{
  const std::unique_ptr<LICE_SysBitmap> b = e.Editor()->DrawFullFrame();
  NubrikFrame f;
  f.Reset(b->getWidth(), b->getHeight());
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
    {
      const LICE_pixel p = b->getBits()[std::size_t(y) * b->getRowSpan() + x];
      std::uint8_t* q = f.Pixel(x, y);
      q[0] = std::uint8_t(LICE_GETR(p));
      q[1] = std::uint8_t(LICE_GETG(p));
      q[2] = std::uint8_t(LICE_GETB(p));
      q[3] = 255;
    }
  return f;
}

// The view's subviews (an open text field) lie over the editor's picture,
// which the editor's own full redraw does not hold: there the full redraw
// takes the shot's pixels.
inline void TakeSubviewsFrom(const NubrikFrame& shot, const NSView& view, NubrikFrame* full)
{
  const NSRect bounds = view.bounds();
  if (!(NSWidth(bounds) > 0) || !(NSHeight(bounds) > 0))
    return;
  const double sx = shot.width / NSWidth(bounds);
  const double sy = shot.height / NSHeight(bounds);
  for (const std::shared_ptr<NSView>& sub : view.subviews())
  {
    const NSRect f = sub->frame();
    const int x0 = std::max(0, int(std::floor(NSMinX(f) * sx)));
    const int x1 = std::min(shot.width, int(std::ceil(NSMaxX(f) * sx)));
    const int y0 = std::max(0, int(std::floor((NSHeight(bounds) - NSMaxY(f)) * sy)));
    const int y1 = std::min(shot.height, int(std::ceil((NSHeight(bounds) - NSMinY(f)) * sy)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        std::copy_n(shot.Pixel(x, y), 4, full->Pixel(x, y));
  }
}

// An editor driven as a user would, checked after every tick; the steps so
// far go into the message of the first difference, and the session stops
// there.
class Session
{
public:
  explicit Session(const LiveEditorOptions& options) : mEditor(options) {}

  bool Failed() const { return !mFailure.empty(); }
  const std::string& Failure() const { return mFailure; }
  LiveEditor& Editor() { return mEditor; }

  void Ticks(int n)
  {
    for (int k = 0; k < n && !Failed(); ++k)
    {
      mEditor.Tick();
      ++mTick;
      const NubrikFrame shot = mEditor.Capture();
      NubrikFrame full = FullRedraw(mEditor);
      TakeSubviewsFrom(shot, *mEditor.View(), &full);
      const std::string d = FrameDifference(shot, full);
      if (!d.empty())
        mFailure = "tick " + std::to_string(mTick) + ": " + d + "\nsteps:" + mLog.str();
    }
  }

  void Click(int x, int y, NSEventModifierFlags f = 0, int clicks = 1)
  {
    Log() << (clicks == 2 ? "dblclick " : "click ") << Mods(f) << x << "," << y;
    for (int c = 1; c <= clicks; ++c)
    {
      mEditor.Mouse(NSLeftMouseDown, x, y, f, c);
      mEditor.Mouse(NSLeftMouseUp, x, y, f, c);
    }
    Ticks(1);
  }

  void RightClick(int x, int y, NSEventModifierFlags f = 0)
  {
    Log() << "rclick " << Mods(f) << x << "," << y;
    mEditor.Mouse(NSRightMouseDown, x, y, f, 1);
    mEditor.Mouse(NSRightMouseUp, x, y, f, 1);
    Ticks(1);
  }

  // A drag in steps, a tick after each move when ticking, else one at the end.
  void Drag(int x0, int y0, int x1, int y1, int steps, NSEventModifierFlags f = 0, bool ticking = false)
  {
    Log() << "drag " << Mods(f) << x0 << "," << y0 << " " << x1 << "," << y1 << " " << steps
          << (ticking ? " ticking" : "");
    mEditor.Mouse(NSLeftMouseDown, x0, y0, f, 1);
    for (int k = 1; k <= steps; ++k)
    {
      mEditor.Mouse(NSLeftMouseDragged, x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, f, 1);
      if (ticking)
        Ticks(1);
    }
    mEditor.Mouse(NSLeftMouseUp, x1, y1, f, 1);
    Ticks(1);
  }

  void Wheel(int x, int y, int steps, NSEventModifierFlags f = 0)
  {
    Log() << "wheel " << Mods(f) << x << "," << y << " " << steps;
    mEditor.Wheel(x, y, f, steps);
    Ticks(1);
  }

  void Move(int x, int y)
  {
    Log() << "move " << x << "," << y;
    mEditor.Mouse(NSMouseMoved, x, y, 0, 0);
    Ticks(1);
  }

  // Keys into whatever has the keyboard (an open text field takes them),
  // then return.
  void Type(const std::string& text)
  {
    Log() << "type " << text;
    for (const char c : text)
      mEditor.Key(unichar(static_cast<unsigned char>(c)));
    mEditor.Key('\r');
    Ticks(1);
  }

  void Key(unichar key)
  {
    Log() << "key " << int(key);
    mEditor.Key(key);
    Ticks(1);
  }

  // What the next menu picks, if one opens before the next Forget.
  void Menu(NubrikMenuAnswer answer, const std::string& what)
  {
    Log() << "menu " << what;
    NubrikMenuScript().Push(std::move(answer));
  }
  // Answers no menu, panel or alert took.
  void Forget()
  {
    NubrikMenuScript().Clear();
    NubrikPanelScript().Clear();
    NubrikAlertScript().Clear();
  }

private:
  std::ostringstream& Log()
  {
    mLog << "\n  " << mTick << ": ";
    return mLog;
  }
  static std::string Mods(NSEventModifierFlags f)
  {
    std::string s;
    if (f & NSShiftKeyMask)
      s += "shift+";
    if (f & NSControlKeyMask)
      s += "ctrl+";
    if (f & NSAlternateKeyMask)
      s += "alt+";
    if (f & NSCommandKeyMask)
      s += "cmd+";
    return s;
  }

  LiveEditor mEditor;
  int mTick = 0;
  std::ostringstream mLog;
  std::string mFailure;
};

inline constexpr NSEventModifierFlags kShiftCmd = NSShiftKeyMask | NSCommandKeyMask;

inline LiveEditorOptions SessionOptions(int scale, LiveEditorAudio audio, std::vector<std::pair<std::string, double>> settings = {})
{
  LiveEditorOptions o;
  o.guiScaleIndex = scale;
  o.audio = audio;
  o.preset.clear();
  o.settings = std::move(settings);
  return o;
}

// Values typed into whatever field opens: numbers, units, the kilo letter,
// texts that read wrongly or not at all.
inline const char* const kTyped[] = {"1k", "50", "-3 dB", "0.5", "20000", "1,5k", "abc", "1e3", "-100", "4x", ""};
inline const unichar kKeys[] = {'1', 'a', ' ', 0x1B, 0x7F, '-'};

// Every item of menu (and its submenus) that can be chosen.
inline void ChoosableItems(NSMenu& menu, std::vector<NSMenuItem*>* out)
{
  for (NSInteger i = 0; i < menu.numberOfItems(); ++i)
  {
    NSMenuItem* item = menu.itemAtIndex(i);
    if (item->hasSubmenu())
      ChoosableItems(*item->submenu(), out);
    else if (menu.canChoose(item))
      out->push_back(item);
  }
}

class RandomDriver
{
public:
  RandomDriver(Session& s, std::uint32_t seed) : mS(s), mRng(seed) {}

  void Run(int steps)
  {
    for (int k = 0; k < steps && !mS.Failed(); ++k)
    {
      Step();
      mS.Forget();
    }
  }

private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRng); }

  // Half the time anywhere, else inside a control's rectangle, which the
  // dense layout mostly hits anyway.
  std::pair<int, int> Point()
  {
    IGraphicsMac* g = mS.Editor().Editor();
    const int w = g->Width(), h = g->Height();
    if (Below(2) == 0 || g->NControls() < 2)
      return {Below(w - 3), Below(h - 3)};
    const IRECT r = g->GetControl(1 + Below(g->NControls() - 1))->GetRECT();
    const int x = r.W() > 0 ? r.L + Below(r.W()) : r.L;
    const int y = r.H() > 0 ? r.T + Below(r.H()) : r.T;
    return {std::clamp(x, 0, w - 3), std::clamp(y, 0, h - 3)};
  }

  NSEventModifierFlags Mods()
  {
    static const NSEventModifierFlags kMods[] = {0, 0, 0, NSShiftKeyMask, NSCommandKeyMask, NSAlternateKeyMask,
                                                 NSControlKeyMask, kShiftCmd};
    return kMods[Below(int(std::size(kMods)))];
  }

  // A menu that opens picks one of its items at random, or nothing.
  void AnswerMenus()
  {
    const std::uint32_t pickSeed = std::uint32_t(mRng());
    mS.Menu(NubrikMenuAnswer::Pick([pickSeed](NSMenu& menu) -> NSMenuItem* {
              std::vector<NSMenuItem*> items;
              ChoosableItems(menu, &items);
              std::mt19937 pick(pickSeed);
              const int n = int(items.size());
              const int k = std::uniform_int_distribution<int>(0, n + n / 8)(pick);
              return k < n ? items[std::size_t(k)] : nullptr;
            }),
            "pick " + std::to_string(pickSeed));
  }

  void Step()
  {
    const auto [x, y] = Point();
    switch (Below(10))
    {
      case 0:
      case 1:
        AnswerMenus();
        mS.Click(x, y, Mods(), Below(5) == 0 ? 2 : 1);
        break;
      case 2:
        AnswerMenus();
        mS.RightClick(x, y, Mods());
        if (Below(2) == 0)
          mS.Type(kTyped[Below(int(std::size(kTyped)))]);
        break;
      case 3:
      case 4:
      {
        const int dx = Below(201) - 100, dy = Below(201) - 100;
        mS.Drag(x, y, x + dx, y + dy, 1 + Below(6), Mods(), Below(2) == 0);
        break;
      }
      case 5:
        mS.Wheel(x, y, Below(11) - 5, Mods());
        break;
      case 6:
        mS.Move(x, y);
        break;
      case 7:
        mS.Key(kKeys[Below(int(std::size(kKeys)))]);
        break;
      default:
        mS.Ticks(1 + Below(8));
        break;
    }
  }

  Session& mS;
  std::mt19937 mRng;
};

// The scope as the session's seed has it: large or not, and one of several
// analyser styles.
inline std::vector<std::pair<std::string, double>> ScopeStyle(std::uint32_t seed)
{
  std::vector<std::pair<std::string, double>> s;
  s.push_back({"Large Scope", double(seed % 2)});
  switch ((seed / 2) % 5)
  {
    case 0:
      break;
    case 1:
      s.push_back({"Smooth Spectrum Curve", 2.0});  // raw data
      s.push_back({"Show Max", 1.0});
      break;
    case 2:
      s.push_back({"Smooth Spectrum Curve", 4.0});  // ISO bars
      s.push_back({"HiRes Analyzer", 1.0});
      break;
    case 3:
      s.push_back({"Spectrogram Mode", 2.0});
      s.push_back({"Frequency Tracking", 1.0});
      break;
    default:
      s.push_back({"Smooth Spectrum Curve", 1.0});
      s.push_back({"Delta In/Out Spectrum", 1.0});
      s.push_back({"EQ Cheat Sheet", 1.0});
      break;
  }
  return s;
}


// A session from a seed at a GUI scale: silence or audio, the scope's style
// and the steps all follow from the seed. The first difference from a full
// redraw, with the steps that led to it; empty when every frame matched.
inline std::string RandomSession(int guiScaleIndex, std::uint32_t seed, int steps)
{
  ResetHeadlessDisplay();
  const LiveEditorAudio audio = seed % 2 ? LiveEditorAudio::kNoiseAndSweep : LiveEditorAudio::kSilence;
  LiveEditorOptions o = SessionOptions(guiScaleIndex, audio, ScopeStyle(seed));
  o.preset = "Presence";
  Session s(o);
  s.Ticks(2);
  RandomDriver(s, seed).Run(steps);
  return s.Failure();
}
