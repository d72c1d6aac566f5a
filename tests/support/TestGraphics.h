#pragma once

#include "gui/IGraphics.h"
#include "gui/IControl.h"
#include "gui/IPopupMenu.h"
#include "gui/ITextEntryFormat.h"

#include <functional>
#include <string>
#include <vector>

// The editor with its platform slots filled by a recording stand-in: frames
// are presented to a list, popup menus answer through a script, a window is
// a token. Later GUI tests extend the script rather than copy it.
class TestGraphics : public IGraphics
{
public:
  TestGraphics(IPlugBase* plug, int w, int h, int fps = 60) : IGraphics(plug, w, h, fps) {}
  ~TestGraphics() override { CloseWindow(); }

  bool DrawScreen(const IRECT* rect) override
  {
    mPresented.push_back(*rect);
    return true;
  }

  // mChooseInMenu decides: it returns the menu (or submenu) in which it set
  // an index, or null for no choice. Without a script nothing is chosen.
  // As on the platform, the capture goes before the menu shows, and the
  // release that the menu swallowed arrives afterwards, without buttons, at
  // the top left of the menu's rectangle.
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override
  {
    ReleaseMouseCapture();
    ++mMenusShown;
    mLastMenuRECT = *rect;
    IPopupMenu* chosenIn = mChooseInMenu ? mChooseInMenu(menu) : nullptr;
    IMouseMod none;
    OnMouseUp(rect->L, rect->T, &none);
    return chosenIn;
  }

  // One field at a time: a request while one is open is ignored.
  void CreateTextEntry(IControl* control, IText*, IRECT* rect, const char* str, IParam* param) override
  {
    if (!control || mTextEntryOpen)
      return;
    mTextEntryOpen = true;
    mTextEntries.push_back({control, *rect, str ? str : "", param});
  }
  void EndTextEntry() override { mTextEntryOpen = false; }

  // The user replaces the open field's text by typing: each keystroke the
  // field's format refuses is dropped. Then the edit ends as on the
  // platform: with a parameter the editor applies the text, without one the
  // control receives it. Returns the text that was applied.
  std::string TypeIntoTextEntry(const char* typed)
  {
    if (!mTextEntryOpen)
      return "";
    const TextEntry& e = mTextEntries.back();
    const ITextEntryFormat format(e.param, e.control->GetTextEntryLength());
    std::string text;
    for (const char* c = typed; *c; ++c)
      if (format.IsPartialStringValid((text + *c).c_str()))
        text += *c;
    mTextEntryOpen = false;
    if (e.param)
      SetFromStringAfterPrompt(e.control, e.param, text.c_str());
    else
      e.control->TextFromTextEntry(text.c_str());
    return text;
  }

  void* OpenWindow(void*) override
  {
    mWindowOpen = true;
    return GetWindow();
  }
  void CloseWindow() override { mWindowOpen = false; }
  void* GetWindow() override { return mWindowOpen ? this : nullptr; }
  void UpdateFPS(int fps) override { mFPSUpdates.push_back(fps); }

  // Chooses item idx of the menu shown.
  static std::function<IPopupMenu*(IPopupMenu*)> Choose(int idx)
  {
    return [idx](IPopupMenu* menu) {
      menu->SetChosenItemIdx(idx);
      return menu;
    };
  }

  struct TextEntry
  {
    IControl* control;
    IRECT rect;
    std::string text;
    IParam* param;
  };

  // Test access to the editor's own state.
  using IGraphics::mAcceptFileDrops;
  using IGraphics::mDrawRECT;
  using IGraphics::mIdleTicks;
  using IGraphics::mMouseCapture;
  using IGraphics::mMouseOver;
  using IGraphics::mMouseX;
  using IGraphics::mMouseY;
  using IGraphics::mStrict;

  std::vector<IRECT> mPresented;
  std::function<IPopupMenu*(IPopupMenu*)> mChooseInMenu;
  int mMenusShown = 0;
  IRECT mLastMenuRECT;
  std::vector<TextEntry> mTextEntries;
  bool mTextEntryOpen = false;
  std::vector<int> mFPSUpdates;
  bool mWindowOpen = false;
};
