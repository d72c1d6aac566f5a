#pragma once

// The real component, loaded once per test program from its bundle folder as
// a host loads it; from then on its entry is found by its description.
// NUBRIK_COMPONENT_DIR is the build's Nubrik.component folder.

#include "platform/audiounit/NubrikPlatform.h"
#include "tests/support/AUHost.h"

#include <string>

inline ComponentDescription NubrikDescription()
{
  return ComponentDescription{kAudioUnitType_Effect, NubrikFourCC("Zq58"), NubrikFourCC("Zqmv"), 0, 0};
}

inline constexpr UInt32 kNubrikVersion = 0x030205;

inline AUUnderTest NubrikUnit()
{
  static const bool loaded = [] {
    const ComponentDescription desc = NubrikDescription();
    Component c = nullptr;
    std::string error;
    const OSStatus r = NubrikLoadComponentBundle(NUBRIK_COMPONENT_DIR, "Nubrik_Entry", &desc, &c, &error);
    EXPECT_EQ(r, noErr) << error;
    return r == noErr;
  }();
  (void)loaded;
  return AUUnderTest{"Nubrik", nullptr, NubrikDescription(), kNubrikVersion};
}
