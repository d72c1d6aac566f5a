#pragma once

#include "gui/IGraphics.h"
#include "gui/IControl.h"
#include "gui/IPopupMenu.h"
#include "platform/imaging/LICE_Blit.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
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

  // The user replaces the open field's text by typing. Then the edit ends as
  // on the platform: with a parameter the editor applies the text, without
  // one the control receives it. Returns the text that was applied.
  std::string TypeIntoTextEntry(const char* typed)
  {
    if (!mTextEntryOpen)
      return "";
    const TextEntry& e = mTextEntries.back();
    const std::string text = typed;
    mTextEntryOpen = false;
    if (e.param)
      SetFromStringAfterPrompt(e.control, e.param, text.c_str());
    else
      e.control->TextFromTextEntry(text.c_str());
    return text;
  }

  // Message boxes: recorded; each answers mMessageBoxAnswer.
  int ShowMessageBox(const char* text, const char* caption, int type) override
  {
    mMessageBoxes.push_back({text ? text : "", caption ? caption : "", type});
    return mMessageBoxAnswer;
  }

  // The open and save panels answer through mChooseFile: the chosen path, or
  // "" for a cancelled panel. As on the platform, the file starts empty, the
  // folder is the panel's start folder, and a chosen path gives the folder
  // its own folder part with a final "/".
  void PromptForFile(WDL_String* file, int action, WDL_String* dir, const char* extensions) override
  {
    if (!file)
      return;
    mFilePrompts.push_back({action, dir ? dir->Get() : "", extensions ? extensions : "", file->Get()});
    file->Set("");
    const std::string chosen = mChooseFile ? mChooseFile(mFilePrompts.back()) : std::string();
    if (chosen.empty())
      return;
    file->Set(chosen.c_str());
    if (dir)
      dir->Set(chosen.substr(0, chosen.rfind('/') + 1).c_str());
  }

  void* OpenWindow(void*) override
  {
    mWindowOpen = true;
    return GetWindow();
  }
  void CloseWindow() override { mWindowOpen = false; }
  void* GetWindow() override { return mWindowOpen ? this : nullptr; }
  void UpdateFPS(int fps) override { mFPSUpdates.push_back(fps); }
  // mOnResize runs first, as what another thread does while the editor
  // resizes.
  void Resize(int w, int h, bool keepControls) override
  {
    if (mOnResize)
      mOnResize();
    IGraphics::Resize(w, h, keepControls);
  }
  // The cursor as the platform hides and shows it.
  void HideMouseCursor() override
  {
    ++mCursorHides;
    mCursorVisible = false;
  }
  void ShowMouseCursor() override
  {
    ++mCursorShows;
    mCursorVisible = true;
  }

  // ---- Resources and web addresses ----
  // Every request is recorded; the image of the id in mImages is handed over
  // as a copy, an id without one fails to load.
  LICE_IBitmap* OSLoadBitmap(int id, const char* name) override
  {
    mBitmapLoads.emplace_back(id, name ? name : "");
    auto it = mImages.find(id);
    if (it == mImages.end())
      return nullptr;
    auto* copy = new LICE_MemBitmap;
    LICE_Copy(copy, &it->second);
    return copy;
  }
  bool OpenURL(const char* url) override
  {
    mOpenedURLs.emplace_back(url ? url : "");
    return mOpenURLResult;
  }

  // Chooses item idx of the menu shown.
  static std::function<IPopupMenu*(IPopupMenu*)> Choose(int idx)
  {
    return [idx](IPopupMenu* menu) {
      menu->SetChosenItemIdx(idx);
      return menu;
    };
  }

  // Chooses by texts: every text but the last names the item whose submenu
  // holds the next; the last names the item chosen. A path that leads
  // nowhere chooses nothing.
  static std::function<IPopupMenu*(IPopupMenu*)> ChoosePath(std::vector<std::string> path)
  {
    return [path](IPopupMenu* menu) -> IPopupMenu* {
      for (size_t level = 0; menu && level < path.size(); ++level)
      {
        int found = -1;
        for (int i = 0; i < menu->GetNItems() && found < 0; ++i)
          if (path[level] == menu->GetItemText(i))
            found = i;
        if (found < 0)
          return nullptr;
        if (level + 1 == path.size())
        {
          menu->SetChosenItemIdx(found);
          return menu;
        }
        menu = menu->GetItem(found)->GetSubmenu();
      }
      return nullptr;
    };
  }

  struct MessageBox
  {
    std::string text;
    std::string caption;
    int type;
  };
  struct FilePrompt
  {
    int action;
    std::string dir;  // the start folder
    std::string extensions;
    std::string file;  // the start name
  };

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
  using IGraphics::mBitmapStorage;
  using IGraphics::mFontStorage;
  using IGraphics::mScaledBitmapStorage;

  std::vector<IRECT> mPresented;
  std::function<IPopupMenu*(IPopupMenu*)> mChooseInMenu;
  int mMenusShown = 0;
  IRECT mLastMenuRECT;
  std::vector<TextEntry> mTextEntries;
  std::vector<MessageBox> mMessageBoxes;
  int mMessageBoxAnswer = 1;
  std::vector<FilePrompt> mFilePrompts;
  std::function<std::string(const FilePrompt&)> mChooseFile;
  bool mTextEntryOpen = false;
  std::vector<int> mFPSUpdates;
  std::function<void()> mOnResize;
  bool mWindowOpen = false;
  int mCursorHides = 0;
  int mCursorShows = 0;
  bool mCursorVisible = true;
  std::map<int, LICE_MemBitmap> mImages;
  std::vector<std::pair<int, std::string>> mBitmapLoads;
  std::vector<std::string> mOpenedURLs;
  bool mOpenURLResult = true;
};
