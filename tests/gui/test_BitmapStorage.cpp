/*
 * Checks a store that owns bitmaps under integer ids. Add takes ownership from a raw pointer or a
 * unique_ptr and drops nulls, and Find returns the earliest-added bitmap of an id. Remove deletes
 * a held bitmap and uncovers the next one of its id, while Clear or destruction deletes whatever
 * remains. A counting subclass records each deletion, so ownership is checked through a counter
 * rather than freed memory.
 */
#include "gui/BitmapStorage.h"
#include "platform/imaging/LICE_MemBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A bitmap that counts its deletions, so ownership shows without looking
// at freed memory.
class CountedBitmap : public LICE_MemBitmap
{
public:
  // Height is fixed at 1 and the width tells instances apart; the counter must outlive the bitmap,
  // since the destructor writes through it.
  CountedBitmap(int w, int* deleted) : LICE_MemBitmap(w, 1), mDeleted(deleted) {}
  ~CountedBitmap() override { ++*mDeleted; }

private:
  int* mDeleted;
};

TEST(BitmapStorage, FindGivesTheFirstBitmapOfAnIdInInsertionOrder)
{
  int deleted = 0;
  BitmapStorage storage;
  auto* first = new CountedBitmap(1, &deleted);
  auto* second = new CountedBitmap(2, &deleted);
  storage.Add(first, 7);
  storage.Add(new CountedBitmap(3, &deleted), 8);
  storage.Add(second, 7);
  EXPECT_EQ(storage.Find(7), first);
  EXPECT_EQ(storage.Find(8)->getWidth(), 3);
  EXPECT_EQ(storage.Find(9), nullptr);
  // NKeys counts entries rather than distinct ids: three Adds under two ids give 3.
  EXPECT_EQ(storage.NKeys(), 3);
  EXPECT_EQ(storage.Count(7), 2);

  // Removing the first key of 7 uncovers the second.
  storage.Remove(first);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(storage.Find(7), second);
  EXPECT_EQ(storage.NKeys(), 2);
}

TEST(BitmapStorage, RemovingABitmapNoKeyHoldsChangesNothing)
{
  int deleted = 0;
  BitmapStorage storage;
  storage.Add(new CountedBitmap(1, &deleted), 1);
  // A stack object the storage never held; if Remove deleted it, the counter would rise above 0.
  CountedBitmap stranger(1, &deleted);
  storage.Remove(&stranger);
  storage.Remove(nullptr);
  EXPECT_EQ(storage.NKeys(), 1);
  EXPECT_EQ(deleted, 0);
}

TEST(BitmapStorage, ANullBitmapIsNotKept)
{
  BitmapStorage storage;
  storage.Add(nullptr, 4);
  storage.Add(std::unique_ptr<LICE_IBitmap>(), 4);
  EXPECT_EQ(storage.NKeys(), 0);
}

TEST(BitmapStorage, ClearingAndDestroyingDeleteEveryBitmap)
{
  int deleted = 0;
  {
    BitmapStorage storage;
    storage.Add(new CountedBitmap(1, &deleted), 1);
    storage.Add(new CountedBitmap(1, &deleted), 2);
    storage.Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(storage.NKeys(), 0);
    EXPECT_EQ(storage.Find(1), nullptr);
    // Clear leaves the storage usable; this third bitmap is deleted only by the destructor at the
    // closing brace, which brings the count to 3.
    storage.Add(new CountedBitmap(1, &deleted), 3);
  }
  EXPECT_EQ(deleted, 3);
}
}  // namespace
