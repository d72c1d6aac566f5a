/*
 * Draws the preset bar and turns clicks into preset actions: the button and the name open a popup
 * menu, and the arrows step through built-in presets 1 to NPresets() - 1. Every built-in, reset or
 * file load goes through preset slot 0 or the current preset while the plug-in's set-up lock is
 * held, then informs the host. mPresetIdx remembers the built-in preset last applied from the bar,
 * or -1 after any other action, and the arrows step from it. Bitmaps, rectangles and the text
 * style are each kept in an unscaled copy, so Rescale always derives the drawn ones from the
 * originals.
 */
#include "editor/IExtPresetMenuNew1.h"

#include "editor/EditorControlLayout.h"
#include "framework/IPlugBase.h"
#include "framework/IPreset.h"
#include "framework/PresetXMLTree.h"
#include "framework/TextUtils.h"
#include "gui/EFileAction.h"
#include "gui/EMessageBoxType.h"
#include "gui/IGraphics.h"
#include "gui/IPopupMenu.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Preset names are drawn and shown as tooltip cut to these lengths; the
// tooltip's counts characters.
constexpr int kMaxPresetNameLen = 255;
constexpr int kMaxTooltipLen = 79;
constexpr char kEllipsis[] = " ... ";
constexpr int kMinElideChars = 7;

// The rectangle of one bitmap frame whose top-left corner is at (x, y).
IRECT FrameRECT(int x, int y, const IBitmap& bitmap)
{
  return IRECT(x, y, x + bitmap.FrameWidth(), y + bitmap.FrameHeight());
}

// A chosen path split into its folder (with the final "/"), the file's name
// without its last extension, and that extension (with its "."). The name
// holds no "/", so folder + name + any extension stays in the folder.
struct PresetPath
{
  WDL_String folder;
  WDL_String name;
  WDL_String extension;

  explicit PresetPath(const char* path)
  {
    const std::string p = path ? path : "";
    const size_t slash = p.rfind('/');
    // A path without any "/" leaves all three parts empty, so IsUsable rejects it.
    if (slash == std::string::npos)
      return;
    folder.Set(p.substr(0, slash + 1).c_str());
    const std::string file = p.substr(slash + 1);
    const size_t dot = file.rfind('.');
    // With no dot, substr(0, npos) keeps the whole file name. For example, "/a/b.x.fxp" gives
    // folder "/a/", name "b.x" and extension ".fxp".
    name.Set(file.substr(0, dot).c_str());
    if (dot != std::string::npos)
      extension.Set(file.substr(dot).c_str());
  }
  bool IsUsable() const { return folder.GetLength() > 0 && name.GetLength() > 0; }
};

bool IsRegularFile(const std::string& path)
{
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts as one.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file panels take the extension in any case, and so does the bar's
// listing and loading.
bool EndsInExtension(const std::string& fileName, const char* dotExtension)
{
  const size_t n = std::strlen(dotExtension);
  // For example, "Lead.FXP" ends in ".fxp", but a name shorter than the extension never matches.
  return fileName.size() >= n && ::strcasecmp(fileName.c_str() + fileName.size() - n, dotExtension) == 0;
}

void ShowFailure(IPlugBase* plug, const char* what, const std::string& why, const char* caption)
{
  // No editor means no message. Otherwise the text reads "The preset was not saved: " followed by
  // the reason and a period.
  if (IGraphics* gui = EditorOf(plug))
    gui->ShowMessageBox((std::string("The preset was not ") + what + ": " + why + ".").c_str(), caption,
                        kMessageBoxError);
}

void CopyPresetInto(const IPreset& src, IPreset* dst, bool copyName)
{
  // Without this check, clearing the destination's chunk would also empty the source before the
  // copy.
  if (&src == dst)
    return;
  dst->mChunk.Clear();
  dst->mChunk.PutChunk(&src.mChunk);
  if (copyName && src.mName[0])
    CopyTextBounded(dst->mName, src.mName);
}
}  // namespace

