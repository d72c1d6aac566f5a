/*
 * Splits packed integer versions into three byte fields and formats them as a decimal number or a
 * "v" string.
 */
#include "framework/Version.h"

#include <cstdio>

void GetVersionParts(int version, int* ver, int* maj, int* min)
{
  *ver = (version >> 16) & 0xFF;
  *maj = (version >> 8) & 0xFF;
  *min = version & 0xFF;
}

int GetDecimalVersion(int version)
{
  int ver, maj, min;
  GetVersionParts(version, &ver, &maj, &min);
  // 0x010203 gives the parts 1, 2 and 3, and the result 1230.
  return 1000 * ver + 100 * maj + 10 * min;
}

void GetVersionStr(int version, char* out)
{
  int ver, maj, min;
  GetVersionParts(version, &ver, &maj, &min);
  std::snprintf(out, 13, "v%d.%d.%d", ver, maj, min);
}
