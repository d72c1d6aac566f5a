#include "framework/XmlText.h"

#include "framework/RegularFile.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The library's own classes of characters: its blanks, and names that start
// with a letter or '_' where every byte from 127 up counts as a letter.
bool IsWhite(unsigned char c)
{
  return std::isspace(c) || c == '\n' || c == '\r';
}

bool IsNameStart(unsigned char c)
{
  return c >= 127 || std::isalpha(c) || c == '_';
}

bool IsNameChar(unsigned char c)
{
  return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsBomLike(const unsigned char* s)
{
  return s[0] == 0xEF && ((s[1] == 0xBB && s[2] == 0xBF) || (s[1] == 0xBF && (s[2] == 0xBE || s[2] == 0xBF)));
}

// Well-formed UTF-8, so that the library, which steps over a multi-byte
// character by its lead byte, never steps over a '<', a quote or the end.
// The byte-order mark and U+FFFE and U+FFFF are blanks to the library in
// some of its modes and not in others: allowed only as the leading mark.
bool IsCleanUtf8(const unsigned char* s, size_t n)
{
  size_t i = n >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF ? 3 : 0;
  while (i < n)
  {
    const unsigned char c = s[i];
    if (c < 0x80)
    {
      ++i;
      continue;
    }
    const size_t len = c >= 0xC2 && c <= 0xDF ? 2 : (c >= 0xE0 && c <= 0xEF ? 3 : (c >= 0xF0 && c <= 0xF4 ? 4 : 0));
    if (len == 0 || n - i < len)
      return false;
    for (size_t k = 1; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80)
        return false;
    if (len == 3 && IsBomLike(s + i))
      return false;
    i += len;
  }
  return true;
}

// XML 1.0's characters: tab, line feed, carriage return and U+0020 up, less
// the surrogates, U+FFFE and U+FFFF.
bool IsXmlChar(char32_t c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The character of the UTF-8 sequence at text[at] into c, and the bytes it
// takes; 0 when none starts there (a stray or missing continuation byte, a
// lead byte no character has, a longer form than the shortest).
size_t DecodeUtf8(const std::string& text, size_t at, char32_t* c)
{
  const auto lead = static_cast<unsigned char>(text[at]);
  const size_t n = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (n == 0 || text.size() - at < n)
    return 0;
  char32_t v = n == 1 ? lead : lead & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k)
  {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if ((b & 0xC0) != 0x80)
      return 0;
    v = (v << 6) | (b & 0x3Fu);
  }
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (v < kShortest[n])
    return 0;
  *c = v;
  return n;
}

// Follows the text the way the library's parser reads it (version 2.6:
// elements, attributes, text, comments, CDATA, declarations and the markup
// it skips up to the next '>') and measures how deep the elements nest. A
// construct it cannot follow exactly is refused rather than guessed at.
class NestingScan
{
public:
  NestingScan(const char* text, size_t length, int maxDepth)
    : mP(text), mEnd(text + length), mMaxDepth(maxDepth)
  {
  }

  // The deepest nesting, or -1 when refused.
  int Run()
  {
    if (mEnd - mP >= 3 && IsBomLike(reinterpret_cast<const unsigned char*>(mP)))
      mP += 3;
    for (;;)
    {
      if (mOpen.empty())
      {
        // Between top-level nodes the library skips blanks and stops at
        // anything but '<'.
        SkipWhite();
        if (mP == mEnd || *mP != '<')
          return mDeepest;
      }
      else
      {
        // Element content: text up to the next '<'.
        while (mP < mEnd && *mP != '<')
          ++mP;
        if (mP == mEnd)
          return -1;
      }
      if (!Markup())
        return -1;
    }
  }

private:
  // One piece of markup at a '<'.
  bool Markup()
  {
    if (!mOpen.empty() && At("</"))
      return CloseTag();
    if (AtNoCase("<?xml"))
      return Declaration();
    if (At("<!--"))
      return SkipPast(4, "-->");
    if (At("<![CDATA["))
      return SkipPast(9, "]]>");
    if (mEnd - mP >= 2 && IsNameStart(static_cast<unsigned char>(mP[1])))
      return OpenTag();
    // Any other markup ("<!DOCTYPE", "<?target", a stray "</") is read up to
    // the first '>', quotes or not.
    return SkipPast(1, ">");
  }

  bool OpenTag()
  {
    if (static_cast<int>(mOpen.size()) >= mMaxDepth)
      return false;
    ++mP;
    const char* name = mP;
    SkipName();
    const size_t nameLength = static_cast<size_t>(mP - name);
    for (;;)
    {
      SkipWhite();
      if (mP == mEnd)
        return false;
      if (*mP == '/')
      {
        ++mP;
        if (mP == mEnd || *mP != '>')
          return false;
        ++mP;
        Note(mOpen.size() + 1);
        return true;
      }
      if (*mP == '>')
      {
        ++mP;
        mOpen.emplace_back(name, nameLength);
        Note(mOpen.size());
        return true;
      }
      if (!Attribute())
        return false;
    }
  }

  bool CloseTag()
  {
    mP += 2;
    const std::pair<const char*, size_t>& open = mOpen.back();
    if (static_cast<size_t>(mEnd - mP) < open.second || std::memcmp(mP, open.first, open.second) != 0)
      return false;
    mP += open.second;
    SkipWhite();
    if (mP == mEnd || *mP != '>')
      return false;
    ++mP;
    mOpen.pop_back();
    return true;
  }

  // The library reads the three names it knows as attributes and steps over
  // anything else up to a blank or '>'; the first '>' outside a value ends it.
  bool Declaration()
  {
    mP += 5;
    while (mP < mEnd)
    {
      if (*mP == '>')
      {
        ++mP;
        return true;
      }
      SkipWhite();
      if (mP == mEnd)
        return false;
      if (AtNoCase("version") || AtNoCase("encoding") || AtNoCase("standalone"))
      {
        if (!Attribute())
          return false;
      }
      else
      {
        while (mP < mEnd && *mP != '>' && !IsWhite(static_cast<unsigned char>(*mP)))
          ++mP;
      }
    }
    return false;
  }

  // name = "value" or name = 'value'; an unquoted value is refused.
  bool Attribute()
  {
    if (mP == mEnd || !IsNameStart(static_cast<unsigned char>(*mP)))
      return false;
    SkipName();
    SkipWhite();
    if (mP == mEnd || *mP != '=')
      return false;
    ++mP;
    SkipWhite();
    if (mP == mEnd || (*mP != '"' && *mP != '\''))
      return false;
    const char* close = static_cast<const char*>(std::memchr(mP + 1, *mP, static_cast<size_t>(mEnd - mP - 1)));
    if (!close)
      return false;
    mP = close + 1;
    return true;
  }

  void SkipName()
  {
    while (mP < mEnd && IsNameChar(static_cast<unsigned char>(*mP)))
      ++mP;
  }

  void SkipWhite()
  {
    while (mP < mEnd && IsWhite(static_cast<unsigned char>(*mP)))
      ++mP;
  }

  // Past the first `end` found from `from` bytes on; false without one.
  bool SkipPast(size_t from, const char* end)
  {
    const size_t n = std::strlen(end);
    for (const char* q = mP + from; static_cast<size_t>(mEnd - q) >= n; ++q)
      if (std::memcmp(q, end, n) == 0)
      {
        mP = q + n;
        return true;
      }
    return false;
  }

  bool At(const char* s) const
  {
    const size_t n = std::strlen(s);
    return static_cast<size_t>(mEnd - mP) >= n && std::memcmp(mP, s, n) == 0;
  }

  bool AtNoCase(const char* s) const
  {
    const size_t n = std::strlen(s);
    if (static_cast<size_t>(mEnd - mP) < n)
      return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(mP[i])) != std::tolower(static_cast<unsigned char>(s[i])))
        return false;
    return true;
  }

  void Note(size_t depth)
  {
    if (static_cast<int>(depth) > mDeepest)
      mDeepest = static_cast<int>(depth);
  }

  const char* mP;
  const char* mEnd;
  int mMaxDepth;
  int mDeepest = 0;
  std::vector<std::pair<const char*, size_t>> mOpen;
};
}  // namespace