IExtPresetMenuNew1::IExtPresetMenuNew1(IPlugBase* plug, const IRECT& barRECT, int presetsX, int presetsY,
                                       const IBitmap* presetsBitmap, const IRECT& nameRECT, int prevX,
                                       int prevY, const IBitmap* prevBitmap, int nextX, int nextY,
                                       const IBitmap* nextBitmap, const IText& nameText, int saveDefaultCmd,
                                       int randomizeCmd, const char* folder, const char* extension,
                                       int maxNameChars, IPreset* factoryDefault)
  : IControl(plug, -1, IChannelBlend(), ScaledLayout(barRECT.L, barRECT.T, barRECT.W(), barRECT.H())),
    mPresetsBitmap(*presetsBitmap),
    mPrevBitmap(*prevBitmap),
    mNextBitmap(*nextBitmap),
    mPresetsBitmapUnscaled(*presetsBitmap),
    mPrevBitmapUnscaled(*prevBitmap),
    mNextBitmapUnscaled(*nextBitmap),
    mPresetsRECT(FrameRECT(presetsX, presetsY, *presetsBitmap)),
    mNameRECT(nameRECT),
    mPrevRECT(FrameRECT(prevX, prevY, *prevBitmap)),
    mNextRECT(FrameRECT(nextX, nextY, *nextBitmap)),
    mPresetsRECTRef(mPresetsRECT),
    mNameRECTRef(mNameRECT),
    mPrevRECTRef(mPrevRECT),
    mNextRECTRef(mNextRECT),
    mSaveDefaultCmd(saveDefaultCmd),
    mRandomizeCmd(randomizeCmd),
    mFolder(folder),
    mLastDir(folder),
    mExtension(extension),
    mNameText(nameText),
    mNameTextRef(nameText),
    mMaxNameChars(maxNameChars),
    mFactoryDefault(factoryDefault)
{
  // For example, an extension of "fxp" gives ".fxp", which is used for listing, comparing and
  // saving.
  mDotExtension.Set(".");
  mDotExtension.Append(extension);
}

// ---- Drawing and scaling ----

bool IExtPresetMenuNew1::Draw(IGraphics* graphics)
{
  // Frame 2 shows a pressed part and frame 1 a released one.
  graphics->DrawBitmapState(&mPresetsBitmap, &mPresetsRECT, mPresetsPressed ? 2 : 1, &mBlend);
  graphics->DrawBitmapState(&mPrevBitmap, &mPrevRECT, mPrevPressed ? 2 : 1, &mBlend);
  graphics->DrawBitmapState(&mNextBitmap, &mNextRECT, mNextPressed ? 2 : 1, &mBlend);

  // The name is read again on each draw, so a preset change made anywhere shows at the next
  // redraw.
  mNameBuf.Set(mPlug->GetPresetName(mPlug->GetCurrentPresetIdx()), kMaxPresetNameLen);
  IRECT r = mNameRECT;
  graphics->DrawIText(&mNameText, ElideText(mNameBuf.Get(), mMaxNameChars).Get(), &r);
  SetTooltip(mNameBuf.Get(), kMaxTooltipLen);
  return true;
}

void IExtPresetMenuNew1::Rescale(double sx, double sy)
{
  // Each scaling starts from the unscaled bitmaps and reference rectangles, so repeated rescales
  // never compound. The text size follows sy alone.
  IResize::Rescale(sx, sy);
  IGraphics* gui = EditorOf(mPlug);
  mPresetsBitmap = RescaledBitmap(gui, mPresetsBitmapUnscaled, sx, sy);
  mPrevBitmap = RescaledBitmap(gui, mPrevBitmapUnscaled, sx, sy);
  mNextBitmap = RescaledBitmap(gui, mNextBitmapUnscaled, sx, sy);
  mPresetsRECT = ScaleRECT(mPresetsRECTRef, sx, sy);
  mNameRECT = ScaleRECT(mNameRECTRef, sx, sy);
  mPrevRECT = ScaleRECT(mPrevRECTRef, sx, sy);
  mNextRECT = ScaleRECT(mNextRECTRef, sx, sy);
  mNameText = StyleWithSize(mNameTextRef, static_cast<int>(mNameTextRef.mSize * sy));
}

