// Fuzzes the preset-file loader: the input is written as the instance's
// start-up preset file "default.nvx" in its preset folder and loaded the way
// the plug-in loads it, then the plug-in takes the values. Whatever the file
// holds, every parameter stays within its range and the output finite.
#include "fuzz/FuzzUnit.h"
#include "plugin/Nubrik.h"

#include <cstdint>
#include <fstream>

namespace
{
struct PresetTarget
{
  PresetTarget() { FuzzUnit::Require(!folder.empty(), "the plug-in has no preset folder"); }

  FuzzUnit unit;
  Nubrik* plug = static_cast<Nubrik*>(unit.Plug());
  std::string folder = plug->IPlugPresetmanager::mPresetFolder.Get();
  std::string path = folder + IPlugPresetmanager::kDefaultFileName + IPlugPresetmanager::kExtension;
};

PresetTarget& Target()
{
  static PresetTarget target;
  return target;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  PresetTarget& t = Target();
  {
    std::ofstream file(t.path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FuzzUnit::Require(bool(file), "the preset file cannot be written");
  }
  bool loaded = false;
  {
    WDL_MutexLock lock(&t.plug->GetMutex());
    loaded = t.plug->LoadDefaultPreset(true);
    if (loaded)
      t.plug->OnParamReset();
  }
  if (!loaded)
    return 0;
  for (int i = 0; i < t.plug->NParams(); ++i)
  {
    const IParam* p = t.plug->GetParam(i);
    double lo = 0.0, hi = 0.0;
    p->GetBounds(&lo, &hi);
    FuzzUnit::Require(p->Value() >= lo && p->Value() <= hi, "a loaded value is outside its range");
  }
  t.unit.RenderFinite();
  t.unit.ResetParameters();
  return 0;
}
