#pragma once

#include "tests/support/AUHost.h"
#include "TestAUPlug.h"

inline AUUnderTest TestPlugUnit()
{
  return AUUnderTest{"TestAUPlug", &TestAUPlug_Entry, TestAUPlugDescription(), UInt32(TestAUPlug::kVersion)};
}

// The suites that know the test plug-in's parameters and look inside it.
class TestPlugAU : public AUHostFixture
{
protected:
  AUUnderTest Unit() const override { return TestPlugUnit(); }
  TestAUPlug* Plug() const { return static_cast<TestAUPlug*>(GetComponentInstanceStorage(mUnit)); }
};
