// The pointer during a value drag in the real editor on an X server: hidden
// while the button holds it, back where the press was once it is let go,
// and never left hidden by a hide that no press holds.
#include "editor/IKnobControlExt.h"
#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "platform/cocoa/CGDisplay.h"
#include "tests/support/LiveEditor.h"

#include "X11TestKit.h"

#include <X11/extensions/Xfixes.h>

namespace
{
class X11Cursor : public X11Test
{
protected:
  // Whether the pointer's picture on the screen has a visible pixel.
  bool PointerShows() const
  {
    XSync(mUser->XDisplay(), False);
    XFixesCursorImage* image = XFixesGetCursorImage(mUser->XDisplay());
    if (!image)
      throw std::runtime_error("no cursor image");
    bool shows = false;
    for (std::size_t i = 0; i < std::size_t(image->width) * image->height; ++i)
      shows |= (image->pixels[i] >> 24) != 0;
    XFree(image);
    return shows;
  }
  std::pair<int, int> Pointer() const
  {
    ::Window root = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(mUser->XDisplay(), DefaultRootWindow(mUser->XDisplay()), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
  }
  // The editor in a window on the server; its view reports points 2 to the
  // left of and 3 above where they land.
  NubrikX11Window* Open(LiveEditor& editor)
  {
    const NubrikFrame& store = editor.Window()->backingStore();
    Connect(true, store.width, store.height);
    return Show(*editor.Window(), NSMakePoint(2, -3));
  }
  void Step(LiveEditor& editor, NubrikX11Window& window)
  {
    Settle();
    window.Present();
    editor.Tick();
    Settle();
  }
};

LiveEditorOptions Silence()
{
  LiveEditorOptions o;
  o.audio = LiveEditorAudio::kSilence;
  return o;
}

struct Bar
{
  int x, y;  // its centre, GUI pixels
  int paramIdx;
};

// The value bar of a parameter.
Bar ValueBar(LiveEditor& editor, const char* name)
{
  IGraphics& g = *editor.Editor();
  for (int i = 0; i < g.NControls(); ++i)
  {
    const auto* bar = dynamic_cast<const IKnobControlExt*>(g.GetControl(i));
    if (bar && !bar->IsHidden() && bar->ParamIdx() >= 0 &&
        std::string(g.GetPlug()->GetParam(bar->ParamIdx())->GetNameForHost()) == name)
      return {(bar->GetRECT().L + bar->GetRECT().R) / 2, (bar->GetRECT().T + bar->GetRECT().B) / 2, bar->ParamIdx()};
  }
  throw std::runtime_error(std::string("no value bar for ") + name);
}
}  // namespace

TEST_F(X11Cursor, AValueDragHidesThePointerAndPutsItBackWhereThePressWas)
{
  LiveEditor editor(Silence());
  NubrikX11Window* window = Open(editor);
  ASSERT_NE(window, nullptr);
  const Bar bar = ValueBar(editor, "Q 2");
  const int px = ScreenX(bar.x), py = ScreenY(bar.y);
  const IParam& gain = *editor.Editor()->GetPlug()->GetParam(bar.paramIdx);
  const double before = gain.Value();

  mUser->MoveTo(px, py);
  Step(editor, *window);
  EXPECT_TRUE(PointerShows());
  mUser->Button(Button1, true);
  Step(editor, *window);
  EXPECT_FALSE(PointerShows()) << "hidden as the drag starts";
  mUser->MoveTo(px, py - 60);
  Step(editor, *window);
  EXPECT_FALSE(PointerShows()) << "hidden while dragging";
  EXPECT_NE(gain.Value(), before) << "not a value drag";
  mUser->Button(Button1, false);
  Step(editor, *window);
  EXPECT_TRUE(PointerShows()) << "shown once let go";
  EXPECT_EQ(Pointer(), std::make_pair(px, py)) << "back where the press was";
}

// An editor that hid the cursor and closed before the release leaves the
// stand-in's cursor hidden; a later window shows the pointer all the same,
// and hides it only while a press holds it.
TEST_F(X11Cursor, AHideThatNoPressHoldsLeavesThePointerShown)
{
  LiveEditor editor(Silence());
  NubrikX11Window* window = Open(editor);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(CGDisplayHideCursor(CGMainDisplayID()), kCGErrorSuccess);
  mUser->MoveTo(ScreenX(20), ScreenY(20));
  Step(editor, *window);
  EXPECT_TRUE(PointerShows());
  CGDisplayShowCursor(CGMainDisplayID());
}
