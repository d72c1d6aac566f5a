/*
 * Logging helpers: Trace and the Audio Unit name lookups do nothing, CurrentTime stamps local time
 * with its UTC offset, DebugMessage writes one line to stderr, and the build-stamp functions
 * format compile date and time. CurrentTime and AppendBuildStamp return static storage that the
 * next call overwrites.
 */
#include "framework/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

void Trace(const char*, int, const char*, ...)
{
}

namespace
{
// Local minus UTC in minutes; the day of the year decides across midnight.
int UtcOffsetMinutes(const std::tm& local, const std::tm& utc)
{
  // For local 00:30 on day 100 against UTC 23:00 on day 99, the difference is 30 - 1380 = -1350,
  // and adding 1440 gives +90.
  int diff = (local.tm_hour * 60 + local.tm_min) - (utc.tm_hour * 60 + utc.tm_min);
  if (local.tm_yday != utc.tm_yday)
  {
    // One day apart, or across a year boundary (day numbers far apart).
    if (local.tm_yday == utc.tm_yday + 1 || utc.tm_yday > local.tm_yday + 1)
      diff += 1440;
    else
      diff -= 1440;
  }
  return diff;
}
}

const char* CurrentTime()
{
  static char sBuf[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::tm utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  const size_t n = std::strftime(sBuf, sizeof(sBuf), "%Y%m%d %H:%M ", &local);
  const int diff = UtcOffsetMinutes(local, utc);
  // The offset prints as a sign, then hours and minutes, so -330 gives -0530.
  const int a = diff < 0 ? -diff : diff;
  std::snprintf(sBuf + n, sizeof(sBuf) - n, "%c%02d%02d", diff < 0 ? '-' : '+', a / 60, a % 60);
  return sBuf;
}

const char* AUSelectorName(int)
{
  return "";
}

const char* AUPropertyName(int)
{
  return "";
}

const char* AUScopeName(int)
{
  return "";
}

bool IsWhitespace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void DebugMessage(const char* format, ...)
{
  char buf[4096];  // 4093 characters, CR, LF, terminator
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, 4094, format, args);
  va_end(args);
  // Trailing whitespace, including the caller's own newline, is dropped so each message ends in
  // exactly one CR LF.
  size_t n = std::strlen(buf);
  // Bool, int and enum values are passed as int, and every other kind as double, because a float
  // argument in a variable argument list is promoted to double.
  while (n > 0 && IsWhitespace(buf[n - 1]))
    --n;
  buf[n++] = '\r';
  buf[n++] = '\n';
  buf[n] = 0;
  std::fputs(buf, stderr);
}

void FormatBuildStamp(const char* date, const char* time, WDL_String* out)
{
  if (!out)
    return;
  // Only the first six date characters and five time characters are kept, so a time with seconds
  // loses them.
  char d[7] = {};
  char t[6] = {};
  if (date)
    std::strncpy(d, date, 6);
  if (time)
    std::strncpy(t, time, 5);
  // Drop the blank after the month: "Mar 14" -> "Mar14".
  if (std::strlen(d) > 3)
    std::memmove(d + 3, d + 4, std::strlen(d + 4) + 1);
  out->SetFormatted(0, "[%s %s]", d, t);
}

const char* AppendBuildStamp(const char* date, const char* time, const char* text)
{
  static std::string sText;
  WDL_String stamp;
  FormatBuildStamp(date, time, &stamp);
  sText = text ? text : "";
  sText += " ";
  sText += stamp.Get();
  return sText.c_str();
}
