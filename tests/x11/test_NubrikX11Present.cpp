// The editor's window on a real X server shows exactly its backing store:
// at every GUI scale, with and without shared memory, after ticks that
// redraw parts of it, after the server lost what it showed, and at a new size.
#include "platform/cocoa/NubrikMenuScript.h"
#include "tests/support/LiveEditor.h"

#include "X11TestKit.h"

#include <array>
#include <vector>

namespace
{
// The choices of "GUI Scale": 50 %, 100 % and 200 %.
constexpr int kHalf = 0, kFull = 2, kDouble = 6;

LiveEditorOptions Options(int scale)
{
  LiveEditorOptions o;
  o.guiScaleIndex = scale;
  return o;
}

struct ScaleCase
{
  int scale;
  bool shm;
};

class X11PresentAt : public X11Test, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(X11PresentAt, TheWindowShowsTheBackingStoreAfterEveryTick)
{
  LiveEditor editor(Options(GetParam().scale));
  const NubrikFrame& store = editor.Window()->backingStore();
  Connect(GetParam().shm, store.width, store.height);
  NubrikX11Window* window = Show(*editor.Window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->UsesShm(), GetParam().shm);
  EXPECT_EQ(window->Width(), store.width);
  EXPECT_EQ(window->Height(), store.height);
  EXPECT_EQ(OnScreenDifference(*editor.Window()), "") << "when shown";
  // Audio moves the meters and the spectra: each tick redraws some of it.
  for (int tick = 1; tick <= 6; ++tick)
  {
    editor.Tick();
    window->Present();
    EXPECT_EQ(OnScreenDifference(*editor.Window()), "") << "after tick " << tick;
  }
}

INSTANTIATE_TEST_SUITE_P(, X11PresentAt,
                         ::testing::Values(ScaleCase{kHalf, true}, ScaleCase{kFull, true}, ScaleCase{kDouble, true},
                                           ScaleCase{kHalf, false}, ScaleCase{kFull, false},
                                           ScaleCase{kDouble, false}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           const char* scale = info.param.scale == kHalf   ? "Half"
                                               : info.param.scale == kFull ? "Full"
                                                                           : "Double";
                           return std::string(scale) + (info.param.shm ? "WithShm" : "WithoutShm");
                         });

// The editor in a window, the screen scribbled over in a colour of the
// test's own so that what the window puts again shows.
class X11Present : public X11Test, public ::testing::WithParamInterface<bool>
{
protected:
  static constexpr std::array<std::uint8_t, 3> kScribble{{255, 0, 255}};

  void Open(bool shm)
  {
    mEditor = std::make_unique<LiveEditor>(Options(kFull));
    const NubrikFrame& store = mEditor->Window()->backingStore();
    Connect(shm, store.width, store.height);
    ASSERT_NE(Show(*mEditor->Window()), nullptr);
  }

  void Scribble()
  {
    Display* u = mUser->XDisplay();
    const GC gc = XCreateGC(u, mWindow->XWindow(), 0, nullptr);
    XSetForeground(u, gc, (unsigned long)kScribble[0] << 16 | (unsigned long)kScribble[1] << 8 | kScribble[2]);
    XFillRectangle(u, mWindow->XWindow(), gc, 0, 0, unsigned(mWindow->Width()), unsigned(mWindow->Height()));
    XFreeGC(u, gc);
    XSync(u, False);
  }

  static bool IsScribble(const std::uint8_t* p) { return p[0] == kScribble[0] && p[1] == kScribble[1] && p[2] == kScribble[2]; }

  void TearDown() override
  {
    X11Test::TearDown();
    mEditor.reset();
  }

