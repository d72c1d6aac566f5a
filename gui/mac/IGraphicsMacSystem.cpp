// Paths of the bundle and the user, the mouse cursor, the system version.
#include "gui/mac/IGraphicsMac.h"

#include "gui/mac/ToNSString.h"
#include "platform/audiounit/Gestalt.h"
#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSBundle.h"
#include "platform/cocoa/NSCursor.h"
#include "platform/cocoa/NSEvent.h"
#include "platform/cocoa/NSPaths.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

namespace
{
// Cursor kinds SetCursorType knows; any other value leaves the cursor as it is.
enum ECursorType
{
  kCursorArrow = 0,
  kCursorCross = 1
};

// The cross cursor, 16 x 16: ' ' clear, '#' black, '.' white. As bytes,
// each pixel's high nibble is its grey level and its low nibble its alpha.
constexpr int kCursorSize = 16;
constexpr const char* kCrossPicture[kCursorSize] = {
    "                ", "       .#.      ", "       .#.      ", "       .#.      ",
    "       .#.      ", "       .#.      ", "       .#.      ", " ...... # ......",
    " ###### # ######", " ...... # ......", "       .#.      ", "       .#.      ",
    "       .#.      ", "       .#.      ", "       .#.      ", "                ",
};

// Packs grey level and alpha as nibbles: '#' is grey 0 alpha 15, opaque black; '.' is grey 15
// alpha 15, opaque white; anything else is fully clear.
unsigned char CursorByte(char c)
{
  switch (c)
  {
    case '#': return 0x0F;
    case '.': return 0xFF;
    default: return 0x00;
  }
}

std::shared_ptr<NSCursor> MakeCrossCursor()
{
  auto rep = std::make_shared<NSBitmapImageRep>(kCursorSize, kCursorSize, 2, true, NSCalibratedWhiteColorSpace);
  std::uint8_t* out = rep->bitmapData();
  for (int y = 0; y < kCursorSize; ++y)
    for (int x = 0; x < kCursorSize; ++x)
    {
      const unsigned char b = CursorByte(kCrossPicture[y][x]);
      *out++ = std::uint8_t((b >> 4) * 0x11);
      *out++ = std::uint8_t((b & 0x0F) * 0x11);
    }
  auto image = std::make_shared<NSImage>(NSMakeSize(kCursorSize, kCursorSize));
  image->addRepresentation(rep);
  // The hot spot at (8, 8) lies on row 8 and column 8, where the picture's two bars cross.
  return std::make_shared<NSCursor>(image, NSMakePoint(kCursorSize / 2, kCursorSize / 2));
}

bool IsDirectory(const std::string& path)
{
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

// ---- Paths ----

void IGraphicsMac::HostPath(WDL_String* path)
{
  // A null path or a bundle that is not found leaves path unchanged.
  const auto bundle = NSBundle::bundleWithIdentifier(ToNSString(mBundleID.Get()));
  if (path && bundle)
    path->Set(bundle->executablePath().UTF8String());
}

void IGraphicsMac::PluginPath(WDL_String* path)
{
  const auto bundle = NSBundle::bundleWithIdentifier(ToNSString(mBundleID.Get()));
  if (!path || !bundle)
    return;
  // The folder holding the bundle, with a trailing slash.
  path->Set(bundle->bundlePath().stringByDeletingLastPathComponent().UTF8String());
  path->Append("/");
}

void IGraphicsMac::DesktopPath(WDL_String* path)
{
  const std::vector<NSString> found = NSSearchPathForDirectoriesInDomains(NSDesktopDirectory, NSUserDomainMask, true);
  if (path && !found.empty())
    path->Set(found.front().UTF8String());
}

void IGraphicsMac::AppSupportPath(WDL_String* path)
{
  // Goes through a local string so that path stays unchanged when no folder is found.
  WDL_String found;
  GetAppSupportPath(&found);
  if (path && found.GetLength() > 0)
    path->Set(found.Get());
}

void GetAppSupportPath(WDL_String* path)
{
  if (path)
    NSApplicationSupportFolder(path);
}

bool CreateDirectoryIfMissing(const WDL_String* path)
{
  // Only absolute paths are accepted; trailing slashes are trimmed, but "/" itself is kept.
  if (!path || path->Get()[0] != '/')
    return false;
  std::string p = path->Get();
  while (p.size() > 1 && p.back() == '/')
    p.pop_back();
  if (IsDirectory(p))
    return true;
  // Each missing level in turn; another process may make one at the same
  // time. The mask stays the process's: clearing it would race every other
  // thread's files.
  for (size_t pos = 1; pos <= p.size(); ++pos)
  {
    // Each '/' and the end mark a level: "/a/b" makes "/a" and then "/a/b".
    if (pos != p.size() && p[pos] != '/')
      continue;
    const std::string level = p.substr(0, pos);
    // EEXIST counts as success, so a level that already exists or appears meanwhile does not stop
    // the walk.
    if (::mkdir(level.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
  }
  // Checked again because EEXIST also comes back for an existing file that is not a directory.
  return IsDirectory(p);
}

int GetUserOSVersion()
{
  SInt32 version = 0;
  // 0 when the call fails, which DrawScreen treats as an unknown version.
  return Gestalt(gestaltSystemVersion, &version) == noErr ? int(version) : 0;
}

// ---- The cursor ----

void IGraphicsMac::SetCursorType(int type)
{
  if (!WindowIsOpen())
    return;
  if (type == kCursorArrow)
    NSCursor::arrowCursor()->set();
  else if (type == kCursorCross)
  {
    // Built on the first cross request and kept for the life of the process.
    static const std::shared_ptr<NSCursor> cross = MakeCrossCursor();
    cross->set();
  }
}

void IGraphicsMac::HideMouseCursor()
{
  if (mCursorHidden)
    return;
  if (CGDisplayHideCursor(CGMainDisplayID()) == kCGErrorSuccess)
    mCursorHidden = true;
  // Saved even if hiding failed; y is flipped to count from the top of the main display, so y 100
  // on a display 900 pixels high becomes 800.
  const NSPoint at = NSEvent::mouseLocation();
  mHiddenCursorX = int(at.x);
  mHiddenCursorY = int(CGFloat(CGDisplayPixelsHigh(CGMainDisplayID())) - at.y);
}

void IGraphicsMac::ShowMouseCursor()
{
  if (!mCursorHidden)
    return;
  CGDisplayMoveCursorToPoint(CGMainDisplayID(), CGPointMake(mHiddenCursorX, mHiddenCursorY));
  // The flag stays set when showing fails, so a later call tries again.
  if (CGDisplayShowCursor(CGMainDisplayID()) == kCGErrorSuccess)
    mCursorHidden = false;
}
