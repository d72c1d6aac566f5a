/*
 * Tests for the growable byte buffer, the typed buffer on top of it and the pointer list. Each
 * test drives one container through the edge cases a caller can hit: growth by granularity,
 * shrinking with and without freeing, zero and negative sizes, copies and moves, values taken from
 * the buffer itself, and out-of-range list indices. The pointer list tests also check that it owns
 * nothing unless told to delete.
 */
#include "platform/wdl/WDL_HeapBuf.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_TypedBuf.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WDL_HeapBuf, GrowsByGranularityAndKeepsContents)
{
  // Granularity 100: Resize(10) reserves 100 bytes, and Resize(250) rounds up to the next
  // multiple, 300.
  WDL_HeapBuf hb(100);
  char* p = static_cast<char*>(hb.Resize(10));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 10; ++i)
    p[i] = static_cast<char>(i);
  EXPECT_EQ(hb.GetAllocated(), 100);
  EXPECT_EQ(hb.Resize(100), p);  // still inside the allocation: no move
  p = static_cast<char*>(hb.Resize(250));
  EXPECT_EQ(hb.GetAllocated(), 300);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(p[i], i);
  hb.Resize(5);
  EXPECT_EQ(hb.GetSize(), 5);
  EXPECT_EQ(hb.GetAllocated(), 300);  // shrinking keeps the storage
  // With the second argument true, a shrink also gives the spare storage back, so the allocation
  // drops to exactly 5.
  hb.Resize(5, true);
  EXPECT_EQ(hb.GetAllocated(), 5);
  EXPECT_EQ(hb.Resize(0), nullptr);
  EXPECT_EQ(hb.Get(), nullptr);
  // A negative size is treated as empty: null pointer, size 0.
  EXPECT_EQ(hb.Resize(-3), nullptr);
  EXPECT_EQ(hb.GetSize(), 0);
}

TEST(WDL_HeapBuf, CopyAndMoveCarryTheBytes)
{
  WDL_HeapBuf a(16);
  char* p = static_cast<char*>(a.Resize(3));
  p[0] = 'x';
  p[1] = 'y';
  p[2] = 'z';
  WDL_HeapBuf b(a);
  // Writing into a after the copy proves b holds bytes of its own.
  static_cast<char*>(a.Get())[0] = 'q';
  EXPECT_EQ(static_cast<char*>(b.Get())[0], 'x');
  WDL_HeapBuf c(std::move(b));
  // The moved-from buffer is left empty, not sharing c's bytes.
  EXPECT_EQ(b.GetSize(), 0);
  ASSERT_EQ(c.GetSize(), 3);
  EXPECT_EQ(static_cast<char*>(c.Get())[2], 'z');
  c = a;
  EXPECT_EQ(static_cast<char*>(c.Get())[0], 'q');
}

TEST(WDL_TypedBuf, ResizeAddAndZero)
{
  WDL_TypedBuf<double> buf(8);  // tiny granularity: many reallocations
  std::vector<double> ref;
  for (int i = 0; i < 1000; ++i)
  {
    buf.Add(i * 0.5);
    ref.push_back(i * 0.5);
  }
  ASSERT_EQ(buf.GetSize(), 1000);
  for (int i = 0; i < 1000; ++i)
    ASSERT_EQ(buf.Get()[i], ref[i]);
  // A null source appends two zero-filled elements.
  buf.Add(nullptr, 2);
  EXPECT_EQ(buf.Get()[1000], 0.0);
  EXPECT_EQ(buf.Get()[1001], 0.0);
  // Element 3 is 3 * 0.5 = 1.5; the value must survive even if growing moves the storage it was
  // read from.
  buf.Add(buf.Get()[3]);  // a value that lives inside the buffer
  EXPECT_EQ(buf.Get()[1002], 1.5);
  buf.Zero();
  for (int i = 0; i < buf.GetSize(); ++i)
    ASSERT_EQ(buf.Get()[i], 0.0);
  EXPECT_EQ(buf.Resize(-1), nullptr);
  EXPECT_EQ(buf.GetSize(), 0);
}

namespace
{
// Counts destructor runs through a shared int, so a test can tell removal from deletion.
struct Counted
{
  explicit Counted(int* deaths) : mDeaths(deaths) {}
  ~Counted() { ++*mDeaths; }
  int* mDeaths;
};

std::vector<int> Values(const WDL_PtrList<int>& list)
{
  std::vector<int> v;
  for (int i = 0; i < list.GetSize(); ++i)
    v.push_back(*list.Get(i));
  return v;
}
}

TEST(WDL_PtrList, InsertAndDeleteKeepOrder)
{
  int a = 1, b = 2, c = 3, d = 4, e = 5;
  WDL_PtrList<int> list;
  list.Add(&a);
  list.Add(&c);
  list.Insert(1, &b);    // middle
  list.Insert(0, &d);    // front
  list.Insert(99, &e);   // past the end: appended
  EXPECT_EQ(Values(list), (std::vector<int>{4, 1, 2, 3, 5}));
  EXPECT_EQ(list.Find(&c), 3);
  EXPECT_EQ(list.Find(nullptr), -1);
  // Removing index 0 drops 4, giving {1, 2, 3, 5}; index 2 is then 3.
  list.Delete(0);
  list.Delete(2);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 5}));
  // Indices outside 0..size-1 are ignored by Delete and give null from Get.
  list.Delete(-1);
  list.Delete(3);
  EXPECT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list.Get(3), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
}

TEST(WDL_PtrList, DeletesItemsOnlyWhenAsked)
{
  int deaths = 0;
  WDL_PtrList<Counted> list;
  Counted* keep = new Counted(&deaths);
  list.Add(keep);
  for (int i = 0; i < 3; ++i)
    list.Add(new Counted(&deaths));
  // keep leaves the list but is still alive; the test deletes it itself at the end.
  list.Delete(0);  // removed, not deleted
  EXPECT_EQ(deaths, 0);
  list.Delete(0, true);
  EXPECT_EQ(deaths, 1);
  // Only the two remaining items are destroyed here, bringing the count to 3.
  list.Empty(true);
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(list.GetSize(), 0);
  delete keep;
}