WDL_String IExtPresetMenuNew1::ElideText(const char* text, int maxChars)
{
  // In characters: a name's UTF-8 sequences stay whole.
  const char* t = text ? text : "";
  const size_t len = Utf8Length(t);
  // Text shorter than maxChars is returned as it is, and so is any text when maxChars is below 7,
  // which leaves room for the ellipsis plus one character on each side.
  if (maxChars < kMinElideChars || len == 0 || len < size_t(maxChars))
    return WDL_String(t);
  // The first h and last m - h characters with " ... " over positions h - 2
  // to h + 2: the first h - 2, the ellipsis, the last m - h - 3.
  const size_t head = size_t(maxChars / 2);
  // For example, maxChars 10 gives head 5 and tail 2, which makes 3 leading characters, the
  // 5-character ellipsis and the last 2 characters, 10 in all.
  const size_t tail = size_t(maxChars) - head - 3;
  WDL_String out;
  out.Set(t, int(Utf8PrefixBytes(t, head - 2)));
  out.Append(kEllipsis);
  out.Append(t + Utf8PrefixBytes(t, len - tail));
  return out;
}

// ---- Mouse ----

void IExtPresetMenuNew1::OnMouseDown(int x, int y, IMouseMod*)
{
  HandleClick(x, y);
}

void IExtPresetMenuNew1::OnMouseUp(int, int, IMouseMod*)
{
  mPrevPressed = false;
  mNextPressed = false;
  SetDirty(false);
}

void IExtPresetMenuNew1::HandleClick(int x, int y)
{
  if (IGraphics* gui = EditorOf(mPlug))
    gui->mMouseDown = false;

  if (mPresetsRECT.Union(mNameRECT).Contains(x, y))
  {
    // The menu is built, shown and acted on within ShowPresetMenu, so the button is drawn pressed
    // only for that span.
    mPresetsPressed = true;
    SetDirty(false);
    ShowPresetMenu();
    mPresetsPressed = false;
    SetDirty(false);
  }

  // Slot 0 is where presets are copied to: never a step's target.
  const int n = mPlug->NPresets();
  // Prev needs a built-in preset to be current, so with -1 it does nothing. The !pressed checks
  // stop further presses from stepping again before the mouse comes up. For example, prev from
  // preset 1 clamps to 1 and so does nothing.
  if (mPrevRECT.Contains(x, y) && !mPrevPressed && n > 1 && mPresetIdx > 0)
    StepTo(std::max(1, std::min(mPresetIdx - 1, n - 1)), &mPrevPressed);
  if (mNextRECT.Contains(x, y) && !mNextPressed && n > 1)
    StepTo(std::max(1, std::min(mPresetIdx == -1 ? 1 : mPresetIdx + 1, n - 1)), &mNextPressed);
}

void IExtPresetMenuNew1::StepTo(int target, bool* pressed)
{
  // A clamped target equal to the current preset neither presses the arrow nor reapplies the
  // preset; the arrow comes up again in OnMouseUp.
  if (target == mPresetIdx)
    return;
  *pressed = true;
  SetDirty(false);
  ApplyBuiltInPreset(target);
  mPresetIdx = target;
}

// ---- Presets ----

void IExtPresetMenuNew1::CopyPreset(IPlugBase* plug, int src, int dst, bool copyName)
{
  if (!plug)
    return;
  // The copy is made under the plug-in's mutex. A missing preset at either index skips it.
  WDL_MutexLock lock(&plug->GetMutex());
  const IPreset* from = plug->GetPreset(src);
  IPreset* to = plug->GetPreset(dst);
  if (from && to)
    CopyPresetInto(*from, to, copyName);
}

void IExtPresetMenuNew1::ApplyBuiltInPreset(int p)
{
  // An index without a preset leaves everything as it is.
  if (!mPlug->GetPreset(p))
    return;
  // The set-up lock spans both the copy and the apply, so the subset is never applied half copied.
  const IPlugBase::SetUpLock setUp(*mPlug);
  CopyPreset(mPlug, p, 0, true);
  ApplyPresetZero();
}

void IExtPresetMenuNew1::ResetToDefault()
{
  IPreset* slot0 = mPlug->GetPreset(0);
  // Without a factory default or a slot 0 nothing happens.
  if (!mFactoryDefault || !slot0)
    return;
  const IPlugBase::SetUpLock setUp(*mPlug);
  CopyPresetInto(*mFactoryDefault, slot0, true);
  ApplyPresetZero();
}

void IExtPresetMenuNew1::ApplyPresetZero()
{
  const IPlugBase::SetUpLock setUp(*mPlug);
  // Restoring names slot 0 after the preset stored in its chunk; the slot
  // keeps the name it was given.
  const WDL_String name(mPlug->GetPresetName(0));
  mPlug->RestorePreset(0, true);
  mPlug->SetPresetName(0, name.Get());
  mPlug->InformHostOfProgramChange();
  // The host is told of the program before every parameter is marked changed.
  mPlug->DirtyParameters();
}

