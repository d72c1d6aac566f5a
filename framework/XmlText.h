#pragma once

#include <string>

class TiXmlDocument;

// Every document the framework reads goes to TinyXML through these. In a
// document declared UTF-8 the library takes a lead byte as a whole sequence
// and steps over the following bytes unchecked, so a text that ends inside a
// sequence makes it read up to three bytes past the terminator. It therefore
// parses a copy that ends in four zero bytes.

// Parses text into doc; false when it does not parse.
bool ParseXmlText(TiXmlDocument* doc, const char* text);

// Reads the file as the library's own file loading does (CR LF and a lone
// CR become LF) and parses it as above; false when it cannot be read or does
// not parse.
bool LoadXmlFile(TiXmlDocument* doc, const std::string& path);

// The whole file's bytes; false when it cannot be read.
bool ReadWholeFile(const char* path, std::string* out);
