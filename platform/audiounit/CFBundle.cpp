/*
 * Finds bundle folders on disk and answers the CoreFoundation bundle calls from them. A
 * process-wide registry, guarded by one mutex, maps identifiers to bundle records and keeps a
 * separate main bundle. Entries come from explicit registration, from CFBundleCreate, or from
 * scanning the folders listed in the path variable named by kNubrikBundlePathVariable when an
 * identifier lookup misses. A folder counts as a bundle only when the first line of its identifier
 * file is non-empty. The URL getters build paths under the bundle folder; the executable and
 * resource getters return null unless a regular file exists there.
 */
#include "platform/audiounit/CFObjects.h"
#include "platform/audiounit/PlatformLocal.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include <dirent.h>

using namespace nubrik_cf;

namespace
{
bool IsDirectory(const std::string& path)
{
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Regular files only: a directory or a missing path gives false, so the executable and resource
// lookups return null for them.
bool IsFile(const std::string& path)
{
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Strips trailing spaces, tabs, CR and LF, but only spaces and tabs at the front, so a line read
// from a file with CRLF endings loses its CR.
std::string Trimmed(std::string s)
{
  while (!s.empty() && std::string(" \t\r\n").find(s.back()) != std::string::npos)
    s.pop_back();
  size_t k = 0;
  while (k < s.size() && (s[k] == ' ' || s[k] == '\t'))
    ++k;
  return s.substr(k);
}

// Removes every trailing slash but keeps a lone root: "/a/b//" becomes "/a/b" and "/" stays "/".
// Registry lookups compare these normalised paths.
std::string NoTrailingSlash(std::string path)
{
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// The identifier a bundle folder declares, "" when it declares none.
std::string ReadIdentifier(const std::string& folder)
{
  // Only the first line of the file counts. A missing, unreadable or empty file gives "", and
  // AddFolder then treats the folder as no bundle.
  std::ifstream in(folder + "/" + kNubrikBundleIdentifierFile);
  std::string line;
  if (!in || !std::getline(in, line))
    return "";
  return Trimmed(line);
}

Bundle* NewBundle(const std::string& identifier, const std::string& folder)
{
  // The new record starts with the single reference from its construction, which the caller passes
  // on to the registry.
  auto* b = new Bundle;
  b->path = NoTrailingSlash(folder);
  b->identifier = MakeString(identifier);
  return b;
}

// The reference is the address of the Object base, the form As<Bundle> reads the type tag back
// from.
CFBundleRef Ref(Bundle* b) { return reinterpret_cast<CFBundleRef>(static_cast<Object*>(b)); }

// Bundles by identifier (each holding one reference) and the main bundle.
struct BundleRegistry
{
  // Each function in this file that reaches the registry takes this lock first; Put, Find,
  // FindPath, AddFolder and ScanEnvironment assume it is held.
  std::mutex mutex;
  std::map<std::string, CFBundleRef> byIdentifier;
  CFBundleRef main = nullptr;

  // Caller holds the mutex. Takes over the caller's reference.
  void Put(const std::string& identifier, CFBundleRef bundle)
  {
    // The old bundle under the same identifier is released before the new one takes its slot, so
    // the map keeps one reference per identifier.
    auto it = byIdentifier.find(identifier);
    if (it != byIdentifier.end())
    {
      CFRelease(it->second);
      it->second = bundle;
    }
    else
      byIdentifier.emplace(identifier, bundle);
  }

  CFBundleRef Find(const std::string& identifier)
  {
    auto it = byIdentifier.find(identifier);
    return it == byIdentifier.end() ? nullptr : it->second;
  }

  CFBundleRef FindPath(const std::string& folder)
  {
    // Linear search over all entries, so a folder already registered under any identifier is
    // reused rather than loaded twice.
    for (const auto& e : byIdentifier)
      if (As<Bundle>(e.second, kTypeBundle)->path == folder)
        return e.second;
    return nullptr;
  }

  // Registers the bundle folder when it declares an identifier; caller holds the mutex.
  CFBundleRef AddFolder(const std::string& folder)
  {
    const std::string path = NoTrailingSlash(folder);
    // A known folder is returned without an extra reference; the map still owns it.
    if (CFBundleRef b = FindPath(path))
      return b;
    const std::string id = ReadIdentifier(path);
    if (id.empty())
      return nullptr;
    CFBundleRef b = Ref(NewBundle(id, path));
    Put(id, b);
    return b;
  }

  // Each entry of NUBRIK_BUNDLE_PATH is a bundle folder or a folder of them.
  void ScanEnvironment()
  {
    const char* env = std::getenv(kNubrikBundlePathVariable);
    // With the variable unset there is nothing to scan, and the lookup that called this simply
    // misses.
    if (!env)
      return;
    const std::string list = env;
    size_t start = 0;
    // The test is <= so the entry after the last colon is also read; start then becomes size + 1
    // and the loop stops. Empty entries, as in "a::b", are skipped.
    while (start <= list.size())
    {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
        end = list.size();
      const std::string entry = list.substr(start, end - start);
      start = end + 1;
      if (entry.empty() || !IsDirectory(entry))
        continue;
      // A folder that is itself a bundle is not searched further. Otherwise each subdirectory one
      // level down is tried as a bundle, with no deeper recursion.
      if (AddFolder(entry))
        continue;
      if (DIR* dir = ::opendir(entry.c_str()))
      {
        while (const dirent* d = ::readdir(dir))
        {
          const std::string name = d->d_name;
          if (name == "." || name == "..")
            continue;
          const std::string sub = entry + "/" + name;
          // Subfolders without an identifier are ignored. When two folders declare the same
          // identifier, the one registered later replaces the earlier through Put, and readdir
          // gives no fixed order.
          if (IsDirectory(sub))
            AddFolder(sub);
        }
        ::closedir(dir);
      }
    }
  }

  void Clear()
  {
    // Drops the registry's own reference on each entry and on main, then empties both.
    for (auto& e : byIdentifier)
      CFRelease(e.second);
    byIdentifier.clear();
    CFRelease(main);
    main = nullptr;
  }

  ~BundleRegistry() { Clear(); }
};

BundleRegistry& Registry()
{
  // A function-local static is built on first use, with thread-safe initialisation under C++11.
  // Its destructor clears the registry at exit.
  static BundleRegistry r;
  return r;
}

// Gives the last path component without its final extension: "/x/Foo.bundle" gives "Foo". A
// leading dot is kept, so ".hidden" stays ".hidden".
std::string FolderStem(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0)
    name.resize(dot);
  return name;
}
}  // namespace

// A Get-style lookup, so the result carries no new reference. Each miss rescans the environment
// under the lock, so folders added to disk later can still be found. A null or empty identifier
// returns null at once.
CFBundleRef NubrikLocalBundleWithIdentifier(CFStringRef identifier)
{
  const String* s = Str(identifier);
  if (!s || s->utf8.empty())
    return nullptr;
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (CFBundleRef b = r.Find(s->utf8))
    return b;
  r.ScanEnvironment();
  return r.Find(s->utf8);
}

// Gives the bundle set by NubrikBundleSetMain, or null when none is set or it was cleared. No
// reference is added.
CFBundleRef NubrikLocalMainBundle()
{
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.main;
}

// Always makes a fresh record without checking the folder. An earlier bundle under the same
// identifier is released and replaced, and the returned pointer is the one the registry now holds.
CFBundleRef NubrikBundleRegister(const char* identifier, const char* folder)
{
  if (!identifier || !*identifier || !folder || !*folder)
    return nullptr;
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  CFBundleRef b = Ref(NewBundle(identifier, folder));
  r.Put(identifier, b);
  return b;
}

void NubrikBundleSetMain(const char* identifier, const char* folder)
{
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // The old main is released first. A null or empty identifier then leaves no main bundle. A null
  // folder gives an empty path, for which the URL getters below return null.
  CFRelease(r.main);
  r.main = nullptr;
  if (identifier && *identifier)
    r.main = Ref(NewBundle(identifier, folder ? folder : ""));
}

// Empties the registry; later identifier lookups rebuild it from the environment.
void NubrikBundleResetRegistry()
{
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.Clear();
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
{
  const URL* u = As<URL>(bundleURL, kTypeURL);
  // Only existing directories are accepted. The result is the registry's record for that folder
  // with an extra reference for the caller, as Create functions return owned objects.
  if (!u || !IsDirectory(u->path))
    return nullptr;
  BundleRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return CFBundleRef(CFRetain(r.AddFolder(u->path)));
}

CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef bundleID)
{
  // Both getters go through the current platform services table rather than the registry directly.
  return NubrikPlatformCurrentServices()->mBundleWithIdentifier(bundleID);
}

CFBundleRef CFBundleGetMainBundle() { return NubrikPlatformCurrentServices()->mMainBundle(); }

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle)
{
  const Bundle* b = As<Bundle>(bundle, kTypeBundle);
  return b ? b->identifier : nullptr;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle)
{
  const Bundle* b = As<Bundle>(bundle, kTypeBundle);
  return b && !b->path.empty() ? MakeURL(b->path, true) : nullptr;
}

CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle)
{
  const Bundle* b = As<Bundle>(bundle, kTypeBundle);
  return b && !b->path.empty() ? MakeURL(b->path + "/" + kNubrikBundleResourcesFolder, true) : nullptr;
}

CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle)
{
  const Bundle* b = As<Bundle>(bundle, kTypeBundle);
  if (!b || b->path.empty())
    return nullptr;
  // The executable is named after the folder stem plus .so: a bundle at /x/Foo.bundle needs
  // /x/Foo.bundle/Foo.so, or the result is null.
  const std::string exe = b->path + "/" + FolderStem(b->path) + ".so";
  return IsFile(exe) ? MakeURL(exe, false) : nullptr;
}

CFURLRef CFBundleCopyResourceURL(CFBundleRef bundle, CFStringRef resourceName, CFStringRef resourceType,
                                 CFStringRef subDirName)
{
  const Bundle* b = As<Bundle>(bundle, kTypeBundle);
  const String* name = Str(resourceName);
  if (!b || b->path.empty() || !name || name->utf8.empty())
    return nullptr;
  // A name may not climb out of the bundle.
  auto safe = [](const std::string& s) { return s.find("..") == std::string::npos; };
  // Builds bundle/resources folder/[subdir/]name[.type] and returns it only if a regular file is
  // there.
  std::string path = b->path + "/" + kNubrikBundleResourcesFolder + "/";
  if (const String* sub = Str(subDirName); sub && !sub->utf8.empty())
  {
    // The check refuses any ".." substring, so a name such as "a..b" is refused too.
    if (!safe(sub->utf8))
      return nullptr;
    path += sub->utf8 + "/";
  }
  if (!safe(name->utf8))
    return nullptr;
  path += name->utf8;
  if (const String* type = Str(resourceType); type && !type->utf8.empty())
  {
    if (!safe(type->utf8))
      return nullptr;
    // A type with or without its leading dot gives the same file: "wav" and ".wav" both append
    // ".wav".
    path += (type->utf8[0] == '.' ? "" : ".") + type->utf8;
  }
  return IsFile(path) ? MakeURL(path, false) : nullptr;
}