  std::unique_ptr<LiveEditor> mEditor;
};

TEST_P(X11Present, APresentPutsWhatTheTickChangedAndLeavesTheRest)
{
  const bool shm = GetParam();
  Open(shm);
  // Past the first ticks, which redraw more.
  for (int k = 0; k < 3; ++k)
  {
    mEditor->Tick();
    mWindow->Present();
  }
  Scribble();
  const NubrikFrame before = mEditor->Window()->backingStore();
  mEditor->Tick();
  const NubrikFrame& after = mEditor->Window()->backingStore();
  mWindow->Present();
  XSync(mDisplay->XDisplay(), False);
  const NubrikFrame shot = Grab(mUser->XDisplay(), mWindow->XWindow());
  ASSERT_EQ(shot.width, after.width);
  long changed = 0, left = 0, wrong = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
    {
      const std::uint8_t* s = shot.Pixel(x, y);
      const std::uint8_t* a = after.Pixel(x, y);
      const std::uint8_t* b = before.Pixel(x, y);
      const bool same = s[0] == a[0] && s[1] == a[1] && s[2] == a[2];
      const bool tickChanged = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
      changed += tickChanged;
      // What the tick changed is on the screen; elsewhere the store or
      // the scribble that nothing put over.
      if (tickChanged ? !same : !same && !IsScribble(s))
        ++wrong;
      left += !same && IsScribble(s);
    }
  EXPECT_GT(changed, 0) << "the tick drew nothing (shm " << shm << ")";
  EXPECT_EQ(wrong, 0) << "shm " << shm;
  // Most of the window was not drawn again.
  EXPECT_GT(left, long(after.width) * after.height / 2) << "shm " << shm;
}

TEST_P(X11Present, AnExposeShowsTheBackingStoreAgain)
{
  const bool shm = GetParam();
  Open(shm);
  mEditor->Tick();
  mWindow->Present();
  Display* u = mUser->XDisplay();

  // The window's whole area exposed, as when something above it went.
  Scribble();
  XClearArea(u, mWindow->XWindow(), 0, 0, 0, 0, True);
  Settle();
  EXPECT_EQ(OnScreenDifference(*mEditor->Window()), "") << "after the area was exposed, shm " << shm;

  // The host hides its window and shows it again: the server kept nothing.
  Scribble();
  XUnmapWindow(u, mParent);
  XMapWindow(u, mParent);
  Settle();
  EXPECT_EQ(OnScreenDifference(*mEditor->Window()), "") << "after the host's window was mapped again, shm " << shm;

  // A part of it, after a tick that has not been presented yet: the
  // exposed part shows the store as it is now.
  Scribble();
  mEditor->Tick();
  XClearArea(u, mWindow->XWindow(), 0, 0, 0, 0, True);
  Settle();
  EXPECT_EQ(OnScreenDifference(*mEditor->Window()), "") << "exposed after an unpresented tick, shm " << shm;
}

TEST_P(X11Present, ANewGuiScaleResizesTheWindowAndTellsTheHost)
{
  Open(GetParam());
  std::vector<std::array<int, 2>> told;
  mWindow->SetResizeHandler([&](int w, int h) {
    told.push_back({w, h});
    // The host's window follows, as a host does when the plug-in asks.
    XResizeWindow(mUser->XDisplay(), mParent, unsigned(w), unsigned(h));
    XSync(mUser->XDisplay(), False);
  });
  // The user picks 200 % in the Info menu (its button at 974..1054,
  // 22..55 at 100 %); the editor's view says (2, -3).
  mWindow->SetPointerOffset(NSMakePoint(2, -3));
  NubrikMenuScript().Push(NubrikMenuAnswer::TitlePath({"GUI Scale", "200%"}));
  mUser->MoveTo(ScreenX(1010), ScreenY(40));
  mUser->Click(Button1);
  Settle();
  ASSERT_EQ(NubrikMenuScript().History().size(), 1u);
  EXPECT_TRUE(NubrikMenuScript().History().back().matched);
  mEditor->Tick();
  mWindow->Present();
  EXPECT_EQ(told, (std::vector<std::array<int, 2>>{{2120, 1392}}));
  EXPECT_EQ(mWindow->Width(), 2120);
  EXPECT_EQ(mWindow->Height(), 1392);
  XWindowAttributes a{};
  XGetWindowAttributes(mUser->XDisplay(), mWindow->XWindow(), &a);
  EXPECT_EQ(a.width, 2120);
  EXPECT_EQ(a.height, 1392);
  EXPECT_EQ(OnScreenDifference(*mEditor->Window()), "");
}
INSTANTIATE_TEST_SUITE_P(, X11Present, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithShm" : "WithoutShm");
                         });
}  // namespace
