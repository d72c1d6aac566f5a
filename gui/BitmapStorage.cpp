/*
 * Keeps owned bitmaps in a vector of id and bitmap pairs, in the order they were added. Each call
 * holds one mutex for its whole scan or change. Find hands out a raw pointer, and the storage
 * still owns that bitmap until Remove or Clear deletes it.
 */
#include "gui/BitmapStorage.h"

#include <algorithm>
#include <mutex>

void BitmapStorage::Add(std::unique_ptr<LICE_IBitmap> bitmap, int id)
{
  if (!bitmap)
    return;
  std::lock_guard<WDL_Mutex> lock(mMutex);
  mKeys.push_back({id, std::move(bitmap)});
}

LICE_IBitmap* BitmapStorage::Find(int id) const
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  // A linear scan in insertion order; Add never rejects a repeated id, so with duplicates the
  // earliest one added wins.
  for (const BitmapKey& key : mKeys)
    if (key.id == id)
      return key.bitmap.get();
  return nullptr;
}

void BitmapStorage::Remove(const LICE_IBitmap* bitmap)
{
  if (!bitmap)
    return;
  // Declared outside the locked block, so the bitmap's destructor runs when the function returns,
  // after the lock has been released.
  std::unique_ptr<LICE_IBitmap> doomed;
  {
    std::lock_guard<WDL_Mutex> lock(mMutex);
    auto it = std::find_if(mKeys.begin(), mKeys.end(),
                           [bitmap](const BitmapKey& key) { return key.bitmap.get() == bitmap; });
    if (it == mKeys.end())
      return;
    doomed = std::move(it->bitmap);
    mKeys.erase(it);
  }
}

void BitmapStorage::Clear()
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  mKeys.clear();
}

int BitmapStorage::NKeys() const
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  return static_cast<int>(mKeys.size());
}

int BitmapStorage::Count(int id) const
{
  std::lock_guard<WDL_Mutex> lock(mMutex);
  return static_cast<int>(
      std::count_if(mKeys.begin(), mKeys.end(), [id](const BitmapKey& key) { return key.id == id; }));
}
