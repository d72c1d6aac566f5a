#include "CocoaTestKit.h"

#include "platform/cocoa/NubrikCapture.h"

#include <array>
#include <cstdint>

namespace
{
// A frame of W x H pixels, each 4 bytes in memory A, R, G, B, rows
// rowPixels apart: the layout the editor presents.
struct Frame
{
  int w, h, rowPixels;
  std::vector<std::uint8_t> bytes;

  Frame(int width, int height, int span) : w(width), h(height), rowPixels(span), bytes(size_t(span * height * 4), 0) {}

  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
  {
    std::uint8_t* p = &bytes[size_t((y * rowPixels + x) * 4)];
    p[0] = 0x5A;  // alpha: must be skipped
    p[1] = r;
    p[2] = g;
    p[3] = b;
  }

  // Every pixel in Colour(x, y, salt).
  void Paint(int salt);
};

std::array<std::uint8_t, 3> Colour(int x, int y, int salt)
{
  return {std::uint8_t(10 + 40 * x + salt), std::uint8_t(100 + 50 * y), std::uint8_t(200 - 30 * x - salt)};
}

void Frame::Paint(int salt)
{
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
    {
      const auto c = Colour(x, y, salt);
      Set(x, y, c[0], c[1], c[2]);
    }
}

// Draws its frame over its whole bounds, as the editor presents its frame buffer.
class FrameView : public NSView
{
public:
  FrameView(NSRect r, Frame* frame) : NSView(r), mFrame(frame) {}
  void drawRect(NSRect) override
  {
    CGContextRef port = NSGraphicsContext::currentContext()->graphicsPort();
    deviceSize = CGContextConvertSizeToDeviceSpace(port, CGSizeMake(1, 1));
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, mFrame->bytes.data(), mFrame->bytes.size(),
                                                              nullptr);
    CGImageRef image = CGImageCreate(size_t(mFrame->w), size_t(mFrame->h), 8, 32, size_t(mFrame->rowPixels * 4), space,
                                     kCGImageAlphaNoneSkipFirst, provider, nullptr, false, kCGRenderingIntentDefault);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(space);
    ASSERT_NE(image, nullptr);
    CGContextDrawImage(port, bounds(), image);
    CGImageRelease(image);
  }
  CGSize deviceSize{};

private:
  Frame* mFrame;
};

// A view presenting frame at r in window, displayed once.
std::shared_ptr<FrameView> Present(NSWindow* window, NSRect r, Frame* frame)
{
  auto view = std::make_shared<FrameView>(r, frame);
  window->contentView()->addSubview(view);
  NSRunLoop::mainRunLoop()->runUntilDate(NSDate::date());
  return view;
}

void ExpectPixel(const NubrikFrame& f, int x, int y, const std::array<std::uint8_t, 3>& rgb)
{
  const std::uint8_t* p = f.Pixel(x, y);
  ASSERT_NE(p, nullptr) << x << "," << y;
  EXPECT_EQ(p[0], rgb[0]) << x << "," << y;
  EXPECT_EQ(p[1], rgb[1]) << x << "," << y;
  EXPECT_EQ(p[2], rgb[2]) << x << "," << y;
  EXPECT_EQ(p[3], 255) << x << "," << y;
}

// The whole shot is w x h pixels, each as expected(x, y) says.
template <class Expected>
void ExpectShot(const NubrikFrame& shot, int w, int h, Expected expected)
{
  ASSERT_EQ(shot.width, w);
  ASSERT_EQ(shot.height, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ExpectPixel(shot, x, y, expected(x, y));
}
}  // namespace

using Backing = CocoaTest;

TEST_F(Backing, AtScaleOneTheCapturedViewIsTheFrameSkippingTheFirstByte)
{
  Frame frame(3, 2, 4);  // a padded row
  frame.Paint(0);
  auto window = MakeWindow(10, 8);
  auto view = Present(window.get(), NSMakeRect(4, 5, 3, 2), &frame);
  EXPECT_DOUBLE_EQ(view->deviceSize.width, 1.0);
  ExpectShot(NubrikCaptureView(view.get()), 3, 2, [](int x, int y) { return Colour(x, y, 0); });

  // Around the view nothing was drawn. The view's top left sits at device
  // column 4, row 8 - 5 - 2 = 1 of the window.
  const NubrikFrame whole = NubrikCaptureView(window->contentView());
  ASSERT_EQ(whole.width, 10);
  EXPECT_EQ(whole.Pixel(3, 1)[3], 0);
  EXPECT_EQ(whole.Pixel(4, 0)[3], 0);
  ExpectPixel(whole, 4, 1, Colour(0, 0, 0));
  ExpectPixel(whole, 6, 2, Colour(2, 1, 0));
}

