#pragma once

// The plug-in's URIs: a urn under the bundle identifier (the build passes
// NUBRIK_LV2_URI), never a web address.
#ifndef NUBRIK_LV2_URI
#error "NUBRIK_LV2_URI is defined by the build"
#endif

constexpr const char* kNubrikLV2URI = NUBRIK_LV2_URI;
// The state's properties: the plug-in's state document, and the port values
// its settings stand for (LV2PortRecord).
constexpr const char* kNubrikLV2StateKey = NUBRIK_LV2_URI "#state";
constexpr const char* kNubrikLV2PortsKey = NUBRIK_LV2_URI "#ports";
// Presets: kNubrikLV2PresetPrefix followed by the preset's symbol.
constexpr const char* kNubrikLV2PresetPrefix = NUBRIK_LV2_URI ":preset:";
// The editor, an X11 UI in the same shared object.
constexpr const char* kNubrikLV2UIURI = NUBRIK_LV2_URI ":ui";
