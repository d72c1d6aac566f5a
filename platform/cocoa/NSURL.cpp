#include "platform/cocoa/NSURL.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr const char* kFilePrefix = "file://";

// True only for printable ASCII other than space and the listed characters.
bool MayStand(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\"<>\\^`{|}", c); }

bool IsSchemeChar(char c, bool first)
{
  return std::isalpha(static_cast<unsigned char>(c)) ||
         (!first && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
}

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<NSURL> NSURL::URLWithString(const NSString& string)
{
  const std::string& s = string.utf8();
  // The scheme is everything before the first colon; it must be non-empty, start with a letter and
  // hold only letters, digits, '+', '-' and '.'.
  const size_t colon = s.find(':');
  if (s.empty() || colon == std::string::npos || colon == 0)
    return std::nullopt;
  for (size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(s[i], i == 0))
      return std::nullopt;
  for (const char c : s)
    if (!MayStand(static_cast<unsigned char>(c)))
      return std::nullopt;
  return NSURL(string);
}

std::optional<NSURL> NSURL::fileURLWithPath(const NSString& path)
{
  const std::string& p = path.utf8();
  if (p.empty())
    return std::nullopt;
  // Each byte outside the allowed set becomes '%' and two upper-case hex digits, so a space gives
  // "%20" and each byte of a multi-byte UTF-8 character is encoded on its own.
  static const char* kHex = "0123456789ABCDEF";
  std::string out = kFilePrefix;
  for (const char ch : p)
  {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c))
      out.push_back(char(c));
    else
    {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return NSURL(NSString(std::move(out)));
}

NSString NSURL::scheme() const
{
  const std::string& s = mString.utf8();
  // Without a colon, find gives npos and the whole string is taken.
  return NSString(s.substr(0, s.find(':'))).lowercaseString();
}

NSString NSURL::path() const
{
  if (!isFileURL())
    return NSString();
  const std::string& s = mString.utf8();
  std::string encoded = s.compare(0, std::strlen(kFilePrefix), kFilePrefix) == 0 ? s.substr(std::strlen(kFilePrefix))
                                                                                 : s.substr(s.find(':') + 1);
  std::string out;
  for (size_t i = 0; i < encoded.size(); ++i)
  {
    // Only '%' followed by two hex digits is decoded, as "a%2Fb" to "a/b"; any other '%' is copied
    // unchanged.
    if (encoded[i] == '%' && i + 2 < encoded.size() && HexValue(encoded[i + 1]) >= 0 &&
        HexValue(encoded[i + 2]) >= 0)
    {
      out.push_back(char(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2])));
      i += 2;
    }
    else
      out.push_back(encoded[i]);
  }
  return NSString(std::move(out));
}
