#pragma once

#include <sys/types.h>

#include <map>

// How often the other threads of this process (the plug-in's own: this host
// runs on one thread) have been given the processor since a mark, from the
// scheduler's per-thread counts. It tells when a plug-in thread that works
// on a timer has had its chance to run, however busy the machine is.
class ThreadActivity
{
public:
  // Takes the counts now; false when the system does not keep them.
  bool Mark();
  // Every other thread (also one started since the mark) has been scheduled
  // at least `times` times since the mark.
  bool AllRanSince(unsigned long times) const;

private:
  // Scheduling counts of the other threads; false when unreadable.
  static bool Read(std::map<pid_t, unsigned long>* counts);

  std::map<pid_t, unsigned long> mMark;
};