// ---- Menu ----

void IExtPresetMenuNew1::ShowPresetMenu()
{
  IGraphics* gui = EditorOf(mPlug);
  if (!gui)
    return;

  IPopupMenu menu;
  IPopupMenu factory;
  IPopupMenu user;
  // Each index is read from GetNItems just before its AddItem, so it matches the item however many
  // items come before it.
  const int loadIdx = menu.GetNItems();
  menu.AddItem("Load Preset...");
  const int resetIdx = menu.GetNItems();
  menu.AddItem("Reset to Default");
  menu.AddSeparator();
  const int saveIdx = menu.GetNItems();
  menu.AddItem("Save Preset...");
  const int saveDefaultIdx = menu.GetNItems();
  menu.AddItem("Save as Default");
  // Stays -1 when there is no randomize command. Since i is never negative at the comparison, no
  // item then matches it.
  int randomizeIdx = -1;
  if (mRandomizeCmd >= 0)
  {
    menu.AddSeparator();
    randomizeIdx = menu.GetNItems();
    menu.AddItem("Randomize Parameter");
  }
  const int n = mPlug->NPresets();
  if (n >= 2)
  {
    for (int p = 1; p < n; ++p)
      factory.AddItem(mPlug->GetPresetName(p));
    // Factory item k is built-in preset k + 1, so the check is shifted by one.
    factory.CheckItemAlone(mPresetIdx - 1);
    menu.AddSeparator();
    menu.AddItem("Factory", &factory);
  }
  std::vector<std::string> userFiles;
  // userFiles runs parallel to the user submenu, so the submenu index selects the file name.
  if (AddPresetFilesFromFolder(&user, mFolder.Get(), mDotExtension.Get(), kUserPresetLimit, &userFiles) > 0)
  {
    menu.AddSeparator();
    menu.AddItem("User", &user);
  }

  IRECT r = mRECT;
  IPopupMenu* chosenIn = gui->CreateIPopupMenu(&menu, &r);
  // A dismissed menu, or one with no chosen item, gives -1 and does nothing.
  const int i = chosenIn ? chosenIn->GetChosenItemIdx() : -1;
  if (i < 0)
    return;
  if (chosenIn == &factory)
  {
    ApplyBuiltInPreset(i + 1);
    // The factory branch returns here, so the arrows step from this preset.
    mPresetIdx = i + 1;
    return;
  }
  if (chosenIn == &user)
  {
    if (i < static_cast<int>(userFiles.size()))
      LoadUserPreset(userFiles[static_cast<size_t>(i)]);
  }
  else if (chosenIn != &menu)
    return;
  else if (i == loadIdx)
    LoadPresetFromPrompt();
  else if (i == resetIdx)
    ResetToDefault();
  else if (i == saveIdx)
    SavePreset();
  else if (i == saveDefaultIdx)
    SendCommand(mPlug, mSaveDefaultCmd);
  else if (i == randomizeIdx)
    SendCommand(mPlug, mRandomizeCmd);
  else
    return;  // a separator, or the item of a submenu
  // Any action from the main menu or a user file leaves no built-in preset current: next then goes
  // to 1 and prev does nothing.
  mPresetIdx = -1;
}

int IExtPresetMenuNew1::AddPresetFilesFromFolder(IPopupMenu* menu, const char* folder, const char* extension,
                                                 int limit, std::vector<std::string>* fileNames)
{
  if (!menu || !folder || !extension)
    return 0;
  dirent** entries = nullptr;
  // scandir lists the folder sorted by alphasort and gives a negative count when the folder cannot
  // be read.
  const int n = ::scandir(folder, &entries, nullptr, alphasort);
  if (n < 0)
    return 0;
  std::string dir = folder;
  // A "/" is added when missing, so the regular-file check gets a whole path.
  if (!dir.empty() && dir.back() != '/')
    dir += '/';
  int added = 0;
  const size_t extLength = std::strlen(extension);
  // Even an empty folder holds "." and "..".
  for (int i = 0; n >= 2 && i < n && added <= limit; ++i)
  {
    const std::string name = entries[i]->d_name;
    // A leading "." drops ".", ".." and hidden files.
    if (name[0] == '.' || !EndsInExtension(name, extension) || !IsRegularFile(dir + name))
      continue;
    // Strips as many characters as the extension has, whatever their case. For example, "Lead.FXP"
    // with ".fxp" is shown as "Lead".
    menu->AddItem(name.substr(0, name.size() - extLength).c_str());
    if (fileNames)
      fileNames->push_back(name);
    ++added;
  }
  // Every entry and the array are freed, including the ones that were skipped.
  for (int i = 0; i < n; ++i)
    std::free(entries[i]);
  std::free(entries);
  return added;
}

