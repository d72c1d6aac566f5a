// The LV2 UI entry of the bundle's shared object: the editor in an X11
// window of the host's, made by the component's own view factory.
#include "framework/au/Nubrik_View.h"
#include "lv2/NubrikLV2URIs.h"
#include "lv2/ui/NubrikLV2UI.h"

#include <lv2/ui/ui.h>

#include <cstring>

namespace
{
NubrikLV2UI* Self(LV2UI_Handle ui) { return static_cast<NubrikLV2UI*>(ui); }

// Each call allocates a new view factory. NubrikLV2UI::Open takes it into its own pointer.
AUCocoaUIBase* MakeViewFactory() { return new Nubrik_View; }

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginURI, const char*, LV2UI_Write_Function write,
                         LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features)
{
  // Refuses a null plug-in URI, and any plug-in but this one, since the editor reaches into a
  // NubrikLV2 through instance access.
  if (!pluginURI || std::strcmp(pluginURI, kNubrikLV2URI) != 0)
    return nullptr;
  // Null from Create (a missing feature, the wrong thread, or a window that fails to open) reaches
  // the host as a failed instantiation.
  return NubrikLV2UI::Create(write, controller, widget, features, MakeViewFactory).release();
}

void Cleanup(LV2UI_Handle ui) { delete Self(ui); }

void PortEvent(LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
  Self(ui)->PortEvent(port, size, format, buffer);
}

int Idle(LV2UI_Handle ui) { return Self(ui)->Idle(); }

const void* ExtensionData(const char* uri)
{
  // Through the idle interface the host calls Idle again and again; that call drives the editor's
  // drawing, timer and events.
  static const LV2UI_Idle_Interface kIdle = {Idle};
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0)
    return &kIdle;
  return nullptr;
}

// The URI is the UI's own, not the plug-in's.
const LV2UI_Descriptor kDescriptor = {kNubrikLV2UIURI, Instantiate, Cleanup, PortEvent, ExtensionData};
}  // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
  // Only index 0 has a UI descriptor.
  return index == 0 ? &kDescriptor : nullptr;
}
