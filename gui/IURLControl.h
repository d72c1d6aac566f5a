#pragma once

#include "gui/IControl.h"

// An invisible area that opens a web address when clicked, or a backup
// address when the first cannot be opened.
class IURLControl : public IControl
{
public:
  static constexpr int kURLLen = 256;
  static constexpr int kErrorLen = 1024;

  // Each text is kept when given and not empty, cut to its buffer.
  IURLControl(IPlugBase* plug, const IRECT& rect, const char* url, const char* backupURL = nullptr,
              const char* errorMessage = nullptr);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  const char* GetURL() const { return mURL; }
  const char* GetBackupURL() const { return mBackupURL; }
  const char* GetErrorMessage() const { return mErrMsg; }

private:
  char mURL[kURLLen] = "";
  char mBackupURL[kURLLen] = "";
  char mErrMsg[kErrorLen] = "";
};
