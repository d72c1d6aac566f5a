/*
 * Forwards printf-style messages to the host's log at its Error type, and does nothing unless both
 * log and map were given.
 */
#include "lv2/LV2Log.h"

#include <cstdarg>

LV2Log::LV2Log(LV2_Log_Log* log, LV2_URID_Map* map)
{
  if (!log || !map)
    return;
  mLog = log;
  mError = map->map(map->handle, LV2_LOG__Error);
}

void LV2Log::Error(const char* format, ...) const
{
  if (!mLog)
    return;
  va_list args;
  va_start(args, format);
  mLog->vprintf(mLog->handle, mError, format, args);
  va_end(args);
}
