/*
 * Tests PNG writing and loading through files in the test temp directory. The fixture hands out
 * per-process paths and deletes them all when the test ends. The tests cover a round trip of
 * mixed-alpha pixels, writing without alpha, unreadable or truncated inputs, and writes that must
 * fail without leaving a file.
 */
#include "platform/imaging/LICE_PNG.h"
#include "tests/support/PixelBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class PNGFiles : public testing::Test
{
protected:
  // The process id in the name keeps concurrent test runs from using the same file. Each path is
  // recorded even if no file is ever made, and removing a missing file in the destructor just
  // fails quietly.
  std::string PathFor(const char* name)
  {
    std::string path = testing::TempDir() + "nubrik_png_" + std::to_string(getpid()) + "_" + name;
    mPaths.push_back(path);
    return path;
  }
  ~PNGFiles() override
  {
    for (const std::string& p : mPaths)
      std::remove(p.c_str());
  }

private:
  std::vector<std::string> mPaths;
};

LICE_MemBitmap Pattern()
{
  LICE_MemBitmap bm(3, 2);
  // The alphas range over 255, 128, 0, 4 and 1. A pixel with alpha 0 still carries full blue,
  // which only comes back if colours are stored unmultiplied.
  const LICE_pixel words[] = {LICE_RGBA(255, 0, 0, 255), LICE_RGBA(0, 255, 0, 128), LICE_RGBA(0, 0, 255, 0),
                              LICE_RGBA(1, 2, 3, 4),     LICE_RGBA(250, 128, 7, 255), LICE_RGBA(9, 99, 199, 1)};
  for (int i = 0; i < 6; ++i)
    SetPixelOf(bm, i % 3, i / 3, words[i]);
  return bm;
}

bool FileExists(const std::string& path)
{
  return access(path.c_str(), F_OK) == 0;
}
}  // namespace

TEST_F(PNGFiles, RoundTripKeepsEveryStraightAlphaWord)
{
  const LICE_MemBitmap original = Pattern();
  const std::string path = PathFor("roundtrip.png");
  ASSERT_TRUE(LICE_WritePNG(path.c_str(), &original));
  const std::unique_ptr<LICE_IBitmap> loaded = LICE_LoadPNG(path.c_str());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->getWidth(), 3);
  ASSERT_EQ(loaded->getHeight(), 2);
  // A width of 3 loads with a row span of 4, so reads must use the row span and not the width.
  EXPECT_EQ(loaded->getRowSpan(), 4);  // rows aligned to 4 pixels
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(*loaded, x, y), PixelOf(original, x, y)) << x << "," << y;
}

TEST_F(PNGFiles, WritingWithoutAlphaGivesOpaquePixels)
{
  const LICE_MemBitmap original = Pattern();
  const std::string path = PathFor("rgb.png");
  ASSERT_TRUE(LICE_WritePNG(path.c_str(), &original, false));
  const std::unique_ptr<LICE_IBitmap> loaded = LICE_LoadPNG(path.c_str());
  ASSERT_NE(loaded, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(*loaded, x, y), PixelOf(original, x, y) | 0xFFu) << x << "," << y;
}

TEST_F(PNGFiles, UnreadableFilesGiveNull)
{
  EXPECT_EQ(LICE_LoadPNG(PathFor("missing.png").c_str()), nullptr);
  // An empty path and a null path both give null, just like a missing file.
  EXPECT_EQ(LICE_LoadPNG(""), nullptr);
  EXPECT_EQ(LICE_LoadPNG(nullptr), nullptr);

  const std::string garbage = PathFor("garbage.png");
  std::ofstream(garbage) << "this is not a picture at all";
  EXPECT_EQ(LICE_LoadPNG(garbage.c_str()), nullptr);

  // A good file cut short after its header.
  const LICE_MemBitmap original = Pattern();
  const std::string good = PathFor("good.png");
  ASSERT_TRUE(LICE_WritePNG(good.c_str(), &original));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string cut = PathFor("cut.png");
  // Only the first 40 bytes are kept, so the loader sees a valid start and must reject what
  // follows.
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
  EXPECT_EQ(LICE_LoadPNG(cut.c_str()), nullptr);
}

TEST_F(PNGFiles, FailedWriteLeavesNoFile)
{
  const LICE_MemBitmap original = Pattern();
  // The write fails because the folder does not exist.
  EXPECT_FALSE(LICE_WritePNG((testing::TempDir() + "no/such/folder/x.png").c_str(), &original));
  const LICE_MemBitmap empty(0, 0);
  const std::string path = PathFor("empty.png");
  EXPECT_FALSE(LICE_WritePNG(path.c_str(), &empty));
  EXPECT_FALSE(FileExists(path));
}
