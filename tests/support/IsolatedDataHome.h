#pragma once

#include "tests/support/TempDir.h"

#include <stdlib.h>

#include <string>

// Points the application-data folder (XDG_DATA_HOME) of the whole test program
// at a fresh temporary folder, so that plug-in instances never read or write
// the user's own presets. One per program, made before main runs.
class IsolatedDataHome
{
public:
  IsolatedDataHome()
  {
    if (!mDir.Path().empty())
      setenv("XDG_DATA_HOME", mDir.Path().c_str(), 1);
  }

  const std::string& Path() const { return mDir.Path(); }

private:
  TempDir mDir;
};

inline IsolatedDataHome gIsolatedDataHome;
