#pragma once

#include "platform/imaging/LICE_IBitmap.h"
#include "platform/wdl/WDL_Mutex.h"

#include <memory>
#include <vector>

// A cache of kit bitmaps by resource id, in insertion order. It owns the
// bitmaps: removing, clearing or destroying it deletes them. Every search,
// append and removal holds the storage's own recursive mutex.
class BitmapStorage
{
public:
  struct BitmapKey
  {
    int id;
    std::unique_ptr<LICE_IBitmap> bitmap;
  };

  BitmapStorage() = default;
  BitmapStorage(const BitmapStorage&) = delete;
  BitmapStorage& operator=(const BitmapStorage&) = delete;

  // Takes ownership; a null bitmap is not kept.
  void Add(std::unique_ptr<LICE_IBitmap> bitmap, int id);
  void Add(LICE_IBitmap* bitmap, int id) { Add(std::unique_ptr<LICE_IBitmap>(bitmap), id); }
  // The bitmap of the first key of id, null when there is none.
  LICE_IBitmap* Find(int id) const;
  // Deletes the key holding bitmap and the bitmap; nothing when no key
  // holds it.
  void Remove(const LICE_IBitmap* bitmap);
  // Deletes every key and bitmap.
  void Clear();
  int NKeys() const;
  // The number of keys of id.
  int Count(int id) const;

private:
  mutable WDL_Mutex mMutex;
  std::vector<BitmapKey> mKeys;
};
