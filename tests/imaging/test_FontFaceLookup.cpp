/*
 * Checks that face lookup turns a face name and bold and italic flags into a font file, comparing
 * only the file's base name so the directory may differ. Verdana, an unknown name, an empty name
 * and a null name all resolve to the DejaVu Sans family, and the italic regular face is reported
 * as slanted while the plain one is not.
 */
#include "platform/imaging/FontFaceLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string BaseName(const std::string& path)
{
  // rfind takes the last slash, so "a/b/c.ttf" gives "c.ttf"; a path with no slash is returned
  // whole.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

TEST(LookupFontFace, VerdanaIsServedByDejaVuSansInEachStyle)
{
  EXPECT_EQ(BaseName(LookupFontFace("Verdana", false, false).path), "DejaVuSans.ttf");
  EXPECT_EQ(BaseName(LookupFontFace("Verdana", true, false).path), "DejaVuSans-Bold.ttf");
  const FontFaceFile italic = LookupFontFace("Verdana", false, true);
  EXPECT_EQ(BaseName(italic.path), "DejaVuSans-Oblique.ttf");
  EXPECT_TRUE(italic.slanted);
  EXPECT_EQ(BaseName(LookupFontFace("Verdana", true, true).path), "DejaVuSans-BoldOblique.ttf");
  EXPECT_FALSE(LookupFontFace("Verdana", false, false).slanted);
}

TEST(LookupFontFace, AnyOtherFaceFallsBackToDejaVuSans)
{
  EXPECT_EQ(BaseName(LookupFontFace("No Such Face 4711", false, false).path), "DejaVuSans.ttf");
  EXPECT_EQ(BaseName(LookupFontFace("No Such Face 4711", true, false).path), "DejaVuSans-Bold.ttf");
  EXPECT_EQ(BaseName(LookupFontFace("", false, false).path), "DejaVuSans.ttf");
  // A null face name must be accepted and treated like a face that does not exist.
  EXPECT_EQ(BaseName(LookupFontFace(nullptr, false, false).path), "DejaVuSans.ttf");
}
