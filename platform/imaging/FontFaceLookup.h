#pragma once

#include <string>

// Where the glyphs of a face live.
struct FontFaceFile
{
  std::string path;      // empty when nothing was found
  bool slanted = false;  // the face itself is oblique
};

// This system draws all text with DejaVu Sans, from where Debian installs it
// (fonts-dejavu-core, with the oblique faces of fonts-dejavu-extra):
// "Verdana", the editor's face, is served by its look-alike, and any other
// face falls back to it. A bold request takes the bold face; an italic
// request the oblique one where it is installed (the caller slants the
// upright one otherwise).
FontFaceFile LookupFontFace(const char* face, bool bold, bool italic);
