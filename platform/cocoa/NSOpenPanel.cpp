/*
 * Adds the open-panel choices to the save panel's record of a showing, and accepts a chosen path
 * by what it is on disk.
 */
#include "platform/cocoa/NSOpenPanel.h"

#include <sys/stat.h>

std::shared_ptr<NSOpenPanel> NSOpenPanel::openPanel() { return std::make_shared<NSOpenPanel>(); }

void NSOpenPanel::Describe(NubrikPanelShown* shown) const
{
  NSSavePanel::Describe(shown);
  shown->open = true;
  shown->canChooseFiles = mCanChooseFiles;
  shown->canChooseDirectories = mCanChooseDirectories;
  shown->resolvesAliases = mResolvesAliases;
}

NSString NSOpenPanel::Choose(const NSString& path) const
{
  struct stat st{};
  // A path that stat cannot read gives an empty string, the same result as a refused choice.
  if (::stat(path.UTF8String(), &st) != 0)
    return NSString();
  if (S_ISDIR(st.st_mode))
    return mCanChooseDirectories ? path : NSString();
  // A file must also pass HasAllowedType.
  return mCanChooseFiles && HasAllowedType(path) ? path : NSString();
}
