/*
 * File-path URLs for the CoreFoundation subset. MakeURL trims the path and wraps it in a URL
 * record handed out as a CFURLRef. The public functions unwrap their arguments with Str and As,
 * reject any style but POSIX, and then either build a new URL or copy the path back out as a
 * string or a NUL-terminated buffer.
 */
#include "platform/audiounit/CFObjects.h"

#include <cstring>

using namespace nubrik_cf;

namespace nubrik_cf
{
CFURLRef MakeURL(std::string path, bool isDirectory)
{
  // One spelling per location: no trailing slash but for the root.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  auto* u = new URL;
  u->path = std::move(path);
  u->isDirectory = isDirectory;
  // The cast goes through Object* so that the handle points at the common base record, not at the
  // URL itself.
  return reinterpret_cast<CFURLRef>(static_cast<Object*>(u));
}
}  // namespace nubrik_cf

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory)
{
  const String* s = Str(filePath);
  // An empty path gives null instead of a URL.
  if (!s || s->utf8.empty() || pathStyle != kCFURLPOSIXPathStyle)
    return nullptr;
  return MakeURL(s->utf8, isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory)
{
  const URL* u = As<URL>(url, kTypeURL);
  const String* c = Str(pathComponent);
  if (!u || !c)
    return nullptr;
  std::string path = u->path;
  // A slash is added only when one is missing: "/a" plus "b" gives "/a/b", and the root "/" plus
  // "b" gives "/b".
  if (path.empty() || path.back() != '/')
    path += '/';
  return MakeURL(path + c->utf8, isDirectory);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
{
  const URL* u = As<URL>(url, kTypeURL);
  if (!u || pathStyle != kCFURLPOSIXPathStyle)
    return nullptr;
  return MakeString(u->path);
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex maxBufLen)
{
  const URL* u = As<URL>(url, kTypeURL);
  // The buffer must also hold the terminator, so a 4-byte path needs maxBufLen of at least 5; a
  // length of exactly 4 fails.
  if (!u || !buffer || maxBufLen <= CFIndex(u->path.size()))
    return false;
  std::memcpy(buffer, u->path.c_str(), u->path.size() + 1);
  return true;
}
