// Presenting the frame buffer in the view, read back from the window's
// backing store, and the bundle's images.
#include "MacTestKit.h"

#include "platform/audiounit/NubrikPlatform.h"
#include "platform/cocoa/CGContext.h"
#include "platform/cocoa/NSGraphicsContext.h"
#include "platform/imaging/LICE_PNG.h"
#include "tests/support/PixelBitmap.h"
#include "tests/support/TempDir.h"

#include <fstream>

namespace
{
// Gives each small frame-buffer pixel its own colour; for example (1, 2) gives (50, 140, 250 - 7 -
// 22 = 221), and the largest sizes used here stay within a byte.
std::array<std::uint8_t, 3> Colour(int x, int y)
{
  return {std::uint8_t(20 + 30 * x), std::uint8_t(40 + 50 * y), std::uint8_t(250 - 7 * x - 11 * y)};
}

// Paints Colour(x, y) into every pixel of the frame buffer, with an alpha
// byte the display must skip.
class PatternControl : public IControl
{
public:
  PatternControl(IPlugBase* plug, const IRECT& r) : IControl(plug, r) {}
  // Ignores its own rectangle and fills the whole frame buffer; the expectations compare against
  // Opaque colours, so the 0x5A alpha must not reach the screen.
  bool Draw(IGraphics* g) override
  {
    LICE_IBitmap* fb = g->GetDrawBitmap();
    for (int y = 0; y < fb->getHeight(); ++y)
      for (int x = 0; x < fb->getWidth(); ++x)
      {
        const auto c = Colour(x, y);
        SetPixelOf(*fb, x, y, LICE_RGBA(c[0], c[1], c[2], 0x5A));
      }
    return true;
  }
};

using Presenting = MacTest;
}  // namespace

// Backing scale factor of the screen, and editor size in points.
struct ScaleCase
{
  CGFloat scale;
  int w, h;
};

class PresentingAtScale : public MacTest, public ::testing::WithParamInterface<ScaleCase>
{
};

// Each frame-buffer pixel must appear as a k x k block of device pixels: at scale 2, shot pixel
// (5, 3) must be Colour(2, 1).
TEST_P(PresentingAtScale, TheCapturedViewIsTheFrameBufferEachPixelABlockOfTheScale)
{
  const ScaleCase c = GetParam();
  // Set before MakeEditor so the editor and view are built at this scale.
  NSScreen::mainScreen()->setBackingScaleFactor(c.scale);
  MakeEditor(c.w, c.h);
  Attach<PatternControl>(IRECT(0, 0, c.w, c.h));
  IGraphicsCocoa_vNubrik_au* view = Show();
  const NubrikFrame shot = NubrikCaptureView(view);
  // Exact only for the whole scales 1.0 and 2.0 used here.
  const int k = int(c.scale);
  // The captured image is in device pixels, so it is k times the editor's point size in each
  // direction.
  ASSERT_EQ(shot.width, c.w * k);
  ASSERT_EQ(shot.height, c.h * k);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      EXPECT_EQ(PixelAt(shot, x, y), Opaque(Colour(x / k, y / k))) << x << "," << y;
}

// Three wide at scale 2: the doubled rows are (2 x 3 + 3) & ~3 = 8 pixels
// long, two of them padding.
INSTANTIATE_TEST_SUITE_P(Screens, PresentingAtScale, ::testing::Values(ScaleCase{1.0, 5, 3}, ScaleCase{2.0, 3, 2}),
                         [](const auto& info) { return info.param.scale == 1.0 ? "One" : "Two"; });

