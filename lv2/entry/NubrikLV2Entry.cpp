// The LV2 entry of the bundle's shared object, its only exported symbol. The
// component (its Audio Unit entry) is linked into the same object and
// registered on the first instantiation.
#include "framework/au/IPlugAU.h"
#include "hosting/NubrikRenderLock.h"
#include "lv2/NubrikLV2.h"
#include "lv2/NubrikLV2URIs.h"
#include "plugin/MakePlug.h"
#include "plugin/Nubrik.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/worker/worker.h>

#include <cstring>

namespace
{
// The host's control ports hold the settings and start at the parameters'
// defaults: so does the plug-in, not at the user's "default" preset.
ComponentResult ComponentEntry(ComponentParameters* params, void* storage)
{
  // Each open through this entry builds a new plug-in with MakePlug, and IPlugAUEntry wraps it as
  // the Audio Unit.
  return IPlugAUEntry(params, storage, []() -> IPlugAU* { return MakePlug(ENubrikStartUp::kParameterDefaults); });
}

// Valid only for handles that Instantiate returned: a NubrikLV2 released from its unique_ptr.
NubrikLV2* Self(LV2_Handle instance) { return static_cast<NubrikLV2*>(instance); }

LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char* bundlePath, const LV2_Feature* const* features)
{
  // The component is linked into this object, so its routines are passed straight in. The render
  // lock carries the enter and leave calls for render and for host work, and the latency take and
  // apply calls made while rendering.
  const NubrikLV2::ComponentLinks component{
      ComponentEntry,
      Nubrik_HostReadings,
      {Nubrik_EnterRender, Nubrik_LeaveRender, Nubrik_EnterHostWork, Nubrik_LeaveHostWork,
       Nubrik_TakeLatencyInRender, Nubrik_ApplyLatencyInRender}};
  // Ownership passes to the host and returns through Cleanup. When Create gives null (rate out of
  // range or the component fails to open), the host sees a failed instantiation.
  return NubrikLV2::Create(rate, bundlePath, features, component).release();
}

void ConnectPort(LV2_Handle instance, uint32_t port, void* data) { Self(instance)->ConnectPort(port, data); }
void Activate(LV2_Handle instance) { Self(instance)->Activate(); }
void Run(LV2_Handle instance, uint32_t frames) { Self(instance)->Run(frames); }
void Deactivate(LV2_Handle instance) { Self(instance)->Deactivate(); }
void Cleanup(LV2_Handle instance) { delete Self(instance); }

// The flags and features arguments are ignored; the instance does all the work.
LV2_State_Status Save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*)
{
  return Self(instance)->Save(store, handle);
}

LV2_State_Status Restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                         uint32_t, const LV2_Feature* const*)
{
  return Self(instance)->Restore(retrieve, handle);
}

LV2_Worker_Status Work(LV2_Handle instance, LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                       uint32_t size, const void* data)
{
  return Self(instance)->Work(respond, handle, size, data);
}

// Returns success for any response without reading it; run() takes nothing back through the
// worker's responses.
LV2_Worker_Status WorkResponse(LV2_Handle, uint32_t, const void*) { return LV2_WORKER_SUCCESS; }

const void* ExtensionData(const char* uri)
{
  static const LV2_State_Interface kState = {Save, Restore};
  // end_run is null, which the worker interface allows.
  static const LV2_Worker_Interface kWorker = {Work, WorkResponse, nullptr};
  if (std::strcmp(uri, LV2_STATE__interface) == 0)
    return &kState;
  if (std::strcmp(uri, LV2_WORKER__interface) == 0)
    return &kWorker;
  // The host gets null for any other extension.
  return nullptr;
}

const LV2_Descriptor kDescriptor = {kNubrikLV2URI, Instantiate, ConnectPort, Activate,
                                    Run,           Deactivate,  Cleanup,     ExtensionData};
}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
  // Only index 0 has a descriptor; a host stops at the first null.
  return index == 0 ? &kDescriptor : nullptr;
}
