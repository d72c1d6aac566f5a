#pragma once

#include "platform/wdl/WDL_TypedBuf.h"

// Ordered list of pointers. The list does not own its items unless a deleting
// operation is asked to delete them.
template <class T>
class WDL_PtrList
{
public:
  WDL_PtrList() : mBuf(16 * static_cast<int>(sizeof(T*))) {}
  WDL_PtrList(const WDL_PtrList&) = delete;
  WDL_PtrList& operator=(const WDL_PtrList&) = delete;

  int GetSize() const { return mBuf.GetSize(); }
  T** GetList() const { return mBuf.Get(); }

  // Null for an index outside the list.
  T* Get(int idx) const
  {
    return (idx >= 0 && idx < GetSize()) ? mBuf.Get()[idx] : nullptr;
  }

  T* Add(T* item)
  {
    T** p = mBuf.Add(item);
    return p ? item : nullptr;
  }

  // Inserts at idx, limited to 0..size.
  T* Insert(int idx, T* item)
  {
    const int n = GetSize();
    if (idx < 0)
      idx = 0;
    if (idx > n)
      idx = n;
    if (!mBuf.Resize(n + 1))
      return nullptr;
    T** list = mBuf.Get();
    for (int i = n; i > idx; --i)
      list[i] = list[i - 1];
    list[idx] = item;
    return item;
  }

  // Index of the first occurrence, or -1.
  int Find(const T* item) const
  {
    for (int i = 0; i < GetSize(); ++i)
      if (mBuf.Get()[i] == item)
        return i;
    return -1;
  }

  // Removes the item at idx (nothing outside the list), deleting it when asked.
  void Delete(int idx, bool wantDelete = false)
  {
    const int n = GetSize();
    if (idx < 0 || idx >= n)
      return;
    T** list = mBuf.Get();
    T* item = list[idx];
    for (int i = idx; i < n - 1; ++i)
      list[i] = list[i + 1];
    mBuf.Resize(n - 1);
    if (wantDelete)
      delete item;
  }

  // Removes every item, deleting them in order when asked.
  void Empty(bool wantDelete = false)
  {
    if (wantDelete)
      for (int i = 0; i < GetSize(); ++i)
        delete mBuf.Get()[i];
    mBuf.Resize(0);
  }

private:
  WDL_TypedBuf<T*> mBuf;
};
