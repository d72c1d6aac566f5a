#pragma once

#include <lv2/log/log.h>
#include <lv2/urid/urid.h>

// Messages to the host's log, when it gives one; a guest in a host's process
// never prints to its console.
class LV2Log
{
public:
  LV2Log() = default;
  LV2Log(LV2_Log_Log* log, LV2_URID_Map* map);

  bool Available() const { return mLog != nullptr; }
  // printf-style; nothing when the host gave no log.
  void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
  LV2_Log_Log* mLog = nullptr;
  LV2_URID mError = 0;
};
