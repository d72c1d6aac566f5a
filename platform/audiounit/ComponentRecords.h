#pragma once

// Private: the records behind Component and ComponentInstance. Both start with
// a kind word so that an instance passed as a Component is recognised.

#include "platform/audiounit/Components.h"

#include <string>

enum : UInt32
{
  kNubrikComponentKind = 0x636f6d70,  // 'comp'
  kNubrikInstanceKind = 0x63696e73,   // 'cins'
  kNubrikClosedKind = 0x64656164,     // 'dead'
};

struct ComponentRecord
{
  UInt32 kind = kNubrikComponentKind;
  ComponentDescription desc{};
  ComponentRoutine entry = nullptr;
  std::string name;
  bool registered = true;
};

struct ComponentInstanceRecord
{
  UInt32 kind = kNubrikInstanceKind;
  ComponentRecord* component = nullptr;
  ComponentRoutine entry = nullptr;
  void* storage = nullptr;
};
