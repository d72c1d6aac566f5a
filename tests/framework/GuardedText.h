#pragma once

#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

// A text whose terminator is the last byte before a page that may not be
// read: a reader that looks past the terminator faults at once, whether or
// not its code is instrumented.
class GuardedText
{
public:
  explicit GuardedText(const std::string& text)
  {
    mPage = size_t(::sysconf(_SC_PAGESIZE));
    mSize = ((text.size() + 1 + mPage - 1) / mPage + 1) * mPage;
    void* p = ::mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
      return;
    mBase = static_cast<char*>(p);
    char* guard = mBase + mSize - mPage;
    ::mprotect(guard, mPage, PROT_NONE);
    mText = guard - (text.size() + 1);
    std::memcpy(mText, text.c_str(), text.size() + 1);
  }
  ~GuardedText()
  {
    if (mBase)
      ::munmap(mBase, mSize);
  }
  GuardedText(const GuardedText&) = delete;
  GuardedText& operator=(const GuardedText&) = delete;

  const char* Get() const { return mText; }

private:
  char* mBase = nullptr;
  char* mText = nullptr;
  size_t mPage = 0;
  size_t mSize = 0;
};