int XmlElementDepth(const char* text, size_t length, int maxDepth)
{
  if (!text || !IsCleanUtf8(reinterpret_cast<const unsigned char*>(text), length))
    return -1;
  return NestingScan(text, length, maxDepth).Run();
}

bool XmlWithinLimits(const char* text, size_t length)
{
  return length <= kMaxXmlBytes && XmlElementDepth(text, length, kMaxXmlDepth) >= 0;
}

bool ParseXmlText(TiXmlDocument* doc, const char* text)
{
  if (!doc || !text || !*text || !XmlWithinLimits(text, std::strlen(text)))
    return false;
  // The longest sequence the library steps over, less the byte it starts on,
  // as zero bytes past the terminator.
  constexpr size_t kSlack = 3;
  std::string padded(text);
  padded.append(kSlack, '\0');
  doc->Parse(padded.c_str());
  return !doc->Error();
}

bool LoadXmlFile(TiXmlDocument* doc, const std::string& path, std::string* why)
{
  std::string bytes;
  if (!doc || !ReadRegularFile(path, kMaxXmlBytes, &bytes, why))
    return false;
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    if (bytes[i] != '\r')
      text += bytes[i];
    else
    {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    }
  }
  if (ParseXmlText(doc, text.c_str()))
    return true;
  if (why)
    *why = path + (text.empty() ? ": it is empty" : ": it is not an XML document that can be read");
  return false;
}

std::string XmlPrintable(const std::string& text)
{
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();)
  {
    char32_t c = 0;
    const size_t n = DecodeUtf8(text, i, &c);
    if (n > 0 && IsXmlChar(c))
      out.append(text, i, n);
    i += n > 0 ? n : 1;
  }
  return out;
}
