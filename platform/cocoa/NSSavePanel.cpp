/*
 * Implements the modal save panel. runModalForDirectory describes the showing, takes a scripted
 * answer if one is waiting or else asks the key window's presenter, then records what happened.
 * Choose and Describe are virtual, so a subclass can change which paths are accepted and how a
 * showing is described. mChosen is reset at each run and holds the result that URL and filename
 * report.
 */
#include "platform/cocoa/NSSavePanel.h"

#include "platform/cocoa/NubrikCocoaShared.h"
#include "platform/cocoa/NubrikModalPresenter.h"
#include "platform/cocoa/NubrikModalPresenters.h"
#include "platform/cocoa/NubrikPanelScript.h"

NubrikPanelScriptType& NubrikPanelScript() { return NubrikCocoaShared<NubrikPanelScriptType>("NubrikPanelScript"); }

namespace
{
// The platform's file names are Unicode: bytes that are not UTF-8 name no
// file a panel can show.
bool IsUnicode(const NSString& path)
{
  const std::u16string units = path.characters();
  // The path makes a round trip through UTF-16: invalid bytes decode to U+FFFD, so the rebuilt
  // string no longer equals path.
  return NSString::stringWithCharacters(reinterpret_cast<const unichar*>(units.data()), units.size()) == path;
}
}  // namespace

std::shared_ptr<NSSavePanel> NSSavePanel::savePanel() { return std::make_shared<NSSavePanel>(); }

bool NSSavePanel::HasAllowedType(const NSString& path) const
{
  if (mAllowedTypes.empty())
    return true;
  const NSString ext = path.pathExtension();
  for (const NSString& type : mAllowedTypes)
    if (ext.caseInsensitiveCompare(type) == NSOrderedSame)
      return true;
  return false;
}

NSString NSSavePanel::Choose(const NSString& path) const
{
  // A path ending in "/" names no file and is refused. An empty path stops at the first test, so
  // back() is never reached on an empty string.
  if (path.lastPathComponent().length() == 0 || path.utf8().back() == '/')
    return NSString();
  // Example: with types {"wav"}, "take" becomes "take.wav", while "TAKE.WAV" is kept because the
  // type match ignores case.
  if (!mAllowsOtherTypes && !HasAllowedType(path))
    return path.stringByAppendingString(".").stringByAppendingString(mAllowedTypes.front());
  return path;
}

NSModalResponse NSSavePanel::runModalForDirectory(const NSString& path, const NSString& name)
{
  mChosen = NSString();
  NubrikPanelShown shown{};
  shown.directory = path;
  shown.name = name;
  shown.matched = true;
  Describe(&shown);
  NubrikPanelAnswer answer;
  shown.scripted = NubrikPanelScript().Take(&answer);
  NSInteger windowNumber = 0;
  NubrikModalPresenter* presenter =
      shown.scripted ? nullptr : NubrikModalPresenters::Shared().ForKeyWindow(&windowNumber);
  if (presenter)
    answer = shown.open ? presenter->RunOpenPanel(windowNumber, shown) : presenter->RunSavePanel(windowNumber, shown);
  if (shown.scripted || presenter)
  {
    if (answer.ok && IsUnicode(answer.path))
    {
      NSString chosen = answer.path.stringByExpandingTildeInPath();
      // A relative answer is placed inside the panel's folder: folder "~/x" and answer "a.wav"
      // give "$HOME/x/a.wav".
      if (!chosen.hasPrefix("/"))
        chosen = path.stringByExpandingTildeInPath().stringByAppendingPathComponent(chosen);
      mChosen = Choose(chosen);
    }
    // matched turns false only when the user said OK but Choose refused the path. With no script
    // and no presenter it stays true, and the result is a cancel.
    shown.matched = !answer.ok || mChosen.length() > 0;
  }
  shown.chosen = mChosen;
  NubrikPanelScript().Record(shown);
  return mChosen.length() > 0 ? NSOKButton : NSCancelButton;
}

void NSSavePanel::Describe(NubrikPanelShown* shown) const
{
  shown->open = false;
  shown->allowedTypes = mAllowedTypes;
  shown->allowsOtherTypes = mAllowsOtherTypes;
  shown->canChooseFiles = true;
}

std::optional<NSURL> NSSavePanel::URL() const
{
  return mChosen.length() > 0 ? NSURL::fileURLWithPath(mChosen) : std::nullopt;
}
