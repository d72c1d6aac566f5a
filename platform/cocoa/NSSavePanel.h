#pragma once

// The modal file panels. Headless: the next scripted answer
// (NubrikPanelScript) is what the user does; with none waiting, the key
// window's presenter (NubrikModalPresenters) asks the user, and without one
// the user cancels. A chosen path may be relative (to the panel's folder) or start
// with "~". A save panel limited to some types, without other types allowed,
// adds the first type to a name that has none of them; an open panel only
// lets an existing file of an allowed type (or a folder, when folders may be
// chosen) be chosen; anything else, a path that is not UTF-8 included,
// counts as a cancel.

#include "platform/cocoa/NSURL.h"
#include "platform/cocoa/NubrikPanelScript.h"

#include <memory>
#include <optional>
#include <vector>

typedef NSInteger NSModalResponse;
enum : NSModalResponse
{
  NSCancelButton = 0,
  NSOKButton = 1,
  NSFileHandlingPanelCancelButton = 0,
  NSFileHandlingPanelOKButton = 1,
};

class NSSavePanel
{
public:
  static std::shared_ptr<NSSavePanel> savePanel();
  NSSavePanel() = default;
  virtual ~NSSavePanel() = default;
  NSSavePanel(const NSSavePanel&) = delete;
  NSSavePanel& operator=(const NSSavePanel&) = delete;

  // Without "."; empty allows every type.
  const std::vector<NSString>& allowedFileTypes() const { return mAllowedTypes; }
  void setAllowedFileTypes(std::vector<NSString> types) { mAllowedTypes = std::move(types); }
  bool allowsOtherFileTypes() const { return mAllowsOtherTypes; }
  void setAllowsOtherFileTypes(bool allows) { mAllowsOtherTypes = allows; }

  // Shows the panel in the folder path with name as the suggested file name;
  // NSOKButton once a path is chosen, else NSCancelButton.
  NSModalResponse runModalForDirectory(const NSString& path, const NSString& name);
  // The chosen file after NSOKButton.
  std::optional<NSURL> URL() const;
  NSString filename() const { return mChosen; }

protected:
  // The path the answer chooses, or "" when the panel cannot take it.
  virtual NSString Choose(const NSString& path) const;
  bool HasAllowedType(const NSString& path) const;
  // What the record of a showing says of this panel.
  virtual void Describe(NubrikPanelShown* shown) const;

private:
  std::vector<NSString> mAllowedTypes;
  bool mAllowsOtherTypes = true;
  NSString mChosen;
};