TEST_F(Presenting, OnlyTheInvalidatedAreaChangesOnScreen)
{
  MakeEditor(40, 30);
  auto* back = Attach<FillControl>(IRECT(0, 0, 40, 30), std::array<std::uint8_t, 3>{10, 10, 10});
  auto* box = Attach<FillControl>(IRECT(10, 10, 20, 15), std::array<std::uint8_t, 3>{100, 0, 0});
  IGraphicsCocoa_vNubrik_au* view = Show();
  EXPECT_EQ(PixelAt(NubrikCaptureView(view), 12, 12), Opaque({100, 0, 0}));

  // The box turns green while the background's frame buffer turns white
  // without being marked: only the box's area (one pixel wider and taller)
  // is presented again.
  back->mRGB = {255, 255, 255};
  box->SetColour({0, 200, 0});
  // Runs one frame, so the pending dirty area is drawn and presented.
  Frames(1);
  const NubrikFrame shot = NubrikCaptureView(view);
  EXPECT_EQ(PixelAt(shot, 12, 12), Opaque({0, 200, 0}));
  // (20, 15) is one past the box's far edges, inside the redrawn area, so the background's new
  // white shows there.
  EXPECT_EQ(PixelAt(shot, 20, 15), Opaque({255, 255, 255}));  // the extra column and row
  EXPECT_EQ(PixelAt(shot, 21, 12), Opaque({10, 10, 10}));
  EXPECT_EQ(PixelAt(shot, 12, 16), Opaque({10, 10, 10}));
  EXPECT_EQ(PixelAt(shot, 9, 12), Opaque({10, 10, 10}));
}

class PresentingApart : public MacTest, public ::testing::WithParamInterface<CGFloat>
{
};

TEST_P(PresentingApart, DirtyControlsApartAreDrawnAndPresentedAloneAndNothingBetweenThem)
{
  const int k = int(GetParam());
  NSScreen::mainScreen()->setBackingScaleFactor(GetParam());
  MakeEditor(60, 20);
  auto* back = Attach<FillControl>(IRECT(0, 0, 60, 20), std::array<std::uint8_t, 3>{10, 10, 10});
  auto* left = Attach<FillControl>(IRECT(2, 2, 8, 8), std::array<std::uint8_t, 3>{100, 0, 0});
  auto* middle = Attach<FillControl>(IRECT(25, 2, 35, 8), std::array<std::uint8_t, 3>{0, 0, 100});
  auto* right = Attach<FillControl>(IRECT(50, 10, 58, 18), std::array<std::uint8_t, 3>{100, 0, 0});
  IGraphicsCocoa_vNubrik_au* view = Show();
  // Recorded after the first draw, so any extra draw of the middle box would show up below.
  const int middleDraws = middle->mDraws;

  // The background and the middle box change without asking to be drawn;
  // only the two boxes ask.
  back->mRGB = {255, 255, 255};
  middle->mRGB = {0, 255, 255};
  left->SetColour({0, 200, 0});
  right->SetColour({0, 0, 200});
  Frames(1);
  // The middle box was changed but never marked, so it is not drawn again.
  EXPECT_EQ(middle->mDraws, middleDraws);
  const NubrikFrame shot = NubrikCaptureView(view);
  ASSERT_EQ(shot.width, 60 * k);
  // Samples the last device pixel of each block; with k = 2, point (4, 4) reads device (9, 9).
  const auto at = [&](int x, int y) { return PixelAt(shot, x * k + k - 1, y * k + k - 1); };
  EXPECT_EQ(at(4, 4), Opaque({0, 200, 0}));
  EXPECT_EQ(at(8, 8), Opaque({255, 255, 255}));  // the view's extra column and row
  EXPECT_EQ(at(54, 14), Opaque({0, 0, 200}));
  // Still the old blue: the two dirty areas are not merged into one rectangle that would cover the
  // middle.
  EXPECT_EQ(at(30, 4), Opaque({0, 0, 100}));  // neither drawn nor presented
  // The gaps on either side of the middle also keep the old background, for the same reason.
  EXPECT_EQ(at(15, 4), Opaque({10, 10, 10}));
  EXPECT_EQ(at(45, 14), Opaque({10, 10, 10}));
}

INSTANTIATE_TEST_SUITE_P(Screens, PresentingApart, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? "One" : "Two"; });

TEST_F(Presenting, NothingIsPresentedWithoutAViewOrOutsideItsDrawing)
{
  MakeEditor(10, 10);
  const IRECT all(0, 0, 10, 10);
  // With no view yet, there is nothing to present into.
  EXPECT_FALSE(mGraphics->DrawScreen(&all));
  Show();
  // After Show, no graphics context is current outside the view's drawing, so DrawScreen still
  // returns false.
  EXPECT_EQ(NSGraphicsContext::currentContext(), nullptr);
  EXPECT_FALSE(mGraphics->DrawScreen(&all));
}

namespace
{
// A bundle folder with an executable and the PNG resource "knob" (2 x 3).
class TestBundle
{
public:
  // Members are initialised in declaration order, so mDir already exists when the body builds
  // mFolder from its path; registering last links the identifier to a complete folder.
  explicit TestBundle(const char* identifier) : mID(identifier)
  {
    mFolder = mDir.Path() + "/Knobs.component";
    std::filesystem::create_directories(mFolder + "/Resources");
    WriteFile(mFolder + "/BundleIdentifier", mID + "\n");
    WriteFile(mFolder + "/Knobs.so", "");
    LICE_MemBitmap knob = FilledBitmap(2, 3, LICE_RGBA(1, 2, 3, 255));
    LICE_WritePNG((mFolder + "/Resources/knob.png").c_str(), &knob);
    WriteFile(mFolder + "/Resources/broken.png", "not a png");
    NubrikBundleRegister(mID.c_str(), mFolder.c_str());
  }

  const std::string& Folder() const { return mFolder; }
  // The temporary folder that holds the bundle folder.
  const std::string& Parent() const { return mDir.Path(); }

private:
  TempDir mDir;
  std::string mID;
  std::string mFolder;
};
}  // namespace

TEST_F(MacTest, ImagesComeFromTheBundlesResourcesByBaseNameOfTypePng)
{
  TestBundle bundle("com.nubrik.test.knobs");
  MakeEditor(10, 10);
  mGraphics->mBundleID.Set("com.nubrik.test.knobs");

  // Only the base name after the last slash is looked up, and the png extension is matched without
  // regard to case.
  for (const char* name : {"resources/img/knob.png", "knob.PNG", "a.b/knob.Png"})
  {
    const std::unique_ptr<LICE_IBitmap> bm = mGraphics->LoadPNGResourceFromBundle(name);
    ASSERT_NE(bm, nullptr) << name;
    EXPECT_EQ(bm->getWidth(), 2);
    EXPECT_EQ(bm->getHeight(), 3);
    EXPECT_EQ(PixelOf(*bm, 1, 2), LICE_RGBA(1, 2, 3, 255));
  }
  // Each of these fails: no extension, another type, png not last, an absent file, bytes that do
  // not decode, and an empty name.
  for (const char* name : {"knob", "knob.jpg", "knob.png.txt", "missing.png", "broken.png", ""})
    EXPECT_EQ(mGraphics->LoadPNGResourceFromBundle(name), nullptr) << name;

  // The numeric id is ignored for the lookup here; the image is found by the path's base name and
  // owned by the caller.
  const std::unique_ptr<LICE_IBitmap> owned(mGraphics->OSLoadBitmap(7, "img/knob.png"));
  EXPECT_NE(owned, nullptr);
  mGraphics->mBundleID.Set("com.nubrik.test.none");
  // Under an identifier with no registered bundle, even a name that exists loads nothing.
  EXPECT_EQ(mGraphics->LoadPNGResourceFromBundle("knob.png"), nullptr);
}

TEST_F(MacTest, BundlePathsComeFromTheBundleAndStayUnchangedWithoutIt)
{
  TestBundle bundle("com.nubrik.test.paths");
  MakeEditor(10, 10);
  mGraphics->mBundleID.Set("com.nubrik.test.paths");
  WDL_String host, plugin;
  mGraphics->HostPath(&host);
  mGraphics->PluginPath(&plugin);
  // HostPath gives the bundle's executable; PluginPath gives the folder containing the bundle,
  // with a trailing slash.
  EXPECT_EQ(std::string(host.Get()), bundle.Folder() + "/Knobs.so");
  EXPECT_EQ(std::string(plugin.Get()), bundle.Parent() + "/");

  mGraphics->mBundleID.Set("com.nubrik.test.unknown");
  // Preset values: with an unknown identifier, both calls must leave the strings as they are.
  host.Set("kept");
  plugin.Set("kept");
  mGraphics->HostPath(&host);
  mGraphics->PluginPath(&plugin);
  EXPECT_STREQ(host.Get(), "kept");
  EXPECT_STREQ(plugin.Get(), "kept");
}
