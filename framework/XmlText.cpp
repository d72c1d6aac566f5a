#include "framework/XmlText.h"

#include <tinyxml.h>

#include <cstdio>

namespace
{
// The longest sequence the library steps over, less the byte it starts on.
constexpr size_t kSlack = 3;
}

bool ParseXmlText(TiXmlDocument* doc, const char* text)
{
  if (!doc || !text)
    return false;
  std::string padded(text);
  padded.append(kSlack, '\0');
  doc->Parse(padded.c_str());
  return !doc->Error();
}

bool LoadXmlFile(TiXmlDocument* doc, const std::string& path)
{
  std::string bytes;
  if (!doc || path.empty() || !ReadWholeFile(path.c_str(), &bytes) || bytes.empty())
    return false;
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    if (bytes[i] != '\r')
      text += bytes[i];
    else
    {
      text += '\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    }
  }
  return ParseXmlText(doc, text.c_str());
}

bool ReadWholeFile(const char* path, std::string* out)
{
  FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
  if (!f)
    return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
    out->append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}
