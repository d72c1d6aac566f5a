#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir
{
public:
  TempDir()
  {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nubrik-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    if (made)
      mPath = made;
  }
  ~TempDir()
  {
    std::error_code ec;
    if (!mPath.empty())
      std::filesystem::remove_all(mPath, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // With a final "/".
  std::string Folder() const { return mPath + "/"; }
  const std::string& Path() const { return mPath; }

private:
  std::string mPath;
};
