/*
 * Counts heap allocations per thread: while an AllocationCounter lives on a thread, each
 * malloc-family call there raises a thread-local total, and Count returns the growth since
 * construction. Sanitizer builds see each allocation through the sanitizer's malloc hook. Other
 * builds define malloc and its relatives here, each counting and then forwarding to the C
 * library's __libc_ entry. Frees are never counted.
 */
#include "CountingAllocator.h"

#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Set for address or thread sanitizer builds through the GCC macros, or through clang's
// __has_feature, which also reports the memory sanitizer.
#define NUBRIK_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define NUBRIK_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace
{
// Plain thread-local words: reading them never allocates.
thread_local bool tArmed = false;
// A running total for the thread that is never reset; each counter keeps its own starting value to
// subtract.
thread_local size_t tCount = 0;

inline void Noted()
{
  if (tArmed)
    ++tCount;
}
}  // namespace

#ifdef NUBRIK_SANITIZER_ALLOCATOR
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
namespace
{
void OnMalloc(const volatile void*, size_t) { Noted(); }
void OnFree(const volatile void*) {}
// Runs during static initialisation, so the hooks are in place before any counter is made; the
// stored result is not read.
const int sHooksInstalled = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
}  // namespace
#else
// The C library's own entries, under the names it exports for replacements.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);
extern "C" void* __libc_valloc(size_t size);
extern "C" void* __libc_pvalloc(size_t size);
extern "C" void __libc_free(void* p);

extern "C"
{
void* malloc(size_t size) noexcept
{
  Noted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept
{
  Noted();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) noexcept
{
  Noted();
  return __libc_realloc(p, size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t alignment, size_t size) noexcept
{
  Noted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) noexcept
{
  Noted();
  // aligned_alloc forwards to the same memalign entry.
  return __libc_memalign(alignment, size);
}
void* valloc(size_t size) noexcept
{
  Noted();
  return __libc_valloc(size);
}
void* pvalloc(size_t size) noexcept
{
  Noted();
  return __libc_pvalloc(size);
}
int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
  // Refuses an alignment below pointer size or not a power of two before counting, so the refused
  // call adds nothing; alignment 12 gives EINVAL.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
    return EINVAL;
  Noted();
  void* p = __libc_memalign(alignment, size);
  if (!p)
    return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

// The start is the thread's total at construction, so Count reads zero until the thread allocates.
AllocationCounter::AllocationCounter() : mStart(tCount) { tArmed = true; }

AllocationCounter::~AllocationCounter() { tArmed = false; }

size_t AllocationCounter::Count() const { return tCount - mStart; }
