/*
 * Gives each image its own table of platform services and an atomic pointer to a table attached
 * from another image; every lookup goes through the attached table when one is set, else through
 * the local one. Shared objects are made once per name under one mutex, in a map that is never
 * destroyed. Loading a component bundle creates the bundle only to check the folder, dlopens its
 * executable, hands the component this image's local table through its exported
 * NubrikPlatformAttach, then resolves the entry by name and registers it.
 */
#include "platform/audiounit/PlatformLocal.h"

#include <atomic>
#include <map>
#include <mutex>
#include <sys/stat.h>

#include <dlfcn.h>

namespace
{
// mSize is this image's layout size, which NubrikPlatformAttach in another image compares against
// its own to refuse a smaller table.
const NubrikPlatformServices kLocalServices = {sizeof(NubrikPlatformServices), NubrikLocalBundleWithIdentifier,
                                               NubrikLocalMainBundle, NubrikLocalEventListenerNotify,
                                               NubrikLocalSharedObject};

// Constant-initialised, internal linkage: one per image.
std::atomic<const NubrikPlatformServices*> gAttached{nullptr};

void SetError(std::string* error, const std::string& text)
{
  if (error)
    *error = text;
}

std::string CString(CFStringRef s)
{
  char buf[4096];
  // A string whose UTF-8 form does not fit the 4096-byte buffer, or fails to convert, comes back
  // empty.
  return CFStringGetCString(s, buf, sizeof buf, kCFStringEncodingUTF8) ? std::string(buf) : std::string();
}
}  // namespace

void* NubrikLocalSharedObject(const char* name, void* (*make)())
{
  if (!name || !make)
    return nullptr;
  // Never destroyed: objects of a loaded component may still use them while
  // the process exits.
  static auto* mutex = new std::mutex;
  static auto* objects = new std::map<std::string, void*>;
  // The lock is held across make, so two threads asking for one name get one object; make must not
  // ask for a shared object itself, since that would lock this non-recursive mutex again.
  std::lock_guard<std::mutex> lock(*mutex);
  // operator[] inserts a null entry for a new name, so the first caller's make runs; later callers
  // get that object whatever make they pass. A make that returns null leaves the entry null, and
  // the next call tries again.
  void*& object = (*objects)[name];
  if (!object)
    object = make();
  return object;
}

void* NubrikPlatformShared(const char* name, void* (*make)())
{
  const NubrikPlatformServices* s = NubrikPlatformCurrentServices();
  // A null mSharedObject in the attached table falls back to this image's own registry.
  return s->mSharedObject ? s->mSharedObject(name, make) : NubrikLocalSharedObject(name, make);
}

const NubrikPlatformServices* NubrikPlatformLocalServices() { return &kLocalServices; }

const NubrikPlatformServices* NubrikPlatformCurrentServices()
{
  // Acquire pairs with the release store in NubrikPlatformAttach, so the fields of an attached
  // table are seen as they were filled.
  const NubrikPlatformServices* s = gAttached.load(std::memory_order_acquire);
  return s ? s : &kLocalServices;
}

extern "C" void NubrikPlatformAttach(const NubrikPlatformServices* services)
{
  // A table from an older, smaller layout is not used.
  if (services == &kLocalServices || (services && services->mSize < sizeof(NubrikPlatformServices)))
    services = nullptr;
  // Storing null, including for this image's own table, means NubrikPlatformCurrentServices falls
  // back to the local table.
  gAttached.store(services, std::memory_order_release);
}

namespace
{
// The bundle of a folder, registered by its identifier file; null (and error
// set) when the folder is none.
CFBundleRef CreateBundle(const char* bundleFolder, std::string* error)
{
  CFStringRef path = CFStringCreateWithCString(kCFAllocatorDefault, bundleFolder, kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, true);
  CFRelease(path);
  CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
  CFRelease(url);
  if (!bundle)
    SetError(error, std::string("not a bundle (no folder or no ") + kNubrikBundleIdentifierFile +
                        " file): " + bundleFolder);
  return bundle;
}
}  // namespace

OSStatus NubrikRegisterComponentBundle(const char* bundleFolder, ComponentRoutine entry,
                                       const ComponentDescription* desc, Component* outComponent,
                                       std::string* error)
{
  if (outComponent)
    *outComponent = nullptr;
  if (!bundleFolder || !entry || !desc || !outComponent)
  {
    SetError(error, "missing argument");
    return paramErr;
  }
  CFBundleRef bundle = CreateBundle(bundleFolder, error);
  if (!bundle)
    return fnfErr;
  // The bundle is created only to check that the folder is one, then released at once.
  CFRelease(bundle);
  *outComponent = NubrikRegisterComponent(desc, entry, bundleFolder);
  return noErr;
}

OSStatus NubrikLoadComponentBundle(const char* bundleFolder, const char* entryName, const ComponentDescription* desc,
                                   Component* outComponent, std::string* error)
{
  if (outComponent)
    *outComponent = nullptr;
  if (!bundleFolder || !entryName || !desc || !outComponent)
  {
    SetError(error, "missing argument");
    return paramErr;
  }
  CFBundleRef bundle = CreateBundle(bundleFolder, error);
  if (!bundle)
    return fnfErr;
  CFURLRef exeURL = CFBundleCopyExecutableURL(bundle);
  CFRelease(bundle);
  if (!exeURL)
  {
    SetError(error, std::string("bundle has no shared object: ") + bundleFolder);
    return fnfErr;
  }
  CFStringRef exePathString = CFURLCopyFileSystemPath(exeURL, kCFURLPOSIXPathStyle);
  const std::string exePath = CString(exePathString);
  CFRelease(exePathString);
  CFRelease(exeURL);

  // RTLD_LOCAL keeps the component's symbols, including its own copy of this library, out of the
  // global namespace; the handle is never closed.
  void* handle = ::dlopen(exePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* why = ::dlerror();
    SetError(error, "cannot load " + exePath + ": " + (why ? why : "unknown error"));
    return fnfErr;
  }
  // Attaching comes before the entry is looked up, so the component uses this image's registries
  // from its first call; a component without the export keeps its own.
  if (auto attach = reinterpret_cast<void (*)(const NubrikPlatformServices*)>(::dlsym(handle, "NubrikPlatformAttach")))
    attach(NubrikPlatformLocalServices());
  auto entry = reinterpret_cast<ComponentRoutine>(::dlsym(handle, entryName));
  if (!entry)
  {
    SetError(error, std::string("no entry ") + entryName + " in " + exePath);
    return invalidComponentID;
  }
  *outComponent = NubrikRegisterComponent(desc, entry, exePath.c_str());
  return noErr;
}
