#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

// Points the application-data folder (XDG_DATA_HOME) of the whole test program
// at a fresh temporary folder, so that plug-in instances never read or write
// the user's own presets. One per program, made before main runs.
class IsolatedDataHome
{
public:
  IsolatedDataHome()
  {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nubrik-home-XXXXXX").string();
    if (mkdtemp(tmpl.data()))
    {
      mPath = tmpl;
      setenv("XDG_DATA_HOME", mPath.c_str(), 1);
    }
  }
  ~IsolatedDataHome()
  {
    std::error_code ec;
    if (!mPath.empty())
      std::filesystem::remove_all(mPath, ec);
  }
  IsolatedDataHome(const IsolatedDataHome&) = delete;
  IsolatedDataHome& operator=(const IsolatedDataHome&) = delete;

  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};

inline IsolatedDataHome gIsolatedDataHome;
