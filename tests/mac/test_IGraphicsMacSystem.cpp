// The cursor, the user's folders, folder creation and the system version.
#include "MacTestKit.h"

#include "platform/cocoa/CGDisplay.h"
#include "platform/cocoa/NSCursor.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <sys/stat.h>

TEST_F(MacTest, HidingTheCursorTwiceRecordsItsPlaceOnceAndShowingPutsItBack)
{
  MakeEditor(10, 10);
  // The cursor starts at (300, 400). The first hide records that place, and a later show warps the
  // cursor back to it.
  ASSERT_EQ(CGWarpMouseCursorPosition(CGPointMake(300, 400)), kCGErrorSuccess);
  mGraphics->HideMouseCursor();
  EXPECT_FALSE(CGCursorIsVisible());
  // The drag moves the (hidden) cursor; a second hide must not take this place.
  CGWarpMouseCursorPosition(CGPointMake(500, 20));
  // A second hide while the cursor is already hidden leaves the recorded (300, 400) in place. So
  // the show below returns the cursor there, not to (500, 20).
  mGraphics->HideMouseCursor();
  mGraphics->ShowMouseCursor();
  EXPECT_TRUE(CGCursorIsVisible());
  EXPECT_EQ(NubrikCursorPosition().x, 300);
  EXPECT_EQ(NubrikCursorPosition().y, 400);

  // Shown already: nothing moves.
  CGWarpMouseCursorPosition(CGPointMake(7, 8));
  // A show with the cursor already visible must not warp it back to the recorded place, so x stays
  // at 7.
  mGraphics->ShowMouseCursor();
  EXPECT_EQ(NubrikCursorPosition().x, 7);
  EXPECT_TRUE(CGCursorIsVisible());
}

TEST_F(MacTest, CursorTypesApplyOnlyWhileAViewIsOpen)
{
  MakeEditor(10, 10);
  NSCursor::arrowCursor()->set();
  // No view is open yet, so type 1 is expected to leave the arrow cursor set.
  mGraphics->SetCursorType(1);
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
  Show();
  mGraphics->SetCursorType(1);
  const auto cross = NSCursor::currentCursor();
  ASSERT_NE(cross, NSCursor::arrowCursor());
  EXPECT_EQ(cross->hotSpot().x, 8);
  EXPECT_EQ(cross->hotSpot().y, 8);
  ASSERT_EQ(cross->image()->representations().size(), 1u);
  // With two samples per pixel, pixel (x, y) starts at byte (y * 16 + x) * 2 and holds grey then
  // alpha. The hot spot (8, 8) is therefore bytes 272 and 273, and byte 1 is the alpha of pixel
  // (0, 0).
  const NSBitmapImageRep& rep = *cross->image()->representations()[0];
  EXPECT_EQ(rep.pixelsWide(), 16);
  EXPECT_EQ(rep.samplesPerPixel(), 2);
  // The hot spot is black and opaque, the corner clear.
  EXPECT_EQ(rep.bitmapData()[(8 * 16 + 8) * 2], 0x00);
  EXPECT_EQ(rep.bitmapData()[(8 * 16 + 8) * 2 + 1], 0xFF);
  EXPECT_EQ(rep.bitmapData()[1], 0x00);
  // Type 5 is expected to leave the current cursor as it was.
  mGraphics->SetCursorType(5);
  EXPECT_EQ(NSCursor::currentCursor(), cross);
  mGraphics->SetCursorType(0);
  EXPECT_EQ(NSCursor::currentCursor(), NSCursor::arrowCursor());
  // Made once.
  mGraphics->SetCursorType(1);
  EXPECT_EQ(NSCursor::currentCursor(), cross);
}

TEST_F(MacTest, UserFoldersComeFromTheEnvironment)
{
  TempDir dir;
  // HOME decides the desktop folder and XDG_DATA_HOME the support folder; both point into the
  // temporary folder.
  ScopedEnv home("HOME", dir.Path().c_str());
  ScopedEnv data("XDG_DATA_HOME", (dir.Path() + "/data").c_str());
  MakeEditor(10, 10);
  WDL_String desktop, support, free;
  mGraphics->DesktopPath(&desktop);
  mGraphics->AppSupportPath(&support);
  GetAppSupportPath(&free);
  EXPECT_EQ(std::string(desktop.Get()), dir.Path() + "/Desktop");
  EXPECT_EQ(std::string(support.Get()), dir.Path() + "/data");
  EXPECT_EQ(std::string(free.Get()), dir.Path() + "/data");

  // With both variables unset, the member AppSupportPath keeps the string it was given, while the
  // free GetAppSupportPath empties it.
  ScopedEnv noData("XDG_DATA_HOME", nullptr);
  ScopedEnv noHome("HOME", nullptr);
  support.Set("kept");
  mGraphics->AppSupportPath(&support);
  EXPECT_STREQ(support.Get(), "kept");
  GetAppSupportPath(&free);
  EXPECT_EQ(free.GetLength(), 0);
}

TEST(MacFolders, MissingFoldersAreMadeUnderTheProcesssOwnMask)
{
  TempDir dir;
  // umask returns the previous mask. With 027 in force, a directory asked for with full
  // permissions comes out 0777 & ~027 = 0750.
  const mode_t old = ::umask(027);
  // Neither level exists yet, and the path ends in a slash; both a and a/b are expected to be
  // made.
  const WDL_String path((dir.Path() + "/a/b/").c_str());
  EXPECT_TRUE(CreateDirectoryIfMissing(&path));
  EXPECT_EQ(::umask(old), mode_t(027));  // the mask was never cleared
  struct stat st{};
  ASSERT_EQ(::stat((dir.Path() + "/a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, mode_t(0750));
  EXPECT_TRUE(CreateDirectoryIfMissing(&path));  // already there

  // A regular file in the way makes creating a child under it fail. A path without a leading slash
  // is refused as well.
  WriteFile(dir.Path() + "/file", "x");
  const WDL_String blocked((dir.Path() + "/file/sub").c_str());
  EXPECT_FALSE(CreateDirectoryIfMissing(&blocked));
  const WDL_String relative("relative/path");
  EXPECT_FALSE(CreateDirectoryIfMissing(&relative));
}

TEST(MacSystem, TheSystemVersionIsTenNine)
{
  EXPECT_EQ(GetUserOSVersion(), 0x1090);
}
