/*
 * Saves the variable's prior value, sets or clears it, and on destruction restores that value, or
 * clears it again if none existed.
 */
#pragma once

#include <cstdlib>
#include <string>

#include <stdlib.h>

// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
  ScopedEnv(const char* name, const char* value) : mName(name)
  {
    // Copied before setenv, which may invalidate getenv's pointer.
    const char* old = std::getenv(name);
    mHad = old != nullptr;
    if (old)
      mOld = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv()
  {
    if (mHad)
      setenv(mName.c_str(), mOld.c_str(), 1);
    else
      unsetenv(mName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string mName;
  std::string mOld;
  bool mHad = false;
};
