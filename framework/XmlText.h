#pragma once

#include <cstddef>
#include <string>

class TiXmlDocument;

// Every document the framework reads goes to TinyXML through these.
//
// XML from outside (host states, preset files, the start-up preset) is parsed
// only within these limits, far beyond any document this system writes
// (about 8 KB, elements nested 4 deep). The library recurses once per nesting
// level, so the depth is measured before it parses.
//
// In a document declared UTF-8 the library takes a lead byte as a whole
// sequence and steps over the following bytes unchecked, so a text that ends
// inside a sequence would make it read past the terminator: such a text is
// refused, and the library parses a copy that ends in four zero bytes.
constexpr size_t kMaxXmlBytes = size_t(1) << 20;
constexpr int kMaxXmlDepth = 64;

// How deep the elements of text (length bytes, no zero byte) nest as the XML
// library reads them, or -1 when they nest deeper than maxDepth, when the
// text is not UTF-8, or when it holds a construct the measure does not follow
// exactly as the library does (the library is then not given the text).
int XmlElementDepth(const char* text, size_t length, int maxDepth);

// True when text is at most kMaxXmlBytes long and nests at most kMaxXmlDepth.
bool XmlWithinLimits(const char* text, size_t length);

// Parses text (up to its terminating zero) into doc when it is within the
// limits; false when it is not or does not parse.
bool ParseXmlText(TiXmlDocument* doc, const char* text);

// The same for a regular file of at most kMaxXmlBytes, read as the library's
// own file loading reads it (CR LF and a lone CR become LF); false when it
// is no such file or does not parse. why, when given, names the path and the
// reason.
bool LoadXmlFile(TiXmlDocument* doc, const std::string& path, std::string* why = nullptr);

// text with only the characters XML 1.0 allows, for the library's printer,
// which writes a control character as a reference XML forbids: every other
// character, and every byte that is not UTF-8, is left out.
std::string XmlPrintable(const std::string& text);
