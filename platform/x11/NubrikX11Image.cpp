/*
 * Holds an XImage whose pixels live either in a System V shared-memory segment attached to the X
 * server or in a vector owned by the object, and copies RGBA frames into it in the visual's pixel
 * format. Create checks that each channel is one byte, tries the shared path when asked, and falls
 * back to a plain image; it then records each channel's shift and whether the server's byte order
 * differs from the host's. Fill writes pixels and Put sends a rectangle to a drawable. After a
 * shared put, the next Fill first syncs with the server so it does not overwrite pixels still
 * being read.
 */
#include "platform/x11/NubrikX11Image.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
// The shift of a mask of one 8-bit channel; -1 for any other mask.
int ChannelShift(unsigned long mask)
{
  // Only byte-aligned masks qualify: 0xFF0000 gives 16, while a 5- or 6-bit mask yields -1, and
  // Create then returns null.
  for (int s = 0; s <= 24; s += 8)
    if (mask == (0xFFul << s))
      return s;
  return -1;
}

bool HostIsLSBFirst()
{
  const std::uint32_t one = 1;
  unsigned char first = 0;
  // Reads the lowest-addressed byte of the integer 1, which is 1 only on a little-endian host.
  std::memcpy(&first, &one, 1);
  return first == 1;
}
}  // namespace

void NubrikX11Image::ImageDeleter::operator()(XImage* image) const
{
  // The pixels belong to the owner (its vector or its segment).
  image->data = nullptr;
  XDestroyImage(image);
}

NubrikX11Image::NubrikX11Image(Display* display, XImage* image, bool shared) :
    mDisplay(display), mImage(image), mShared(shared)
{
}

std::unique_ptr<NubrikX11Image> NubrikX11Image::Create(Display* display, Visual* visual, bool shared, int width,
                                                       int height)
{
  const int red = ChannelShift(visual->red_mask);
  const int green = ChannelShift(visual->green_mask);
  const int blue = ChannelShift(visual->blue_mask);
  if (width <= 0 || height <= 0 || red < 0 || green < 0 || blue < 0)
    return nullptr;
  std::unique_ptr<NubrikX11Image> made;
  if (shared)
  {
    // The image keeps a pointer to the segment record: it lives in the owner.
    made.reset(new NubrikX11Image(display, nullptr, true));
    // XShmCreateImage fills only the header and keeps a pointer to mSegment. Its data stays null
    // until a segment is attached, and its bytes_per_line sizes that segment.
    made->mImage.reset(XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &made->mSegment, unsigned(width),
                                       unsigned(height)));
    XShmSegmentInfo& segment = made->mSegment;
    segment.shmid = -1;
    if (made->mImage)
      segment.shmid = shmget(IPC_PRIVATE, std::size_t(made->mImage->bytes_per_line) * std::size_t(height),
                             IPC_CREAT | 0600);
    // shmat reports failure as (void*)-1, not null, so the same value also stands for "no
    // segment".
    void* memory = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory != reinterpret_cast<void*>(-1))
    {
      segment.shmaddr = made->mImage->data = static_cast<char*>(memory);
      segment.readOnly = False;
      XShmAttach(display, &segment);
      // Once the server holds it, the segment goes when both let go.
      XSync(display, False);
      // The sync ensures the server has attached before removal is requested. Once marked, the
      // system frees the segment only after both the server and this process have detached.
      shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    else
    {
      if (segment.shmid >= 0)
        shmctl(segment.shmid, IPC_RMID, nullptr);
      // Dropping made destroys the header. With shmaddr still null, the destructor skips
      // detaching, and control falls through to the plain image.
      made.reset();
    }
  }
  if (!made)
  {
    // A bitmap pad of 32 and bytes_per_line 0 let Xlib compute the row stride, which then sizes
    // the vector.
    XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, nullptr, unsigned(width), unsigned(height), 32, 0);
    if (!image)
      return nullptr;
    made.reset(new NubrikX11Image(display, image, false));
    made->mPlain.resize(std::size_t(image->bytes_per_line) * std::size_t(height));
    image->data = made->mPlain.data();
  }
  made->mRedShift = red;
  made->mGreenShift = green;
  made->mBlueShift = blue;
  // Fill builds pixel values in host order and byte-swaps them only when this flag says the
  // image's order differs.
  made->mSwapBytes = (made->mImage->byte_order == LSBFirst) != HostIsLSBFirst();
  return made;
}

NubrikX11Image::~NubrikX11Image()
{
  // Detaching and syncing before shmdt lets the server release the segment before this process
  // unmaps it.
  if (mShared && mSegment.shmaddr)
  {
    XShmDetach(mDisplay, &mSegment);
    XSync(mDisplay, False);
    shmdt(mSegment.shmaddr);
  }
}

void NubrikX11Image::WaitForServer()
{
  if (!mPutPending)
    return;
  XSync(mDisplay, False);
  mPutPending = false;
}

void NubrikX11Image::Fill(const NubrikFrame& frame, const NubrikPixelRect& rect)
{
  XImage& image = *mImage;
  // A frame of any other size is ignored; the image must be recreated to match it.
  if (frame.width != image.width || frame.height != image.height)
    return;
  // Needed because XShmPutImage returns before the server has copied the segment.
  WaitForServer();
  const int x0 = std::max(rect.x, 0);
  const int x1 = std::min(rect.Right(), image.width);
  const int y0 = std::max(rect.y, 0);
  const int y1 = std::min(rect.Bottom(), image.height);
  for (int y = y0; y < y1; ++y)
  {
    // The frame is read four bytes per pixel: red, green, blue, then a fourth byte that is
    // skipped.
    const std::uint8_t* in = frame.Pixel(x0, y);
    if (image.bits_per_pixel == 32)
    {
      char* out = image.data + std::size_t(y) * std::size_t(image.bytes_per_line) + std::size_t(x0) * 4;
      for (int x = x0; x < x1; ++x, in += 4, out += 4)
      {
        // Example: with shifts 16, 8 and 0, the bytes 0x12, 0x34, 0x56 give 0x00123456.
        std::uint32_t v = std::uint32_t(in[0]) << mRedShift | std::uint32_t(in[1]) << mGreenShift |
                          std::uint32_t(in[2]) << mBlueShift;
        if (mSwapBytes)
          v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
        std::memcpy(out, &v, 4);
      }
    }
    else
    {
      // Other pixel sizes: Xlib packs each one.
      for (int x = x0; x < x1; ++x, in += 4)
        XPutPixel(&image, x, y,
                  (unsigned long)in[0] << mRedShift | (unsigned long)in[1] << mGreenShift |
                      (unsigned long)in[2] << mBlueShift);
    }
  }
}

void NubrikX11Image::Put(Drawable drawable, GC gc, const NubrikPixelRect& rect)
{
  const int x0 = std::max(rect.x, 0);
  const int x1 = std::min(rect.Right(), mImage->width);
  const int y0 = std::max(rect.y, 0);
  const int y1 = std::min(rect.Bottom(), mImage->height);
  // Clipped to the image, so a rectangle wholly outside it sends nothing.
  if (x0 >= x1 || y0 >= y1)
    return;
  if (mShared)
  {
    // No completion event is requested, which is why WaitForServer relies on XSync instead.
    XShmPutImage(mDisplay, drawable, gc, mImage.get(), x0, y0, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0), False);
    mPutPending = true;
  }
  else
    XPutImage(mDisplay, drawable, gc, mImage.get(), x0, y0, x0, y0, unsigned(x1 - x0), unsigned(y1 - y0));
}
