/*
 * Implements NSString operations over its UTF-8 bytes. Operations counted in UTF-16 units decode
 * the whole string and rebuild surrogate pairs on every call, so length, characterAtIndex and the
 * range searches cost time linear in the string. Comparisons, prefix tests, splitting and path
 * operations work directly on the bytes. The path component operations share
 * WithoutTrailingSlashes, so trailing slashes do not change their results.
 */
#include "platform/cocoa/NSString.h"

#include "platform/cocoa/NSCharacterSet.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// Invalid or overlong sequences read as U+FFFD, one byte at a time.
std::u32string Decode(const std::string& s)
{
  std::u32string out;
  size_t i = 0;
  while (i < s.size())
  {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    // The lead byte sets how many continuation bytes follow, its payload bits, and the smallest
    // code point that length may encode. Stray continuation bytes 0x80 to 0xBF and bytes from 0xF8
    // up fall to the else branch.
    if (b < 0x80)
      c = b;
    else if ((b & 0xE0) == 0xC0)
      extra = 1, c = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
      extra = 2, c = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
      extra = 3, c = b & 0x07, min = 0x10000;
    else
    {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Checks that all continuation bytes exist: a final "\xC3" alone gives one U+FFFD.
    bool ok = i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k)
    {
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // Example: "\xC0\xAF" decodes to 0x2F, which is below min 0x80. Only the lead byte becomes
    // U+FFFD, decoding resumes at 0xAF, and that byte gives a second U+FFFD. Surrogate code points
    // are refused the same way.
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

// Writes c as one to four UTF-8 bytes chosen by its range. The caller here passes only
// non-surrogate values up to 0x10FFFF.
void Encode(char32_t c, std::string& out)
{
  if (c < 0x80)
    out.push_back(char(c));
  else if (c < 0x800)
  {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
  else if (c < 0x10000)
  {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
  else
  {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

std::string WithoutTrailingSlashes(std::string s)
{
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
  return s;
}
}  // namespace

NSString NSString::stringWithCharacters(const unichar* characters, NSUInteger length)
{
  std::string out;
  for (NSUInteger i = 0; characters && i < length; ++i)
  {
    const char32_t c = characters[i];
    // Example: units 0xD83D 0xDE00 combine to 0x10000 + 0xF400 + 0x200 = 0x1F600, and both units
    // are consumed.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && characters[i + 1] >= 0xDC00 && characters[i + 1] <= 0xDFFF)
    {
      Encode(0x10000 + ((c - 0xD800) << 10) + (characters[i + 1] - 0xDC00), out);
      ++i;
    }
    else if (c >= 0xD800 && c <= 0xDFFF)
      Encode(kReplacement, out);
    else
      Encode(c, out);
  }
  return NSString(std::move(out));
}

std::u16string NSString::characters() const
{
  std::u16string out;
  for (const char32_t c : Decode(mUTF8))
  {
    if (c < 0x10000)
      out.push_back(char16_t(c));
    else
    {
      // Splits a code point above 0xFFFF into a high and a low unit, the inverse of
      // stringWithCharacters: 0x1F600 gives 0xD83D 0xDE00.
      out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

// Decodes the whole string on each call.
NSUInteger NSString::length() const { return characters().size(); }

unichar NSString::characterAtIndex(NSUInteger index) const
{
  const std::u16string units = characters();
  return index < units.size() ? units[index] : 0;
}

NSComparisonResult NSString::caseInsensitiveCompare(const NSString& other) const
{
  // Bytes are compared after folding, so non-ASCII text is ordered by its UTF-8 byte values.
  const int c = lowercaseString().mUTF8.compare(other.lowercaseString().mUTF8);
  return c < 0 ? NSOrderedAscending : (c > 0 ? NSOrderedDescending : NSOrderedSame);
}

NSString NSString::lowercaseString() const
{
  std::string s = mUTF8;
  for (char& c : s)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return NSString(std::move(s));
}

// An empty prefix always matches. A prefix longer than the string compares unequal.
bool NSString::hasPrefix(const NSString& prefix) const { return mUTF8.compare(0, prefix.mUTF8.size(), prefix.mUTF8) == 0; }

NSRange NSString::rangeOfString(const NSString& what) const
{
  const std::u16string units = characters();
  const std::u16string needle = what.characters();
  const size_t at = needle.empty() ? std::u16string::npos : units.find(needle);
  if (at == std::u16string::npos)
    return NSRange{NSNotFound, 0};
  return NSRange{at, needle.size()};
}

NSRange NSString::rangeOfCharacterFromSet(const NSCharacterSet& set) const
{
  const std::u16string units = characters();
  for (size_t i = 0; i < units.size(); ++i)
    if (set.characterIsMember(units[i]))
      return NSRange{i, 1};
  return NSRange{NSNotFound, 0};
}

int NSString::intValue() const
{
  const char* p = mUTF8.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n')
    ++p;
  const long long v = std::strtoll(p, nullptr, 10);
  // strtoll saturates at the long long range, and that value is then clamped to int: "99999999999"
  // gives INT_MAX.
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : int(v));
}

std::vector<NSString> NSString::componentsSeparatedByString(const NSString& separator) const
{
  std::vector<NSString> parts;
  const std::string& sep = separator.mUTF8;
  // An empty separator returns the whole string as one part; otherwise find would return start
  // every time and the loop would never end.
  if (sep.empty())
    return {*this};
  size_t start = 0;
  for (;;)
  {
    const size_t at = mUTF8.find(sep, start);
    // Adjacent separators give empty parts: "a,,b" split by "," gives "a", "", "b". An empty
    // string gives one empty part.
    parts.emplace_back(mUTF8.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos)
      return parts;
    start = at + sep.size();
  }
}

NSString NSString::lastPathComponent() const
{
  const std::string s = WithoutTrailingSlashes(mUTF8);
  if (s == "/")
    return NSString("/");
  const size_t slash = s.rfind('/');
  return NSString(slash == std::string::npos ? s : s.substr(slash + 1));
}

NSString NSString::pathExtension() const
{
  const std::string last = lastPathComponent().mUTF8;
  const size_t dot = last.rfind('.');
  // Example: "a/b.tar.gz" gives "gz", and ".profile" gives "" because its only dot comes first.
  return NSString(dot == std::string::npos || dot == 0 ? std::string() : last.substr(dot + 1));
}

NSString NSString::stringByDeletingPathExtension() const
{
  const NSString ext = pathExtension();
  const std::string s = WithoutTrailingSlashes(mUTF8);
  if (ext.mUTF8.empty())
  {
    // "name." loses its dot too.
    const std::string last = lastPathComponent().mUTF8;
    // Example: "/x/name." gives "/x/name", while a last component of just "." is left whole.
    if (last.size() > 1 && last.back() == '.')
      return NSString(s.substr(0, s.size() - 1));
    return NSString(s);
  }
  // Cuts the extension and its dot from the slash-stripped string: "a/b.txt/" gives "a/b".
  return NSString(s.substr(0, s.size() - ext.mUTF8.size() - 1));
}

NSString NSString::stringByDeletingLastPathComponent() const
{
  const std::string s = WithoutTrailingSlashes(mUTF8);
  const size_t slash = s.rfind('/');
  if (slash == std::string::npos)
    return NSString();
  // A path directly under the root gives "/". A path without any slash gives "".
  if (slash == 0)
    return NSString("/");
  return NSString(s.substr(0, slash));
}

NSString NSString::stringByAppendingPathComponent(const NSString& component) const
{
  // Appending to an empty path returns component unchanged, so a relative component stays
  // relative.
  if (mUTF8.empty())
    return component;
  std::string s = WithoutTrailingSlashes(mUTF8);
  if (s != "/")
    s += '/';
  std::string c = component.mUTF8;
  // Leading slashes of component are dropped, so "/a" plus "/b" gives "/a/b" rather than "/a//b".
  while (!c.empty() && c.front() == '/')
    c.erase(c.begin());
  return NSString(s + c);
}

NSString NSString::stringByExpandingTildeInPath() const
{
  // Only "~" alone or "~/..." expands; "~user/x" comes back as it is. An unset or empty HOME also
  // leaves the string unchanged.
  if (mUTF8.empty() || mUTF8[0] != '~' || (mUTF8.size() > 1 && mUTF8[1] != '/'))
    return *this;
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    return *this;
  return NSString(WithoutTrailingSlashes(home) + mUTF8.substr(1));
}
