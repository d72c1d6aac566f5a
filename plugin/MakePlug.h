#pragma once

#include "plugin/NubrikStartUp.h"

class Nubrik;

// Creates one plug-in object for the Audio Unit binding's Open selector.
// Instances that hosts open concurrently are constructed one at a time.
Nubrik* MakePlug(ENubrikStartUp startUp = ENubrikStartUp::kUserDefaultPreset);
