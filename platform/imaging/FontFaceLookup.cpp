/*
 * Maps a font request to a DejaVu Sans file and ignores the face name; the path stays empty when
 * no candidate file is readable.
 */
#include "platform/imaging/FontFaceLookup.h"

#include <unistd.h>

namespace
{
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

bool Readable(const std::string& path)
{
  return access(path.c_str(), R_OK) == 0;
}
}  // namespace

FontFaceFile LookupFontFace(const char* /*face*/, bool bold, bool italic)
{
  const std::string base = std::string(kDejaVuDir) + (bold ? "DejaVuSans-Bold" : "DejaVuSans");
  FontFaceFile found;
  // This gives DejaVuSans-Oblique.ttf or DejaVuSans-BoldOblique.ttf; when that file is missing,
  // the upright file comes back with slanted left false.
  const std::string oblique = base + (bold ? "Oblique.ttf" : "-Oblique.ttf");
  if (italic && Readable(oblique))
  {
    found.path = oblique;
    found.slanted = true;
    return found;
  }
  const std::string upright = base + ".ttf";
  if (Readable(upright))
    found.path = upright;
  return found;
}
