/*
 * A clickable area that draws nothing; it tries its address and falls back to the backup address
 * when opening fails.
 */
#include "gui/IURLControl.h"

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <cstring>

namespace
{
template <size_t N>
void CopyText(char (&dest)[N], const char* src)
{
  // A null or empty source leaves the buffer as it was initialised.
  if (!src || !*src)
    return;
  std::strncpy(dest, src, N - 1);
  dest[N - 1] = '\0';
}
}  // namespace

IURLControl::IURLControl(IPlugBase* plug, const IRECT& rect, const char* url, const char* backupURL,
                         const char* errorMessage)
  : IControl(plug, rect)
{
  CopyText(mURL, url);
  CopyText(mBackupURL, backupURL);
  CopyText(mErrMsg, errorMessage);
}

void IURLControl::OnMouseDown(int, int, IMouseMod*)
{
  IGraphics* graphics = mPlug ? mPlug->GetGUI() : nullptr;
  // With no GUI or no address, the click does nothing.
  if (!graphics || !*mURL)
    return;
  if (!graphics->OpenURL(mURL) && *mBackupURL)
    graphics->OpenURL(mBackupURL);
}

bool IURLControl::Draw(IGraphics*)
{
  return true;
}
