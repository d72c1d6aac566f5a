#pragma once

class NSThread
{
public:
  // The process's first thread: the one that runs the user interface.
  static bool isMainThread();
};
