/*
 * Wraps a retained CoreFoundation bundle and turns its URLs into plain file-system paths. Each
 * helper that obtains a copied CF object releases it before returning, so callers see only
 * NSString values. classNamed finds an exported factory function in the bundle's executable, which
 * must already be loaded, by a prefixed symbol name.
 */
#include "platform/cocoa/NSBundle.h"

#include <dlfcn.h>

#include <string>

namespace
{
// A CF string of the text; the caller releases it.
CFStringRef CopyCFString(const NSString& s)
{
  return CFStringCreateWithCString(kCFAllocatorDefault, s.UTF8String(), kCFStringEncodingUTF8);
}

// Takes over url.
NSString PathOfCopiedURL(CFURLRef url)
{
  const NSString path = NubrikPathOfURL(url);
  if (url)
    CFRelease(url);
  return path;
}
}  // namespace

NSString NubrikPathOfURL(CFURLRef url)
{
  if (!url)
    return NSString();
  // A 4096-byte buffer; a path that cannot be written into it yields "".
  std::string path(4096, '\0');
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path.data()), CFIndex(path.size())))
    return NSString();
  // Cut at the NUL that CoreFoundation wrote, dropping the unused buffer.
  path.resize(std::char_traits<char>::length(path.c_str()));
  // Trailing slashes go, but a lone "/" is kept: "/a/b/" becomes "/a/b".
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return NSString(std::move(path));
}

std::shared_ptr<NSBundle> NSBundle::bundleWithIdentifier(const NSString& identifier)
{
  if (identifier.length() == 0)
    return nullptr;
  CFStringRef id = CopyCFString(identifier);
  // If the identifier could not be converted, no lookup is made and the result is null.
  CFBundleRef bundle = id ? CFBundleGetBundleWithIdentifier(id) : nullptr;
  if (id)
    CFRelease(id);
  return bundle ? std::make_shared<NSBundle>(bundle) : nullptr;
}

NSBundle::NSBundle(CFBundleRef bundle) : mBundle(CFBundleRef(CFRetain(bundle))) {}

NSBundle::~NSBundle()
{
  if (mBundle)
    CFRelease(mBundle);
}

NSString NSBundle::bundleIdentifier() const
{
  CFStringRef id = CFBundleGetIdentifier(mBundle);
  // CoreFoundation may have no direct UTF-8 pointer for the string, in which case text is null.
  const char* text = id ? CFStringGetCStringPtr(id, kCFStringEncodingUTF8) : nullptr;
  return NSString(text);
}

NSString NSBundle::bundlePath() const { return PathOfCopiedURL(CFBundleCopyBundleURL(mBundle)); }

NSString NSBundle::executablePath() const { return PathOfCopiedURL(CFBundleCopyExecutableURL(mBundle)); }

NSString NSBundle::pathForResource(const NSString& name, const NSString& type) const
{
  CFStringRef n = CopyCFString(name);
  // An empty type is passed as null rather than as an empty CF string.
  CFStringRef t = type.length() > 0 ? CopyCFString(type) : nullptr;
  const NSString path = PathOfCopiedURL(n ? CFBundleCopyResourceURL(mBundle, n, t, nullptr) : nullptr);
  if (n)
    CFRelease(n);
  if (t)
    CFRelease(t);
  return path;
}

NubrikClass NSBundle::classNamed(const NSString& name) const
{
  const NSString executable = executablePath();
  if (executable.length() == 0 || name.length() == 0)
    return nullptr;
  // Only code already loaded: loading it here would leave it outside the
  // host's registries.
  void* handle = ::dlopen(executable.UTF8String(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle)
    return nullptr;
  // Example: name "Foo" gives the symbol "NubrikClass_Foo", the name NUBRIK_EXPORT_CLASS(Foo)
  // exports.
  const std::string symbol = NUBRIK_CLASS_SYMBOL_PREFIX + name.utf8();
  void* found = ::dlsym(handle, symbol.c_str());
  ::dlclose(handle);
  return reinterpret_cast<NubrikClass>(found);
}
