/*
 * Implements CoreFoundation strings on top of a UTF-8 std::string in the String record. Creation
 * converts ASCII, UTF-8, Latin-1 and MacRoman input into UTF-8 and rejects text that does not read
 * in its stated encoding. Lengths are counted in UTF-16 units. Formatted creation walks the format
 * itself, handing each printf directive to snprintf and each %@ to Describe. The getters convert
 * back out, either copying into caller buffers or returning the internal UTF-8 pointer.
 */
#include "platform/audiounit/CFObjects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace nubrik_cf;

namespace
{
// Number of UTF-16 units of valid UTF-8 text, or -1 when it is not valid.
CFIndex Utf16Length(const std::string& s)
{
  CFIndex n = 0;
  for (size_t k = 0; k < s.size();)
  {
    const auto c = UInt8(s[k]);
    size_t len = 0;
    UInt32 cp = 0;
    if (c < 0x80)
    {
      len = 1;
      cp = c;
    }
    else if ((c & 0xE0) == 0xC0)
    {
      len = 2;
      cp = c & 0x1F;
    }
    else if ((c & 0xF0) == 0xE0)
    {
      len = 3;
      cp = c & 0x0F;
    }
    else if ((c & 0xF8) == 0xF0)
    {
      len = 4;
      cp = c & 0x07;
    }
    else
      return -1;
    if (k + len > s.size())
      return -1;
    for (size_t j = 1; j < len; ++j)
    {
      const auto cc = UInt8(s[k + j]);
      if ((cc & 0xC0) != 0x80)
        return -1;
      // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    static const UInt32 kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin rejects overlong forms: C0 80 decodes to 0, below the two-byte minimum 0x80. Surrogate
    // code points and values past 0x10FFFF also fail.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return -1;
    // Code points from 0x10000 up need a surrogate pair in UTF-16, so they count as two units.
    n += cp >= 0x10000 ? 2 : 1;
    k += len;
  }
  return n;
}

bool IsAscii(const std::string& s)
{
  for (char c : s)
    if (UInt8(c) >= 0x80)
      return false;
  return true;
}

// Text in the given encoding to UTF-8; false when it cannot be read.
bool ToUtf8(const char* bytes, size_t n, CFStringEncoding encoding, std::string& out)
{
  // out first gets the raw bytes; the UTF-8 and ASCII cases only validate them in place.
  out.assign(bytes, n);
  switch (encoding)
  {
    case kCFStringEncodingUTF8:
      return Utf16Length(out) >= 0;
    case kCFStringEncodingASCII:
      return IsAscii(out);
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingISOLatin1:
    {
      // Both single-byte encodings here map byte c to code point c, so 0xE9 becomes C3 A9: 0xC0 |
      // (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
      std::string u;
      for (size_t k = 0; k < n; ++k)
      {
        const auto c = UInt8(bytes[k]);
        if (c < 0x80)
          u += char(c);
        else
        {
          u += char(0xC0 | (c >> 6));
          u += char(0x80 | (c & 0x3F));
        }
      }
      out.swap(u);
      return true;
    }
    // Any other encoding fails, and the create calls return null.
    default:
      return false;
  }
}

// Appends one printf conversion directive taken from the argument list.
void AppendConversion(std::string& out, const std::string& directive, char conv, int lengthMod, va_list* args)
{
  char buf[512];
  int n = 0;
  switch (conv)
  {
    case 'd':
    case 'i':
      // lengthMod counts l, q, z, j and t: "%lld" gives 2 and reads long long, while "%ld" gives 1
      // and reads long. h does not count, since short arguments arrive promoted to int.
      if (lengthMod >= 2)
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, long long));
      else if (lengthMod == 1)
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, long));
      else
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, int));
      break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      if (lengthMod >= 2)
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned long long));
      else if (lengthMod == 1)
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned long));
      else
        n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, unsigned int));
      break;
    case 'c':
      n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, int));
      break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, double));
      break;
    case 'p':
      n = std::snprintf(buf, sizeof buf, directive.c_str(), va_arg(*args, void*));
      break;
    case 's':
    {
      const char* s = va_arg(*args, const char*);
      // Strings may be longer than the scratch buffer.
      const int len = std::snprintf(nullptr, 0, directive.c_str(), s ? s : "(null)");
      if (len > 0)
      {
        std::string tmp(size_t(len) + 1, '\0');
        std::snprintf(&tmp[0], tmp.size(), directive.c_str(), s ? s : "(null)");
        tmp.resize(size_t(len));
        out += tmp;
      }
      return;
    }
    // An unknown conversion is copied as written and consumes no argument.
    default:
      out += directive;
      return;
  }
  // snprintf returns the full length even when it truncated, so the append is capped at the
  // buffer's 511 usable bytes.
  if (n > 0)
    out.append(buf, std::min(size_t(n), sizeof buf - 1));
}

