/*
 * Loads a component from a bundle folder whose shared object is a copy of a separately built test
 * component, after checking the failures for a missing shared object and a missing entry symbol.
 * Once open, the component must share this host's state: its bundle lookup sees the bundle
 * registered on load, its parameter change reaches a listener created here, and it renders from an
 * upstream unit this host opened.
 */
#include "platform/audiounit/NubrikPlatform.h"
#include "tests/audiounit/FakeUnit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Listener callback that appends each event type to the vector passed as refCon.
void Count(void* refCon, void*, const AudioUnitEvent* ev, UInt64, AudioUnitParameterValue)
{
  static_cast<std::vector<AudioUnitEventType>*>(refCon)->push_back(ev->mEventType);
}

// Writes 1 + i into the first buffer only; the component is given a single buffer.
OSStatus Fill(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32 frames, AudioBufferList* io)
{
  for (UInt32 i = 0; i < frames; ++i)
    static_cast<Float32*>(io->mBuffers[0].mData)[i] = 1.0f + Float32(i);
  return noErr;
}
}  // namespace

// The component lives in its own shared object with its own copy of the
// platform library; everything it asks of the platform must reach this host.
TEST(ComponentBundleLoad, LoadedComponentUsesTheHostsRegistriesAndUnits)
{
  const fs::path root = fs::temp_directory_path() / ("nubrik_load_" + std::to_string(::getpid()));
  const fs::path bundle = root / "Load.component";
  fs::remove_all(root);
  fs::create_directories(bundle / "Resources");
  std::ofstream(bundle / "BundleIdentifier") << "com.nubrik.loadtest\n";

  const ComponentDescription desc{kAudioUnitType_Effect, NubrikFourCC("Load"), NubrikFourCC("Test"), 0, 0};
  Component c = nullptr;
  std::string error;
  // No shared object is in the bundle yet, so loading fails with fnfErr and an error text naming
  // it.
  EXPECT_EQ(NubrikLoadComponentBundle(bundle.c_str(), "TestComponent_Entry", &desc, &c, &error), fnfErr);
  EXPECT_NE(error.find("shared object"), std::string::npos);
  fs::copy_file(NUBRIK_TEST_COMPONENT, bundle / "Load.so");
  // With the shared object present, an entry symbol it does not export gives invalidComponentID.
  EXPECT_EQ(NubrikLoadComponentBundle(bundle.c_str(), "NoSuchEntry", &desc, &c, &error), invalidComponentID);
  ASSERT_EQ(NubrikLoadComponentBundle(bundle.c_str(), "TestComponent_Entry", &desc, &c, &error), noErr) << error;
  // Manufacturer left as 0, a wildcard, still finds the loaded component.
  ComponentDescription looking{kAudioUnitType_Effect, NubrikFourCC("Load"), 0, 0, 0};
  EXPECT_EQ(FindNextComponent(nullptr, &looking), c);

  AudioUnit unit = OpenComponent(c);
  ASSERT_NE(unit, nullptr);

  // Bundle look-up inside the component finds the bundle this host registered.
  CFStringRef id = CFStringCreateWithCString(kCFAllocatorDefault, "com.nubrik.loadtest", kCFStringEncodingUTF8);
  CFBundleRef hostView = CFBundleGetBundleWithIdentifier(id);
  CFRelease(id);
  ASSERT_NE(hostView, nullptr);
  CFBundleRef componentView = nullptr;
  UInt32 size = sizeof componentView;
  // Property 64000 asks the component for the bundle it finds under the same identifier; it must
  // be the very object the host sees.
  ASSERT_EQ(AudioUnitGetProperty(unit, 64000, kAudioUnitScope_Global, 0, &componentView, &size), noErr);
  EXPECT_EQ(componentView, hostView);

  // The component's event notification reaches a listener registered here.
  std::vector<AudioUnitEventType> heard;
  AUEventListenerRef listener = nullptr;
  ASSERT_EQ(AUEventListenerCreate(Count, &heard, nullptr, nullptr, 0, 0, &listener), noErr);
  AudioUnitEvent gesture{};
  gesture.mEventType = kAudioUnitEvent_BeginParameterChangeGesture;
  gesture.mArgument.mParameter = AudioUnitParameter{unit, 7, kAudioUnitScope_Global, 0};
  ASSERT_EQ(AUEventListenerAddEventType(listener, nullptr, &gesture), noErr);
  ASSERT_EQ(AudioUnitSetParameter(unit, 7, kAudioUnitScope_Global, 0, 1.0f, 0), noErr);
  // The count is checked right after the call, so the notification must arrive before
  // AudioUnitSetParameter returns.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], kAudioUnitEvent_BeginParameterChangeGesture);

  // The component renders an upstream unit that this host opened.
  static Component fakeComponent = [] {
    ComponentDescription d = fake::Description();
    return NubrikRegisterComponent(&d, fake::Entry, "Fake Unit");
  }();
  AudioUnit upstream = OpenComponent(fakeComponent);
  ASSERT_NE(upstream, nullptr);
  AURenderCallbackStruct cb{Fill, nullptr};
  AudioUnitSetProperty(upstream, kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0, &cb, sizeof cb);
  AudioUnitSetParameter(upstream, fake::kGain, kAudioUnitScope_Global, 0, 2.0f, 0);
  ASSERT_EQ(AudioUnitSetProperty(unit, 64001, kAudioUnitScope_Global, 0, &upstream, sizeof upstream), noErr);
  std::vector<Float32> out(8, 0.0f);
  AudioBufferListN<1> list;
  list.get()->mNumberBuffers = 1;
  // One channel of 8 frames: 8 * 4 bytes of Float32.
  list.get()->mBuffers[0] = AudioBuffer{1, 8 * 4, out.data()};
  AudioTimeStamp ts{};
  ts.mFlags = kAudioTimeStampSampleTimeValid;
  AudioUnitRenderActionFlags flags = 0;
  ASSERT_EQ(AudioUnitRender(unit, &flags, &ts, 0, 8, list.get()), noErr);
  // Fill writes 1 + i and the upstream gain is 2, so frame 3 must be 2 * 4 = 8.
  for (UInt32 i = 0; i < 8; ++i)
    EXPECT_EQ(out[i], 2.0f * (1.0f + Float32(i)));

  AUListenerDispose(listener);
  CloseComponent(upstream);
  EXPECT_EQ(CloseComponent(unit), noErr);
  fs::remove_all(root);
}
