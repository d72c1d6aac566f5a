/*
 * Reads per-thread scheduler counts from each /proc/self/task entry's schedstat, whose third field
 * counts how often the thread was scheduled in. Mark saves these counts, and AllRanSince compares
 * fresh counts against them.
 */
#include "hosting/ThreadActivity.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

bool ThreadActivity::Read(std::map<pid_t, unsigned long>* counts)
{
  counts->clear();
  const pid_t self = pid_t(::syscall(SYS_gettid));
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec))
  {
    const pid_t tid = pid_t(std::atol(e.path().filename().c_str()));
    if (tid == self)
      continue;
    // "time on the processor, time waiting for it, times scheduled in"
    std::ifstream f(e.path() / "schedstat");
    unsigned long long run = 0, wait = 0;
    unsigned long scheduled = 0;
    // A thread that ended between the listing and this read is dropped, but one still present and
    // unreadable fails the whole read.
    if (f >> run >> wait >> scheduled)
      (*counts)[tid] = scheduled;
    else if (std::filesystem::exists(e.path()))
      return false;  // a thread that is there but cannot be read
  }
  return !ec;
}

bool ThreadActivity::Mark()
{
  return Read(&mMark);
}

bool ThreadActivity::AllRanSince(unsigned long times) const
{
  std::map<pid_t, unsigned long> now;
  if (!Read(&now))
    return false;
  for (const auto& [tid, count] : now)
  {
    const auto before = mMark.find(tid);
    // A thread missing from the mark counts from zero.
    if (count - (before == mMark.end() ? 0 : before->second) < times)
      return false;
  }
  return true;
}
