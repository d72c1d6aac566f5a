#pragma once

class IPlugBase;
struct IPreset;

// The plug-in's built-in presets, made through the base's preset makers (so in
// the plug-in's state form, XML once it is switched on):
// - the first free slot: every parameter's current value, named currentName;
// - an appended slot "Presence": the oversampling mode and fields 0 to 10 of
//   every band, the other parameters at their current values.
// Returns true.
bool MakeNubrikFactoryPresets(IPlugBase* plug, const char* currentName);
// "Factory Default": every parameter's default.
void MakeNubrikFactoryDefaultPreset(IPlugBase* plug, IPreset* preset);
