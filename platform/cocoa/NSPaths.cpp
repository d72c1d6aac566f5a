#include "platform/cocoa/NSPaths.h"

#include "platform/wdl/WDL_String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool IsAbsolute(const char* path)
{
  return path && path[0] == '/';
}

void StripTrailingSlashes(std::string& s)
{
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
}

// The first line of the file, without line end and surrounding blanks.
std::string ReadIdentifier(const std::string& path)
{
  std::string id;
  if (FILE* f = std::fopen(path.c_str(), "r"))
  {
    char line[512];
    if (std::fgets(line, sizeof(line), f))
      id = line;
    std::fclose(f);
  }
  const size_t b = id.find_first_not_of(" \t\r\n");
  const size_t e = id.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : id.substr(b, e - b + 1);
}
}

bool NSApplicationSupportFolder(WDL_String* out)
{
  if (!out)
    return false;
  out->Set("");
  std::string path;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (IsAbsolute(xdg))
  {
    path = xdg;
  }
  else
  {
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home))
      return false;
    path = home;
    StripTrailingSlashes(path);
    path += "/.local/share";
  }
  StripTrailingSlashes(path);
  out->Set(path.c_str());
  return true;
}

bool NSBundleFolderForIdentifier(const char* bundleID, WDL_String* out)
{
  if (!out)
    return false;
  out->Set("");
  const char* list = std::getenv("NUBRIK_BUNDLE_PATH");
  if (!bundleID || !*bundleID || !list)
    return false;

  std::string all = list;
  size_t start = 0;
  while (start <= all.size())
  {
    size_t end = all.find(':', start);
    if (end == std::string::npos)
      end = all.size();
    std::string folder = all.substr(start, end - start);
    start = end + 1;
    if (folder.empty())
      continue;
    StripTrailingSlashes(folder);
    if (ReadIdentifier(folder + "/bundle-id") == bundleID)
    {
      out->Set(folder.c_str());
      return true;
    }
  }
  return false;
}