std::string Format(const std::string& fmt, va_list args)
{
  va_list ap;
  // A private copy lets AppendConversion advance the list through a pointer while the caller's
  // list stays untouched.
  va_copy(ap, args);
  std::string out;
  for (size_t k = 0; k < fmt.size(); ++k)
  {
    if (fmt[k] != '%')
    {
      out += fmt[k];
      continue;
    }
    if (k + 1 < fmt.size() && fmt[k + 1] == '%')
    {
      out += '%';
      ++k;
      continue;
    }
    if (k + 1 < fmt.size() && fmt[k + 1] == '@')
    {
      // %@ takes one CF object and inserts its description text.
      out += Describe(va_arg(ap, CFTypeRef));
      ++k;
      continue;
    }
    // Flags, width, precision, length; '*' is not supported and ends the directive.
    size_t j = k + 1;
    while (j < fmt.size() && std::strchr("-+ #0", fmt[j]))
      ++j;
    while (j < fmt.size() && ((fmt[j] >= '0' && fmt[j] <= '9') || fmt[j] == '.'))
      ++j;
    int lengthMod = 0;
    while (j < fmt.size() && std::strchr("hlLqzjt", fmt[j]))
    {
      if (fmt[j] == 'l' || fmt[j] == 'q' || fmt[j] == 'z' || fmt[j] == 'j' || fmt[j] == 't')
        ++lengthMod;
      ++j;
    }
    // A directive cut off by the end of the format is copied literally.
    if (j >= fmt.size())
    {
      out += fmt.substr(k);
      break;
    }
    AppendConversion(out, fmt.substr(k, j - k + 1), fmt[j], lengthMod, &ap);
    // k moves to the conversion character, and the loop's increment steps past it.
    k = j;
  }
  va_end(ap);
  return out;
}
}  // namespace

namespace nubrik_cf
{
CFStringRef MakeString(std::string utf8)
{
  auto* s = new String;
  s->utf8 = std::move(utf8);
  return reinterpret_cast<CFStringRef>(static_cast<Object*>(s));
}
}  // namespace nubrik_cf

CFStringRef NubrikCFConstantString(const char* utf8)
{
  auto* s = new String;
  // A null pointer yields an empty string; the record is flagged immortal.
  s->utf8 = utf8 ? utf8 : "";
  s->immortal = true;
  return reinterpret_cast<CFStringRef>(static_cast<Object*>(s));
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr, CFStringEncoding encoding)
{
  if (!cStr)
    return nullptr;
  std::string u;
  if (!ToUtf8(cStr, std::strlen(cStr), encoding, u))
    return nullptr;
  return MakeString(std::move(u));
}

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean)
{
  // Zero bytes with a null pointer is allowed and gives an empty string. The trailing Boolean is
  // ignored.
  if (numBytes < 0 || (!bytes && numBytes > 0))
    return nullptr;
  std::string u;
  if (!ToUtf8(reinterpret_cast<const char*>(bytes), size_t(numBytes), encoding, u))
    return nullptr;
  return MakeString(std::move(u));
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef str)
{
  const String* s = Str(str);
  return s ? MakeString(s->utf8) : nullptr;
}

CFStringRef CFStringCreateWithFormat(CFAllocatorRef alloc, CFDictionaryRef formatOptions, CFStringRef format, ...)
{
  va_list args;
  va_start(args, format);
  CFStringRef s = CFStringCreateWithFormatAndArguments(alloc, formatOptions, format, args);
  va_end(args);
  return s;
}

CFStringRef CFStringCreateWithFormatAndArguments(CFAllocatorRef, CFDictionaryRef, CFStringRef format,
                                                 va_list arguments)
{
  const String* f = Str(format);
  // The allocator and format options are ignored; a non-string format gives null.
  if (!f)
    return nullptr;
  return MakeString(Format(f->utf8, arguments));
}

CFIndex CFStringGetLength(CFStringRef str)
{
  const String* s = Str(str);
  // Counts UTF-16 units, not bytes: "é" stored as two bytes has length 1. Text that fails UTF-8
  // validation gives -1.
  return s ? Utf16Length(s->utf8) : 0;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
  // A UTF-16 unit takes at most 3 UTF-8 bytes (a surrogate pair 4 for 2 units).
  return encoding == kCFStringEncodingUTF8 ? length * 3 : length;
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
  if (!buffer || bufferSize <= 0)
    return false;
  // From here on, every failure leaves the buffer holding an empty string.
  buffer[0] = '\0';
  const String* s = Str(str);
  if (!s)
    return false;
  std::string out;
  switch (encoding)
  {
    case kCFStringEncodingUTF8:
      out = s->utf8;
      break;
    case kCFStringEncodingASCII:
      if (!IsAscii(s->utf8))
        return false;
      out = s->utf8;
      break;
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingISOLatin1:
      // Only two-byte sequences with lead bytes C0 to C3, the code points up to 0xFF, convert
      // back: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. Anything else fails.
      for (size_t k = 0; k < s->utf8.size(); ++k)
      {
        const auto c = UInt8(s->utf8[k]);
        if (c < 0x80)
          out += char(c);
        else if ((c & 0xFC) == 0xC0 && k + 1 < s->utf8.size())
          out += char(((c & 0x03) << 6) | (UInt8(s->utf8[++k]) & 0x3F));
        else
          return false;
      }
      break;
    default:
      return false;
  }
  // The terminating NUL must fit too: 10 bytes of text need bufferSize 11, or the call returns
  // false with the buffer left empty.
  if (CFIndex(out.size()) + 1 > bufferSize)
    return false;
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return true;
}

const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding)
{
  const String* s = Str(str);
  if (!s || (encoding != kCFStringEncodingUTF8 && !(encoding == kCFStringEncodingASCII && IsAscii(s->utf8))))
    return nullptr;
  // The pointer is into the record's own storage and stays valid while the string object does.
  return s->utf8.c_str();
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags)
{
  const String* x = Str(a);
  const String* y = Str(b);
  // Compares UTF-8 bytes, which orders by code point. Options are ignored, and a non-string counts
  // as empty.
  const int c = (x ? x->utf8 : std::string()).compare(y ? y->utf8 : std::string());
  return c < 0 ? kCFCompareLessThan : (c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}
