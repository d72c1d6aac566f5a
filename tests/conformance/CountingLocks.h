#pragma once

#include <cstddef>
#include <string>

// Counts the calls the calling thread makes to take, or try to take, a mutex
// or a read-write lock while a counter is alive: wrapped around a render
// call, the locks the unit takes on the render thread (other threads are not
// counted). This program's own calls (the test host's, such as its worker
// queue) are not counted, nor a lock that lies inside `ignored`, the render's
// own. The program's pthread lock functions count them; every image in the
// process, a plug-in opened with dlopen included, calls those.
class LockCounter
{
public:
  explicit LockCounter(const void* ignored = nullptr, size_t ignoredSize = 0);
  ~LockCounter();
  LockCounter(const LockCounter&) = delete;
  LockCounter& operator=(const LockCounter&) = delete;

  size_t Count() const;
  // Where the first counted calls came from, as "library+0xoffset" (for
  // addr2line), one per place; "" when none was counted.
  std::string Callers() const;
};
