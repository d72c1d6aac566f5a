#pragma once

#include "gui/IBitmap.h"
#include "gui/IControl.h"
#include "gui/IRECT.h"
#include "gui/IText.h"
#include "platform/wdl/WDL_String.h"

#include <cstdint>
#include <string>
#include <vector>

class IPopupMenu;
struct IPreset;

// The preset bar: a preset button and the current preset's name, both of
// which open the preset menu (load, reset, save, save as default, the
// built-in presets, the user's preset files), and two arrows that step
// through the built-in presets. Whatever the bar applies touches only the
// preset subset of the parameters; saving writes them all.
class IExtPresetMenuNew1 : public IControl
{
public:
  // The user submenu lists at most this many files, plus one.
  static constexpr int kUserPresetLimit = 20;

  // The bar over barRECT; the buttons at their positions with the size of
  // one frame of their bitmaps; the name drawn in nameRECT with nameText.
  // folder: the user's preset folder, ending in "/"; extension without its
  // dot; names of maxNameChars characters or more are elided; factoryDefault
  // (not owned) is what "Reset to Default" applies. A command below 0 sends
  // nothing (a randomize command below 0 also leaves its item out).
  IExtPresetMenuNew1(IPlugBase* plug, const IRECT& barRECT, int presetsX, int presetsY,
                     const IBitmap* presetsBitmap, const IRECT& nameRECT, int prevX, int prevY,
                     const IBitmap* prevBitmap, int nextX, int nextY, const IBitmap* nextBitmap,
                     const IText& nameText, int saveDefaultCmd, int randomizeCmd, const char* folder,
                     const char* extension, int maxNameChars, IPreset* factoryDefault);

  bool Draw(IGraphics* graphics) override;
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // The pressed arrow comes up again.
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void Rescale(double sx, double sy) override;

  // A click at (x, y): the menu from the button or the name, a step from an
  // arrow.
  void HandleClick(int x, int y);
  // Builds, shows and acts on the preset menu.
  void ShowPresetMenu();

  // Preset dst's chunk becomes a copy of preset src's; with copyName a
  // non-empty name goes along too. The initialised flag stays.
  static void CopyPreset(IPlugBase* plug, int src, int dst, bool copyName);
  // Adds to menu, in alphabetical order, every regular file of folder whose
  // name ends in extension (in any case) and does not start with "." (hidden
  // files, a save's temporary file among them), shown without the extension;
  // a name is added while at most limit were added. fileNames, when given,
  // receives each listed file's own name in menu order. Returns the number
  // added.
  static int AddPresetFilesFromFolder(IPopupMenu* menu, const char* folder, const char* extension,
                                      int limit, std::vector<std::string>* fileNames = nullptr);
  // A text of maxChars or more characters (maxChars 7 and up) shortened to
  // maxChars: its start, " ... " and its end.
  static WDL_String ElideText(const char* text, int maxChars);

  // Test and layout access.
  int GetPresetIdx() const { return mPresetIdx; }
  const IRECT& GetPresetsRECT() const { return mPresetsRECT; }
  const IRECT& GetNameRECT() const { return mNameRECT; }
  const IRECT& GetPrevRECT() const { return mPrevRECT; }
  const IRECT& GetNextRECT() const { return mNextRECT; }
  const IText& GetNameText() const { return mNameText; }
  const char* GetLastFile() const { return mLastFile.Get(); }
  const char* GetLastDir() const { return mLastDir.Get(); }
  bool IsPresetsPressed() const { return mPresetsPressed; }
  bool IsPrevPressed() const { return mPrevPressed; }
  bool IsNextPressed() const { return mNextPressed; }

private:
  // The loads below hold the plug-in mutex as set-up work from the copy into
  // slot 0 to the host's last notice (whose notifications take the mutex
  // too), in one stretch: a shell's audio thread renders silence rather than
  // wait for them.
  // Built-in preset p into slot 0, then slot 0 applied.
  void ApplyBuiltInPreset(int p);
  // "Factory Default" into slot 0, then slot 0 applied.
  void ResetToDefault();
  // Slot 0's subset to the plug-in, under slot 0's own name; the host hears
  // of the program and of every value.
  void ApplyPresetZero();
  // A step to the built-in preset target, with the arrow pressed.
  void StepTo(int target, bool* pressed);
  // The open or save panel in the user's folder; the chosen path ("" for
  // none) is kept as the last file and returned.
  const char* PromptForPresetFile(int action);
  // A name with control characters is refused; a failure is shown.
  void SavePreset();
  void LoadPresetFromPrompt();
  // A file of the user submenu, by its own name in the folder.
  void LoadUserPreset(const std::string& fileName);
  // The subset of folder + name + extension, when the file loads; else why
  // it does not is shown.
  void LoadPresetFile(const WDL_String& folder, const WDL_String& name, const WDL_String& extension);

  IBitmap mPresetsBitmap;
  IBitmap mPrevBitmap;
  IBitmap mNextBitmap;
  IBitmap mPresetsBitmapUnscaled;
  IBitmap mPrevBitmapUnscaled;
  IBitmap mNextBitmapUnscaled;
  IRECT mPresetsRECT;
  IRECT mNameRECT;
  IRECT mPrevRECT;
  IRECT mNextRECT;
  IRECT mPresetsRECTRef;
  IRECT mNameRECTRef;
  IRECT mPrevRECTRef;
  IRECT mNextRECTRef;
  bool mPresetsPressed = false;
  bool mPrevPressed = false;
  bool mNextPressed = false;
  int32_t mSaveDefaultCmd;
  int32_t mRandomizeCmd;
  WDL_String mFolder;
  WDL_String mLastFile;
  WDL_String mLastDir;
  WDL_String mExtension;
  WDL_String mDotExtension;
  WDL_String mNameBuf;
  IText mNameText;
  IText mNameTextRef;
  int32_t mMaxNameChars;
  IPreset* mFactoryDefault;
  int32_t mPresetIdx = -1;
};
