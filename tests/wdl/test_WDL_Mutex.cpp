/*
 * Tests that the mutex is recursive for its holder and exclusive for others, including the timed
 * try, by probing it from short-lived threads.
 */
#include "platform/wdl/WDL_Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(WDL_Mutex, IsRecursiveAndExcludesOtherThreads)
{
  WDL_Mutex m;
  m.Enter();
  // Each Enter needs its own Leave; after one Leave another thread still cannot get in.
  m.Enter();  // the same thread again: no deadlock
  std::atomic<bool> otherGotIt{true};
  std::thread t([&] { otherGotIt = m.TryEnter(); if (otherGotIt) m.Leave(); });
  t.join();
  EXPECT_FALSE(otherGotIt);
  m.Leave();
  std::thread t2([&] { otherGotIt = m.TryEnter(); if (otherGotIt) m.Leave(); });
  t2.join();
  EXPECT_FALSE(otherGotIt);  // still held once
  m.Leave();
  std::thread t3([&] { otherGotIt = m.TryEnter(); if (otherGotIt) m.Leave(); });
  t3.join();
  EXPECT_TRUE(otherGotIt);
}

TEST(WDL_Mutex, SerialisesCounters)
{
  WDL_Mutex m;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i)
    {
      // Nested locks on one thread each iteration; the total of 2 x 20000 shows no increment was
      // lost.
      WDL_MutexLock lock(&m);
      WDL_MutexLock again(&m);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(WDL_Mutex, TryEnterForGivesUpOnAHolderAndEntersWhenItIsFreeOrOwn)
{
  WDL_Mutex m;
  m.Enter();
  EXPECT_TRUE(m.TryEnterFor(0));  // its own thread enters again at once
  m.Leave();
  std::atomic<bool> otherGotIt{true};
  // The other thread must time out, since this thread still holds one entry.
  std::thread held([&] { otherGotIt = m.TryEnterFor(2000); if (otherGotIt) m.Leave(); });
  held.join();
  EXPECT_FALSE(otherGotIt);
  m.Leave();
  std::thread free([&] { otherGotIt = m.TryEnterFor(2000); if (otherGotIt) m.Leave(); });
  free.join();
  EXPECT_TRUE(otherGotIt);
}