// ---- Files ----

const char* IExtPresetMenuNew1::PromptForPresetFile(int action)
{
  // The panel always opens in the user's folder; mLastDir records where it was left.
  WDL_String dir(mFolder);
  mLastFile.Set("");
  EditorOf(mPlug)->PromptForFile(&mLastFile, action, &dir, mExtension.Get());
  mLastDir.Set(dir.Get());
  return mLastFile.Get();
}

void IExtPresetMenuNew1::SavePreset()
{
  const PresetPath path(PromptForPresetFile(kFileSave));
  if (!path.IsUsable())
    return;
  // The file's name becomes the preset's, which the documents hold as text.
  if (WithoutControlChars(path.name.Get()) != path.name.Get())
  {
    ShowFailure(mPlug, "saved", "its name holds a control character", "Save Preset");
    return;
  }
  WDL_String presetName(path.name);
  // Not under the plug-in mutex: the save copies the values under it and
  // writes after it.
  std::string why;
  if (!mPlug->SavePresetXMLFile(mPlug->GetPluginVendor(), mPlug->GetPluginName(), mPlug->GetPluginVersion(),
                                path.folder, path.name, mDotExtension, &presetName, false, false, WDL_String(),
                                &why))
    ShowFailure(mPlug, "saved", why, "Save Preset");
}

void IExtPresetMenuNew1::LoadPresetFromPrompt()
{
  const PresetPath path(PromptForPresetFile(kFileOpen));
  // The extension must match the preset extension in any case. A name without an extension never
  // matches, since mDotExtension holds at least ".".
  if (path.IsUsable() && ::strcasecmp(path.extension.Get(), mDotExtension.Get()) == 0)
    LoadPresetFile(path.folder, path.name, path.extension);
}

void IExtPresetMenuNew1::LoadUserPreset(const std::string& fileName)
{
  // The listed file itself, whatever follows the preset extension in its
  // name.
  mLastFile.Set(mFolder.Get());
  // mFolder is expected to end in "/", so the concatenation is a full path.
  mLastFile.Append(fileName.c_str());
  const PresetPath path(mLastFile.Get());
  if (path.IsUsable())
    LoadPresetFile(path.folder, path.name, path.extension);
}

void IExtPresetMenuNew1::LoadPresetFile(const WDL_String& folder, const WDL_String& name,
                                        const WDL_String& extension)
{
  // Read and checked whole before the plug-in mutex is taken, so a file that
  // does not load leaves the parameters and the presets as they are, and the
  // audio thread never waits for the disk.
  PresetXMLTree tree;
  const std::string path = std::string(folder.Get()) + name.Get() + extension.Get();
  std::string why;
  if (tree.Load(path, mPlug->GetPluginVendor().Get(), mPlug->GetPluginName().Get(), &why) != PresetXMLTree::kOk)
  {
    ShowFailure(mPlug, "loaded", why, "Load Preset");
    return;
  }
  const IPlugBase::SetUpLock setUp(*mPlug);
  // Slot 0 is restored first, so the file's subset lands over slot 0's values.
  mPlug->RestorePreset(0, true);
  WDL_String presetName;
  mPlug->ApplyPresetXMLTree(tree, &presetName, true, false, nullptr);
  mPlug->ModifyCurrentPreset(presetName.Get());
  // The name slot 0 has after ModifyCurrentPreset is put back after the current preset is
  // restored, as ApplyPresetZero does.
  const WDL_String slot0Name(mPlug->GetPresetName(0));
  mPlug->RestorePreset(mPlug->GetCurrentPresetIdx(), true);
  mPlug->SetPresetName(0, slot0Name.Get());
  mPlug->InformHostOfProgramChange();
}