TEST_F(Backing, AtScaleTwoEveryFramePixelShowsAsATwoByTwoBlock)
{
  NSScreen::mainScreen()->setBackingScaleFactor(2.0);
  Frame frame(3, 2, 3);
  frame.Paint(7);
  auto window = MakeWindow(3, 2);
  auto view = Present(window.get(), NSMakeRect(0, 0, 3, 2), &frame);
  EXPECT_DOUBLE_EQ(view->deviceSize.width, 2.0);
  ExpectShot(NubrikCaptureView(view.get()), 6, 4, [](int x, int y) { return Colour(x / 2, y / 2, 7); });
}

TEST_F(Backing, AnImageTwiceTheViewsSizeFillsTheDevicePixelsOneToOneAtScaleTwo)
{
  NSScreen::mainScreen()->setBackingScaleFactor(2.0);
  // 6 x 4 pixels in rows of 8 (the row of a doubled 3-wide frame is (2 x 3 + 3) & ~3).
  Frame doubled(6, 4, 8);
  doubled.Paint(3);
  auto window = MakeWindow(3, 2);
  auto view = Present(window.get(), NSMakeRect(0, 0, 3, 2), &doubled);
  ExpectShot(NubrikCaptureView(view.get()), 6, 4, [](int x, int y) { return Colour(x, y, 3); });
}

TEST_F(Backing, OnlyTheInvalidatedAreaIsPresentedAgain)
{
  Frame frame(4, 4, 4);
  frame.Paint(0);
  auto window = MakeWindow(4, 4);
  auto view = Present(window.get(), NSMakeRect(0, 0, 4, 4), &frame);
  frame.Paint(5);
  // Columns 1 and 2 of the two bottom rows (view y 0 to 2).
  view->setNeedsDisplayInRect(NSMakeRect(1, 0, 2, 2));
  Run(0);
  ExpectShot(NubrikCaptureView(view.get()), 4, 4,
             [](int x, int y) { return Colour(x, y, (x == 1 || x == 2) && y >= 2 ? 5 : 0); });

  // Two areas apart, each presented alone: column 0 of the bottom row and
  // column 3 of the top row, nothing between them.
  frame.Paint(9);
  view->setNeedsDisplayInRect(NSMakeRect(0, 0, 1, 1));
  view->setNeedsDisplayInRect(NSMakeRect(3, 3, 1, 1));
  Run(0);
  ExpectShot(NubrikCaptureView(view.get()), 4, 4, [](int x, int y) {
    if ((x == 0 && y == 3) || (x == 3 && y == 0))
      return Colour(x, y, 9);
    return Colour(x, y, (x == 1 || x == 2) && y >= 2 ? 5 : 0);
  });
}

TEST_F(Backing, AnImageSkippingItsLastByteShowsTheFirstThreeAsRedGreenBlue)
{
  // Rows of 5 pixels, wider than one four-pixel step, bytes R, G, B, skip.
  constexpr int w = 5, h = 2;
  std::vector<std::uint8_t> bytes(size_t(w * h * 4));
  for (int i = 0; i < w * h; ++i)
  {
    bytes[size_t(4 * i)] = std::uint8_t(3 * i);
    bytes[size_t(4 * i + 1)] = std::uint8_t(100 + i);
    bytes[size_t(4 * i + 2)] = std::uint8_t(250 - i);
    bytes[size_t(4 * i + 3)] = 0x11;
  }
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
  CGImageRef image =
      CGImageCreate(w, h, 8, 32, w * 4, nullptr, kCGImageAlphaNoneSkipLast, provider, nullptr, false, 0);
  CGDataProviderRelease(provider);
  ASSERT_NE(image, nullptr);
  NubrikFrame store;
  store.Reset(w, h);
  const CGRect all = CGRectMake(0, 0, w, h);
  CGContextRef port = NubrikCGContextCreateClipped(&store, 1.0, h, CGPointMake(0, 0), &all, 1);
  CGContextDrawImage(port, all, image);
  NubrikCGContextRelease(port);
  CGImageRelease(image);
  for (int i = 0; i < w * h; ++i)
    ExpectPixel(store, i % w, i / w, {std::uint8_t(3 * i), std::uint8_t(100 + i), std::uint8_t(250 - i)});
}

TEST_F(Backing, ImagesTheDisplayCannotShowAreRefused)
{
  std::vector<std::uint8_t> bytes(64, 0);
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
  EXPECT_EQ(CGImageCreate(2, 2, 8, 32, 8, nullptr, kCGImageAlphaPremultipliedFirst, provider, nullptr, false, 0),
            nullptr);
  EXPECT_EQ(CGImageCreate(2, 2, 8, 32, 4, nullptr, kCGImageAlphaNoneSkipFirst, provider, nullptr, false, 0), nullptr);
  EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 32, nullptr, kCGImageAlphaNoneSkipFirst, provider, nullptr, false, 0), nullptr);
  CGImageRef ok = CGImageCreate(2, 2, 8, 32, 8, nullptr, kCGImageAlphaNoneSkipFirst, provider, nullptr, false, 0);
  EXPECT_NE(ok, nullptr);
  CGImageRelease(ok);
  CGDataProviderRelease(provider);
}
