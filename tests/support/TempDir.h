#pragma once

// A fresh temporary folder for one scope, and whole-file reads and writes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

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

inline std::string ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}
