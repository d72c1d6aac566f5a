#pragma once

// What a host does on this stand-in platform that the system would do by
// itself: load a component bundle, register bundles, name its own main bundle,
// and hand its registries to the components it loads.
//
// Host and component each link this static library, so each has its own copy
// of its state. The state a component must share with its host (bundles found
// by identifier, the main bundle, the event listeners that AUEventListenerNotify
// reaches) is therefore reached through a table of functions:
//   - every image starts with its own local table;
//   - the host, after dlopen of a component, calls the component's exported
//     NubrikPlatformAttach with its own local table (NubrikLoadComponentBundle
//     does this), and from then on the component's calls go to the host's
//     registries;
//   - a component that was never attached (a test linking everything into one
//     program) keeps using its local state, which is then the host's anyway.
// Nothing has to be exported from the host executable. Process-wide objects
// of the other platform stand-ins (the main run loop, the application, the
// scripted answers of panels and menus) are shared the same way, through
// NubrikPlatformShared. Calls through an
// instance (AudioUnitRender of an upstream unit, GetComponentInfo on an
// instance) need no table: an instance record carries its entry and storage.

#include "platform/audiounit/AudioUnitUtilities.h"
#include "platform/audiounit/Components.h"
#include "platform/audiounit/CoreFoundation.h"

#include <string>

struct NubrikPlatformServices
{
  UInt32 mSize;  // sizeof(NubrikPlatformServices) of the image that filled it
  CFBundleRef (*mBundleWithIdentifier)(CFStringRef identifier);
  CFBundleRef (*mMainBundle)();
  OSStatus (*mEventListenerNotify)(AUEventListenerRef sendingListener, void* sendingObject,
                                   const AudioUnitEvent* event);
  void* (*mSharedObject)(const char* name, void* (*make)());
};

// This image's own registries.
const NubrikPlatformServices* NubrikPlatformLocalServices();
// The table this image uses: the attached one, else the local one.
const NubrikPlatformServices* NubrikPlatformCurrentServices();
// Exported from every image that links the library; null detaches.
extern "C" __attribute__((visibility("default"))) void NubrikPlatformAttach(const NubrikPlatformServices* services);

// The process-wide object registered under name (in the registry of the image
// this one is attached to), made by make on first use and never destroyed.
// The name must say the object's type: every image that asks for it reads it
// as that type.
void* NubrikPlatformShared(const char* name, void* (*make)());

// ---- Bundles (host side) ----
constexpr const char* kNubrikBundleIdentifierFile = "BundleIdentifier";
constexpr const char* kNubrikBundleResourcesFolder = "Resources";
constexpr const char* kNubrikBundlePathVariable = "NUBRIK_BUNDLE_PATH";

// Registers a bundle folder under an identifier (replacing an earlier bundle of
// that identifier) and returns it (not retained); null for empty arguments.
CFBundleRef NubrikBundleRegister(const char* identifier, const char* folder);
// Names the host's own bundle (CFBundleGetMainBundle); folder may be "".
// Null identifier removes it.
void NubrikBundleSetMain(const char* identifier, const char* folder);
// Forgets every registered bundle and the main bundle (tests). Bundles already
// handed out stay valid for holders that retained them.
void NubrikBundleResetRegistry();

// ---- Components (host side) ----
// Loads a component bundle folder: registers the bundle by its identifier
// file, dlopens its shared object ("<folder name without extension>.so"),
// attaches it to this image's registries, looks up entryName and registers it
// under desc. The library stays loaded until the process ends. On failure the
// result is fnfErr (no bundle or shared object), invalidComponentID (no such
// entry) and error, when given, says why.
OSStatus NubrikLoadComponentBundle(const char* bundleFolder, const char* entryName, const ComponentDescription* desc,
                                   Component* outComponent, std::string* error = nullptr);
// The same for a component whose entry is linked into this image (a plug-in
// shell that carries the component inside): registers the bundle folder by
// its identifier file, so that the component finds its resources, and entry
// under desc. Nothing is loaded. fnfErr when the folder is no bundle.
OSStatus NubrikRegisterComponentBundle(const char* bundleFolder, ComponentRoutine entry,
                                       const ComponentDescription* desc, Component* outComponent,
                                       std::string* error = nullptr);
