#pragma once

#include "platform/wdl/WDL_HeapBuf.h"

#include <cstdarg>

// Growable, always terminated text. A maxLen argument above 0 limits how many
// characters of the source (or of the formatted text) are taken.
class WDL_String
{
public:
  explicit WDL_String(const char* text = nullptr);
  WDL_String(const WDL_String& other);
  WDL_String(WDL_String&& other) noexcept = default;
  WDL_String& operator=(const WDL_String& other);
  WDL_String& operator=(WDL_String&& other) noexcept = default;

  // Never null: "" while empty.
  const char* Get() const;
  int GetLength() const;

  void Set(const char* text, int maxLen = 0);
  void Append(const char* text, int maxLen = 0);
  // Formats at most maxLen characters (maxLen <= 0: no limit).
  void SetFormatted(int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void AppendFormatted(int maxLen, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Cuts the text to newLen characters; a longer length changes nothing.
  void SetLen(int newLen);
  // Removes count characters starting at pos (both limited to the text).
  void DeleteSub(int pos, int count);

private:
  void AppendRaw(const char* text, int len);
  void AppendVFormatted(int maxLen, const char* format, va_list args);

  WDL_HeapBuf mHb{64};
};
