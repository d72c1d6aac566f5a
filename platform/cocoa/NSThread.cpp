/*
 * Tells the main thread by whether the calling thread's kernel id equals the process id.
 */
#include "platform/cocoa/NSThread.h"

#include <sys/syscall.h>
#include <unistd.h>

bool NSThread::isMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }
