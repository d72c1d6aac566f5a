/*
 * A save panel that can be limited to files, directories or both, and chooses only files by
 * default. It overrides Choose to accept or refuse a path, and Describe to add these flags to the
 * record of a showing.
 */
#pragma once

#include "platform/cocoa/NSSavePanel.h"

class NSOpenPanel : public NSSavePanel
{
public:
  static std::shared_ptr<NSOpenPanel> openPanel();

  bool canChooseFiles() const { return mCanChooseFiles; }
  void setCanChooseFiles(bool can) { mCanChooseFiles = can; }
  bool canChooseDirectories() const { return mCanChooseDirectories; }
  // With both flags off, Choose refuses every path that exists.
  void setCanChooseDirectories(bool can) { mCanChooseDirectories = can; }
  // Recorded; this file system has no aliases to resolve.
  bool resolvesAliases() const { return mResolvesAliases; }
  void setResolvesAliases(bool resolves) { mResolvesAliases = resolves; }

protected:
  NSString Choose(const NSString& path) const override;
  void Describe(NubrikPanelShown* shown) const override;

private:
  bool mCanChooseFiles = true;
  bool mCanChooseDirectories = false;
  bool mResolvesAliases = true;
};
