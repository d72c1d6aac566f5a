#pragma once

// Where a new instance's settings come from: the user's "default" preset, as
// in an Audio Unit host, or the parameters' own defaults, for a host that
// owns the settings (an LV2 host sets them through its control ports, which
// start at those defaults).
enum class ENubrikStartUp
{
  kUserDefaultPreset,
  kParameterDefaults
};
