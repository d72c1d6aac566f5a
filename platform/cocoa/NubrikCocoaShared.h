#pragma once

// One object of type T for the whole process: the host and every component it
// loads link their own copy of the stand-in, yet there is one main run loop,
// one application and one set of scripted answers. The first image to ask
// makes it; it is never destroyed.

#include "platform/audiounit/NubrikPlatform.h"

template <class T>
T& NubrikCocoaShared(const char* name)
{
  void* object = NubrikPlatformShared(name, +[]() -> void* { return new T; });
  return *static_cast<T*>(object);
}
