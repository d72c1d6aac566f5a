// What a window says it drew since it was last asked (the areas a real window
// copies to the screen): exactly the device pixels its display passes
// changed, found by painting every pixel anew and comparing the backing
// store before and after.
#include "CocoaTestKit.h"

#include <cstdint>
#include <ostream>
#include <vector>

void PrintTo(const NubrikPixelRect& r, std::ostream* out)
{
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace
{
// Paints a picture over the whole window, in which every pixel changes with
// the picture's number: whatever the pass lets it reach changes.
class PictureView : public NSView
{
public:
  explicit PictureView(NSRect r) : NSView(r) {}

  void drawRect(NSRect) override
  {
    CGContextRef port = NSGraphicsContext::currentContext()->graphicsPort();
    const NSRect everywhere = convertRectFromView(window()->contentView()->bounds(), nullptr);
    const CGSize device = CGContextConvertSizeToDeviceSpace(port, everywhere.size);
    const int w = int(device.width), h = int(device.height);
    std::vector<std::uint8_t> bytes(std::size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
      {
        std::uint8_t* p = &bytes[std::size_t((y * w + x) * 4)];
        p[0] = std::uint8_t(x + 3 * picture);
        p[1] = std::uint8_t(y);
        p[2] = std::uint8_t(x * y + picture);
        p[3] = 0;
      }
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    CGImageRef image = CGImageCreate(std::size_t(w), std::size_t(h), 8, 32, std::size_t(w * 4), nullptr,
                                     kCGImageAlphaNoneSkipLast, provider, nullptr, false, 0);
    CGDataProviderRelease(provider);
    CGContextDrawImage(port, everywhere, image);
    CGImageRelease(image);
  }

  int picture = 0;
};

// Per pixel of the store: whether it differs between the two.
std::vector<bool> Changed(const NubrikFrame& before, const NubrikFrame& after)
{
  std::vector<bool> changed(std::size_t(after.width * after.height));
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      for (int c = 0; c < 4; ++c)
        if (before.Pixel(x, y)[c] != after.Pixel(x, y)[c])
          changed[std::size_t(y * after.width + x)] = true;
  return changed;
}

// Per pixel: whether a rectangle holds it; false too when one reaches past
// the store (which shows as a count of pixels outside).
std::vector<bool> Covered(const std::vector<NubrikPixelRect>& rects, int w, int h, int* outside)
{
  std::vector<bool> covered(std::size_t(w * h));
  *outside = 0;
  for (const NubrikPixelRect& r : rects)
    for (int y = r.y; y < r.Bottom(); ++y)
      for (int x = r.x; x < r.Right(); ++x)
      {
        if (x < 0 || y < 0 || x >= w || y >= h)
          ++*outside;
        else
          covered[std::size_t(y * w + x)] = true;
      }
  return covered;
}

class DrawnRects : public CocoaTest
{
protected:
  // A window of 37 x 23 points at scale, a picture view filling most of it
  // at a fractional place, displayed and its first areas taken.
  void Open(CGFloat scale)
  {
    NSScreen::mainScreen()->setBackingScaleFactor(scale);
    mWindow = MakeWindow(37, 23);
    mView = std::make_shared<PictureView>(NSMakeRect(2.5, 1.25, 31, 19.5));
    mWindow->contentView()->addSubview(mView);
    Run(0);
    mWindow->takeDrawnRects();
  }

  // Paints the next picture in areas, then compares what changed with what
  // the window lists.
  void ExpectListedAreChanged(const std::vector<NSRect>& areas, const std::string& what)
  {
    const NubrikFrame before = mWindow->backingStore();
    ++mView->picture;
    for (const NSRect& a : areas)
      mView->setNeedsDisplayInRect(a);
    Run(0);
    const NubrikFrame& after = mWindow->backingStore();
    const std::vector<NubrikPixelRect> listed = mWindow->takeDrawnRects();
    int outside = 0;
    const std::vector<bool> covered = Covered(listed, after.width, after.height, &outside);
    EXPECT_EQ(outside, 0) << what;
    const std::vector<bool> changed = Changed(before, after);
    int missed = 0, extra = 0;
    for (std::size_t i = 0; i < changed.size(); ++i)
    {
      missed += changed[i] && !covered[i];
      extra += covered[i] && !changed[i];
    }
    EXPECT_EQ(missed, 0) << what << ": changed pixels no rectangle lists";
    EXPECT_EQ(extra, 0) << what << ": listed pixels that did not change";
    EXPECT_TRUE(mWindow->takeDrawnRects().empty()) << what;
  }

  std::unique_ptr<NSWindow> mWindow;
  std::shared_ptr<PictureView> mView;
};

TEST_F(DrawnRects, ListExactlyThePixelsEachDisplayChangedAtBothScales)
{
  struct Case
  {
    const char* what;
    std::vector<NSRect> areas;  // in the view
  };
  const Case cases[] = {
      {"one fractional area", {NSMakeRect(3.3, 4.6, 10.2, 5.1)}},
      {"two apart", {NSMakeRect(0.2, 0.7, 4.4, 3.3), NSMakeRect(20.5, 12.25, 6.6, 6.1)}},
      {"two overlapping", {NSMakeRect(5, 5, 8, 8), NSMakeRect(9.5, 9.5, 8, 3)}},
      {"reaching past the view", {NSMakeRect(25.7, -3.2, 20, 9)}},
      {"too thin to hold a pixel centre", {NSMakeRect(10.1, 4.1, 0.3, 6)}},
      {"the whole view", {NSMakeRect(0, 0, 31, 19.5)}},
  };
  for (const CGFloat scale : {1.0, 2.0})
  {
    Open(scale);
    for (const Case& c : cases)
      ExpectListedAreChanged(c.areas, std::string(c.what) + " at scale " + std::to_string(int(scale)));
  }
}

TEST_F(DrawnRects, SeveralDisplaysAddUpUntilTaken)
{
  Open(1.0);
  const NubrikFrame before = mWindow->backingStore();
  ++mView->picture;
  mView->setNeedsDisplayInRect(NSMakeRect(1, 1, 3, 3));
  Run(0);
  mView->setNeedsDisplayInRect(NSMakeRect(20, 10, 4, 2));
  Run(0);
  const std::vector<NubrikPixelRect> listed = mWindow->takeDrawnRects();
  int outside = 0;
  EXPECT_EQ(Covered(listed, before.width, before.height, &outside), Changed(before, mWindow->backingStore()));
  EXPECT_EQ(listed.size(), 2u);
}

TEST_F(DrawnRects, ARectangleInsideOneListedIsLeftOut)
{
  Open(1.0);
  mView->setNeedsDisplayInRect(NSMakeRect(2, 2, 10, 10));
  Run(0);
  mView->setNeedsDisplayInRect(NSMakeRect(4, 4, 3, 3));
  Run(0);
  // The view's origin (2.5, 1.25) puts view x 2 to 12 at device x 4.5 to
  // 14.5 and view y 2 to 12 at device rows 23 - 13.25 = 9.75 to 19.75: the
  // pixels whose centres lie there are columns 4 to 13, rows 10 to 19.
  EXPECT_EQ(mWindow->takeDrawnRects(), (std::vector<NubrikPixelRect>{{4, 10, 10, 10}}));
}

TEST_F(DrawnRects, PastTheLimitTheListIsTheBoundingBox)
{
  Open(1.0);
  // One-point areas in rows 0, 3 and 6 of the view, one display each, none
  // inside another. View (x, y) holds the centre of device pixel
  // (x + 2, 21 - y).
  const int n = int(NSWindow::kMaxDrawnRects) + 5;
  for (int i = 0; i < n; ++i)
  {
    mView->setNeedsDisplayInRect(NSMakeRect(i % 31, 3 * (i / 31), 1, 1));
    Run(0);
  }
  // Columns 2 to 32, rows 15 to 21.
  EXPECT_EQ(mWindow->takeDrawnRects(), (std::vector<NubrikPixelRect>{{2, 15, 31, 7}}));
}

TEST_F(DrawnRects, ANewStoreIsOneRectangleOverAllOfIt)
{
  Open(1.0);
  mView->setNeedsDisplayInRect(NSMakeRect(1, 1, 3, 3));
  Run(0);
  mWindow->setContentSize(NSMakeSize(50, 40));
  Run(0);
  EXPECT_EQ(mWindow->takeDrawnRects(), (std::vector<NubrikPixelRect>{{0, 0, 50, 40}}));

  // A new scale makes a new store too.
  NSScreen::mainScreen()->setBackingScaleFactor(2.0);
  mWindow->displayIfNeeded();
  EXPECT_EQ(mWindow->takeDrawnRects(), (std::vector<NubrikPixelRect>{{0, 0, 100, 80}}));
}
}  // namespace
